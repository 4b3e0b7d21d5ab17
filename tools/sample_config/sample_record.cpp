/*
 * Builds a configuration record from a seed by filling it with random bytes and then overwriting
 * the header and the fields of every keyword with values an import can read back. For each keyword
 * the layout table gives the slots, FillValue picks a value by the slot's encoding, and the
 * finished line is measured with the real export. All choices draw from one random stream, so
 * their order is part of the result. Sealing comes last, once no byte changes any more.
 */
#include "tools/sample_config/sample_record.h"

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "cfgtool/config_container.h"
#include "cfgtool/export_text.h"
#include "cfgtool/import_text.h"
#include "cfgtool/keyword_table.h"
#include "cfgtool/record_layout.h"

namespace sample_config {
namespace {

using cfgtool::ConfigRecord;
using cfgtool::Encoding;
using cfgtool::ValueSlot;

// Words a terminal program's settings hold: paths, file masks, modem
// commands and replies, names of programs.
constexpr std::array<std::string_view, 24> kWords = {
    "C:\\VANTOREL\\",  "D:\\DOWNLOAD\\", "ATZ^M",        "ATH0^M",      "AT&F&C1&D2^M", "ATDT",
    "CONNECT",         "RING",           "OK",           "NO~CARRIER",  "*.ZIP",        "*.ARJ",
    "VANTOREL.LOG",    "EDIT.COM",       "C:\\DOS\\",    "DSZ.COM",     "+++",          "HS/Link",
    "Z:\\SWAP\\",      "EUR",            "HFL",          "0,25",        "\x82t\x82",    "M\x94ller",
};

// Phrases for texts that may hold blanks.
constexpr std::array<std::string_view, 16> kPhrases = {
    "Vantorel BBS",    "John Doe",        "Amsterdam, NL",   "Zmodem batch",
    "dsz port 1 sz",   "Hello World",     "Point 2:280/1.7", "Mail pick up",
    "ATS0=1^M",        "Ctrl-A script",   "Fax from Vantorel", "Ascii upload",
    "Main  board",     "Node list",       "Caf\x82 Delft",   "48 ms delay",
};

// How blanks are treated: Word has none, BlankCoded may hold them anywhere but not alone, and
// RestOfLine may hold them too, though an AnyByte text does not start with one.
enum class TextKind { Word, BlankCoded, RestOfLine };

// Bytes that break a code page 437 text or that the import treats apart,
// given a fair share of the random bytes.
constexpr std::string_view kAwkwardBytes("\x00\t\n\r\x1A\x7F\xFF%;$", 10);

// One generator serves one record. An added, removed or reordered draw shifts all the draws after
// it, so the same seed then gives another record.
class Generator {
 public:
  Generator(std::uint64_t seed, TextBytes texts) : random_(seed), texts_(texts) {}

  ConfigRecord Record() {
    ConfigRecord record;
    // The random fill has to come first: fields that are not exchanged and the unused tails of
    // counted texts keep these bytes.
    for (auto& byte : record.bytes) byte = static_cast<std::uint8_t>(random_());
    WriteHeader(record);
    for (int keyword = 1; keyword <= cfgtool::kKeywordCount; ++keyword) FillKeyword(record, keyword);
    cfgtool::SealConfig(record);
    return record;
  }

 private:
  // The bound must not be 0. The results run from 0 to bound - 1.
  std::uint64_t Below(std::uint64_t bound) { return random_() % bound; }
  bool OneIn(std::uint64_t n) { return Below(n) == 0; }

  void WriteHeader(ConfigRecord& record) {
    record.bytes[cfgtool::kEncryptedFlagOffset] = 0;
    PutCounted(record, cfgtool::kFingerprintOffset, 3, cfgtool::kFingerprint);
    PutCounted(record, cfgtool::kVersionTextOffset, 20, "1.5");
  }

  // Writes a length byte and then the text, cut to the capacity. "1.5" in a field of 20 stores 3,
  // '1', '.', '5' and leaves the other 17 bytes as they were.
  static void PutCounted(ConfigRecord& record, std::size_t offset, std::size_t capacity, std::string_view text) {
    const std::size_t length = std::min(text.size(), capacity);
    record.bytes[offset] = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i) record.bytes[offset + 1 + i] = static_cast<std::uint8_t>(text[i]);
  }

