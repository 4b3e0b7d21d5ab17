#pragma once
// A simulated PC for the library's tests: BIOS video (cursor, cells, mode,
// adapter probes), keyboard with a queue of keys, DOS code page query, mouse
// driver, speaker ports and the CGA status port, all on a machine selected
// fresh for each test. Screens are read back as rows of text and attributes.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace shared::testing {

enum class FakeAdapter { Mda, Cga, Ega, Mcga, Vga };

struct FakeKey {
  uint16_t raw;         // scan code * 256 + character
  uint8_t shift_flags;  // keyboard flags reported while this key is the last one read
};

struct Tone {
  uint16_t divisor;
  bool on;
};

struct FakePcOptions {
  FakeAdapter adapter = FakeAdapter::Vga;
  uint8_t video_mode = 3;
  uint8_t bios_cols = 80;
  uint8_t bios_rows = 25;
  int code_page = 437;  // negative: DOS refuses the query
  bool mouse_driver = false;
  bool enhanced_keyboard = false;
};

class FakePc {
 public:
  explicit FakePc(FakePcOptions options = {});

  platform::Machine& machine() { return *machine_; }

  // Keys handed out by INT 16h, in order; `no_key_polls` empty polls first.
  void PushKey(uint16_t raw, uint8_t shift_flags = 0) { keys_.push_back({raw, shift_flags}); }
  void PushKeys(const std::vector<uint16_t>& raws) {
    for (uint16_t raw : raws) PushKey(raw);
  }
  int no_key_polls = 0;
  std::size_t KeysLeft() const { return keys_.size(); }

  // Screen contents (absolute, 1-based) of the active video segment.
  std::string RowText(int row, int from_col = 1, int to_col = 80) const;
  std::string RowAttrs(int row, int from_col = 1, int to_col = 80) const;  // two hex digits per cell
  uint8_t CharAt(int col, int row) const;
  uint8_t AttrAt(int col, int row) const;
  void Fill(uint8_t character, uint8_t attribute);
  // Letters and attributes that change from cell to cell, so that every
  // restored cell is told apart.
  void FillPattern();
  std::vector<uint8_t> Snapshot() const;  // every cell byte of the screen

  uint8_t cursor_col = 0, cursor_row = 0;  // zero-based BIOS cursor
  uint8_t cursor_start = 6, cursor_end = 7;
  int mouse_shows = 0, mouse_hides = 0;
  int bios_writes = 0;
  std::vector<Tone> tones;
  int retrace_reads = 0;

 private:
  uint16_t Segment() const;
  uint32_t Offset(int col, int row) const;

  FakePcOptions options_;
  platform::Machine* machine_;
  std::deque<FakeKey> keys_;
  uint8_t last_shift_flags_ = 0;
  uint16_t pending_divisor_ = 0;
  bool divisor_low_next_ = true;
};

}  // namespace shared::testing
