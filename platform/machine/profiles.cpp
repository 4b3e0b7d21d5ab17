/*
 * Holds the constant table of machine records and hands it out in two ways: whole, as a span, or
 * one record by its name. The name lookup feeds the making of a Machine, which keeps a reference
 * to the record instead of a copy; that works because the table has static storage and outlives
 * every machine. Shared constants fill the parts that several rows have in common, so an edit to
 * one of them changes each row that names it. The parts are filled by position, so a field added
 * in the middle of a part's struct shifts the values after it.
 */
#include "platform/machine/profiles.h"

#include <array>

#include "platform/machine/bios_data_area.h"

namespace platform {

namespace {

using memmap::kColorVideoSegment;
using memmap::kMonoVideoSegment;

// The parts of a machine that has none of a kind, and the two keyboards.
constexpr MouseProfile kNoMouse{0};
// Zero free KiB is what marks the XMS driver as absent, and Ems::None does the same for EMS, so
// the version and page counts carry no meaning here. The two halves are independent: a row with
// XMS alone spells out the whole part, as at-ega does with 384 KiB, version 2.00 (0x0200 in BCD)
// and Ems::None. The host's row does not use this constant, because it keeps version 0x0300 beside
// its zero.
constexpr MemoryManagersProfile kNoMemoryManagers{0, 0, Ems::None, 0, 0};
// The kind alone says that no multitasker is there. A zero version does not: the DoubleDos and
// TaskView rows have version 0.0 and are still present. A row with a multitasker also has to name
// a video segment that suits its adapter, as xt-mda does with the monochrome segment and the
// colour rows with the other one.
constexpr MultitaskerProfile kNoMultitasker{TaskerKind::None, 0, 0, 0};
// The four flags stand in the order SHARE, SuperStor, DoubleSpace, IPX, and the empty braces zero
// the whole cache record, whose version 0 means no cache. Mind the byte order when replacing the
// zeros, since the two version words differ: 4DOS has the minor number in the high byte, so 0x3404
// is 4.52 (34h = 52), while MSCDEX has the major number there, so 0x0215 is 2.21 (15h = 21).
// MSCDEX's presence comes from its enum, not from the version: BeforeVersion2 goes with version 0.
constexpr ResidentProfile kNoResidentPrograms{false, false, false, false, 0, Mscdex::None, 0, 0, {}};
// The flag and the port are separate answers, so one can be set without the other: 386-dv-ems has
// {true, 0}, an FM chip with no Sound Blaster. The rows that do give a port, such as 0x220, set
// the FM flag too.
constexpr SoundCardsProfile kNoSoundCards{false, 0};
// Only xt-cga and xt-mda use this one, so they are the rows that let a run take the paths for a
// BIOS without INT 16h functions 10h to 12h and for a machine without a controller at ports 60h
// and 64h. Giving either row the other keyboard would leave a single row for those paths.
constexpr KeyboardProfile kXtKeyboard{false, false};  // PC/XT BIOS and keyboard interface
// The keyboard does not follow from the processor: v30-cga, 80188-cga, tandy-80186 and ps2-mcga
// have this one as well, although none of them is an 80286 or later. A component should therefore
// read these two flags and not derive them from the CPU model.
constexpr KeyboardProfile kAtKeyboard{true, true};    // enhanced BIOS services, AT controller

// One row per machine, its parts in this order:
//   processor        model, clock rate in Hz, CPUID vendor, brand string
//                    (none: the host's own processor)
//   video            adapter, BIOS mode at start, columns, rows, VESA BIOS
//                    (major, minor, 64 KiB blocks of memory)
//   rom              date, model byte, INT 15h C0h table (model, sub-model,
//                    feature byte 1), co-processor
//   keyboard         enhanced BIOS services, AT keyboard controller
//   mouse            buttons of the mouse driver (0: none)
//   dos              version (major, minor), code page (0: no answer),
//                    country (thousands, decimal, date, time, currency
//                    decimals), file table entries, Stacker version in
//                    hundredths (0: none), free heap in bytes
//   memory_managers  XMS free KiB (0: no driver), XMS version (BCD), EMS
//                    manager, free and total EMS pages
//   multitasker      kind, version (major, minor), the video buffer it hands out
//   resident         SHARE, SuperStor, DoubleSpace, IPX, 4DOS version,
//                    MSCDEX and its version, HyperDisk's multiplex number,
//                    DiskCache (version, hits, misses, block size, blocks,
//                    blocks under Windows)
//   sound_cards      FM chip, Sound Blaster port (0: none)
// The host's row holds what it answers unmeasured; the components measure
// the rest on this machine: the terminal's columns and rows, the kernel's
// BIOS date, the locale's country settings, the open-file limit (the row's
// 20 where there is none), the memory the system has available (the heap,
// the XMS driver's free memory).
constexpr std::array kProfiles = {
    MachineProfile{
        .name = "host", .description = "this Linux machine", .kind = MachineKind::Host,
        .processor       = std::nullopt,
        .video           = {VideoAdapter::Vga, 3, 80, 25, std::nullopt},
        .rom             = {"", 0xFC, std::nullopt, true},
        .keyboard        = kAtKeyboard,
        .mouse           = kNoMouse,
        .dos             = {5, 0, 437, {}, 20, 0, 0},
        .memory_managers = {0, 0x0300, Ems::None, 0, 0},
        .multitasker     = kNoMultitasker,
        .resident        = kNoResidentPrograms,
        .sound_cards     = kNoSoundCards},
    MachineProfile{
        .name = "xt-cga", .description = "8088 PC/XT, CGA 80x25, DOS 3.30, no drivers",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::I8088, 4772727, "", ""},
        .video           = {VideoAdapter::Cga, 3, 80, 25, std::nullopt},
        .rom             = {"11/08/82", 0xFE, std::nullopt, false},
        .keyboard        = kXtKeyboard,
        .mouse           = kNoMouse,
        .dos             = {3, 30, 0, {',', '.', '/', ':', 2}, 8, 0, 420000},
        .memory_managers = kNoMemoryManagers,
        .multitasker     = kNoMultitasker,
        .resident        = kNoResidentPrograms,
        .sound_cards     = kNoSoundCards},
    MachineProfile{
        .name = "xt-mda", .description = "NEC V20 PC/XT with an 8087, MDA monochrome, DOS 3.30 under DoubleDOS",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::V20, 8000000, "", ""},
        .video           = {VideoAdapter::Mda, 7, 80, 25, std::nullopt},
        .rom             = {"01/10/86", 0xFB, std::nullopt, true},
        .keyboard        = kXtKeyboard,
        .mouse           = kNoMouse,
        .dos             = {3, 30, 0, {'.', ',', '-', ':', 2}, 20, 0, 420000},
        .memory_managers = kNoMemoryManagers,
        .multitasker     = {TaskerKind::DoubleDos, 0, 0, kMonoVideoSegment},
        .resident        = kNoResidentPrograms,
        .sound_cards     = kNoSoundCards},
    MachineProfile{
        .name = "v30-cga", .description = "NEC V30 PC, CGA, DOS 3.30",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::V30, 10000000, "", ""},
        .video           = {VideoAdapter::Cga, 3, 80, 25, std::nullopt},
        .rom             = {"06/17/87", 0xFE, std::nullopt, false},
        .keyboard        = kAtKeyboard,
        .mouse           = kNoMouse,
        .dos             = {3, 30, 437, {',', '.', '/', ':', 2}, 8, 0, 400000},
        .memory_managers = kNoMemoryManagers,
        .multitasker     = kNoMultitasker,
        .resident        = kNoResidentPrograms,
        .sound_cards     = kNoSoundCards},
    MachineProfile{
        .name = "80188-cga", .description = "80188 PC, CGA, DOS 3.20",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::I80188, 8000000, "", ""},
        .video           = {VideoAdapter::Cga, 3, 80, 25, std::nullopt},
        .rom             = {"02/29/88", 0xFF, std::nullopt, false},
        .keyboard        = kAtKeyboard,
        .mouse           = kNoMouse,
        .dos             = {3, 20, 437, {',', '.', '/', ':', 2}, 8, 0, 400000},
        .memory_managers = kNoMemoryManagers,
        .multitasker     = kNoMultitasker,
        .resident        = kNoResidentPrograms,
        .sound_cards     = kNoSoundCards},
    MachineProfile{
        .name = "tandy-80186", .description = "80186 PC, CGA, DOS 3.20",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::I80186, 8000000, "", ""},
        .video           = {VideoAdapter::Cga, 3, 80, 25, std::nullopt},
        .rom             = {"00/00/00", 0xFF, std::nullopt, false},
        .keyboard        = kAtKeyboard,
        .mouse           = kNoMouse,
        .dos             = {3, 20, 437, {',', '.', '/', ':', 2}, 8, 0, 400000},
        .memory_managers = kNoMemoryManagers,
        .multitasker     = kNoMultitasker,
        .resident        = kNoResidentPrograms,
        .sound_cards     = kNoSoundCards},
    MachineProfile{
        .name = "at-ega", .description = "80286 AT, EGA 80x43, DOS 4.01 under TopView, SHARE, HyperDisk, XMS",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::I80286, 12000000, "", ""},
        .video           = {VideoAdapter::Ega, 3, 80, 43, std::nullopt},
        .rom             = {"06/10/85", 0xFC, ConfigurationTable{0xFC, 0x01, 0x70}, false},
        .keyboard        = kAtKeyboard,
        .mouse           = kNoMouse,
        .dos             = {4, 1, 850, {'.', ',', '-', ':', 2}, 40, 0, 500000},
        .memory_managers = {384, 0x0200, Ems::None, 0, 0},
        .multitasker     = {TaskerKind::TopView, 1, 12, kColorVideoSegment},
        .resident        = {true, false, false, false, 0, Mscdex::None, 0, 0xC3, {}},
        .sound_cards     = kNoSoundCards},
    MachineProfile{
        .name = "386-dv-ems",
        .description = "80386 with a co-processor under DESQview, VGA, EMS, CD-ROM, Stacker, FM chip",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::I80386, 33000000, "", ""},
        .video           = {VideoAdapter::Vga, 3, 80, 25, std::nullopt},
        .rom             = {"04/31/91", 0xFC, ConfigurationTable{0xFC, 0x01, 0x70}, true},
        .keyboard        = kAtKeyboard,
        .mouse           = {2},
        .dos             = {5, 0, 437, {'.', ',', '-', ':', 2}, 40, 310, 380000},
        .memory_managers = {1024, 0x0300, Ems::Loaded, 212, 256},
        .multitasker     = {TaskerKind::DesqView, 2, 60, kColorVideoSegment},
        .resident        = {true, false, false, true, 0, Mscdex::WithVersion, 0x0215, 0, {}},
        .sound_cards     = {true, 0}},
    MachineProfile{
        .name = "486-vga-sb",
        .description = "80486 with VGA 80x50, a disk cache, DoubleSpace, 4DOS and a Sound Blaster",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::I80486, 33000000, "", ""},
        .video           = {VideoAdapter::Vga, 3, 80, 50, VesaInfo{1, 2, 16}},
        .rom             = {"07/15/93", 0xFC, ConfigurationTable{0xFC, 0x81, 0x70}, true},
        .keyboard        = kAtKeyboard,
        .mouse           = {2},
        .dos             = {6, 22, 437, {'.', ',', '-', ':', 2}, 50, 0, 540000},
        .memory_managers = {7168, 0x0300, Ems::None, 0, 0},
        .multitasker     = kNoMultitasker,
        .resident        = {false, false, true, false, 0x3404, Mscdex::BeforeVersion2, 0, 0,
                            {0x0500, 81234, 4321, 8192, 256, 128}},
        .sound_cards     = {true, 0x220}},
    MachineProfile{
        .name = "486sx-vga", .description = "80486sx with CPUID, VGA, DOS 6.22, no co-processor",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::I80486Cpuid, 25000000, "GenuineIntel", ""},
        .video           = {VideoAdapter::Vga, 3, 80, 25, std::nullopt},
        .rom             = {"02/29/04", 0xFC, ConfigurationTable{0xFC, 0x01, 0x70}, false},
        .keyboard        = kAtKeyboard,
        .mouse           = kNoMouse,
        .dos             = {6, 22, 437, {',', '.', '/', ':', 2}, 30, 0, 400000},
        .memory_managers = {3072, 0x0300, Ems::None, 0, 0},
        .multitasker     = kNoMultitasker,
        .resident        = {false, false, false, false, 0, Mscdex::None, 0, 0, {0x0420, 1, 1, 512, 1024, 512}},
        .sound_cards     = kNoSoundCards},
    MachineProfile{
        .name = "pentium-vesa", .description = "Pentium with VESA under a task switcher (TaskView), SuperStor, IPX",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::Pentium, 90000000, "GenuineIntel", "Intel Pentium 90"},
        .video           = {VideoAdapter::Vga, 3, 80, 25, VesaInfo{2, 0, 32}},
        .rom             = {"10/05/95", 0xFC, ConfigurationTable{0xFC, 0x01, 0x70}, true},
        .keyboard        = kAtKeyboard,
        .mouse           = {3},
        .dos             = {6, 20, 863, {' ', ',', '.', ':', 0}, 99, 0, 560000},
        .memory_managers = {15360, 0x0300, Ems::PageQueryFails, 0, 0},
        .multitasker     = {TaskerKind::TaskView, 0, 0, kColorVideoSegment},
        .resident        = {false, true, false, true, 0, Mscdex::WithVersion, 0x0217, 0, {}},
        .sound_cards     = {true, 0x240}},
    MachineProfile{
        .name = "ppro-win", .description = "Pentium Pro (CPUID family 6) under Windows 3.11 enhanced mode",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::PentiumPro, 200000000, "GenuineIntel", "Intel Pentium Pro 200"},
        .video           = {VideoAdapter::Vga, 3, 80, 25, VesaInfo{3, 0, 64}},
        .rom             = {"02/29/97", 0xFC, ConfigurationTable{0xFC, 0x01, 0x70}, true},
        .keyboard        = kAtKeyboard,
        .mouse           = kNoMouse,
        .dos             = {6, 22, 437, {',', '.', '/', ':', 2}, 120, 0, 400000},
        .memory_managers = {98304, 0x0300, Ems::Loaded, 1024, 2048},
        .multitasker     = {TaskerKind::WindowsEnhanced, 3, 11, kColorVideoSegment},
        .resident        = {true, false, true, false, 0x3C06, Mscdex::None, 0, 0xDF, {0x0500, 0, 0, 8192, 256, 256}},
        .sound_cards     = {true, 0x260}},
    MachineProfile{
        .name = "ps2-mcga", .description = "IBM PS/2 model 30 (8086) with MCGA, DOS 4.00 under Windows, a mouse",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::I8086, 8000000, "", ""},
        .video           = {VideoAdapter::Mcga, 3, 80, 25, std::nullopt},
        .rom             = {"12/12/86", 0xFA, ConfigurationTable{0xFA, 0x00, 0x70}, false},
        .keyboard        = kAtKeyboard,
        .mouse           = {2},
        .dos             = {4, 0, 437, {',', '.', '/', ':', 2}, 30, 0, 400000},
        .memory_managers = kNoMemoryManagers,
        .multitasker     = {TaskerKind::WindowsStandard, 3, 0, kColorVideoSegment},
        .resident        = kNoResidentPrograms,
        .sound_cards     = kNoSoundCards},
    MachineProfile{
        .name = "at-ega-mono", .description = "80286 AT, EGA with a monochrome display, a DOS box of OS/2 2.10",
        .kind = MachineKind::Simulated,
        .processor       = ProcessorProfile{CpuModel::I80286, 16000000, "", ""},
        .video           = {VideoAdapter::EgaMono, 7, 80, 25, std::nullopt},
        .rom             = {"02/13/87", 0xFC, ConfigurationTable{0xFC, 0x04, 0x74}, true},
        .keyboard        = kAtKeyboard,
        .mouse           = kNoMouse,
        .dos             = {20, 10, 865, {'.', ',', '-', '.', 2}, 60, 0, 400000},
        .memory_managers = {2048, 0x0200, Ems::None, 0, 0},
        .multitasker     = kNoMultitasker,
        .resident        = kNoResidentPrograms,
        .sound_cards     = kNoSoundCards},
};

}  // namespace

