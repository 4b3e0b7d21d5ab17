/*
 * Stores the registers as 16-bit words and works out the byte halves and the two flags from them
 * with masks and shifts. No half has storage of its own, so a write to AL shows in AX at once, and
 * the other way round. Everything starts at zero, and a setter changes only its own bits of the
 * word.
 */
#pragma once
// Register file of an interrupt call: what goes in and comes out of Intr().

#include <cstdint>

namespace platform {

struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  uint16_t si = 0, di = 0, bp = 0;
  uint16_t ds = 0, es = 0;
  uint16_t flags = 0;

  static constexpr uint16_t kCarryFlag = 0x0001;
  static constexpr uint16_t kZeroFlag = 0x0040;

  constexpr uint8_t al() const { return Low(ax); }
  constexpr uint8_t ah() const { return High(ax); }
  constexpr uint8_t bl() const { return Low(bx); }
  constexpr uint8_t bh() const { return High(bx); }
  constexpr uint8_t cl() const { return Low(cx); }
  constexpr uint8_t ch() const { return High(cx); }
  constexpr uint8_t dl() const { return Low(dx); }
  constexpr uint8_t dh() const { return High(dx); }
  constexpr void set_al(uint8_t v) { ax = SetLow(ax, v); }
  constexpr void set_ah(uint8_t v) { ax = SetHigh(ax, v); }
  constexpr void set_bl(uint8_t v) { bx = SetLow(bx, v); }
  constexpr void set_bh(uint8_t v) { bx = SetHigh(bx, v); }
  constexpr void set_cl(uint8_t v) { cx = SetLow(cx, v); }
  constexpr void set_ch(uint8_t v) { cx = SetHigh(cx, v); }
  constexpr void set_dl(uint8_t v) { dx = SetLow(dx, v); }
  constexpr void set_dh(uint8_t v) { dx = SetHigh(dx, v); }

  constexpr bool carry() const { return (flags & kCarryFlag) != 0; }
  // The other flag bits stay as they are: clearing the carry in 0041h leaves 0040h, the zero flag.
  constexpr void set_carry(bool on) { flags = on ? (flags | kCarryFlag) : (flags & ~kCarryFlag); }
  constexpr bool zero() const { return (flags & kZeroFlag) != 0; }
  constexpr void set_zero(bool on) { flags = on ? (flags | kZeroFlag) : (flags & ~kZeroFlag); }

 private:
  static constexpr uint8_t Low(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
  static constexpr uint8_t High(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
  static constexpr uint16_t SetLow(uint16_t w, uint8_t v) { return static_cast<uint16_t>((w & 0xFF00) | v); }
  // v is widened to int before the shift, so its bits survive: with w = 1234h and v = 4Ch the
  // result is 4C34h.
  static constexpr uint16_t SetHigh(uint16_t w, uint8_t v) { return static_cast<uint16_t>((w & 0x00FF) | (v << 8)); }
};

}  // namespace platform