  // Stores the low byte first and drops what lies above the field's width, so a negative value
  // passed as its 64-bit pattern comes out right in a narrower field.
  static void PutNumber(ConfigRecord& record, const ValueSlot& slot, std::uint64_t value) {
    for (std::size_t i = 0; i < slot.field.width; ++i) {
      record.bytes[slot.offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
  }

  // A character that a word may hold.
  char WordCharacter() {
    // The 94 characters from '!' to '~': printable ASCII without the blank.
    if (texts_ == TextBytes::Words) return static_cast<char>('!' + Below(94));
    for (;;) {
      // One draw in four comes from the awkward bytes, which would otherwise be rare in short
      // texts. A blank is drawn again.
      const char c = OneIn(4) ? kAwkwardBytes[Below(kAwkwardBytes.size())] : static_cast<char>(random_());
      if (c != ' ') return c;
    }
  }

  // A text of at most `length` characters; a blank-coded or rest-of-line
  // text may hold blanks (never only blanks, never "_").
  std::string Text(std::size_t length, TextKind kind, bool may_be_empty) {
    if (may_be_empty && OneIn(8)) return {};
    if (texts_ == TextBytes::AnyByte) return AnyByteText(length, kind);
    std::string text(kind != TextKind::Word ? kPhrases[Below(kPhrases.size())] : kWords[Below(kWords.size())]);
    if (OneIn(3)) text += static_cast<char>('0' + Below(10));
    // The cut comes after the added digit, so the digit may be lost again. What is left may be
    // empty or blank, which the next step replaces.
    text.resize(std::min(text.size(), length));
    if (text.empty() || text.find_first_not_of(' ') == std::string::npos) text = "x";
    return text;
  }

  // The length must be at least 1, since it is the bound of the first draw.
  std::string AnyByteText(std::size_t length, TextKind kind) {
    std::string text(1 + Below(length), '\0');
    for (char& c : text) {
      c = kind != TextKind::Word && OneIn(6) ? ' ' : WordCharacter();
      if (kind == TextKind::BlankCoded && c == '_') c = ' ';
    }
    // Blanks drawn directly and those made from "_" can fill the whole text; a last 'x' keeps it
    // from being only blanks.
    if (kind == TextKind::BlankCoded && text.find_first_not_of(' ') == std::string::npos) text.back() = 'x';
    if (kind == TextKind::RestOfLine && text.front() == ' ') text.front() = 'x';
    return text;
  }

  void FillKeyword(ConfigRecord& record, int keyword) {
    const auto& values = cfgtool::LayoutOfKeyword(keyword).values;
    if (values.empty()) return;
    // Shorter texts until the line fits what the import reads.
    for (std::size_t max_text = 60;; max_text = max_text / 2 + 1) {
      // Each round draws all the values again, numbers too. A text that is alone on its line may
      // be empty, as no other value could then be taken for it.
      for (const ValueSlot& slot : values) FillValue(record, slot, max_text, values.size() == 1);
      // The limit goes 60, 31, 16, 9, 5, 3, 2 and would stay at 2 for ever, so the last round is
      // kept whatever its length.
      if (cfgtool::KeywordLine(record, keyword).size() <= cfgtool::kMaxLineLength || max_text <= 2) return;
    }
  }

  void FillValue(ConfigRecord& record, const ValueSlot& slot, std::size_t max_text, bool alone) {
    // The first byte of a counted field holds the length, so a field of width 21 has room for 20
    // characters.
    const std::size_t capacity = slot.field.width - 1u;
    const std::size_t length = std::min(capacity, max_text);
    switch (slot.field.encoding) {
      case Encoding::NotExchanged:
        break;
      // The 32-bit range is -1000 to 1998999. A draw of 0 wraps to the pattern of -1000, stored as
      // 18h FCh FFh FFh.
      case Encoding::Number:
        // A 32-bit field is signed; the import reads a minus sign back.
        PutNumber(record, slot, slot.field.width == 4 ? static_cast<std::uint64_t>(Below(2000000) - 1000) : random_());
        break;
      case Encoding::SignedNumber:
        // Multiples of 60 from -720 to 720: a draw of 0 gives -720, 12 gives 0 and 24 gives 720.
        PutNumber(record, slot, static_cast<std::uint64_t>(static_cast<std::int64_t>(Below(25)) * 60 - 720));
        break;
      case Encoding::Flag:
        record.bytes[slot.offset] = OneIn(2) ? 1 : 0;
        break;
      case Encoding::Character:
        record.bytes[slot.offset] = static_cast<std::uint8_t>(WordCharacter());
        break;
      case Encoding::OneCharText:
        // Never empty: an empty one is exported as nothing, which the
        // import cannot tell from a value left out.
        PutCounted(record, slot.offset, 1, std::string(1, WordCharacter()));
        break;
      case Encoding::WordText:
        PutCounted(record, slot.offset, capacity, Text(length, TextKind::Word, alone));
        break;
      case Encoding::BlankCodedText:
        PutCounted(record, slot.offset, capacity, Text(length, TextKind::BlankCoded, alone));
        break;
      case Encoding::RestOfLineText:
        PutCounted(record, slot.offset, capacity, Text(length, TextKind::RestOfLine, true));
        break;
      case Encoding::HexNumber:
        PutNumber(record, slot, random_());
        break;
      case Encoding::HexBytes: {
        // Half of max_text, because a byte takes two hex digits: a limit of 60 allows 0 to 30
        // bytes, if the field has room.
        std::string bytes(Below(std::min(capacity, max_text / 2) + 1), '\0');
        for (char& c : bytes) c = static_cast<char>(random_());
        PutCounted(record, slot.offset, capacity, bytes);
        break;
      }
      case Encoding::NodeAddress: {
        // The import reads 20 characters of an address: a point below 100
        // keeps "4096:65535/65535.99" within them.
        const std::uint64_t zone = 1 + Below(4096);
        const std::uint64_t point = OneIn(2) ? 0 : Below(100);
        // Four 16-bit parts, the zone lowest. 2:280/1.7 is stored as 02 00 18 01 01 00 07 00 in
        // hex.
        PutNumber(record, slot, zone | Below(65536) << 16 | Below(65536) << 32 | point << 48);
        break;
      }
    }
  }

  std::mt19937_64 random_;
  TextBytes texts_;
};

}  // namespace

ConfigRecord SampleRecord(std::uint64_t seed, TextBytes texts) { return Generator(seed, texts).Record(); }

}  // namespace sample_config