// The span views the table itself, without a copy, so the records and their addresses stay valid
// for the whole run. Its length follows the table: the array's size is deduced from its rows,
// which is also why each row is written out as a MachineProfile. A new row shows up here with no
// count to adjust, but it must go after the host, which callers may expect first.
std::span<const MachineProfile> MachineProfiles() { return kProfiles; }

// Looks the name up by a plain scan from the first row on. The match is exact and case-sensitive,
// so "XT-CGA" finds nothing. An empty name matches no row either; the callers that take the name
// from VANTOREL_MACHINE turn an empty one into "host" before they ask.
const MachineProfile* FindProfile(std::string_view name) {
  // The loop variable has to be a reference. With a copy, the address returned below would be that
  // of a local object that is gone after the return, and the Machine built on it would hold a
  // dangling profile.
  for (const MachineProfile& p : kProfiles) {
    // Whole names are compared, so a name that begins like another is no match: "at-ega-mono"
    // passes over the at-ega row, since the lengths 11 and 6 differ, and goes on to its own. The
    // first match wins, so names must be unique; a second row with the same name could not be
    // reached from here.
    if (p.name == name) return &p;
  }
  // There is no fallback to the host: null travels through MakeMachine to SelectMachine, which
  // prints the notice and exits with code 1. A mistyped profile thus stops the run instead of
  // quietly testing the wrong machine.
  return nullptr;
}

}  // namespace platform
