// v-code against the UU tools a Linux user has: sharutils' uuencode and
// uudecode, and Python's binascii. Round trips must be byte-exact.
// (binascii.a2b_uu is not a peer for decoding v-code's text: it refuses a
// short last group whose spare characters are not zero, and v-code's carry
// the previous group's bytes.)

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "uucode/tests/v_code_fixture.h"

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
    const std::string original = Original(size);
    ASSERT_EQ(RunVCode(dir_, {"E", "data.bin"}).exit_code, 0);
    ASSERT_EQ(RunShell("uudecode -o by_sharutils.bin DATA.UUE", dir_.string()).exit_code, 0) << size;
    EXPECT_TRUE(ReadFile(dir_ / "by_sharutils.bin") == original) << "uudecode, size " << size;
    fs::remove(dir_ / "data.bin");
    ASSERT_EQ(RunVCode(dir_, {"D", "DATA.UUE"}).exit_code, 0);
    EXPECT_TRUE(ReadFile(dir_ / "data.bin") == original) << "v-code, size " << size;
  }
}

TEST_F(Interop, VCodeRestoresWhatPeersEncode) {
  struct Peer {
    const char* what;
    std::string command;  // writes in.uue from data.bin, naming the file out.bin
    std::string decoded;  // the file that v-code D writes
  };
  const std::vector<Peer> peers = {
      {"uuencode (grave accents)", "uuencode data.bin out.bin > in.uue", "out.bin"},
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
