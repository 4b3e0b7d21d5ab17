#pragma once
// The internal cache of 486-class processors, switched through control
// register 0 (CD bit 30, NW bit 29) with a cache write-back around it. The
// information screen refuses first, with its own messages, below the
// 80486sx and under a multitasker; the host is always such a case (it runs
// as a virtual machine), and its processor is never asked to do it.

#include <cstdint>

namespace sysinfo {

enum class CacheSwitchResult { Done, NoInternalCache, NotPossible };

CacheSwitchResult CacheOn(int16_t processor_class);
CacheSwitchResult CacheOff(int16_t processor_class);

}  // namespace sysinfo
