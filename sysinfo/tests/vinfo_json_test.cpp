// v-info --json on the real executable, on this machine and every simulated
// profile: valid JSON (Python's parser reads it), its keys in the one fixed
// order, and each value what the text report (v-info off a terminal) shows
// for the same profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine/profiles.h"
#include "tests/support/program_run.h"

namespace {

using support::RunProgram;
using support::RunResult;
using support::Utility;

// Every leaf of the object as "path<TAB>value", in document order, the value
// as the text has it (a number's digits as written).
constexpr const char* kFlatten = R"(
import decimal, json, sys
def walk(path, value):
    if isinstance(value, dict):
        for key, member in value.items():
            walk(path + "." + key if path else key, member)
    elif isinstance(value, decimal.Decimal):
        print(path + "\t" + str(value))
    else:
        print(path + "\t" + json.dumps(value))
walk("", json.load(sys.stdin, parse_float=decimal.Decimal))
)";

struct Flat {
  std::vector<std::string> paths;
  std::map<std::string, std::string> values;
  const std::string& operator[](const std::string& path) const {
    static const std::string kMissing = "(missing)";
    const auto found = values.find(path);
    return found == values.end() ? kMissing : found->second;
  }
};

Flat Flattened(const std::string& json) {
  const RunResult run = RunProgram("/usr/bin/python3", {"-c", kFlatten}, json, "");
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  Flat flat;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t');
    flat.paths.push_back(line.substr(0, tab));
    flat.values[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return flat;
}

support::RunOptions OnProfile(const std::string& profile) {
  support::RunOptions options;
  options.environment = {{"VANTOREL_MACHINE", profile}};
  return options;
}

// The report's rows (row 0 is the top frame), in the ASCII locale where
// each character is one byte.
std::vector<std::string> ReportRows(const std::string& profile) {
  const RunResult run = RunProgram(Utility("v-info"), {}, "", "", OnProfile(profile));
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  std::vector<std::string> rows;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line) && rows.size() < 25;) rows.push_back(line);
  rows.resize(25);
  return rows;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// Columns `from` to `to` of a row, without the blanks around them.
std::string Cut(const std::vector<std::string>& rows, size_t row, size_t from, size_t to) {
  const std::string& text = rows[row];
  return from < text.size() ? Trimmed(text.substr(from, to - from + 1)) : "";
}

// A JSON text's characters ("\"6.22\"" gives 6.22), or the JSON itself.
std::string Unquoted(const std::string& json) {
  return json.size() >= 2 && json.front() == '"' ? json.substr(1, json.size() - 2) : json;
}

// The report's decimal separator is the country's; the JSON's a full stop.
std::string WithFullStop(std::string text, char separator) {
  std::replace(text.begin(), text.end(), separator, '.');
  return text;
}

std::string Hex(const std::string& number, size_t digits) {
  std::ostringstream out;
  out << std::uppercase << std::hex << std::stoul(number);
  std::string text = out.str();
  return std::string(digits > text.size() ? digits - text.size() : 0, '0') + text;
}

const std::vector<std::string> kKeyOrder = {
    "machine", "description", "simulated", "date",
    "processor.model", "processor.coprocessor", "processor.clock_mhz", "processor.speed_index", "processor.maker",
    "processor.vendor", "processor.brand", "processor.cpuid",
    "memory.xms", "memory.ems",
    "video.adapter", "video.vesa", "video.screen_segment",
    "multitasker",
    "operating_system.name", "operating_system.version", "operating_system.files", "operating_system.code_page",
    "environment.mscdex", "environment.mouse", "environment.bios_date", "environment.ibm_ps2", "environment.share",
    "environment.superstor", "environment.stacker", "environment.doublespace", "environment.ipx", "environment.4dos",
    "disk_cache", "sound.fm_chip", "sound.sound_blaster_port",
};

// The paths without what a found item adds below it ("memory.xms.free_kb"
// counts as "memory.xms").
std::vector<std::string> Shape(const std::vector<std::string>& paths) {
  std::vector<std::string> shape;
  for (const std::string& path : paths) {
    std::string key = path;
    for (const std::string_view parent : {"processor.cpuid", "memory.xms", "memory.ems", "multitasker",
                                      "environment.mscdex", "disk_cache"}) {
      if (path.starts_with(std::string(parent) + ".")) key = parent;
    }
    if (shape.empty() || shape.back() != key) shape.push_back(key);
  }
  return shape;
}

