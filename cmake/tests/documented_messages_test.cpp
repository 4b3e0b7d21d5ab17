// Every message that a manual page or the README quotes, and every line of
// a manual page's pictures of output, is among what the utility shows
// (standard output, standard error, the files it writes) in one of the
// cases below. A message that none of them shows fails: either the page is
// wrong, or the case that shows it is missing here (add a row).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cmake/tests/documented_pages.h"
#include "cmake/tests/documented_runs.h"
#include "cmake/tests/utilities.h"

namespace {

namespace fs = std::filesystem;
using documented::AsNobody;
using documented::DiskOf;
using documented::OnTerminal;
using documented::RunWay;
using documented::kDown;
using documented::kEnter;
using documented::kEsc;
using documented::kRight;
using documented::TypedAhead;
using documented::Scratch;

// One run of a utility that brings some of its messages about. A row holds no expected text: what
// it shows is added to that of the utility's other rows, and the pages' messages are looked up in
// the sum.
struct Case {
  // The key under which the shown text is collected. It has to be spelled as in kUtilities,
  // because the lookup for a manual page uses that name.
  const char* utility;
  // Printed only when the case could not run, to tell which one is behind an unchecked message.
  const char* what;
  const char* command;  // /bin/sh in a scratch folder; $SAMPLE is the sample configuration, $DATA the data folder
  // {} where the command needs nothing special. Otherwise it gives the keys pressed at a terminal,
  // input typed ahead, a disk of limited size or a run as another user, with the shell commands
  // that prepare the last two.
  RunWay way;
};


// clang-format off
// utility      what                                   command                                                   how
const Case kCases[] = {
  {"v-cfg",     "export and import the sample",        "cp $SAMPLE VANTOREL.CFG && v-cfg E && v-cfg I",          {}},
  {"v-cfg",     "an older version's size",             "head -c 15580 /dev/zero >OLD.CFG; v-cfg E OLD.CFG",      {}},
  {"v-cfg",     "any other size",                      "head -c 100 /dev/zero >ODD.CFG; v-cfg E ODD.CFG",        {}},
  {"v-cfg",     "an encrypted record",                 "cp $SAMPLE X.CFG; printf '\\001' | dd of=X.CFG bs=1 seek=4 conv=notrunc 2>/dev/null;"
                                                       " v-cfg E X.CFG",                                         {}},
  {"v-cfg",     "another fingerprint, a wrong sum",    "cp $SAMPLE X.CFG; printf X | dd of=X.CFG bs=1 seek=11 conv=notrunc 2>/dev/null;"
                                                       " v-cfg E X.CFG",                                         {}},
  {"v-cfg",     "lines that are no keywords",          "cp $SAMPLE VANTOREL.CFG; printf 'Nonsense 1\\r\\nSound True\\r\\n' >T.TXT;"
                                                       " v-cfg I VANTOREL.CFG T.TXT",                            {}},
  {"v-cfg",     "a keyword that names no setting",     "cp $SAMPLE VANTOREL.CFG; printf 'UseComposer True\\r\\n' >T.TXT;"
                                                       " v-cfg I VANTOREL.CFG T.TXT",                            {}},
  {"v-cfg",     "no configuration",                    "v-cfg E",                                                {}},
  {"v-cfg",     "a record that cannot be read",        "echo short >.short.cfg; v-cfg e .short.cfg; v-cfg i .short.cfg", {}},
  {"v-cfg",     "a full disk on export",               "v-cfg E",                                                DiskOf(20000, "cp $SAMPLE VANTOREL.CFG")},
  {"v-cfg",     "a full disk on import",               "v-cfg I",                                                DiskOf(4000, "cp $SAMPLE VANTOREL.CFG; echo '% none' >CONFIG.TXT")},
  {"v-cfg",     "a configuration with a second name",  "cp $SAMPLE VANTOREL.CFG; ln VANTOREL.CFG OTHER.CFG; v-cfg E; v-cfg I", {}},
  {"v-cfg",     "checks that pass",                    "cp $SAMPLE VANTOREL.CFG && v-cfg E && v-cfg --check VANTOREL.CFG CONFIG.TXT", {}},
  {"v-cfg",     "checks that fail",                    "head -c 15580 /dev/zero >OLD.CFG; head -c 100 /dev/zero >ODD.CFG; echo short >.short.cfg;"
                                                       " cp $SAMPLE X.CFG; printf '\\001' | dd of=X.CFG bs=1 seek=4 conv=notrunc 2>/dev/null;"
                                                       " cp $SAMPLE Y.CFG; printf X | dd of=Y.CFG bs=1 seek=11 conv=notrunc 2>/dev/null;"
                                                       " for c in OLD.CFG ODD.CFG .short.cfg X.CFG Y.CFG NONE.CFG; do v-cfg --check $c NONE.TXT; done", {}},
  {"v-cfg",     "what an import would change",         "cp $SAMPLE VANTOREL.CFG; printf 'Sound True\\r\\nGMT -60\\r\\n' >T.TXT;"
                                                       " v-cfg --diff VANTOREL.CFG T.TXT",                       {}},
  {"v-code",    "encode, decode",                      "printf 'Hi!' >HI.TXT; v-code E HI.TXT; mkdir in; mv HI.UUE in/; v-code D in/HI.UUE", {}},
  {"v-code",    "words it does not know",              "v-code x y; touch X.UUE; v-code E X.UUE; v-code D nothing.uue",       {}},
  {"v-code",    "faults of texts",                     "for text in '' 'begin 644\\n#2&DA\\n' 'begin 644 f\\n\\n' 'begin 644 f\\nM\\n'"
                                                       " 'begin 644 f\\n#~~~~\\n' 'begin 644 f\\n#2&DA\\n`\\n'; do"
                                                       " printf \"$text\" >T.UUE; v-code D T.UUE; done",          {}},
  {"v-code",    "faults of base64 texts",              "printf 'begin-base64 644 f\\nYW#j\\n====\\n' >T.UUE; v-code D T.UUE;"
                                                       " printf 'begin-base64 644 f\\nYWJj\\n' >T.UUE; v-code D T.UUE", {}},
  {"v-color",   "the dialog, left with Esc",           "v-color",                                                OnTerminal({kEsc})},
  {"v-color",   "white on blue",                       "v-color",                                                OnTerminal({kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kDown, kEnter})},
  {"v-color",   "white, blinking",                     "v-color",                                                OnTerminal({kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, "b", kEnter})},
  {"v-color",   "no terminal",                         "v-color </dev/null",                                     {}},
  {"v-color",   "a terminal that tells no size",       "stty rows 0 cols 0; v-color",                            TypedAhead("")},
  {"v-info",    "the report as text, of every machine", "for m in host xt-cga xt-mda at-ega 486-vga-sb; do VANTOREL_MACHINE=$m v-info; done", {}},
  {"v-info",    "the sound test",                      "v-info",                                                 OnTerminal({"t", kEsc, kEsc})},
  {"v-info",    "the cache switch under a multitasker", "v-info",                                                OnTerminal({"c", "x", kEsc})},
  {"v-info",    "the cache switch of an 8088",         "VANTOREL_MACHINE=xt-cga v-info",                         OnTerminal({"c", "x", kEsc})},
  {"v-info",    "the cache switch of a 486",           "VANTOREL_MACHINE=486-vga-sb v-info",                     OnTerminal({"c", kEsc, kEsc})},
  {"vancostnl", "020, twice: stop, then replace",      "cp $DATA/*.DAT .; printf '020\\n' | vancostnl; printf '020\\nn' | vancostnl;"
                                                       " printf '020\\nj' | vancostnl",                          {}},
  {"vancostnl", "no answer, a wrong one, an unknown one", "cp $DATA/*.DAT .; vancostnl </dev/null; printf '99999\\n' | vancostnl;"
                                                       " printf '05623\\n' | vancostnl",                          {}},
  {"vancostnl", "a FIFO in the place of the areas",    "mkfifo PTTBASIS.DAT; printf '020\\n' | vancostnl",          {}},
  {"vancostnl", "no data",                             "printf '020\\n' | vancostnl",                            {}},
  {"vancostnl", "no tariffs abroad",                   "cp $DATA/PTTBASIS.DAT .; printf '020\\n' | vancostnl",   {}},
  {"vancostnl", "damaged data",                        "printf x >PTTBASIS.DAT; printf '020\\n' | vancostnl; cp $DATA/PTTBASIS.DAT .;"
                                                       " head -c 300 $DATA/BUITELND.DAT >BUITELND.DAT; printf '020\\n' | vancostnl", {}},
  {"v-light",   "every word",                          "v-light; v-light caps t; v-light caps on; v-light turbo; v-light caps x; v-light x on", {}},
  {"v-dp",      "the syntax, a missing path, no",      "v-dp; v-dp missing; mkdir -p t/a; echo n | v-dp t",     {}},
  {"v-dp",      "a key stops it",                      "mkdir -p t/a t/b; v-dp t DO_NOT_ASK",                    TypedAhead("x")},
  {"v-dp",      "what cannot be removed",              "v-dp top DO_NOT_ASK",                                    AsNobody("mkdir -p top/locked && touch top/locked/file &&"
                                                                                                                  " chown nobody top")},
  {"v-dp",      "a top it cannot read, . and .., a link", "v-dp top; v-dp d/..; v-dp link",                     AsNobody("mkdir -p top d && chmod 0 top && ln -s d link")},
  {"v-dp",      "a dry run of what it cannot remove",  "v-dp top --dry-run",                                     AsNobody("mkdir -p top/locked && touch top/locked/file &&"
                                                                                                                  " chown nobody top")},
  {"dt",        "a tree",                              "mkdir -p t/a; dt t",                                     {}},
  {"dt",        "entries it cannot read",              "dt top; dt many",                                        AsNobody("mkdir -p top/locked && for i in $(seq 25); do"
                                                                                                                  " mkdir -p many/$i; done && chmod 0 top/locked many/*")},
  {"dt",        "a key stops it",                      "mkdir -p t/a t/b; dt t",                                 TypedAhead("x")},
  {"v-sound",   "the usage, a wrong word, each effect", "v-sound; v-sound x; for n in 1 2 3 4 5 6 7 8 9; do v-sound $n; done", {}},
  {"v-info",    "the JSON of every machine",           "for m in host xt-cga xt-mda v30-cga 80188-cga tandy-80186 at-ega at-ega-mono ps2-mcga"
                                                       " 386-dv-ems 486-vga-sb 486sx-vga pentium-vesa ppro-win; do"
                                                       " VANTOREL_MACHINE=$m v-info --json; done",                {}},
  {"v-color",   "an attribute's value, a wrong one",   "v-color --attr 0x1E --sgr; v-color --attr 256",           {}},
  {"v-cfg",     "an unknown option",                   "v-cfg -h",                                               {}},
  {"v-info",    "an unknown option",                   "v-info -h",                                              {}},
  {"v-color",   "an unknown option",                   "v-color -h",                                             {}},
  {"vancostnl", "an unknown option",                   "vancostnl -h",                                           {}},
  {"v-light",   "an unknown option",                   "v-light -h",                                             {}},
  {"v-dp",      "an unknown option",                   "v-dp -h",                                                {}},
  {"dt",        "an unknown option",                   "dt -h",                                                  {}},
  {"v-code",    "an unknown option",                   "v-code -h",                                              {}},
  {"v-sound",   "an unknown option",                   "v-sound -h",                                             {}},
};
// clang-format on

// Messages that no run from outside can bring about, with the reason.
struct Unreachable {
  // The exemption holds for this utility alone, which is why the window message has a row for
  // v-color and another for v-info.
  const char* utility;
  // Compared whole with the quote, not searched for in it, so the blank after the colon in "Not
  // enough memory for window : " has to stay.
  const char* message;
  const char* why;
};
// utility      message                              why
const Unreachable kUnreachable[] = {
  {"v-color",   "Not enough memory for window : ",   "its one window always fits in the window memory"},
  {"v-info",    "Not enough memory for window : ",   "its windows always fit in the window memory"},
  {"vancostnl", "Error allocating memory",           "the unpacker's tables are allocated by the system"},
};

// A Case's run and all that it showed; "" with `not_run` set when it could not run.
struct Shown {
  // Standard output, standard error and each file's text, every part closed by a newline, so that
  // the end of one and the start of the next cannot together pass for a message.
  std::string text;
  // Carries the runner's reason on to the test, which uses it to tell a message that is missing
  // from one that could not be looked for.
  std::string not_run;
};

// Every case gets a scratch folder of its own, so a row has to make or copy all the files it needs
// and cannot lean on the row above it. The exit code is not looked at, since many rows are there
// to make the utility fail and show its error.
Shown RunCase(const Case& c) {
  Scratch scratch;
  const support::RunResult run = scratch.Run(c.command, c.way);
  // A case that did not run gives no text at all, only the reason, so nothing half shown can count
  // as a match.
  if (!run.not_run.empty()) return {"", run.not_run};
  Shown shown;
  // The utilities may end their lines with CR LF. Without the carriage returns the text can be
  // compared with the lines of the pages.
  shown.text = support::WithoutCr(run.output) + "\n" +
               support::WithoutCr(run.errors) + "\n";
  // Some promised lines are not printed but written, such as those of an exported text, so the
  // files left in the folder and its subfolders count as shown too. The order of the walk is not
  // fixed, which does no harm because each file is a separate part of the text.
  for (const auto& entry : fs::recursive_directory_iterator(scratch.Root())) {
    if (entry.is_regular_file() && entry.path().filename().string().front() != '.' &&
        entry.path().string().find("/.stand-ins/") == std::string::npos) {
      shown.text += documented::FileText(entry.path()) + "\n";
    }
  }
  return shown;
}

// The messages of `page` that its utility must show: its quotes and the
// lines of its pictures of output.
std::vector<documented::Quote> Promised(const documented::Page& page, const std::string& name) {
  // A copy, so the lines of the pictures can be added while the caller's page stays as it was
  // read.
  std::vector<documented::Quote> promised = page.quotes;
  for (const documented::Block& block : page.blocks) {
    // The test for an empty block has to come before front() below, which needs at least one line.
    if (block.illustration || block.lines.empty()) continue;
    // The first line decides for the whole block: when it is a command, the lines under it are
    // skipped as well.
    const std::string& first = block.lines.front();
    // Commands (and what they show): the examples' test runs them.
    if (first.starts_with("$ ") || documented::IsCommandLine(first)) continue;
    for (size_t i = 0; i < block.lines.size(); ++i) {
      if (!block.lines[i].empty()) promised.push_back({name, block.line + static_cast<int>(i), block.lines[i]});
    }
  }
  return promised;
}

// All cases run before the first page is read, because a message may come from any row of its
// utility. Then each manual page is held against the text of its own utility, the README against
// that of all of them, and at the end the table of unreachable messages against the pages.
TEST(DocumentedMessages, EveryQuotedMessageIsShownByItsUtility) {
  std::map<std::string, std::string> shown_by;    // utility -> all that its cases showed
  std::map<std::string, std::string> not_run_by;  // utility -> why a case of it did not run
  for (const Case& c : kCases) {
    const Shown shown = RunCase(c);

    // Done for a case that did not run too. Its text is "", so it adds nothing to what the other
    // rows showed.
    shown_by[c.utility] += shown.text;
    if (!shown.not_run.empty()) not_run_by[c.utility] += std::string(c.what) + ": " + shown.not_run + "; ";
  }
  // For the README, which is one page for all the utilities: a message it quotes may come from any
  // of them.
  std::string all_shown;
  for (const auto& [utility, text] : shown_by) all_shown += text;

  // Both fields have to match exactly. The same message quoted on another utility's page still has
  // to be shown by a case.
  auto is_unreachable = [](const std::string& utility, const std::string& message) {
    for (const Unreachable& u : kUnreachable) {
      if (utility == u.utility && message == u.message) return true;
    }
    return false;
  };
  // Keyed "utility: message", for example "vancostnl: Error allocating memory". The check at the
  // end asks only whether a key is there, not how high its count is.
  std::map<std::string, int> unreachable_quoted;
  for (const char* utility : packaging::testing::kUtilities) {
    const std::string name = std::string("man/") + utility + ".1";
    const documented::Page page = documented::ReadManPage(VANTOREL_SOURCE_DIR, name);
    for (const documented::Quote& quote : Promised(page, name)) {
      // Comes before the search, so that a quote on the table is marked as still in use whatever
      // the cases showed.
      if (is_unreachable(utility, quote.text)) {
        ++unreachable_quoted[std::string(utility) + ": " + quote.text];
        continue;
      }
      // The message may stand anywhere in the text, also in the middle of a line. For a utility
      // without a row in kCases the index makes an empty text, in which no message is found, so a
      // new utility with quoted messages needs rows here.
      if (shown_by[utility].find(quote.text) != std::string::npos) continue;
      // The case that could not run may be the very one that shows this message, so it is noted on
      // standard output instead of failing the test. One such case is enough to excuse every
      // message of that utility that was not found, but none of another utility's.
      if (!not_run_by[utility].empty()) {
        std::cout << quote.page << ":" << quote.line << ": not checked (" << not_run_by[utility] << "): \""
                  << quote.text << "\"\n";
        continue;
      }
      // Does not end the test, so one run lists all the messages that lack a case.
      ADD_FAILURE() << quote.page << ":" << quote.line << ": " << utility << " shows \"" << quote.text
                    << "\" in none of the cases of cmake/tests/documented_messages_test.cpp";
    }
  }
  const documented::Page readme = documented::ReadReadme(VANTOREL_SOURCE_DIR, "README.md");
  for (const documented::Quote& quote : readme.quotes) {
    EXPECT_NE(all_shown.find(quote.text), std::string::npos)
        << quote.page << ":" << quote.line << ": no utility shows \"" << quote.text << "\" in the cases here";
  }
  // The check the other way round: a row whose message has gone from its utility's manual page
  // fails, so the table cannot keep exemptions that nothing needs. Quotes in the README do not
  // count here, because only the loop over the manual pages fills the map.
  for (const Unreachable& u : kUnreachable) {
    // The key has to be put together just as in that loop, or a row would seem unquoted.
    // `contains` looks without adding the key, as the index operator would.
    EXPECT_TRUE(unreachable_quoted.contains(std::string(u.utility) + ": " + u.message))
        << "no page quotes \"" << u.message << "\" for " << u.utility << " any more: its row goes";
  }
}

}  // namespace
