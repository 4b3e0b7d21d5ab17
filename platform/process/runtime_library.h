#pragma once
// A shared library loaded when it is first needed, by its versioned name
// ("libasound.so.2"), so that a program links neither it nor its package and
// starts and works where it is not installed. The functions a caller uses
// are resolved once into its own table of function pointers, declared from
// the library's headers:
//
//   RuntimeLibrary library("libasound.so.2");
//   decltype(&::snd_strerror) strerror = nullptr;
//   library.Resolve(strerror, "snd_strerror");
//   if (library.Usable()) ... strerror(err) ...
//
// The library stays loaded until the program ends: its functions may run
// from exit cleanups.

namespace platform {

class RuntimeLibrary {
 public:
  explicit RuntimeLibrary(const char* soname);
  RuntimeLibrary(const RuntimeLibrary&) = delete;
  RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

  // Sets `function` to the library's `symbol`, or to null (and the library
  // unusable) when it is not loaded or lacks the symbol.
  template <typename Function>
  void Resolve(Function*& function, const char* symbol) {
    function = reinterpret_cast<Function*>(Symbol(symbol));
  }

  // Loaded, and every symbol resolved so far was found.
  bool Usable() const { return usable_; }

 private:
  void* Symbol(const char* symbol);

  void* handle_ = nullptr;
  bool usable_ = true;
};

// The table of `Functions` from `soname`, loaded and resolved on the first
// call (thread-safe) and kept; null when the library cannot be loaded or
// lacks one of the functions.
template <typename Functions>
const Functions* LoadedFunctions(const char* soname) {
  static RuntimeLibrary library(soname);
  static const Functions functions(library);
  return library.Usable() ? &functions : nullptr;
}

}  // namespace platform
