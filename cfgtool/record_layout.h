#pragma once
// The layout of the 16777-byte configuration record as data: every byte
// belongs to exactly one row of one section table, exchanged by a keyword or
// carried over. A row is one field, or an array of equal elements described
// by an element table:
//
//   Indexed  element i belongs to keyword (first + i - 1): Device__1 ..
//   Values   every element adds further values to one keyword's line:
//            CustomRegs values 1 to 12, UArtSettings triplets 1 to 8.
//
// Worked example: Device__3 is element 3 of the row at offset 381 with
// elements of 56 bytes, so it covers bytes 381 + 2 * 56 = 493 to 548, and its
// 23 fields are the 23 values of the Device__3 line.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "cfgtool/config_record.h"
#include "cfgtool/keyword_table.h"
#include "cfgtool/value_encodings.h"

namespace cfgtool {

enum class Repeat : std::uint8_t { Single, Indexed, Values };

// How a keyword's line ends on export.
enum class LineEnd : std::uint8_t { Plain, TrailingBlank };

struct LayoutRow {
  std::uint16_t offset;           // of the first element
  std::uint16_t count;            // elements
  std::uint16_t stride;           // bytes per element
  std::uint16_t keyword;          // first keyword; 0 when not exchanged
  std::uint16_t first_value;      // value number of the first field on the line
  Repeat repeat;
  Field field;                    // a single field's encoding (offset 0)
  std::span<const Field> element; // an array's element table
  LineEnd line_end;
  std::string_view what;          // for rows no keyword names

  constexpr std::size_t Width() const { return std::size_t{count} * stride; }
  constexpr bool Exchanged() const { return keyword != 0; }
  // The fields of one element, offsets inside the element.
  std::span<const Field> Fields() const { return element.empty() ? std::span<const Field>(&field, 1) : element; }
};

// --- row builders, so that each table row reads like the layout ----------

// A field named by one keyword, its only value.
constexpr LayoutRow Single(std::uint16_t offset, std::uint16_t width, int keyword, Encoding encoding) {
  return {offset, 1, width, static_cast<std::uint16_t>(keyword), 1, Repeat::Single, {0, width, encoding}, {},
          LineEnd::Plain, {}};
}
// A field that is value `value` of a keyword's line.
constexpr LayoutRow ValueOf(std::uint16_t offset, std::uint16_t width, int keyword, int value, Encoding encoding) {
  return {offset, 1, width, static_cast<std::uint16_t>(keyword), static_cast<std::uint16_t>(value), Repeat::Single,
          {0, width, encoding}, {}, LineEnd::Plain, {}};
}
// `count` elements of `stride` bytes, element i named by keyword first + i - 1;
// `first_value` > 1 when another row holds the earlier values of the lines.
constexpr LayoutRow Indexed(std::uint16_t offset, std::uint16_t count, std::uint16_t stride, int first_keyword,
                            std::span<const Field> element, LineEnd line_end = LineEnd::Plain,
                            int first_value = 1) {
  return {offset, count, stride, static_cast<std::uint16_t>(first_keyword), static_cast<std::uint16_t>(first_value),
          Repeat::Indexed, {}, element, line_end, {}};
}
// `count` elements of `stride` bytes that are the successive values of one line.
constexpr LayoutRow Values(std::uint16_t offset, std::uint16_t count, std::uint16_t stride, int keyword,
                           std::span<const Field> element, LineEnd line_end) {
  return {offset, count, stride, static_cast<std::uint16_t>(keyword), 1, Repeat::Values, {}, element, line_end, {}};
}
// Bytes that no keyword names; the import carries them over unchanged.
constexpr LayoutRow Carried(std::uint16_t offset, std::uint16_t width, std::string_view what = "not exchanged") {
  return {offset, 1, width, 0, 0, Repeat::Single, {0, width, Encoding::NotExchanged}, {}, LineEnd::Plain, what};
}

// --- the sections of the record -------------------------------------------

struct LayoutSection {
  std::string_view name;
  std::uint16_t first_offset;
  std::uint16_t last_offset;
  std::span<const LayoutRow> rows;
};

// Header, screen, communication, options, external programs and toggles
// (offsets 0 to 1856).
std::span<const LayoutRow> LayoutScreenAndToggles();
// Modem, paths, transfers, protocols, terminals, host mode (1857 to 9034).
std::span<const LayoutRow> LayoutModemToHost();
// Autologin, users, costs, point system, fax, time zone (9035 to 16776).
std::span<const LayoutRow> LayoutLoginToFax();

std::span<const LayoutSection> LayoutSections();

// --- the layout seen from a keyword --------------------------------------

// One value of a keyword line: where its field is in the record.
struct ValueSlot {
  std::uint16_t value;   // its number on the line, from 1
  std::uint16_t offset;  // absolute offset of the field
  Field field;
};

struct KeywordLayout {
  std::vector<ValueSlot> values;  // in line order (value 1 first)
  LineEnd line_end = LineEnd::Plain;
};

// The values of keyword `number`, in line order; empty for the keywords
// that name no field.
const KeywordLayout& LayoutOfKeyword(int number);

// The node address field of User__1, whose zone and net an address without
// them takes on import.
const ValueSlot& User1NodeAddress();

}  // namespace cfgtool
