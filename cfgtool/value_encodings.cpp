#include "cfgtool/value_encodings.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "shared/format.h"

namespace cfgtool {
namespace {

// Little-endian unsigned value of the field's first `width` bytes.
std::uint32_t LoadUnsigned(ConstFieldBytes bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

// Stores the low bits of `value` that fit the field.
void StoreUnsigned(FieldBytes bytes, std::uint32_t value) {
  for (auto& byte : bytes) {
    byte = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

std::int32_t SignExtend(std::uint32_t value, std::size_t width) {
  const unsigned bits = static_cast<unsigned>(width * 8);
  if (bits < 32 && (value & (1u << (bits - 1))) != 0) value |= ~0u << bits;
  return static_cast<std::int32_t>(value);
}

std::size_t Capacity(ConstFieldBytes bytes) { return bytes.size() - 1; }

// Writes the length byte and the characters of `text`, cut to the capacity;
// the character positions beyond the new length keep what they held.
void StoreCounted(FieldBytes bytes, std::string_view text) {
  const std::size_t length = std::min(text.size(), Capacity(bytes));
  bytes[0] = static_cast<std::uint8_t>(length);
  std::copy_n(text.begin(), length, bytes.begin() + 1);
}

constexpr shared::CharSet kBlank(" ");
constexpr shared::CharSet kUnderscore("_");
constexpr shared::CharSet kDollar("$");

// The export writes signed fields with a minus sign; reading one back
// accepts it, so that every negative value survives an export and an
// import. The digits after the sign are read as TextNum reads them (the
// leading digits; beyond the range, 0), but up to 2147483648, so that
// -2147483648, which the export writes for the smallest 32-bit value, is
// that value and not an overflow.
std::int32_t SignedTextNum(std::string_view word) {
  if (word.empty() || word.front() != '-') return shared::TextNum(word);
  constexpr std::int64_t kLargestMagnitude = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (std::size_t i = 1; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (word[i] - '0');
    if (magnitude > kLargestMagnitude) return 0;
  }
  return static_cast<std::int32_t>(-magnitude);
}

// --- writers: field bytes -> text -------------------------------------------

// 8- and 16-bit fields are unsigned; a 32-bit field is signed.
std::string WriteNumber(const Field&, ConstFieldBytes bytes) {
  return shared::NumText(static_cast<std::int32_t>(LoadUnsigned(bytes)));
}

std::string WriteSignedNumber(const Field&, ConstFieldBytes bytes) {
  return shared::NumText(SignExtend(LoadUnsigned(bytes), bytes.size()));
}

std::string WriteFlag(const Field&, ConstFieldBytes bytes) { return bytes[0] != 0 ? "True" : "False"; }

std::string WriteCharacter(const Field&, ConstFieldBytes bytes) {
  return std::string(1, static_cast<char>(bytes[0]));
}

std::string WriteText(const Field&, ConstFieldBytes bytes) { return CountedText(bytes); }

std::string WriteBlankCoded(const Field& field, ConstFieldBytes bytes) {
  std::string text = CountedText(bytes);
  if (text.empty() && field.option != TextOption::None) text.push_back(' ');
  return shared::ReplaceChars(text, kBlank, '_');
}

std::string WriteHexNumber(const Field&, ConstFieldBytes bytes) {
  const std::uint32_t value = LoadUnsigned(bytes);
  std::string text = "$";
  switch (bytes.size()) {
    case 1: text += shared::HexText2(static_cast<std::uint8_t>(value)); break;
    case 2: text += shared::HexText4(static_cast<std::uint16_t>(value)); break;
    default: text += shared::HexText8(value); break;
  }
  return text;
}

std::string WriteHexBytes(const Field&, ConstFieldBytes bytes) {
  std::string text;
  for (char c : CountedText(bytes)) text += shared::HexText2(static_cast<std::uint8_t>(c));
  return text;
}

std::string WriteNodeAddress(const Field&, ConstFieldBytes bytes) {
  const auto word = [&](std::size_t i) {
    return shared::NumText(static_cast<std::int32_t>(LoadUnsigned(bytes.subspan(i * 2, 2))));
  };
  std::string text = word(0);
  text.append(":").append(word(1)).append("/").append(word(2));
  if (LoadUnsigned(bytes.subspan(6, 2)) != 0) text.append(".").append(word(3));
  return text;
}

// --- readers: value word -> field bytes -------------------------------------

void ReadNumber(const Field&, std::string_view word, FieldBytes bytes, const ReadContext&) {
  const std::int32_t value = bytes.size() == 4 ? SignedTextNum(word) : shared::TextNum(word);
  StoreUnsigned(bytes, static_cast<std::uint32_t>(value));
}

void ReadSignedNumber(const Field&, std::string_view word, FieldBytes bytes, const ReadContext&) {
  StoreUnsigned(bytes, static_cast<std::uint32_t>(SignedTextNum(word)));
}

void ReadFlag(const Field&, std::string_view word, FieldBytes bytes, const ReadContext&) {
  bytes[0] = shared::UpCaseStr(word) == "TRUE" ? 1 : 0;
}

// An empty word keeps the old character: a blank character is exported as a
// blank, which reads back as no word at all.
void ReadCharacter(const Field&, std::string_view word, FieldBytes bytes, const ReadContext&) {
  if (!word.empty()) bytes[0] = static_cast<std::uint8_t>(word.front());
}

void ReadOneCharText(const Field&, std::string_view word, FieldBytes bytes, const ReadContext&) {
  if (!word.empty()) StoreCounted(bytes, word.substr(0, 1));
}

void ReadText(const Field&, std::string_view word, FieldBytes bytes, const ReadContext&) {
  StoreCounted(bytes, word);
}

void ReadBlankCoded(const Field& field, std::string_view word, FieldBytes bytes, const ReadContext&) {
  std::string text = shared::ReplaceChars(word, kUnderscore, ' ');
  text.resize(std::min(text.size(), Capacity(bytes)));
  if (field.option == TextOption::EmptyAsUnderscoreBlankEmpty && text == " ") text.clear();
  StoreCounted(bytes, text);
}

void ReadHexNumber(const Field&, std::string_view word, FieldBytes bytes, const ReadContext&) {
  StoreUnsigned(bytes, shared::HexValue(shared::DeleteChars(word, kDollar)));
}

// Pairs of digits fill the characters from the first on; a last odd digit
// is ignored. Pairs beyond the capacity are dropped, and the length byte
// becomes the number of pairs stored, so that an edited value takes effect.
void ReadHexBytes(const Field&, std::string_view word, FieldBytes bytes, const ReadContext&) {
  const std::size_t pairs = std::min(word.size() / 2, Capacity(bytes));
  for (std::size_t i = 0; i < pairs; ++i) {
    bytes[1 + i] = static_cast<std::uint8_t>(shared::HexValue(word.substr(i * 2, 2)));
  }
  bytes[0] = static_cast<std::uint8_t>(pairs);
}

void ReadNodeAddress(const Field&, std::string_view word, FieldBytes bytes, const ReadContext& context) {
  const NodeAddressWords address = ParseNodeAddress(word, context);
  StoreUnsigned(bytes.subspan(0, 2), address.zone);
  StoreUnsigned(bytes.subspan(2, 2), address.net);
  StoreUnsigned(bytes.subspan(4, 2), address.node);
  StoreUnsigned(bytes.subspan(6, 2), address.point);
}

void ReadNothing(const Field&, std::string_view, FieldBytes, const ReadContext&) {}
std::string WriteNothing(const Field&, ConstFieldBytes) { return {}; }

struct Codec {
  std::string (*write)(const Field&, ConstFieldBytes);
  void (*read)(const Field&, std::string_view, FieldBytes, const ReadContext&);
};

// One row per Encoding, in the order of its enumerators.
constexpr std::array<Codec, 12> kCodecs = {{
    //  writer             reader
    {WriteNothing,      ReadNothing},       // NotExchanged
    {WriteNumber,       ReadNumber},        // Number
    {WriteSignedNumber, ReadSignedNumber},  // SignedNumber
    {WriteFlag,         ReadFlag},          // Flag
    {WriteCharacter,    ReadCharacter},     // Character
    {WriteText,         ReadOneCharText},   // OneCharText
    {WriteText,         ReadText},          // WordText
    {WriteBlankCoded,   ReadBlankCoded},    // BlankCodedText
    {WriteText,         ReadText},          // RestOfLineText
    {WriteHexNumber,    ReadHexNumber},     // HexNumber
    {WriteHexBytes,     ReadHexBytes},      // HexBytes
    {WriteNodeAddress,  ReadNodeAddress},   // NodeAddress
}};
static_assert(static_cast<std::size_t>(Encoding::NodeAddress) + 1 == kCodecs.size());

const Codec& CodecOf(Encoding encoding) { return kCodecs[static_cast<std::size_t>(encoding)]; }

}  // namespace

std::string CountedText(ConstFieldBytes bytes) {
  const std::size_t length = std::min<std::size_t>(bytes[0], Capacity(bytes));
  return std::string(reinterpret_cast<const char*>(bytes.data()) + 1, length);
}

std::string WriteValue(const Field& field, ConstFieldBytes bytes) {
  assert(bytes.size() == field.width);
  return CodecOf(field.encoding).write(field, bytes);
}

void ReadValue(const Field& field, std::string_view word, FieldBytes bytes, const ReadContext& context) {
  assert(bytes.size() == field.width);
  CodecOf(field.encoding).read(field, word, bytes, context);
}

// Worked example: "2:238/1.5@fidonet" drops "@fidonet", then zone 2 and
// net 238 are taken off the front, leaving node 1 and point 5. "1.7" names
// neither zone nor net, which then come from User__1.
NodeAddressWords ParseNodeAddress(std::string_view word, const ReadContext& context) {
  std::string text(word.substr(0, 20));
  if (const auto at = text.find('@'); at != std::string::npos) text.erase(at);
  if (text.empty()) {
    text = "0:0/0";
  } else {
    std::erase_if(text, [](char c) { return !((c >= '0' && c <= '9') || c == ':' || c == '/' || c == '.'); });
  }
  const auto take_before = [&text](char separator, std::uint32_t fallback) -> std::uint32_t {
    const auto at = text.find(separator);
    if (at == std::string::npos) return fallback;
    const std::uint32_t value = static_cast<std::uint32_t>(shared::TextNum(std::string_view(text).substr(0, at)));
    text.erase(0, at + 1);
    return value;
  };
  NodeAddressWords address{};
  address.zone = static_cast<std::uint16_t>(std::min<std::uint32_t>(take_before(':', context.default_zone), 4096));
  address.net = static_cast<std::uint16_t>(take_before('/', context.default_net));
  if (const auto dot = text.find('.'); dot != std::string::npos) {
    address.node = static_cast<std::uint16_t>(shared::TextNum(std::string_view(text).substr(0, dot)));
    address.point = static_cast<std::uint16_t>(shared::TextNum(std::string_view(text).substr(dot + 1)));
  } else {
    address.node = static_cast<std::uint16_t>(shared::TextNum(text));
  }
  return address;
}

}  // namespace cfgtool
