#include "platform/terminal/key_decoder.h"

#include <array>
#include <optional>

#include "platform/dos/cp437.h"
#include "platform/machine/bios_data_area.h"

namespace platform {

namespace {

namespace kf = bda::keyflags;

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kGreyKey = 0xE0;  // character byte of the separate cursor block

// Scan codes of the US layout's character keys.
struct CharacterKey {
  uint8_t scan;
  std::string_view characters;  // what the key types, unshifted then shifted
};
// scan  characters
constexpr std::array kCharacterKeys = {
    CharacterKey{0x02, "1!"}, CharacterKey{0x03, "2@"}, CharacterKey{0x04, "3#"}, CharacterKey{0x05, "4$"},
    CharacterKey{0x06, "5%"}, CharacterKey{0x07, "6^"}, CharacterKey{0x08, "7&"}, CharacterKey{0x09, "8*"},
    CharacterKey{0x0A, "9("}, CharacterKey{0x0B, "0)"}, CharacterKey{0x0C, "-_"}, CharacterKey{0x0D, "=+"},
    CharacterKey{0x10, "qQ"}, CharacterKey{0x11, "wW"}, CharacterKey{0x12, "eE"}, CharacterKey{0x13, "rR"},
    CharacterKey{0x14, "tT"}, CharacterKey{0x15, "yY"}, CharacterKey{0x16, "uU"}, CharacterKey{0x17, "iI"},
    CharacterKey{0x18, "oO"}, CharacterKey{0x19, "pP"}, CharacterKey{0x1A, "[{"}, CharacterKey{0x1B, "]}"},
    CharacterKey{0x1E, "aA"}, CharacterKey{0x1F, "sS"}, CharacterKey{0x20, "dD"}, CharacterKey{0x21, "fF"},
    CharacterKey{0x22, "gG"}, CharacterKey{0x23, "hH"}, CharacterKey{0x24, "jJ"}, CharacterKey{0x25, "kK"},
    CharacterKey{0x26, "lL"}, CharacterKey{0x27, ";:"}, CharacterKey{0x28, "'\""}, CharacterKey{0x29, "`~"},
    CharacterKey{0x2B, "\\|"}, CharacterKey{0x2C, "zZ"}, CharacterKey{0x2D, "xX"}, CharacterKey{0x2E, "cC"},
    CharacterKey{0x2F, "vV"}, CharacterKey{0x30, "bB"}, CharacterKey{0x31, "nN"}, CharacterKey{0x32, "mM"},
    CharacterKey{0x33, ",<"}, CharacterKey{0x34, ".>"}, CharacterKey{0x35, "/?"}, CharacterKey{0x39, "  "},
};

constexpr std::array<uint8_t, 128> MakeScanOfCharacter() {
  std::array<uint8_t, 128> scan{};
  for (const auto& key : kCharacterKeys) {
    for (char c : key.characters) scan[static_cast<uint8_t>(c)] = key.scan;
  }
  return scan;
}
constexpr std::array<uint8_t, 128> kScanOfCharacter = MakeScanOfCharacter();

// Alt with a digit row key has scan codes of its own (Alt-1 is 7800h).
constexpr uint8_t AltScan(uint8_t c) {
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(0x78 + (c - '1'));
  if (c == '0') return 0x81;
  if (c == '-') return 0x82;
  if (c == '=') return 0x83;
  return c < 128 ? kScanOfCharacter[c] : 0;
}

enum class Named { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
                   F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };

struct NamedKey {
  Named key;
  uint8_t plain, shift, ctrl, alt;  // scan codes
  bool grey;                        // separate cursor block: character E0h
};
// key         plain shift ctrl  alt   grey
constexpr std::array kNamedKeys = {
    NamedKey{Named::Up,    0x48, 0x48, 0x8D, 0x98, true},
    NamedKey{Named::Down,  0x50, 0x50, 0x91, 0xA0, true},
    NamedKey{Named::Left,  0x4B, 0x4B, 0x73, 0x9B, true},
    NamedKey{Named::Right, 0x4D, 0x4D, 0x74, 0x9D, true},
    NamedKey{Named::Home,  0x47, 0x47, 0x77, 0x97, true},
    NamedKey{Named::End,   0x4F, 0x4F, 0x75, 0x9F, true},
    NamedKey{Named::PgUp,  0x49, 0x49, 0x84, 0x99, true},
    NamedKey{Named::PgDn,  0x51, 0x51, 0x76, 0xA1, true},
    NamedKey{Named::Ins,   0x52, 0x52, 0x92, 0xA2, true},
    NamedKey{Named::Del,   0x53, 0x53, 0x93, 0xA3, true},
    NamedKey{Named::F1,    0x3B, 0x54, 0x5E, 0x68, false},
    NamedKey{Named::F2,    0x3C, 0x55, 0x5F, 0x69, false},
    NamedKey{Named::F3,    0x3D, 0x56, 0x60, 0x6A, false},
    NamedKey{Named::F4,    0x3E, 0x57, 0x61, 0x6B, false},
    NamedKey{Named::F5,    0x3F, 0x58, 0x62, 0x6C, false},
    NamedKey{Named::F6,    0x40, 0x59, 0x63, 0x6D, false},
    NamedKey{Named::F7,    0x41, 0x5A, 0x64, 0x6E, false},
    NamedKey{Named::F8,    0x42, 0x5B, 0x65, 0x6F, false},
    NamedKey{Named::F9,    0x43, 0x5C, 0x66, 0x70, false},
    NamedKey{Named::F10,   0x44, 0x5D, 0x67, 0x71, false},
    NamedKey{Named::F11,   0x85, 0x87, 0x89, 0x8B, false},
    NamedKey{Named::F12,   0x86, 0x88, 0x8A, 0x8C, false},
};

constexpr bool NamedKeysInEnumOrder() {
  for (size_t i = 0; i < kNamedKeys.size(); ++i) {
    if (static_cast<size_t>(kNamedKeys[i].key) != i) return false;
  }
  return true;
}
static_assert(NamedKeysInEnumOrder(), "kNamedKeys is indexed by Named");

// CSI n ~ (VT220 style, xterm, tmux, screen, Linux console).
struct TildeKey {
  int number;
  Named key;
};
// number  key
constexpr std::array kTildeKeys = {
    TildeKey{1, Named::Home},  TildeKey{2, Named::Ins},   TildeKey{3, Named::Del},   TildeKey{4, Named::End},
    TildeKey{5, Named::PgUp},  TildeKey{6, Named::PgDn},  TildeKey{7, Named::Home},  TildeKey{8, Named::End},
    TildeKey{11, Named::F1},   TildeKey{12, Named::F2},   TildeKey{13, Named::F3},   TildeKey{14, Named::F4},
    TildeKey{15, Named::F5},   TildeKey{17, Named::F6},   TildeKey{18, Named::F7},   TildeKey{19, Named::F8},
    TildeKey{20, Named::F9},   TildeKey{21, Named::F10},  TildeKey{23, Named::F11},  TildeKey{24, Named::F12},
};

// Final letters of CSI and SS3 sequences (ESC [ A, ESC O A, ESC [ 1 ; 5 P).
struct LetterKey {
  uint8_t final_byte;
  Named key;
};
// final  key
constexpr std::array kLetterKeys = {
    LetterKey{'A', Named::Up},   LetterKey{'B', Named::Down}, LetterKey{'C', Named::Right}, LetterKey{'D', Named::Left},
    LetterKey{'H', Named::Home}, LetterKey{'F', Named::End},  LetterKey{'P', Named::F1},    LetterKey{'Q', Named::F2},
    LetterKey{'R', Named::F3},   LetterKey{'S', Named::F4},
};

// rxvt: ESC [ a to ESC [ d are Shift with Up, Down, Right, Left; ESC O a to
// ESC O d the same with Ctrl.
constexpr std::array kRxvtArrows = {Named::Up, Named::Down, Named::Right, Named::Left};

// Linux console: ESC [ [ A to ESC [ [ E are F1 to F5.
constexpr std::array kLinuxFunctionKeys = {Named::F1, Named::F2, Named::F3, Named::F4, Named::F5};

// xterm modifier parameter: 1 + (1 shift, 2 Alt, 4 Ctrl, 8 Meta).
uint8_t ShiftFlagsOfModifier(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  uint8_t flags = 0;
  if (bits & 1) flags |= kf::kLeftShift;
  if (bits & (2 | 8)) flags |= kf::kAlt;
  if (bits & 4) flags |= kf::kCtrl;
  return flags;
}

KeyStroke NamedStroke(Named key, uint8_t flags) {
  const NamedKey& k = kNamedKeys[static_cast<size_t>(key)];
  uint8_t scan = k.plain;
  uint8_t character = k.grey ? kGreyKey : 0;
  if (flags & kf::kAlt) {
    scan = k.alt;
    character = 0;
  } else if (flags & kf::kCtrl) {
    scan = k.ctrl;
  } else if (flags & kf::kLeftShift) {
    scan = k.shift;
  }
  return {static_cast<uint16_t>(scan << 8 | character), flags};
}

KeyStroke Stroke(uint8_t scan, uint8_t character, uint8_t flags = 0) {
  return {static_cast<uint16_t>(scan << 8 | character), flags};
}

// A byte below 128 typed on its own.
KeyStroke AsciiStroke(uint8_t c) {
  switch (c) {
    case 0x00: return Stroke(0x03, 0x00, kf::kCtrl);  // Ctrl-@ (Ctrl-2)
    case 0x08: return Stroke(0x0E, 0x08);             // Backspace (some terminals)
    case 0x7F: return Stroke(0x0E, 0x08);             // Backspace
    case 0x09: return Stroke(0x0F, 0x09);             // Tab
    case 0x0D: return Stroke(0x1C, 0x0D);             // Enter
    case 0x1B: return Stroke(0x01, 0x1B);             // Esc
    case 0x1C: return Stroke(0x2B, 0x1C, kf::kCtrl);  // Ctrl-Backslash
    case 0x1D: return Stroke(0x1B, 0x1D, kf::kCtrl);  // Ctrl-]
    case 0x1E: return Stroke(0x07, 0x1E, kf::kCtrl);  // Ctrl-^
    case 0x1F: return Stroke(0x0C, 0x1F, kf::kCtrl);  // Ctrl-_
    default: break;
  }
  if (c >= 1 && c <= 26) return Stroke(kScanOfCharacter['a' + c - 1], c, kf::kCtrl);
  return Stroke(kScanOfCharacter[c], c);
}

// ESC followed by c: Alt with that key, when the key has an Alt code.
std::optional<KeyStroke> AltStroke(uint8_t c) {
  switch (c) {
    case 0x7F: return Stroke(0x0E, 0x00, kf::kAlt);  // Alt-Backspace
    case 0x0D: return Stroke(0x1C, 0x00, kf::kAlt);  // Alt-Enter
    case 0x09: return Stroke(0xA5, 0x00, kf::kAlt);  // Alt-Tab
    case ' ': return Stroke(0x39, ' ', kf::kAlt);
    default: break;
  }
  if (c < 0x21 || c >= 0x7F) return std::nullopt;
  const uint8_t scan = AltScan(c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c);
  if (scan == 0) return std::nullopt;
  return Stroke(scan, 0x00, kf::kAlt);
}

struct CsiParameters {
  int first = 1;
  int modifier = 1;
  int third = 0;  // the key's code in xterm's modifyOtherKeys form CSI 27 ; modifier ; code ~
};

CsiParameters ParseParameters(std::string_view text) {
  CsiParameters p;
  int index = 0;
  int value = -1;
  auto store = [&] {
    if (value >= 0 && index <= 2) (index == 0 ? p.first : index == 1 ? p.modifier : p.third) = value;
    ++index;
    value = -1;
  };
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = value < 0 ? c - '0' : std::min(value * 10 + (c - '0'), 9999);
    } else if (c == ';') {
      store();
    } else {
      return {0, 1};  // private or unusual parameters: no key of ours
    }
  }
  store();
  return p;
}

}  // namespace

