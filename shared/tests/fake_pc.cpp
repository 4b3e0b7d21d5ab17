/*
 * Simulates enough of a PC for the screen and keyboard tests. The constructor fills the BIOS data
 * area from the options and installs handlers for the video, keyboard, DOS and mouse interrupts
 * and for the timer, speaker and retrace ports. The handlers answer from the options and the key
 * queue and record what the code under test did. They capture `this`, so the object must stay in
 * place for as long as they can be called.
 */
#include "shared/tests/fake_pc.h"

#include <cstdio>
#include <cstdlib>

#include "platform/dos/heap.h"
#include "platform/machine/bios_data_area.h"

namespace shared::testing {

using platform::Machine;
using platform::Regs;

namespace {
// These tests draw into simulated video memory only; run straight from a
// terminal they must not take it over for the picture (SetVideo would).
[[maybe_unused]] const bool kNoTerminalPicture = [] { return setenv("TERM", "dumb", 1) == 0; }();
}  // namespace

FakePc::FakePc(FakePcOptions options) : options_(options), machine_(&platform::SelectMachine("xt-cga")) {
  // Clears a limit that an earlier test may have set, as the dialog's out-of-memory test does.
  platform::ResetHeapBudget();
  auto& mem = machine_->Memory();
  mem.Write8(platform::bda::kSegment, platform::bda::kVideoMode, options.video_mode);
  mem.Write16(platform::bda::kSegment, platform::bda::kScreenColumns, options.bios_cols);
  // Stored as the last row's index, so 25 rows are written as 24; `KitInitFromBios` adds the one
  // back.
  mem.Write8(platform::bda::kSegment, platform::bda::kRowsMinusOne, static_cast<uint8_t>(options.bios_rows - 1));
  if (options.enhanced_keyboard) {
    mem.Write8(platform::bda::kSegment, platform::bda::kKeyboardStatus3, platform::bda::kEnhancedKeyboardBit);
  }

  auto& m = *machine_;
  m.SetFunctionService(0x10, 0x01, [this](Machine&, Regs& r) {
    cursor_start = r.ch();
    cursor_end = r.cl();
  });
  m.SetFunctionService(0x10, 0x02, [this](Machine&, Regs& r) {
    cursor_col = r.dl();
    cursor_row = r.dh();
  });
  m.SetFunctionService(0x10, 0x03, [this](Machine&, Regs& r) {
    r.set_dl(cursor_col);
    r.set_dh(cursor_row);
    r.set_ch(static_cast<uint8_t>(cursor_start | 0x60));  // high bits as some BIOSes leave them
    r.set_cl(cursor_end);
  });
  m.SetFunctionService(0x10, 0x08, [this](Machine& mm, Regs& r) {
    // The BIOS cursor counts from 0 and `Offset` from 1.
    r.ax = mm.Memory().Read16(Segment(), static_cast<uint16_t>(Offset(cursor_col + 1, cursor_row + 1)));
  });
  m.SetFunctionService(0x10, 0x09, [this](Machine& mm, Regs& r) {
    // Counts calls, not cells, so a call that repeats a character 80 times adds one. The cursor
    // stays where it was, as with the real service.
    ++bios_writes;
    uint32_t offset = Offset(cursor_col + 1, cursor_row + 1);
    for (int i = 0; i < r.cx; ++i, offset += 2) {
      mm.Memory().Write16(Segment(), static_cast<uint16_t>(offset), static_cast<uint16_t>(r.bl() << 8 | r.al()));
    }
  });
  m.SetFunctionService(0x10, 0x0F, [this](Machine&, Regs& r) {
    r.set_al(options_.video_mode);
    r.set_ah(options_.bios_cols);
    r.set_bh(0);
  });
  m.SetFunctionService(0x10, 0x1C, [this](Machine&, Regs& r) {
    // Echoing the function number in AL means that it is supported. For other adapters the
    // registers go back unchanged, as from a BIOS without the function.
    if (options_.adapter == FakeAdapter::Vga) r.set_al(0x1C);
  });
  // Subfunction 32h answers for MCGA and VGA, 10h for everything but MDA and CGA, so the option
  // decides which probes succeed.
  m.SetFunctionService(0x10, 0x12, [this](Machine&, Regs& r) {
    if (r.bl() == 0x32 && (options_.adapter == FakeAdapter::Mcga || options_.adapter == FakeAdapter::Vga)) {
      r.set_al(0x12);
    } else if (r.bl() == 0x10 && options_.adapter != FakeAdapter::Mda && options_.adapter != FakeAdapter::Cga) {
      r.set_bh(options_.video_mode == 7 ? 1 : 0);
      r.cx = 0x0009;  // switch settings and feature bits
    }
  });

  m.SetFunctionService(0x16, 0x00, [this](Machine&, Regs& r) {
    // An empty queue returns at once with AX as it came, instead of waiting.
    if (keys_.empty()) return;
    r.ax = keys_.front().raw;
    // Kept after the key is gone, so that function 02h can still tell a shifted arrow from a plain
    // one.
    last_shift_flags_ = keys_.front().shift_flags;
    keys_.pop_front();
  });
  m.SetFunctionService(0x16, 0x10, [this](Machine& mm, Regs& r) {
    if (!options_.enhanced_keyboard) return;  // an older BIOS does not know the function
    Regs plain;
    plain.set_ah(0x00);
    // Goes through function 00h so that both reads share one queue and one record of the shift
    // flags.
    mm.Intr(0x16, plain);
    r.ax = plain.ax;
  });
  auto key_test = [this](Machine&, Regs& r) {
    // Reports "no key" this many times even if keys are queued, which lets a test run the idle
    // path. Testing does not remove the key.
    if (no_key_polls > 0) {
      --no_key_polls;
      r.set_zero(true);
      return;
    }
    r.set_zero(keys_.empty());
    if (!keys_.empty()) r.ax = keys_.front().raw;
  };
  m.SetFunctionService(0x16, 0x01, key_test);
  m.SetFunctionService(0x16, 0x11, key_test);
  m.SetFunctionService(0x16, 0x02, [this](Machine&, Regs& r) { r.set_al(last_shift_flags_); });

  m.SetFunctionService(0x21, 0x44, [this](Machine& mm, Regs& r) {
    // Answers just the code page query and puts the number in the second word of the caller's
    // block. A negative option makes the query fail with carry set.
    if (r.ax != 0x440C || options_.code_page < 0) {
      r.set_carry(true);
      return;
    }
    mm.Memory().Write16(r.ds, static_cast<uint16_t>(r.dx + 2), static_cast<uint16_t>(options_.code_page));
    r.set_carry(false);
  });

  m.SetInterruptService(0x33, [this](Machine&, Regs& r) {
    // Without a driver AX stays 0 after the reset call, which means that no mouse is installed.
    if (!options_.mouse_driver) return;
    switch (r.ax) {
      case 0:
        r.ax = 0xFFFF;
        break;
      case 1:
        ++mouse_shows;
        break;
      case 2:
        ++mouse_hides;
        break;
      default:
        break;
    }
  });

  m.SetPort(0x42, nullptr, [this](Machine&, uint16_t, uint8_t v) {
    // The divisor arrives low byte first: 0xA9 and then 0x04 give 0x04A9, which is 1193. Storing
    // the low byte also clears the old high byte.
    if (divisor_low_next_) {
      pending_divisor_ = v;
    } else {
      pending_divisor_ = static_cast<uint16_t>(pending_divisor_ | v << 8);
    }
    divisor_low_next_ = !divisor_low_next_;
  });
  // A command restarts the byte pair, so a half-written divisor cannot shift the next one.
  m.SetPort(0x43, nullptr, [this](Machine&, uint16_t, uint8_t) { divisor_low_next_ = true; });
  m.SetPort(
      0x61, [](Machine&, uint16_t) -> uint8_t { return 0x30; },
      [this](Machine&, uint16_t, uint8_t v) {
        // Each write is logged with the latest divisor. The port reads as 0x30, so `KitSound`
        // writes 0x33, logged as on, and `KitNoSound` writes 0x30, logged as off.
        tones.push_back({pending_divisor_, (v & 3) == 3});
      });
  m.SetPort(
      0x3DA, [this](Machine&, uint16_t) -> uint8_t { return static_cast<uint8_t>(++retrace_reads / 3 % 2); }, nullptr);
}

uint16_t FakePc::Segment() const { return options_.video_mode == 7 ? 0xB000 : 0xB800; }

uint32_t FakePc::Offset(int col, int row) const {
  // Rows are at least 80 cells apart, even when fewer columns are reported. With 132 columns, row
  // 2 starts at byte 264.
  int cols = options_.bios_cols < 80 ? 80 : options_.bios_cols;
  return static_cast<uint32_t>(((row - 1) * cols + col - 1) * 2);
}

uint8_t FakePc::CharAt(int col, int row) const {
  return machine_->Memory().Read8(Segment(), static_cast<uint16_t>(Offset(col, row)));
}
uint8_t FakePc::AttrAt(int col, int row) const {
  return machine_->Memory().Read8(Segment(), static_cast<uint16_t>(Offset(col, row) + 1));
}

// Both end columns are included, and the bytes are returned raw, with trailing blanks kept.
std::string FakePc::RowText(int row, int from_col, int to_col) const {
  std::string text;
  for (int col = from_col; col <= to_col; ++col) text.push_back(static_cast<char>(CharAt(col, row)));
  return text;
}

// Two hex digits per cell, so three cells of attribute 7 read "070707".
std::string FakePc::RowAttrs(int row, int from_col, int to_col) const {
  std::string text;
  char hex[3];
  for (int col = from_col; col <= to_col; ++col) {
    std::snprintf(hex, sizeof hex, "%02X", AttrAt(col, row));
    text += hex;
  }
  return text;
}

void FakePc::Fill(uint8_t character, uint8_t attribute) {
  for (int row = 1; row <= options_.bios_rows; ++row) {
    for (int col = 1; col <= 80; ++col) {
      machine_->Memory().Write16(Segment(), static_cast<uint16_t>(Offset(col, row)),
                                 static_cast<uint16_t>(attribute << 8 | character));
    }
  }
}

// The factor 7 shares no divisor with 26, so any 26 neighbours in a row have different letters.
// The mask keeps the blink bit clear. Cell 1,1 holds 'I' with attribute 2.
void FakePc::FillPattern() {
  for (int row = 1; row <= options_.bios_rows; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const auto character = static_cast<uint8_t>('A' + (col * 7 + row) % 26);
      const auto attribute = static_cast<uint8_t>((col + row) & 0x7F);
      machine_->Memory().Write16(Segment(), static_cast<uint16_t>(Offset(col, row)),
                                 static_cast<uint16_t>(attribute << 8 | character));
    }
  }
}

std::vector<uint8_t> FakePc::Snapshot() const {
  const uint8_t* base = machine_->Memory().Data() + (static_cast<uint32_t>(Segment()) << 4);
  // The offset of the row after the last is the size of the picture, 4000 bytes for 80 by 25. The
  // result is a copy, so later drawing does not alter it.
  return {base, base + Offset(1, options_.bios_rows + 1)};
}

}  // namespace shared::testing