TEST(VInfoJson, EveryProfileGivesValidJsonWithTheReportsValues) {
  for (const platform::MachineProfile& machine : platform::MachineProfiles()) {
    const std::string profile(machine.name);
    SCOPED_TRACE(profile);
    const RunResult json = RunProgram(Utility("v-info"), {"--json"}, "", "", OnProfile(profile));
    ASSERT_EQ(json.exit_code, 0) << json.errors;
    EXPECT_EQ(json.errors, "");
    EXPECT_EQ(RunProgram("/usr/bin/python3", {"-m", "json.tool"}, json.output, "").exit_code, 0) << json.output;
    const Flat j = Flattened(json.output);
    EXPECT_EQ(Shape(j.paths), kKeyOrder);

    const std::vector<std::string> rows = ReportRows(profile);
    auto value = [&rows](size_t row) { return Cut(rows, row, 67, 78); };
    // The separator that the country gives, as the report's version text shows it.
    const char separator = value(5).size() > 5 ? value(5)[value(5).size() - 3] : '.';
    auto shown = [&](size_t row) { return WithFullStop(value(row), separator); };
    auto yes_no = [](const std::string& flag) { return flag == "true" ? "Yes" : "No"; };
    auto version_or_no = [](const std::string& version) { return version == "null" ? "No" : Unquoted(version); };
    auto kb = [](const std::string& parent, const std::string& free) {
      return parent == "null" || free == "null" || free == "(missing)" ? "0kb" : free + "kb";
    };

    EXPECT_EQ(j["machine"], "\"" + profile + "\"");
    EXPECT_EQ(j["simulated"], profile == "host" ? "false" : "true");
    // The date as the report writes it: day, separator, month, separator, year.
    const std::string date = Unquoted(j["date"]);
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string day = std::to_string(std::stoi(date.substr(8, 2)));
    const std::string month = kMonths[std::stoi(date.substr(5, 2)) - 1];
    EXPECT_EQ(value(3).size(), day.size() + month.size() + 6);
    EXPECT_TRUE(value(3).starts_with(day) && value(3).find(month) == day.size() + 1 &&
                value(3).ends_with(date.substr(0, 4)))
        << value(3) << " against " << date;

    EXPECT_EQ(shown(5), (j["operating_system.name"] == "\"DOS\"" ? "DOS  " : "OS/2 ") +
                            Unquoted(j["operating_system.version"]));
    EXPECT_EQ(value(6), j["operating_system.files"]);
    if (profile != "host") {  // the host's clock and index are measured anew on every run
      EXPECT_EQ(shown(7), j["processor.clock_mhz"] == "null" ? "" : j["processor.clock_mhz"] + " MHz");
      EXPECT_EQ(shown(8), j["processor.speed_index"]);
    }
    const std::string mscdex = j["environment.mscdex.version"];
    EXPECT_EQ(shown(9), j["environment.mscdex"] == "null" ? "No" : mscdex == "null" ? "<2.00" : Unquoted(mscdex));
    EXPECT_EQ(value(10), j["environment.mouse"] == "true" ? "Installed" : "None");
    EXPECT_EQ(value(11), j["environment.bios_date"] == "null" ? "Unknown" : Unquoted(j["environment.bios_date"]));
    EXPECT_EQ(value(12), yes_no(j["environment.ibm_ps2"]));
    EXPECT_EQ(value(13), yes_no(j["environment.share"]));
    EXPECT_EQ(value(14), yes_no(j["environment.superstor"]));
    EXPECT_EQ(shown(15), version_or_no(j["environment.stacker"]));
    EXPECT_EQ(value(16), yes_no(j["environment.doublespace"]));
    EXPECT_EQ(value(17), yes_no(j["processor.coprocessor"]));
    EXPECT_EQ(value(18), j["operating_system.code_page"] == "null" ? "0" : j["operating_system.code_page"]);
    EXPECT_EQ(value(19), yes_no(j["environment.ipx"]));
    EXPECT_EQ(value(20), "$" + Hex(j["video.screen_segment"], 4));
    EXPECT_EQ(shown(21), version_or_no(j["environment.4dos"]));
    if (profile != "host") {  // the host's free memory moves between two runs
      EXPECT_EQ(value(22), kb(j["memory.xms"], j["memory.xms.free_kb"]));
    }
    EXPECT_EQ(value(23), kb(j["memory.ems"], j["memory.ems.free_kb"]));

    // The processor column's free rows: the maker, unless the brand begins
    // with it, then the brand in lines of ten (as many as fit).
    if (j["processor.vendor"] != "null" && !Cut(rows, 17, 38, 47).empty()) {
      const std::string maker = Unquoted(j["processor.maker"]);
      std::string shown_brand, brand = Unquoted(j["processor.brand"]);
      const bool brand_names_maker = brand.starts_with(maker);
      if (!brand_names_maker) {
        EXPECT_EQ(Cut(rows, 17, 38, 47), maker);
      }
      for (size_t row = brand_names_maker ? 17 : 18; row <= 23; ++row) shown_brand += Cut(rows, row, 38, 47);
      std::erase(shown_brand, ' ');
      std::erase(brand, ' ');
      EXPECT_TRUE(brand.starts_with(shown_brand)) << shown_brand << " of " << brand;
    }
    // The left columns: VESA, the multitasker's version, the Sound Blaster,
    // the disk cache block.
    EXPECT_EQ(Cut(rows, 9, 2, 20), j["video.vesa"] == "null" ? "VESA" : "VESA     " + Unquoted(j["video.vesa"]));
    // The detected items are the names of the lists' lines (which line the
    // screen highlights: json_report_test.cpp).
    const std::string adapter = Unquoted(j["video.adapter"]);
    const std::vector<std::string> adapters = {"Hercules", "CGA", "EGA", "MCGA", "VGA"};
    const auto listed = std::find(adapters.begin(), adapters.end(), adapter);
    ASSERT_NE(listed, adapters.end()) << adapter;
    EXPECT_TRUE(Cut(rows, static_cast<size_t>(listed - adapters.begin()) + 4, 2, 20).starts_with(adapter + " "));
    if (j["multitasker"] != "null") {
      const std::string name = Unquoted(j["multitasker.name"]);
      const std::vector<std::string> taskers = {"OS/2",    "Windows",   "DESQview", "TaskView",
                                                "TopView", "DoubleDos", "Virtual"};
      const auto state = std::find(taskers.begin(), taskers.end(), name);
      ASSERT_NE(state, taskers.end()) << name;
      const size_t row = static_cast<size_t>(state - taskers.begin()) + 4;
      const std::string version = j["multitasker.version"];
      EXPECT_EQ(WithFullStop(Cut(rows, row, 23, 35), separator),
                version == "null" ? name : name + std::string(9 - name.size(), ' ') + Unquoted(version));
    }
    EXPECT_EQ(Cut(rows, 14, 2, 20), j["sound.sound_blaster_port"] == "null"
                                        ? "Soundblaster"
                                        : "Soundblaster $" + Hex(j["sound.sound_blaster_port"], 3));
    const std::string cache = j["disk_cache"] == "null" ? "DiskCache" : Unquoted(j["disk_cache.name"]);
    const std::string cache_version = j["disk_cache.version"];
    EXPECT_EQ(WithFullStop(Cut(rows, 17, 2, 20), separator),
              cache_version == "null" || cache_version == "(missing)"
                  ? cache
                  : cache + std::string(14 - cache.size(), ' ') + Unquoted(cache_version));
    const std::pair<const char*, size_t> counters[] = {
        {"hits", 18}, {"misses", 19}, {"hit_percent", 20}, {"size", 21}, {"windows", 22}};
    static const std::map<std::string, std::string> kLabels = {
        {"hits", "Hits"}, {"misses", "Misses"}, {"hit_percent", "% Hits"}, {"size", "Size"}, {"windows", "Windows"}};
    for (const auto& [key, row] : counters) {
      const std::string figure = j["disk_cache." + std::string(key)];
      const std::string text = Cut(rows, row, 2, 20);
      if (figure == "null" || figure == "(missing)") {
        EXPECT_EQ(text, "") << key;
      } else {
        EXPECT_TRUE(text.starts_with(kLabels.at(key)) && text.ends_with(" " + figure)) << key << ": " << text;
      }
    }
  }
}

