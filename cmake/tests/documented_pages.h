#pragma once
// What the manual pages and the README promise, read from the pages
// themselves: the messages they quote and the example blocks they show.
// The tests that hold the programs to them read the pages at run time, so
// a message or an example that anyone adds is checked without touching the
// tests.
//
// In a manual page (man/*.1):
//   - a quoted message is text in double quotes on the text lines of one
//     paragraph ("Error in Line\ " and the like); quotes in request
//     arguments (.BR "caps on") and in example blocks are not messages;
//   - an example block is .EX ... .EE. In it a line that begins with "$ "
//     is a command and the lines after it, up to the next "$ " line, are
//     what it shows. A block of the EXAMPLES section whose first word is a
//     program is commands only. Any other block is what a program shows:
//     each line a message, unless the block comes right after the comment
//     `.\" illustration` (its figures and names are made up).
// In the README a quoted message is text in double quotes in prose
// (outside `code`), and an example is a line of an indented block that
// starts one of the nine utilities (after VAR=value words and a
// build/release/bin/ folder); other blocks are set-up commands, which CI
// runs itself, or pictures.

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace documented {

struct Quote {
  std::string page;  // "man/v-cfg.1"
  int line;          // where it starts
  std::string text;  // as the program shows it
};

struct Block {
  std::string page;
  int line;                        // of its first line
  std::string section;             // the manual page's section ("EXAMPLES"); "" in the README
  bool illustration = false;       // marked as made up
  std::vector<std::string> lines;  // as text, escapes resolved
};

// The text that a roff line stands for: the escapes these pages use
// resolved (\- \e \(aq and the like), font changes dropped.
inline std::string RoffText(std::string_view line) {
  struct Escape {
    std::string_view roff, text;
  };
  static constexpr Escape kEscapes[] = {
      // roff    text
      {"\\ ",    " "},  {"\\-",   "-"},  {"\\e",   "\\"}, {"\\&",   ""},  {"\\%",   ""},
      {"\\(aq",  "'"},  {"\\(ga", "`"},  {"\\(dq", "\""}, {"\\(rs", "\\"}, {"\\(en", "\u2013"},
      {"\\(em",  "\u2014"}, {"\\(bu", "\u2022"}, {"\\fB", ""}, {"\\fI", ""},  {"\\fR", ""},
      {"\\fP",   ""},
  };
  std::string text;
  for (size_t i = 0; i < line.size();) {
    bool replaced = false;
    for (const Escape& escape : kEscapes) {
      if (line.substr(i).starts_with(escape.roff)) {
        text += escape.text;
        i += escape.roff.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) text += line[i++];
  }
  return text;
}

// Whether `line` is a shell command line: its first word, after VAR=value
// words, is one of the nine utilities (perhaps in build/release/bin/), a
// word of the shell or a program of the system.
inline bool IsCommandLine(std::string_view line) {
  static constexpr std::string_view kShellWords[] = {"if", "for", "while", "until", "case", "{", "(", "!",
                                                     "cd", "echo", "printf", "export", "set", "test", "["};
  static constexpr std::string_view kUtilities[] = {"v-cfg", "v-info", "v-color", "vancostnl", "v-light",
                                                    "v-dp",  "dt",     "v-code",  "v-sound"};
  size_t start = 0;
  std::string_view word;
  for (;;) {
    start = line.find_first_not_of(' ', start);
    if (start == std::string_view::npos) return false;
    const size_t end = std::min(line.find_first_of(" ;|&", start), line.size());
    word = line.substr(start, end - start);
    const size_t equals = word.find('=');
    if (equals == std::string_view::npos || equals == 0 || word.find('/') < equals) break;
    start = end;
  }
  if (word.starts_with("build/release/bin/")) word.remove_prefix(18);
  for (std::string_view known : kShellWords) {
    if (word == known) return true;
  }
  for (std::string_view utility : kUtilities) {
    if (word == utility) return true;
  }
  if (word.find('/') != std::string_view::npos || word.empty()) return false;
  for (const char* folder : {"/usr/bin/", "/bin/", "/usr/sbin/", "/sbin/"}) {
    if (access((folder + std::string(word)).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The utility that a command line starts (after VAR=value words and a
// build/release/bin/ folder), or "".
inline std::string UtilityStarted(std::string_view line) {
  static constexpr std::string_view kUtilities[] = {"v-cfg", "v-info", "v-color", "vancostnl", "v-light",
                                                    "v-dp",  "dt",     "v-code",  "v-sound"};
  size_t start = 0;
  for (;;) {
    start = line.find_first_not_of(' ', start);
    if (start == std::string_view::npos) return "";
    const size_t end = std::min(line.find(' ', start), line.size());
    std::string_view word = line.substr(start, end - start);
    const size_t equals = word.find('=');
    if (equals != std::string_view::npos && equals > 0) {
      start = end;
      continue;
    }
    if (word.starts_with("build/release/bin/")) word.remove_prefix(18);
    for (std::string_view utility : kUtilities) {
      if (word == utility) return std::string(utility);
    }
    return "";
  }
}

inline std::vector<std::string> LinesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The double-quoted spans of a paragraph given as (line number, text) pieces.
inline void QuotesOfParagraph(const std::string& page, const std::vector<std::pair<int, std::string>>& pieces,
                              std::vector<Quote>* quotes) {
  std::string text;
  std::vector<std::pair<size_t, int>> starts;  // offset in text -> line number
  for (const auto& [number, piece] : pieces) {
    if (!text.empty()) text += ' ';
    starts.emplace_back(text.size(), number);
    text += piece;
  }
  for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    int line = starts.front().second;
    for (const auto& [offset, number] : starts) {
      if (offset <= open) line = number;
    }
    quotes->push_back({page, line, text.substr(open + 1, close - open - 1)});
    open = close;
  }
}

struct Page {
  std::vector<Quote> quotes;
  std::vector<Block> blocks;
};

inline Page ReadManPage(const std::string& root, const std::string& page) {
  Page result;
  std::string section;
  std::vector<std::pair<int, std::string>> paragraph;
  bool in_block = false, illustration_next = false;
  Block block;
  const std::vector<std::string> lines = LinesOf(root + "/" + page);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int number = static_cast<int>(i + 1);
    if (in_block) {
      if (line == ".EE") {
        result.blocks.push_back(block);
        in_block = false;
      } else {
        block.lines.push_back(RoffText(line));
      }
      continue;
    }
    if (line.starts_with(".\\\"")) {
      if (line.find("illustration") != std::string::npos) illustration_next = true;
      continue;
    }
    if (line.starts_with(".") || line.starts_with("'")) {
      QuotesOfParagraph(page, paragraph, &result.quotes);
      paragraph.clear();
      if (line.starts_with(".SH ")) section = RoffText(line.substr(4));
      if (line == ".EX") {
        block = Block{page, number + 1, section, illustration_next, {}};
        in_block = true;
      }
      if (line != ".EX") illustration_next = false;
      continue;
    }
    paragraph.emplace_back(number, RoffText(line));
  }
  QuotesOfParagraph(page, paragraph, &result.quotes);
  return result;
}

inline Page ReadReadme(const std::string& root, const std::string& page) {
  Page result;
  std::vector<std::pair<int, std::string>> paragraph;
  Block block;
  bool in_block = false, blank_before = true;
  const std::vector<std::string> lines = LinesOf(root + "/" + page);
  auto end_block = [&] {
    if (in_block) result.blocks.push_back(block);
    in_block = false;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int number = static_cast<int>(i + 1);
    const bool indented = line.starts_with("    ");
    if (indented && (in_block || blank_before)) {
      if (!in_block) block = Block{page, number, "", false, {}};
      in_block = true;
      block.lines.push_back(line.substr(line.find_first_not_of(' ')));
      continue;
    }
    if (line.empty()) {
      QuotesOfParagraph(page, paragraph, &result.quotes);
      paragraph.clear();
      blank_before = true;
      if (in_block) continue;  // a block may hold empty lines
      continue;
    }
    end_block();
    blank_before = false;
    // Prose: the quotes outside `code` spans.
    std::string prose;
    bool in_code = false;
    for (char c : line) {
      if (c == '`') {
        in_code = !in_code;
        prose += ' ';
      } else if (!in_code) {
        prose += c;
      }
    }
    paragraph.emplace_back(number, prose);
  }
  end_block();
  QuotesOfParagraph(page, paragraph, &result.quotes);
  return result;
}

}  // namespace documented
