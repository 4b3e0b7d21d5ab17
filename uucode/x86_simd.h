#pragma once
// The codec's vector paths use SSSE3 (byte shuffles), present in every
// x86-64 processor since about 2006. They are compiled for that target
// function by function and chosen at run time; elsewhere, and on an older
// processor, the plain paths run.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define UUCODE_X86_SIMD 1
#include <immintrin.h>

#define UUCODE_SSSE3 __attribute__((target("ssse3")))

namespace uucode {

inline bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

}  // namespace uucode
#endif
