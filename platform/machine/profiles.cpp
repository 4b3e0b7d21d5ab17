/*
 * Holds the fixed table of simulated profiles, which one function hands out whole and the other
 * searches by name. MakeMachine builds a simulated machine only for a name found here, so a new
 * profile needs its row in this table first. The descriptions are plain text and set no behaviour.
 */
#include "platform/machine/profiles.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {
// name                     description
constexpr std::array kProfiles = {
    ProfileInfo{"xt-cga",       "8088 PC/XT, CGA 80x25, DOS 3.30, no drivers"},
    ProfileInfo{"xt-mda",       "NEC V20 PC/XT with an 8087, MDA monochrome, DOS 3.30 under DoubleDOS"},
    ProfileInfo{"v30-cga",      "NEC V30 PC, CGA, DOS 3.30"},
    ProfileInfo{"80188-cga",    "80188 PC, CGA, DOS 3.20"},
    ProfileInfo{"tandy-80186",  "80186 PC, CGA, DOS 3.20"},
    ProfileInfo{"at-ega",       "80286 AT, EGA 80x43, DOS 4.01 under TopView, SHARE, HyperDisk, XMS"},
    ProfileInfo{"386-dv-ems",   "80386 with a co-processor under DESQview, VGA, EMS, CD-ROM, Stacker, FM chip"},
    ProfileInfo{"486-vga-sb",   "80486 with VGA 80x50, a disk cache, DoubleSpace, 4DOS and a Sound Blaster"},
    ProfileInfo{"486sx-vga",    "80486sx with CPUID, VGA, DOS 6.22, no co-processor"},
    ProfileInfo{"pentium-vesa", "Pentium with VESA under a task switcher (TaskView), SuperStor, IPX"},
    ProfileInfo{"ppro-win",     "Pentium Pro (CPUID family 6) under Windows 3.11 enhanced mode"},
    ProfileInfo{"ps2-mcga",     "IBM PS/2 model 30 (8086) with MCGA, DOS 4.00 under Windows, a mouse"},
    ProfileInfo{"at-ega-mono",  "80286 AT, EGA with a monochrome display, a DOS box of OS/2 2.10"},
};
}  // namespace

// The span views static storage and stays valid for the whole run.
std::span<const ProfileInfo> SimulatedProfiles() { return kProfiles; }

bool IsKnownProfile(std::string_view name) {
  // The whole name must match, with case: "xt" and "XT-CGA" are unknown, and so is "host", which
  // callers handle themselves.
  return std::any_of(kProfiles.begin(), kProfiles.end(), [&](const ProfileInfo& p) { return p.name == name; });
}

}  // namespace platform
