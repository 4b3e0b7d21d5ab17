// What protects v-cfg's files survives its writes: a rewritten text or
// configuration keeps owner, mode, ACL and extended attributes; a new text
// is no easier to read than the configuration whose passwords it holds; a
// hard link that a rename cannot reach is named.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cfgtool/tests/vcfg_fixture.h"
#include "tests/support/file_protection.h"
#include "tests/support/mounted_folder.h"

namespace cfgtool::testing {
namespace {

using VcfgProtection = VcfgRun;

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

struct Umask {
  explicit Umask(mode_t mask) : saved(::umask(mask)) {}
  ~Umask() { ::umask(saved); }
  mode_t saved;
};

TEST_F(VcfgProtection, ANewTextKeepsThePrivacyOfTheConfiguration) {
  const Umask umask(022);  // the programs started inherit it
  struct Case {
    mode_t config;
    std::optional<mode_t> text_before;
    mode_t text;
  };
  const Case cases[] = {
      {0600, std::nullopt, 0600},  // the passwords stay the owner's
      {0640, std::nullopt, 0640},
      {0644, std::nullopt, 0644},
      {0666, std::nullopt, 0644},  // and the umask still counts
      {0600, 0644, 0644},          // an existing text keeps its own mode
  };
  for (const Case& c : cases) {
    PutRecord("VANTOREL.CFG", MakeRecord());
    ::chmod(Path("VANTOREL.CFG").c_str(), c.config);
    fs::remove(Path("CONFIG.TXT"));
    if (c.text_before) {
      Put(Path("CONFIG.TXT"), "% older\r\n");
      ::chmod(Path("CONFIG.TXT").c_str(), *c.text_before);
    }
    const RunResult r = Run({"E"});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(ModeOf(Path("CONFIG.TXT")), c.text) << std::oct << c.config;
  }
}

// On the machine's file system, and on FUSE, where the new file is named
// from the start (no O_TMPFILE).
TEST_F(VcfgProtection, ARewriteKeepsOwnerAclAndExtendedAttributes) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
  support::MountedFolder fuse(support::MountedFolder::Kind::Fuse);
  std::vector<std::string> folders = {dir_.string()};
  if (fuse.NotMounted().empty()) folders.push_back(fuse.Path());
  for (const std::string& folder : folders) {
    const fs::path config = fs::path(folder) / "VANTOREL.CFG", text = fs::path(folder) / "CONFIG.TXT";
    Put(config, Bytes(MakeRecord()));
    Put(text, "Sound True\r\n");
    for (const fs::path& file : {config, text}) {
      ASSERT_EQ(::chown(file.c_str(), kNobody, kNogroup), 0);
      ASSERT_TRUE(support::SetAttribute(file, support::kAccessAcl, support::AclWithNamedUser(1)));
      ASSERT_TRUE(support::SetAttribute(file, "user.note", "keep me"));
    }
    const support::Protection config_before = support::ProtectionOf(config);
    const support::Protection text_before = support::ProtectionOf(text);
    support::RunOptions options;
    options.input_file = "/dev/null";
    const support::RunResult import = support::RunProgram(support::Utility("v-cfg"), {"I"}, "", folder, options);
    EXPECT_EQ(import.exit_code, 0) << folder << import.output;
    EXPECT_EQ(support::ProtectionOf(config), config_before) << folder;
    const support::RunResult exported = support::RunProgram(support::Utility("v-cfg"), {"E"}, "", folder, options);
    EXPECT_EQ(exported.exit_code, 0) << folder << exported.output;
    EXPECT_EQ(support::ProtectionOf(text), text_before) << folder;
    EXPECT_EQ(Slurp(text).substr(0, 3), "%\r\n");
    EXPECT_EQ(import.errors + exported.errors, "") << folder;
  }
}

TEST_F(VcfgProtection, AnImportSaysThatOtherHardLinksKeepTheOldConfiguration) {
  const ConfigRecord record = MakeRecord();
  PutRecord("VANTOREL.CFG", record);
  ASSERT_EQ(::link(Path("VANTOREL.CFG").c_str(), Path("BACKUP.CFG").c_str()), 0);
  Put(Path("CONFIG.TXT"), "Sound True\r\n");
  const RunResult r = Run({"I", "vantorel.cfg"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.err, "v-cfg: vantorel.cfg: its 1 other hard link keeps the old contents\n");
  EXPECT_TRUE(Slurp(Path("BACKUP.CFG")) == Bytes(record));
  EXPECT_FALSE(Slurp(Path("VANTOREL.CFG")) == Bytes(record));
}

}  // namespace
}  // namespace cfgtool::testing
