#include "platform/machine/runtime_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

std::string LastLoaderError(const char* fallback) {
  const char* text = ::dlerror();
  return text ? text : fallback;
}

}  // namespace

RuntimeLibrary::RuntimeLibrary(const char* soname) {
  // RTLD_LOCAL: the library's symbols serve only the calls resolved here.
  handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) error_ = LastLoaderError(soname);
}

void* RuntimeLibrary::Symbol(const char* symbol) {
  if (!handle_) return nullptr;
  ::dlerror();
  void* address = ::dlsym(handle_, symbol);
  if (!address && error_.empty()) error_ = LastLoaderError(symbol);
  return address;
}

}  // namespace platform
