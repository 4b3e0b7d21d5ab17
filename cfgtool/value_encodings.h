#pragma once
// Value encodings: how a field's bytes become the text of an export line and
// how a value word of an import line becomes the field's bytes again. Every
// encoding is a pair of functions over exactly the field's bytes, so a value
// can never reach outside its field whatever the text holds.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cfgtool {

enum class Encoding : std::uint8_t {
  NotExchanged,   // carried over unchanged, named by no keyword
  Number,         // unsigned 8- or 16-bit, signed 32-bit (by width)
  SignedNumber,   // signed 16-bit
  Flag,           // "True" / "False"
  Character,      // one byte, as one character
  OneCharText,    // counted string of capacity 1
  WordText,       // counted string, one word
  BlankCodedText, // counted string, blanks written as "_"
  RestOfLineText, // counted string, the rest of the line
  HexNumber,      // "$" and 2, 4 or 8 hexadecimal digits (by width)
  HexBytes,       // counted string, two hexadecimal digits per character
  NodeAddress,    // zone:net/node.point, four unsigned 16-bit words
};

// Options of a blank-coded text.
enum class TextOption : std::uint8_t {
  None,
  EmptyAsUnderscore,            // an empty text is written as "_"
  EmptyAsUnderscoreBlankEmpty,  // and a text read back as one blank is stored empty
};

// A field: its place inside its element (or the record), its width in
// bytes (a counted string of capacity n is n + 1 bytes wide) and encoding.
struct Field {
  std::uint16_t offset;
  std::uint16_t width;
  Encoding encoding;
  TextOption option = TextOption::None;
};

// What a reader may consult besides its own field: the zone and net of
// User__1's node address, taken by an address that names neither.
struct ReadContext {
  std::uint16_t default_zone = 0;
  std::uint16_t default_net = 0;
};

using FieldBytes = std::span<std::uint8_t>;
using ConstFieldBytes = std::span<const std::uint8_t>;

// The export text of one value. `bytes` is the field (field.width bytes).
std::string WriteValue(const Field& field, ConstFieldBytes bytes);

// Stores one value read from `word` (for a rest-of-line text: the rest of
// the line without its leading blanks; for a missing value: the empty word).
// Only `bytes` is written, and of a counted string only the length byte and
// the characters of the new text.
void ReadValue(const Field& field, std::string_view word, FieldBytes bytes, const ReadContext& context);

// The node address words, as stored: zone, net, node, point.
struct NodeAddressWords {
  std::uint16_t zone, net, node, point;
};
NodeAddressWords ParseNodeAddress(std::string_view word, const ReadContext& context);

// Counted-string helpers shared by the encodings and their users: the text
// of a counted string field (a length byte above the capacity is read as
// the capacity, so nothing beyond the field is read).
std::string CountedText(ConstFieldBytes bytes);

}  // namespace cfgtool
