// The X server's keyboard through XKB: Caps Lock and Num Lock are locked
// modifiers (Lock and the modifier that Num_Lock is bound to); Scroll Lock
// is its modifier where the keymap binds one, otherwise the "Scroll Lock"
// indicator as far as the server lets it be set. The lights are the
// server's indicators, which follow the locked modifiers.
//
// libX11 (XKB included) is loaded when DISPLAY first asks for it, so that a
// program starts and runs where it is not installed.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>

#include "platform/keyboard/keyboard_lock_backend.h"
#include "platform/machine/bios_data_area.h"
#include "platform/process/runtime_library.h"

namespace platform {

namespace {

using namespace bda::keyflags;

constexpr const char* kX11Library = "libX11.so.6";

// The functions of libX11 that the keyboard calls, under their own names.
struct Xlib {
  explicit Xlib(RuntimeLibrary& library) {
    library.Resolve(XkbOpenDisplay, "XkbOpenDisplay");
    library.Resolve(XCloseDisplay, "XCloseDisplay");
    library.Resolve(XSetErrorHandler, "XSetErrorHandler");
    library.Resolve(XSync, "XSync");
    library.Resolve(XInternAtom, "XInternAtom");
    library.Resolve(XkbKeysymToModifiers, "XkbKeysymToModifiers");
    library.Resolve(XkbGetState, "XkbGetState");
    library.Resolve(XkbLockModifiers, "XkbLockModifiers");
    library.Resolve(XkbGetNamedIndicator, "XkbGetNamedIndicator");
    library.Resolve(XkbSetNamedIndicator, "XkbSetNamedIndicator");
    library.Resolve(XkbSetAutoRepeatRate, "XkbSetAutoRepeatRate");
  }
  decltype(&::XkbOpenDisplay) XkbOpenDisplay;
  decltype(&::XCloseDisplay) XCloseDisplay;
  decltype(&::XSetErrorHandler) XSetErrorHandler;
  decltype(&::XSync) XSync;
  decltype(&::XInternAtom) XInternAtom;
  decltype(&::XkbKeysymToModifiers) XkbKeysymToModifiers;
  decltype(&::XkbGetState) XkbGetState;
  decltype(&::XkbLockModifiers) XkbLockModifiers;
  decltype(&::XkbGetNamedIndicator) XkbGetNamedIndicator;
  decltype(&::XkbSetNamedIndicator) XkbSetNamedIndicator;
  decltype(&::XkbSetAutoRepeatRate) XkbSetAutoRepeatRate;
};

class X11Keyboard final : public LockKeyboard {
 public:
  X11Keyboard(const Xlib& x, Display* display) : x_(x), display_(display) {
    caps_mask_ = LockMask;
    num_mask_ = x_.XkbKeysymToModifiers(display_, XK_Num_Lock);
    scroll_mask_ = x_.XkbKeysymToModifiers(display_, XK_Scroll_Lock);
    scroll_indicator_ = x_.XInternAtom(display_, "Scroll Lock", False);
  }
  ~X11Keyboard() override { x_.XCloseDisplay(display_); }

  uint8_t ReadLocks() override {
    XkbStateRec state{};
    if (x_.XkbGetState(display_, XkbUseCoreKbd, &state) != Success) return 0;
    uint8_t bits = 0;
    if (state.locked_mods & caps_mask_) bits |= kCapsLock;
    if (num_mask_ && (state.locked_mods & num_mask_)) bits |= kNumLock;
    if (ScrollLockOn(state.locked_mods)) bits |= kScrollLock;
    return bits;
  }

  void WriteLocks(uint8_t lock_bits) override {
    unsigned affect = caps_mask_ | num_mask_ | scroll_mask_;
    unsigned values = 0;
    if (lock_bits & kCapsLock) values |= caps_mask_;
    if (lock_bits & kNumLock) values |= num_mask_;
    if (lock_bits & kScrollLock) values |= scroll_mask_;
    x_.XkbLockModifiers(display_, XkbUseCoreKbd, affect, values);
    if (!scroll_mask_) {
      x_.XkbSetNamedIndicator(display_, scroll_indicator_, True, (lock_bits & kScrollLock) ? True : False, False,
                              nullptr);
    }
    x_.XSync(display_, False);
  }

  // The indicators follow the modifiers: no light changes alone.
  void ShowLights(uint8_t lock_bits) override { WriteLocks(lock_bits); }
  void LightsFollowLocks() override {}

  bool SetRate(TypematicRate rate) override {
    const Bool done = x_.XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, rate.delay_ms, rate.period_ms);
    x_.XSync(display_, False);
    return done == True;
  }

  bool SignalSafe() const override { return false; }

 private:
  bool ScrollLockOn(unsigned locked_mods) {
    if (scroll_mask_) return (locked_mods & scroll_mask_) != 0;
    Bool on = False;
    if (!x_.XkbGetNamedIndicator(display_, scroll_indicator_, nullptr, &on, nullptr, nullptr)) return false;
    return on == True;
  }

  const Xlib& x_;
  Display* display_;
  unsigned caps_mask_ = 0;
  unsigned num_mask_ = 0;
  unsigned scroll_mask_ = 0;
  Atom scroll_indicator_ = 0;
};

// A request the server refuses (an indicator it will not set) is no reason
// to end the program, as Xlib's default handler would.
int IgnoreRequestError(Display*, XErrorEvent*) { return 0; }

}  // namespace

X11KeyboardOpening OpenX11Keyboard() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return {nullptr, {}};
  const Xlib* x = LoadedFunctions<Xlib>(kX11Library);
  if (!x) return {nullptr, std::string("no ") + kX11Library};
  int event = 0, error = 0, reason = 0;
  int major = XkbMajorVersion, minor = XkbMinorVersion;
  Display* display = x->XkbOpenDisplay(name, &event, &error, &major, &minor, &reason);
  if (!display) return {nullptr, {}};
  x->XSetErrorHandler(IgnoreRequestError);
  return {std::make_unique<X11Keyboard>(*x, display), {}};
}

}  // namespace platform
