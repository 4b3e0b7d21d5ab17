#pragma once
// What a machine is made of: one record per machine, with a part for each
// concern that a component answers for. The records are plain data, so that
// every component, whatever its place, reads its part from the machine
// (Machine::Profile()); profiles.cpp holds the table of them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

enum class MachineKind { Host, Simulated };

// --- processor (platform/processor) ------------------------------------------

enum class CpuModel : uint8_t {
  I8088, I8086, V20, V30, I80188, I80186, I80286, I80386,
  I80486,       // without CPUID
  I80486Cpuid,  // later 486: ID bit and CPUID family 4
  Pentium,      // family 5
  PentiumPro,   // family 6
};

struct ProcessorProfile {
  CpuModel model;
  uint32_t clock_hz;
  std::string_view vendor;  // CPUID vendor (12 characters) where the model has CPUID
  std::string_view brand;   // the brand string, empty for none
};

// --- BIOS (platform/bios) ----------------------------------------------------

enum class VideoAdapter { Mda, Cga, Ega, EgaMono, Mcga, Vga };

struct VesaInfo {
  uint8_t major;
  uint8_t minor;
  uint16_t memory_64k_blocks;
};

struct VideoProfile {
  VideoAdapter adapter;
  uint8_t mode;  // BIOS video mode at start
  uint8_t columns;
  uint8_t rows;
  std::optional<VesaInfo> vesa;
};

// The system configuration table of INT 15h AH = C0h.
struct ConfigurationTable {
  uint8_t model;
  uint8_t submodel;
  uint8_t feature1;
};

struct RomProfile {
  std::string_view date;  // "MM/DD/YY" at F000:FFF5
  uint8_t model;          // F000:FFFE
  std::optional<ConfigurationTable> table;
  bool coprocessor;  // bit 1 of the equipment word
};

struct KeyboardProfile {
  bool enhanced;       // the BIOS has the 101-key services (INT 16h 10h-12h)
  bool at_controller;  // an AT keyboard controller at ports 60h and 64h
};

struct MouseProfile {
  uint8_t buttons;  // of the mouse driver; 0: no driver
};

// --- DOS (platform/dos) ------------------------------------------------------

struct CountrySettings {
  char thousands = ',';
  char decimal = '.';
  char date = '/';
  char time = ':';
  uint8_t currency_decimals = 2;
};

struct DosProfile {
  uint8_t major;
  uint8_t minor;
  uint16_t code_page;  // of the console; 0: DOS does not answer the query
  CountrySettings country;
  uint32_t file_table_entries;
  uint16_t stacker_hundredths;  // 0: no Stacker driver
  uint32_t heap_bytes;          // free heap of a program started from the DOS prompt
};

// --- drivers (platform/drivers) ----------------------------------------------

enum class Ems : uint8_t { None, Loaded, PageQueryFails };

struct MemoryManagersProfile {
  uint32_t xms_free_kb;  // 0: no XMS driver
  uint16_t xms_version;  // BCD
  Ems ems;
  uint16_t ems_free_pages;
  uint16_t ems_total_pages;
};

enum class TaskerKind : uint8_t { None, WindowsStandard, WindowsEnhanced, DesqView, TopView, TaskView, DoubleDos };

struct MultitaskerProfile {
  TaskerKind kind;
  uint8_t major;
  uint8_t minor;
  uint16_t video_segment;  // the buffer the multitasker hands out
};

enum class Mscdex : uint8_t { None, BeforeVersion2, WithVersion };

struct DiskCache {
  uint16_t version_bcd;  // 0: none
  uint32_t hits, misses;
  uint16_t block_size, blocks, windows_blocks;  // size = AX x CX, Windows = DX x CX
};

struct ResidentProfile {
  bool share, superstor, doublespace, ipx;
  uint16_t four_dos;  // BH minor, BL major; 0: none
  Mscdex mscdex;
  uint16_t mscdex_version;  // BH major, BL minor
  uint8_t hyperdisk_mux;    // 0: none
  DiskCache cache;
};

// --- sound (platform/sound) --------------------------------------------------

struct SoundCardsProfile {
  bool fm_chip;
  uint16_t blaster_port;  // 0: no Sound Blaster
};

// -----------------------------------------------------------------------------

struct MachineProfile {
  std::string_view name;  // VANTOREL_MACHINE=<name>
  std::string_view description;
  MachineKind kind;
  std::optional<ProcessorProfile> processor;  // none: the host's own
  VideoProfile video;
  RomProfile rom;
  KeyboardProfile keyboard;
  MouseProfile mouse;
  DosProfile dos;
  MemoryManagersProfile memory_managers;
  MultitaskerProfile multitasker;
  ResidentProfile resident;
  SoundCardsProfile sound_cards;
};

}  // namespace platform