void KeyDecoder::Push(uint8_t byte, std::vector<KeyStroke>& out) {
  switch (state_) {
    case State::Ground:
      if (byte == kEsc) {
        state_ = State::Escape;
        sequence_[0] = byte;
        length_ = 1;
      } else if (byte >= 0xC2 && byte <= 0xF4) {
        state_ = State::Utf8;
        sequence_[0] = byte;
        length_ = 1;
        utf8_needed_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
      } else if (byte < 0x80) {
        out.push_back(AsciiStroke(byte));
      }  // stray UTF-8 continuation or invalid lead bytes are dropped
      return;

    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
        sequence_[length_++] = byte;
      } else if (byte == 'O') {
        state_ = State::Ss3;
        sequence_[length_++] = byte;
      } else if (byte == kEsc) {
        out.push_back(AsciiStroke(kEsc));  // the first ESC stood alone; the second may start a sequence
      } else if (auto alt = AltStroke(byte)) {
        state_ = State::Ground;
        out.push_back(*alt);
      } else {
        state_ = State::Ground;
        out.push_back(AsciiStroke(kEsc));
        Push(byte, out);
      }
      return;

    case State::Csi:
      if (length_ == 2 && byte == '[') {
        state_ = State::CsiLinux;
        return;
      }
      if (byte >= 0x40 && byte <= 0x7E) {
        Csi(byte, out);
      } else if (byte >= 0x20 && byte <= 0x3F) {
        if (length_ < kMaxSequence) {
          sequence_[length_++] = byte;
        } else {
          state_ = State::CsiDiscard;  // longer than any key: skipped to its final byte
        }
      } else {
        AbandonSequence(out);
        Push(byte, out);
      }
      return;

    case State::CsiLinux:
      state_ = State::Ground;
      if (byte >= 'A' && byte <= 'E') {
        out.push_back(NamedStroke(kLinuxFunctionKeys[byte - 'A'], 0));
      } else if (byte < 0x20 || byte > 0x7E) {
        Push(byte, out);
      }
      return;

    case State::CsiDiscard:
      if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::Ground;
      } else if (byte < 0x20 || byte > 0x7E) {
        state_ = State::Ground;
        Push(byte, out);
      }
      return;

    case State::Ss3:
      if (byte >= '0' && byte <= '9' && length_ < kMaxSequence) {
        sequence_[length_++] = byte;  // modifier of some terminals: ESC O 2 P
      } else if (byte >= 0x40 && byte <= 0x7E) {
        Ss3(byte, out);
      } else {
        AbandonSequence(out);
        Push(byte, out);
      }
      return;

    case State::Utf8:
      if ((byte & 0xC0) != 0x80) {
        state_ = State::Ground;  // truncated character: dropped
        Push(byte, out);
        return;
      }
      sequence_[length_++] = byte;
      if (--utf8_needed_ == 0) {
        state_ = State::Ground;
        const auto cp437 = Utf8ToCp437(std::string_view(reinterpret_cast<const char*>(sequence_), length_));
        if (cp437 && cp437->size() == 1) out.push_back(Stroke(0x00, static_cast<uint8_t>((*cp437)[0])));
      }
      return;
  }
}

