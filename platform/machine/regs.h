/*
 * Stores the registers as 16-bit fields and computes the byte, 32-bit and flag views from them, so
 * a write through one view shows in the others. A caller fills in a Regs, passes it by reference
 * to Machine::Intr or FarCall and reads the answer from the same object. A new one is all zeros.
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
  // Upper halves of EAX to EDX, for the 32-bit answers of 386-era drivers
  // (XMS 3.0); 16-bit services leave them alone.
  uint16_t eax_high = 0, ebx_high = 0, ecx_high = 0, edx_high = 0;

  // Bits 0 and 6, their places in the processor's own FLAGS register.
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

  // With eax_high = 1 and ax = 8000h the result is 18000h, or 98304.
  constexpr uint32_t eax() const { return static_cast<uint32_t>(eax_high) << 16 | ax; }
  constexpr uint32_t edx() const { return static_cast<uint32_t>(edx_high) << 16 | dx; }
  // Sets both halves. Writing ax alone leaves the old eax_high in place, and eax() would still
  // include it.
  constexpr void set_eax(uint32_t v) { ax = static_cast<uint16_t>(v); eax_high = static_cast<uint16_t>(v >> 16); }
  constexpr void set_edx(uint32_t v) { dx = static_cast<uint16_t>(v); edx_high = static_cast<uint16_t>(v >> 16); }

  constexpr bool carry() const { return (flags & kCarryFlag) != 0; }
  // Changes this one bit and keeps the other flags.
  constexpr void set_carry(bool on) { flags = on ? (flags | kCarryFlag) : (flags & ~kCarryFlag); }
  constexpr bool zero() const { return (flags & kZeroFlag) != 0; }
  constexpr void set_zero(bool on) { flags = on ? (flags | kZeroFlag) : (flags & ~kZeroFlag); }

 private:
  static constexpr uint8_t Low(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
  static constexpr uint8_t High(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
  // SetLow(1234h, 56h) gives 1256h and SetHigh gives 5634h; the other byte is kept.
  static constexpr uint16_t SetLow(uint16_t w, uint8_t v) { return static_cast<uint16_t>((w & 0xFF00) | v); }
  static constexpr uint16_t SetHigh(uint16_t w, uint8_t v) { return static_cast<uint16_t>((w & 0x00FF) | (v << 8)); }
};

}  // namespace platform
