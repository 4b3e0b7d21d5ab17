// v-code against the UU tools a Linux user has: sharutils' uuencode and
// uudecode (classic and base64, -m), and Python's binascii. Round trips
// must be byte-exact, and v-code's texts are the ones the peers write.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "uucode/base64_encoder.h"
#include "uucode/tests/v_code_fixture.h"
#include "uucode/text_lines.h"
#include "uucode/uu_decoder.h"
#include "uucode/uu_encoder.h"

namespace uucode {
namespace {

using testing_support::ReadFile;
using support::RunShell;
using testing_support::RunVCode;
using testing_support::WriteFile;
namespace fs = std::filesystem;

const std::vector<size_t> kSizes = {0, 1, 2, 3, 44, 45, 46, 3 << 20};

// Encodes like a Python user would, with blanks for zero (not grave accents)
// and LF line ends.
constexpr const char* kPythonEncoder = R"(
import binascii, sys
data = open(sys.argv[1], 'rb').read()
out = open(sys.argv[2], 'wb')
out.write(b'begin 644 py.bin\n')
for i in range(0, len(data), 45):
    out.write(binascii.b2a_uu(data[i:i + 45]))
out.write(binascii.b2a_uu(b''))
out.write(b'end\n')
)";

class Interop : public testing_support::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    WriteFile(dir_ / "py_encode.py", kPythonEncoder);
  }

  std::string Original(size_t size) {
    const std::string bytes = testing_support::RandomBytes(size, static_cast<unsigned>(size));
    WriteFile(dir_ / "data.bin", bytes);
    return bytes;
  }
};

TEST_F(Interop, UudecodeAndVCodeRestoreWhatVCodeEncodes) {
  for (size_t size : kSizes) {
    for (const bool base64 : {false, true}) {
      const std::string original = Original(size);
      std::vector<std::string> args = {"E", "data.bin"};
      if (base64) args.push_back("--base64");
      ASSERT_EQ(RunVCode(dir_, args).exit_code, 0);
      ASSERT_EQ(RunShell("uudecode -o by_sharutils.bin DATA.UUE", dir_.string()).exit_code, 0) << size;
      EXPECT_TRUE(ReadFile(dir_ / "by_sharutils.bin") == original) << "uudecode, size " << size << ", base64 " << base64;
      fs::remove(dir_ / "data.bin");
      ASSERT_EQ(RunVCode(dir_, {"D", "DATA.UUE"}).exit_code, 0);
      EXPECT_TRUE(ReadFile(dir_ / "data.bin") == original) << "v-code, size " << size << ", base64 " << base64;
    }
  }
}

// Every length from 0 to 200, the codec's texts (as v-code E writes them)
// against the peers' in one shell run: the classic text is uuencode's but
// for its CR LF line ends, the base64 text is `uuencode -m`'s byte for
// byte, uudecode restores both, and the decoder restores both of
// uuencode's.
constexpr const char* kPeersOfEveryLength = R"(
i=0
while [ $i -le 200 ]; do
  uuencode f$i f$i > P$i.uue; uuencode -m f$i f$i > Q$i.uue
  uudecode -o C$i.back C$i.UUE; uudecode -o B$i.back B$i.UUE
  i=$((i + 1))
done
)";

// Python's binascii reads every data line of the classic texts (it refuses
// a short last group whose unused characters are not zero) and gives the
// bytes back.
constexpr const char* kPythonReadsEveryLine = R"(
import binascii
for i in range(201):
    data = open('f%d' % i, 'rb').read()
    lines = open('C%d.UUE' % i, 'rb').read().split(b'\r\n')
    assert lines[0] == b'begin 644 f%d' % i and lines[-2:] == [b'end', b''], i
    try:
        decoded = b''.join(binascii.a2b_uu(line) for line in lines[1:-2])
    except binascii.Error as error:
        print(i, error)
        continue
    if decoded != data:
        print(i, 'decodes to other bytes')
)";

// What v-code E writes for `bytes` named `name`.
std::string EncodedText(const std::string& bytes, const std::string& name, bool base64) {
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::string text;
  if (base64) {
    text = Base64BeginLine(name) + "\n";
    Base64Encoder encoder;
    encoder.Encode(data, text);
    encoder.Finish(text);
    return text + "====\n";
  }
  text = UuBeginLine(name) + "\r\n";
  UuEncoder encoder;
  encoder.Encode(data, text);
  encoder.Finish(text);
  return text + "end\r\n";
}