// The host's CPUID signature is the one the kernel read.
TEST(VInfoJson, TheHostsCpuidIsTheKernels) {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::map<std::string, std::string> kernel;
  for (std::string line; std::getline(cpuinfo, line) && !line.empty();) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    kernel[Trimmed(line.substr(0, line.find('\t')))] = Trimmed(line.substr(colon + 1));
  }
  if (!kernel.contains("cpu family") || !kernel.contains("stepping")) GTEST_SKIP() << "no x86 /proc/cpuinfo";
  const Flat j = Flattened(RunProgram(Utility("v-info"), {"--json"}, "", "", OnProfile("host")).output);
  EXPECT_EQ(j["processor.cpuid.family"], kernel["cpu family"]);
  EXPECT_EQ(j["processor.cpuid.model"], kernel["model"]);
  EXPECT_EQ(j["processor.cpuid.stepping"], kernel["stepping"]);
}

// The JSON's bytes are the same in every locale: UTF-8, not the console's set.
TEST(VInfoJson, TheSameBytesInEveryLocaleAndNothingButTheObject) {
  support::RunOptions options = OnProfile("386-dv-ems");
  const RunResult c = RunProgram(Utility("v-info"), {"--json"}, "", "", options);
  options.locale = "C.UTF-8";
  const RunResult utf8 = RunProgram(Utility("v-info"), {"--json", "/M"}, "", "", options);
  EXPECT_EQ(c.exit_code, 0);
  EXPECT_EQ(c.output, utf8.output);
  EXPECT_TRUE(c.output.starts_with("{\n  \"machine\": \"386-dv-ems\",\n")) << c.output;
  EXPECT_TRUE(c.output.ends_with("\n}\n"));
  EXPECT_EQ(c.output.find('\x1b'), std::string::npos);
}

// On a terminal too: no screen taken, no key waited for, no sequence sent.
TEST(VInfoJson, OnATerminalOnlyTheObject) {
  support::RunOptions options = OnProfile("486-vga-sb");
  options.timeout_ms = 20000;
  const RunResult run = support::RunOnTerminal(Utility("v-info"), {"--json"}, "", "", options);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(support::WithoutCr(run.output).starts_with("{\n  \"machine\": \"486-vga-sb\",\n")) << run.output;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
}

}  // namespace
