/*
 * Checks the container rules of a configuration record: its checksum, the order in which
 * verification judges it and the message for a file of another size. The checksum is a CRC
 * register over every byte after the four that hold it, so a test that edits a covered byte seals
 * the record again unless it wants the mismatch. Verification reports a wrong fingerprint as a
 * flag of its own, apart from the fatal message that encryption produces.
 */
#include "cfgtool/config_container.h"

#include <gtest/gtest.h>

#include <string_view>

#include "cfgtool/tests/vcfg_fixture.h"

namespace cfgtool {
namespace {

std::span<const uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(ConfigChecksum, IsTheCrcRegisterWithoutFinalInversion) {
  EXPECT_EQ(CrcRegister(BytesOf("abc")), 0xCADBBE3Du);
  // With no input the register keeps its start value, all ones.
  EXPECT_EQ(CrcRegister(BytesOf("")), 0xFFFFFFFFu);
  // The standard CRC-32 check value of "123456789" is CBF43926h.
  EXPECT_EQ(CrcRegister(BytesOf("123456789")) ^ 0xFFFFFFFFu, 0xCBF43926u);
  // Feeding in two parts gives the same register.
  EXPECT_EQ(CrcRegister(BytesOf("c"), CrcRegister(BytesOf("ab"))), 0xCADBBE3Du);
}

TEST(ConfigChecksum, CoversBytesFourToTheEnd) {
  ConfigRecord record = testing::MakeRecord();
  const uint32_t sealed = record.U32At(kChecksumOffset);
  EXPECT_EQ(sealed, ConfigChecksum(record));
  EXPECT_EQ(sealed, CrcRegister(std::span<const uint8_t>(record.bytes).subspan(4, 16773)));
  record.bytes[0] ^= 0xFF;  // the checksum's own bytes are not covered
  EXPECT_EQ(ConfigChecksum(record), sealed);
  // Byte 4 is the first one covered and kConfigRecordSize - 1 the last. A CRC detects every single
  // flipped bit, so the result must differ here.
  for (size_t offset : {size_t{4}, size_t{9}, size_t{225}, kConfigRecordSize - 1}) {
    ConfigRecord changed = testing::MakeRecord();
    changed.bytes[offset] ^= 1;
    EXPECT_NE(ConfigChecksum(changed), sealed) << offset;
  }
}

TEST(ConfigVerify, ChecksInOrderFingerprintEncryptionChecksum) {
  ConfigRecord good = testing::MakeRecord();
  Verification v = VerifyConfig(good);
  EXPECT_FALSE(v.fingerprint_mismatch);
  EXPECT_FALSE(v.fatal);

  struct Case {
    uint8_t length;
    const char* chars;
    bool mismatch;
  } fingerprints[] = {{3, "QFM", false}, {2, "QFM", true}, {4, "QFMX", true}, {3, "qfm", true}, {3, "QFN", true}};
  for (const auto& f : fingerprints) {
    ConfigRecord record = good;
    record.bytes[kFingerprintOffset] = f.length;
    for (size_t i = 0; f.chars[i]; ++i) record.bytes[kFingerprintOffset + 1 + i] = static_cast<uint8_t>(f.chars[i]);
    // Sealing after the edit leaves the fingerprint as the only difference. The {2, "QFM"} case
    // keeps the right characters and fails on the length byte alone.
    SealConfig(record);
    EXPECT_EQ(VerifyConfig(record).fingerprint_mismatch, f.mismatch) << f.chars << int(f.length);
    EXPECT_FALSE(VerifyConfig(record).fatal) << f.chars;
  }

  ConfigRecord encrypted_and_damaged = good;
  encrypted_and_damaged.bytes[kEncryptedFlagOffset] = 0xFF;  // also breaks the checksum
  // Two checks could fail on this copy; the encryption message shows that the flag is judged
  // before the checksum.
  EXPECT_EQ(VerifyConfig(encrypted_and_damaged).fatal, kEncryptedMessage);
}

TEST(ConfigVersion, MessageForEachSize) {
  EXPECT_FALSE(VersionMessageForSize(16777));
  EXPECT_EQ(VersionMessageForSize(15702), "This is a Vantorel configuration version 1.3, 1.4, 1.41 need a 1.5 ");
  EXPECT_EQ(VersionMessageForSize(uint64_t{1} << 40), "This is not a Vantorel configuration version 1.5 ");
}

}  // namespace
}  // namespace cfgtool
