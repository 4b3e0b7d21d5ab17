#pragma once
// What V-INFO's detections found: filled before the information screen is
// drawn and read-only afterwards (except the VESA version, queried while
// drawing). Each detection module fills its own group.

#include <cstdint>
#include <string>

namespace sysinfo {

struct VersionPair {
  uint8_t major = 0;
  uint8_t minor = 0;  // 0.0 = not found / not reported
  constexpr bool Found() const { return major != 0 || minor != 0; }
};

struct FarAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
  constexpr bool IsNull() const { return segment == 0 && offset == 0; }
};

struct SystemProfile {
  // processor detection and speed
  int16_t processor_class = -1;  // -1 until detected, then 0..10
  bool coprocessor_present = false;
  // CPUID vendor (12 characters) and brand string, where the processor has
  // CPUID; empty otherwise. For the processor line of a host machine.
  std::string cpu_vendor;
  std::string cpu_brand;
  uint32_t cpuid_signature = 0;  // EAX of leaf 1: stepping, model, family

  // screen layer
  uint8_t adapter_class = 0;  // AdapterType: 0 Hercules, 1 CGA, 2 EGA, 3 MCGA, 4 VGA
  uint16_t screen_segment = 0xB800;
  uint16_t code_page = 0;  // 0 = not reported

  // environment detection
  bool vesa_present = false;
  VersionPair vesa_version;
  uint8_t multitasker_state = 255;  // 255 before detection, then 0..7
  VersionPair multitasker_version;
  bool mscdex_present = false;
  VersionPair mscdex_version;  // 0.0 = older than 2.00
  bool mouse_present = false;
  std::string bios_date;  // up to 8 characters
  bool share_present = false;
  bool superstor_present = false;
  bool doublespace_present = false;
  bool ipx_present = false;
  VersionPair stacker_version;
  VersionPair four_dos_version;
  FarAddress xms_entry;  // null = none
  bool ems_present = false;

  // disk caches
  bool hyperdisk_present = false;
  VersionPair disk_cache_version;

  // sound
  bool fm_chip_present = false;
  uint16_t sound_blaster_port = 0;  // 0 = not found
};

}  // namespace sysinfo
