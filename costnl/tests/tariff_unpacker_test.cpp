/*
 * Checks the tariff unpacker against streams made by the project's packer, either from a whole
 * text or symbol by symbol through its stream writer. The packed bytes go through a memory source
 * with a chosen read size into a memory sink, and the outcome, the text and the number of writes
 * are compared with what was put in. Streams written symbol by symbol reach the special cases: a
 * copy from before the start, the longest distance, the edges of the distance classes and very
 * high counts. Two tests drive the adaptive tree alone and watch its depths and the count at its
 * root.
 */
#include "costnl/tariff_unpacker.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "costnl/memory_stream.h"
#include "tools/tariff_packer/tariff_packer.h"

namespace costnl {
namespace {

using Bytes = std::vector<uint8_t>;

struct Unpacked {
  UnpackResult result;
  Bytes text;
  int writes;
};

// A fresh unpacker serves each call, so no tree or ring state carries over from one case to the
// next. The chunk is handed to the source as its read size; the default of SIZE_MAX leaves reads
// undivided.
Unpacked UnpackBytes(const Bytes& packed, size_t chunk = SIZE_MAX) {
  auto unpacker = TariffUnpacker::Create();
  MemorySource source(packed, chunk);
  MemorySink sink;
  const UnpackResult result = unpacker->Unpack(source, sink);
  return {result, sink.Bytes(), sink.Writes()};
}

Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The values run from 0 to alphabet - 1: an alphabet of 2 gives long repeats and many copies, one
// of 256 gives hardly any. The caller's fixed seed makes a failure repeatable.
Bytes RandomBytes(size_t n, int alphabet, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pick(0, alphabet - 1);
  Bytes out(n);
  for (auto& b : out) b = static_cast<uint8_t>(pick(rng));
  return out;
}

// Lines like the tariff file's, so that matches of every length and distance occur.
Bytes TariffLikeText(size_t lines, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string text;
  for (size_t i = 0; i < lines; ++i) {
    // The fixed day patterns and the tail give long matches, while the random number, the 1 to 9
    // spaces and the value from 1 to 60 break them at changing places.
    text += "00" + std::to_string(rng() % 1000) + std::string(1 + rng() % 9, ' ') +
            (rng() % 2 ? "xxxxx.. 08:00-18:00 " : ".....xx 00:00-24:00 ") + std::to_string(rng() % 60 + 1) +
            "         15\r\n";
  }
  return ToBytes(text);
}

TEST(TariffUnpacker, EndSymbolAloneGivesEmptyText) {
  // An empty text still has a stream, namely the end symbol. Without it the outcome is Truncated,
  // as the case of zero bytes below shows.
  const Unpacked u = UnpackBytes({0x80, 0xBA});
  EXPECT_EQ(u.result.outcome, UnpackOutcome::Done);
  EXPECT_TRUE(u.text.empty());
}

TEST(TariffUnpacker, MalformedStreamsStopWithTheirOutcome) {
  tools::TariffStreamWriter before_start;
  before_start.Literal('a');
  before_start.Literal('b');
  before_start.Copy(3, 3);  // three back from the third byte: one before the start
  before_start.End();

  tools::TariffStreamWriter no_end;
  for (char c : std::string("no end symbol")) no_end.Literal(static_cast<uint8_t>(c));

  const Bytes packed = tools::PackTariffText(ToBytes("hello hello hello"));
  Bytes cut = packed;
  // Two bytes fewer take away the whole last word, one byte fewer leaves half of it. Both must
  // count as Truncated; the half word may not pass as data.
  cut.resize(packed.size() - 2);
  Bytes odd_cut = packed;
  odd_cut.resize(packed.size() - 1);

  const struct {
    const char* name;
    Bytes stream;
    UnpackOutcome outcome;
  } cases[] = {
      {"zero bytes", {}, UnpackOutcome::Truncated},
      {"one byte", {0x80}, UnpackOutcome::Truncated},
      {"no end symbol", no_end.Finish(), UnpackOutcome::Truncated},
      {"last word missing", cut, UnpackOutcome::Truncated},
      {"odd length, last word half there", odd_cut, UnpackOutcome::Truncated},
      {"copy before the start", before_start.Finish(), UnpackOutcome::BadDistance},
      {"all ones: a long copy first", Bytes(64, 0xFF), UnpackOutcome::BadDistance},
  };
  for (const auto& c : cases) {
    const Unpacked u = UnpackBytes(c.stream);
    EXPECT_EQ(u.result.outcome, c.outcome) << c.name;
    // Text goes out in blocks of 4096 bytes, and these streams fail long before one is full, so
    // nothing they decoded may reach the sink.
    EXPECT_TRUE(u.text.empty()) << c.name << ": no full block was produced";
  }
}

TEST(TariffUnpacker, PackThenUnpackGivesBackAnyText) {
  // The sizes matter: 4096 and 4097 end on an output block and one past it, while 50000, 70000 and
  // 100000 run past the ring of 21903 bytes several times.
  const struct {
    const char* name;
    Bytes text;
  } cases[] = {
      {"empty", {}},
      {"one byte", {0x00}},
      {"every byte value", [] {
         Bytes b(512);
         // The cast wraps at 256, so the second half repeats the first and offers matches at
         // distance 256.
         for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i);
         return b;
       }()},
      {"random bytes", RandomBytes(50000, 256, 1)},
      {"two-letter alphabet", RandomBytes(70000, 2, 2)},
      {"one repeated byte", Bytes(100000, 'x')},
      {"tariff-like lines", TariffLikeText(3000, 3)},
      {"block boundary exactly", RandomBytes(4096, 4, 4)},
      {"one past the block", RandomBytes(4097, 4, 5)},
  };
  for (const auto& c : cases) {
    const Unpacked u = UnpackBytes(tools::PackTariffText(c.text));
    EXPECT_EQ(u.result.outcome, UnpackOutcome::Done) << c.name;
    EXPECT_EQ(u.text, c.text) << c.name;
  }
}

TEST(TariffUnpacker, ShortAndOddReadsGiveTheSameText) {
  const Bytes text = TariffLikeText(800, 7);
  const Bytes packed = tools::PackTariffText(text);
  // Reads of 1 or 3 bytes end in the middle of a two-byte word, whose halves the unpacker must
  // join across calls.
  for (size_t chunk : {size_t{1}, size_t{3}, size_t{4095}, size_t{8191}, size_t{8192}}) {
    const Unpacked u = UnpackBytes(packed, chunk);
    EXPECT_EQ(u.result.outcome, UnpackOutcome::Done) << "chunk " << chunk;
    EXPECT_EQ(u.text, text) << "chunk " << chunk;
  }
}

TEST(TariffUnpacker, LongestCopyReadsTheByteAtTheRingPosition) {
  // After exactly one ring of output the ring position is back at 0, where
  // the first byte of the text sits; a copy at distance 21903 starts there,
  // and a second one crosses the wrap point of the ring.
  const Bytes prefix = RandomBytes(kRingSize, 256, 9);
  tools::TariffStreamWriter writer;
  for (uint8_t b : prefix) writer.Literal(b);
  writer.Copy(64, kRingSize);
  writer.Copy(64, kRingSize);
  writer.Copy(3, 3);
  writer.End();

  Bytes expected = prefix;
  // The first copy starts at 21903 - 21903 = 0 and gives bytes 0 to 63. The second starts 64
  // further on, so together they repeat the first 128 bytes.
  for (int i = 0; i < 128; ++i) expected.push_back(prefix[i]);
  // The vector grows with each push, so size() - 3 moves along and the last three bytes are
  // repeated in order.
  for (int i = 0; i < 3; ++i) expected.push_back(expected[expected.size() - 3]);
  const Unpacked u = UnpackBytes(writer.Finish());
  ASSERT_EQ(u.result.outcome, UnpackOutcome::Done);
  EXPECT_EQ(u.text, expected);
}

TEST(TariffUnpacker, EveryDistanceClassEdgeRoundTrips) {
  // Offsets (distance - length) at both ends of each class.
  const Bytes prefix = RandomBytes(kRingSize, 256, 11);
  tools::TariffStreamWriter writer;
  Bytes expected = prefix;
  for (uint8_t b : prefix) writer.Literal(b);
  for (const DistanceClass& cls : kDistanceClasses) {
    // The lowest and highest offset of the class: a base of 32 with 4 extra bits, for instance,
    // would give 32 and 47.
    for (int offset : {cls.base, cls.base + (1 << cls.extra_bits) - 1}) {
      for (int length : {kShortestCopy, kLongestCopy}) {
        writer.Copy(length, length + offset);
        // Fixed before the loop, because expected grows while the copy is appended.
        const size_t from = expected.size() - static_cast<size_t>(length + offset);
        for (int i = 0; i < length; ++i) expected.push_back(expected[from + i]);
      }
    }
  }
  writer.End();
  const Unpacked u = UnpackBytes(writer.Finish());
  ASSERT_EQ(u.result.outcome, UnpackOutcome::Done);
  EXPECT_EQ(u.text, expected);
}

TEST(TariffUnpacker, BrokenOffStreamKeepsOnlyFullBlocks) {
  const Bytes text = RandomBytes(10000, 256, 13);
  Bytes packed = tools::PackTariffText(text);
  // The & binds last, so this is three quarters of the size rounded down to an even number: 10005
  // gives 7503, then 7502. The break thus falls between two words.
  packed.resize(packed.size() * 3 / 4 & ~size_t{1});
  const Unpacked u = UnpackBytes(packed);
  EXPECT_EQ(u.result.outcome, UnpackOutcome::Truncated);
  // Random bytes hardly shrink, so about 7500 bytes are decoded before the break: one full block,
  // with the rest of the second held back.
  ASSERT_EQ(u.text.size(), 4096u);
  EXPECT_TRUE(std::equal(u.text.begin(), u.text.end(), text.begin()));
}

TEST(TariffUnpacker, OutputGoesOutInBlocksOf4096) {
  const Bytes text(4096 * 3 + 5, 'z');
  const Unpacked u = UnpackBytes(tools::PackTariffText(text));
  // 12293 bytes are three full blocks and a last write of 5 bytes.
  EXPECT_EQ(u.writes, 4);
  EXPECT_EQ(u.text, text);
}

class FailingSource : public ByteSource {
 public:
  // Returns no bytes but sets an error number, which is what tells a failed read from the end of
  // the input.
  size_t Read(std::span<uint8_t>, uint16_t* error) override {
    *error = 30;
    return 0;
  }
};
class FailingSink : public ByteSink {
 public:
  uint16_t Write(std::span<const uint8_t>) override { return 29; }
};

TEST(TariffUnpacker, ReadAndWriteFailuresCarryTheirErrorNumber) {
  auto unpacker = TariffUnpacker::Create();
  FailingSource bad_source;
  MemorySink sink;
  const UnpackResult read = unpacker->Unpack(bad_source, sink);
  EXPECT_EQ(read.outcome, UnpackOutcome::ReadFailed);
  EXPECT_EQ(read.io_error, 30);

  // One byte never fills a block, so the write that fails is the one after the end symbol. The
  // unpacker is the one that has just failed to read, so Unpack must start afresh.
  const Bytes packed = tools::PackTariffText(ToBytes("x"));
  MemorySource source(packed);
  FailingSink bad_sink;
  const UnpackResult write = unpacker->Unpack(source, bad_sink);
  EXPECT_EQ(write.outcome, UnpackOutcome::WriteFailed);
  EXPECT_EQ(write.io_error, 29);
}

TEST(TariffTree, InitialPathsAreNineOrTenBitsLong) {
  // Leaf 629 + s lies at depth 9 up to s = 394 and at depth 10 above.
  const TariffTree tree;
  // 395 leaves at depth 9 and 234 at depth 10 fill a binary tree exactly: 395/512 + 234/1024 = 1.
  for (const auto& [symbol, depth] : {std::pair{0, 9}, {394, 9}, {395, 10}, {628, 10}}) {
    int d = 0;
    for (int node = TariffTree::LeafOf(symbol); node != TariffTree::kRoot; node = tree.Parent(node)) ++d;
    EXPECT_EQ(d, depth) << symbol;
  }
}

TEST(TariffTree, CountsAreHalvedOnlyWhenTheRootMeetsTheLimit) {
  // Symbols in turn keep every leaf deep, so the root is recounted at each
  // update and meets 2000 exactly. One dominant symbol climbs to a child of
  // the root, whose updates leave the root's count behind; the next recount
  // jumps over 2000 and nothing is halved.
  TariffTree even;
  bool halved = false;
  for (int i = 0; i < 5000; ++i) {
    const uint16_t before = even.Count(TariffTree::kRoot);
    even.Update(i % 64);
    const uint16_t root = even.Count(TariffTree::kRoot);
    EXPECT_NE(root, TariffTree::kHalvingCount) << "after update " << i;
    // An update alone does not lower the root's count, while a halving takes about 1000 off, so a
    // drop of more than 500 can only be a halving.
    if (root + 500 < before) {
      halved = true;
      EXPECT_NEAR(root, TariffTree::kHalvingCount / 2, 50) << "after update " << i;
    }
  }
  EXPECT_TRUE(halved);

  TariffTree skewed;
  for (int i = 0; i < 5000; ++i) skewed.Update(i % 7 == 0 ? 'a' + i % 26 : 'e');
  // Halving at 2000 or above would keep the root near that limit. A count over 4000 shows that the
  // limit was jumped over and that only equality sets off the halving.
  EXPECT_GT(skewed.Count(TariffTree::kRoot), 4000);
}

TEST(TariffUnpacker, CountsPastSixteenBitsStillRoundTrip) {
  // 70000 codings of one symbol carry its count over 65535; the packer and
  // the unpacker wrap alike.
  tools::TariffStreamWriter writer;
  Bytes expected;
  for (int i = 0; i < 70000; ++i) {
    // 7778 of the 70000 turns write a digit and the other 62222 write 'e', so it is the sum of all
    // codings that passes 65535.
    const uint8_t byte = static_cast<uint8_t>(i % 9 == 0 ? '0' + i % 10 : 'e');
    writer.Literal(byte);
    expected.push_back(byte);
  }
  writer.End();
  const Unpacked u = UnpackBytes(writer.Finish());
  ASSERT_EQ(u.result.outcome, UnpackOutcome::Done);
  EXPECT_EQ(u.text, expected);
}

}  // namespace
}  // namespace costnl
