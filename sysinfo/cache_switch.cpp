/*
 * Turns the processor's internal cache on or off by changing two bits of CR0, and reports whether
 * that could be done. Both directions refuse classes below 8 before touching the machine.
 */
#include "sysinfo/cache_switch.h"

#include "platform/machine/machine.h"
#include "platform/processor/cpu_probe.h"

namespace sysinfo {

namespace {

constexpr int16_t kFirstClassWithCache = 8;  // 80486sx
constexpr uint32_t kCacheDisable = 1u << 30;
constexpr uint32_t kNotWriteThrough = 1u << 29;

}  // namespace

CacheSwitchResult CacheOn(int16_t processor_class) {
  if (processor_class < kFirstClassWithCache) return CacheSwitchResult::NoInternalCache;
  platform::Machine& m = platform::TheMachine();
  const auto cr0 = platform::ReadControlRegister0(m);
  // The caches are emptied before they are enabled, so no line left from earlier is used.
  if (!cr0 || !platform::WriteBackInvalidateCaches(m)) return CacheSwitchResult::NotPossible;
  if (!platform::WriteControlRegister0(m, *cr0 & ~(kCacheDisable | kNotWriteThrough))) {
    return CacheSwitchResult::NotPossible;
  }
  return CacheSwitchResult::Done;
}

CacheSwitchResult CacheOff(int16_t processor_class) {
  if (processor_class < kFirstClassWithCache) return CacheSwitchResult::NoInternalCache;
  platform::Machine& m = platform::TheMachine();
  const auto cr0 = platform::ReadControlRegister0(m);
  // Filling stops first: flushed earlier, the cache could take in new lines before the bits were
  // set.
  if (!cr0 || !platform::WriteControlRegister0(m, *cr0 | kCacheDisable | kNotWriteThrough)) {
    return CacheSwitchResult::NotPossible;
  }
  return platform::WriteBackInvalidateCaches(m) ? CacheSwitchResult::Done : CacheSwitchResult::NotPossible;
}

}  // namespace sysinfo
