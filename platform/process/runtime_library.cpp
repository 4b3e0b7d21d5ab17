#include "platform/process/runtime_library.h"

#include <dlfcn.h>

namespace platform {

RuntimeLibrary::RuntimeLibrary(const char* soname) {
  // RTLD_LOCAL: the library's symbols serve only the calls resolved here.
  handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) usable_ = false;
}

void* RuntimeLibrary::Symbol(const char* symbol) {
  if (!handle_) return nullptr;
  void* address = ::dlsym(handle_, symbol);
  if (!address) usable_ = false;
  return address;
}

}  // namespace platform