void KeyDecoder::Csi(uint8_t final_byte, std::vector<KeyStroke>& out) {
  const std::string_view parameters(reinterpret_cast<const char*>(sequence_ + 2), length_ - 2);
  state_ = State::Ground;
  if (!parameters.empty() && parameters[0] >= '<' && parameters[0] <= '?') return;  // replies, mouse: no keys
  const CsiParameters p = ParseParameters(parameters);
  const uint8_t flags = ShiftFlagsOfModifier(p.modifier);
  // A terminal has no key sequence of its own for Shift+Esc. With modified
  // keys reported it sends ESC [27;2;27~ (xterm's modifyOtherKeys) or
  // ESC [27;2u (the CSI u form); either is the Esc key with Shift held.
  const bool modified_esc = (final_byte == '~' && p.first == 27 && p.third == kEsc) ||
                            (final_byte == 'u' && p.first == kEsc);
  if (modified_esc) {
    out.push_back(Stroke(0x01, kEsc, flags));
    return;
  }
  if (final_byte == '~') {
    for (const auto& t : kTildeKeys) {
      if (t.number == p.first) {
        out.push_back(NamedStroke(t.key, flags));
        return;
      }
    }
    return;
  }
  if (final_byte == 'Z') {
    out.push_back(Stroke(0x0F, 0x00, kf::kLeftShift));  // Shift-Tab
    return;
  }
  if (final_byte >= 'a' && final_byte <= 'd') {
    out.push_back(NamedStroke(kRxvtArrows[final_byte - 'a'], kf::kLeftShift));
    return;
  }
  for (const auto& l : kLetterKeys) {
    if (l.final_byte == final_byte) {
      out.push_back(NamedStroke(l.key, flags));
      return;
    }
  }
  // Any other complete sequence (mouse, focus, replies) is no key: dropped.
}