// The bytes that the decoder gives for a whole text; nullopt on a failure.
std::optional<std::string> DecodedBytes(const std::string& text) {
  UuDecoder decoder;
  ByteBuffer out;
  TextLineSplitter splitter;
  bool done = false;
  const auto feed = [&](std::string_view line) {
    const DecodeStep step = decoder.Feed(line, out);
    done = step.done();
    return !step.failure() && !done;
  };
  splitter.Push({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, feed);
  if (!done) return std::nullopt;
  return std::string(out.Bytes().begin(), out.Bytes().end());
}

std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST_F(Interop, EveryLengthUpTo200IsThePeersText) {
  const std::string pool = testing_support::RandomBytes(200, 200);
  for (size_t i = 0; i <= 200; ++i) {
    const std::string name = "f" + std::to_string(i);
    WriteFile(dir_ / name, pool.substr(0, i));
    fs::permissions(dir_ / name, static_cast<fs::perms>(0644));
    WriteFile(dir_ / ("C" + std::to_string(i) + ".UUE"), EncodedText(pool.substr(0, i), name, false));
    WriteFile(dir_ / ("B" + std::to_string(i) + ".UUE"), EncodedText(pool.substr(0, i), name, true));
  }
  WriteFile(dir_ / "peers.sh", kPeersOfEveryLength);
  ASSERT_EQ(RunShell("sh peers.sh", dir_.string()).exit_code, 0);
  for (size_t i = 0; i <= 200; ++i) {
    const std::string n = std::to_string(i);
    const std::string original = pool.substr(0, i);
    const std::string classic = ReadFile(dir_ / ("C" + n + ".UUE"));
    EXPECT_EQ(WithoutCr(classic), ReadFile(dir_ / ("P" + n + ".uue"))) << "classic text, length " << i;
    EXPECT_EQ(ReadFile(dir_ / ("B" + n + ".UUE")), ReadFile(dir_ / ("Q" + n + ".uue"))) << "base64 text, length " << i;
    EXPECT_TRUE(ReadFile(dir_ / ("C" + n + ".back")) == original) << "uudecode of the classic text, length " << i;
    EXPECT_TRUE(ReadFile(dir_ / ("B" + n + ".back")) == original) << "uudecode of the base64 text, length " << i;
    EXPECT_EQ(DecodedBytes(ReadFile(dir_ / ("P" + n + ".uue"))), original) << "uuencode's text, length " << i;
    EXPECT_EQ(DecodedBytes(ReadFile(dir_ / ("Q" + n + ".uue"))), original) << "uuencode -m's text, length " << i;
  }
  WriteFile(dir_ / "python_reads.py", kPythonReadsEveryLine);
  const auto python = RunShell("/usr/bin/python3 python_reads.py", dir_.string());
  EXPECT_EQ(python.exit_code, 0) << python.output;
  EXPECT_EQ(python.output, "");
}

TEST_F(Interop, VCodeRestoresWhatPeersEncode) {
  struct Peer {
    const char* what;
    std::string command;  // writes in.uue from data.bin, naming the file out.bin
    std::string decoded;  // the file that v-code D writes
  };
  const std::vector<Peer> peers = {
      {"uuencode (grave accents)", "uuencode data.bin out.bin > in.uue", "out.bin"},
      {"uuencode -m (base64)", "uuencode -m data.bin out.bin > in.uue", "out.bin"},
      {"uuencode after mail headers",
       "{ printf 'From: a@b.example\\nSubject: a file\\n\\nThe file begins below.\\n'; uuencode data.bin out.bin; } > in.uue",
       "out.bin"},
      {"binascii (blanks)", "/usr/bin/python3 py_encode.py data.bin in.uue", "py.bin"},
  };
  for (size_t size : kSizes) {
    const std::string original = Original(size);
    for (const auto& peer : peers) {
      ASSERT_EQ(RunShell(peer.command, dir_.string()).exit_code, 0) << peer.what;
      fs::remove(dir_ / peer.decoded);
      const auto run = RunVCode(dir_, {"D", "in.uue"});
      EXPECT_EQ(run.exit_code, 0) << peer.what << ", size " << size;
      EXPECT_TRUE(ReadFile(dir_ / peer.decoded) == original) << peer.what << ", size " << size << "\n" << run.output.substr(run.output.size() - std::min<size_t>(run.output.size(), 200));
    }
  }
}

}  // namespace
}  // namespace uucode
