/*
 * Keeps a fixed table of machine profiles and answers two questions from it: the whole list in
 * table order, and whether a given name is in it.
 */
#include "platform/profiles.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {
// name                     description
constexpr std::array kProfiles = {
    ProfileInfo{"xt-cga",       "8088 PC/XT, CGA 80x25, DOS 3.30, no drivers"},
    ProfileInfo{"xt-mda",       "8088 PC/XT, MDA monochrome, DOS 3.30"},
    ProfileInfo{"at-ega",       "80286 AT, EGA 80x43, DOS 4.01"},
    ProfileInfo{"386-dv-ems",   "80386 under a DOS multitasker, VGA, EMS"},
    ProfileInfo{"486-vga-sb",   "80486 with VGA 80x50, a disk cache and a Sound Blaster"},
    ProfileInfo{"pentium-vesa", "Pentium with VESA under a task switcher"},
    ProfileInfo{"ps2-mcga",     "IBM PS/2 model 30 with MCGA, DOS 4.00, a mouse"},
    ProfileInfo{"at-ega-mono",  "80286 AT, EGA with a monochrome display, DOS 5.0"},
};
}  // namespace

// The view points at static storage, so it stays valid for the whole run.
std::span<const ProfileInfo> SimulatedProfiles() { return kProfiles; }

// Compares the whole name, case included, so XT-CGA or an empty name is unknown.
bool IsKnownProfile(std::string_view name) {
  return std::any_of(kProfiles.begin(), kProfiles.end(), [&](const ProfileInfo& p) { return p.name == name; });
}

}  // namespace platform