void KeyDecoder::Ss3(uint8_t final_byte, std::vector<KeyStroke>& out) {
  int modifier = 1;
  if (length_ > 2) modifier = sequence_[length_ - 1] - '0';
  state_ = State::Ground;
  for (const auto& l : kLetterKeys) {
    if (l.final_byte == final_byte) {
      out.push_back(NamedStroke(l.key, ShiftFlagsOfModifier(modifier)));
      return;
    }
  }
  if (final_byte >= 'a' && final_byte <= 'd') {
    out.push_back(NamedStroke(kRxvtArrows[final_byte - 'a'], kf::kCtrl));
  } else if (final_byte == 'M') {
    out.push_back(AsciiStroke(0x0D));  // keypad Enter in application mode
  }
}

// A sequence broken off by a byte that cannot continue it: ESC [ and ESC O
// stand for Alt-[ and Alt-O, anything longer is dropped.
void KeyDecoder::AbandonSequence(std::vector<KeyStroke>& out) {
  if (length_ == 2) {
    if (auto alt = AltStroke(sequence_[1])) out.push_back(*alt);
  }
  state_ = State::Ground;
  length_ = 0;
}

void KeyDecoder::Timeout(std::vector<KeyStroke>& out) {
  switch (state_) {
    case State::Ground:
      return;
    case State::Escape:
      out.push_back(AsciiStroke(kEsc));
      break;
    case State::Csi:
    case State::Ss3:
      AbandonSequence(out);
      break;
    case State::CsiLinux:
    case State::CsiDiscard:
    case State::Utf8:
      break;  // incomplete: dropped
  }
  state_ = State::Ground;
  length_ = 0;
}

std::vector<KeyStroke> DecodeKeys(std::string_view bytes, bool then_timeout) {
  KeyDecoder decoder;
  std::vector<KeyStroke> keys;
  for (char c : bytes) decoder.Push(static_cast<uint8_t>(c), keys);
  if (then_timeout) decoder.Timeout(keys);
  return keys;
}

}  // namespace platform
