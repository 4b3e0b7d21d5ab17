/*
 * Turns the profile, the draw-time figures and the machine's live data into one JSON object,
 * returned as lines of text. JsonLines collects the lines and keeps a stack of the objects still
 * open, from which indentation and commas follow. Each section function appends its part to the
 * same JsonLines and closes what it opened, so the order of the calls in JsonReportLines is the
 * order of the keys. Missing detections are written as null rather than skipped, and Take closes
 * the root object at the end.
 */
#include "sysinfo/json_report.h"

#include <array>

#include "platform/dos/cp437.h"
#include "sysinfo/processor_detection.h"

namespace sysinfo {

namespace {

// The members of nested objects as indented lines; a member that follows
// another puts the comma behind the line before it.
class JsonLines {
 public:
  // Opens the root object. No object is open yet, so Member writes a bare brace and ignores the
  // empty key.
  JsonLines() { Open({}); }

  // Member must run before the push: the opening line belongs to the parent, which supplies its
  // indent and its comma. The new object then starts with no members.
  void Open(std::string_view key) {
    Member(key, "{");
    first_.push_back(true);
  }
  void Close() {
    // Popping first gives the closing brace the indent of the line that opened the object.
    first_.pop_back();
    lines_.push_back(Indent() + "}");
  }
  void Null(std::string_view key) { Member(key, "null"); }
  void Bool(std::string_view key, bool value) { Member(key, value ? "true" : "false"); }
  void Number(std::string_view key, uint64_t value) { Member(key, std::to_string(value)); }
  // A number with `digits` decimals, from an integer count of their unit.
  void Decimal(std::string_view key, uint64_t units, int digits) {
    // With 2 digits the scale is 100, so 3341 units become "33" and "41", written as 33.41.
    uint64_t scale = 1;
    for (int i = 0; i < digits; ++i) scale *= 10;
    std::string fraction = std::to_string(units % scale);
    // Restores the zeros that the remainder loses: 3305 leaves 5, which must become "05" or the
    // value would read 33.5. This needs digits to be at least 1, since the remainder's text has at
    // least one digit; the calls here pass 1 or 2.
    fraction.insert(0, static_cast<size_t>(digits) - fraction.size(), '0');
    Member(key, std::to_string(units / scale) + "." + fraction);
  }
  // Expects UTF-8. Texts in the machine's code page have to go through Given first.
  void String(std::string_view key, std::string_view utf8) { Member(key, Quoted(utf8)); }
  void OptionalString(std::string_view key, const std::optional<std::string>& utf8) {
    utf8 ? String(key, *utf8) : Null(key);
  }

  // Closes every object still open, the root included, and moves the lines out, so the writer is
  // used up afterwards.
  std::vector<std::string> Take() {
    while (!first_.empty()) Close();
    return std::move(lines_);
  }

 private:
  std::string Indent() const { return std::string(2 * first_.size(), ' '); }

  void Member(std::string_view key, std::string_view value) {
    if (!first_.empty()) {
      // The comma is added only once another member follows, so the last member never has one. If
      // the previous member was an object, its closing brace is the last line and receives the
      // comma.
      if (!first_.back()) lines_.back() += ',';
      first_.back() = false;
    }
    std::string line = Indent();
    // Only the root has no object around it, and it is written without a key.
    if (!first_.empty()) line += Quoted(key) + ": ";
    lines_.push_back(line + std::string(value));
  }

  static std::string Quoted(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
      // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative,
      // pass the test for control characters and be escaped one by one.
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (byte < 0x20 || byte == 0x7F) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
      } else {
        out += c;
      }
    }
    return out + "\"";
  }

  std::vector<std::string> lines_;
  std::vector<bool> first_;  // per open object: no member yet
};

// A text the machine gives (ROM, CPUID), in its code page 437 bytes; none
// when it is empty.
std::optional<std::string> Given(std::string_view cp437) {
  if (cp437.empty()) return std::nullopt;
  return platform::Cp437ToUtf8(cp437);
}

// "6.22": the screen's version text with a full stop, whatever the country.
std::string Version(VersionPair version) {
  std::string minor = std::to_string(version.minor);
  // The minor number counts hundredths, so 3 and 5 give "3.05", while 6 and 22 give "6.22".
  if (minor.size() < 2) minor.insert(0, 1, '0');
  return std::to_string(version.major) + "." + minor;
}

// Passes "not found" on as an empty optional, which OptionalString writes as null.
std::optional<std::string> FoundVersion(VersionPair version) {
  return version.Found() ? std::optional(Version(version)) : std::nullopt;
}

// adapter class  name (the list's line without its resolution)
constexpr std::array<std::string_view, 5> kAdapterNames = {"Hercules", "CGA", "EGA", "MCGA", "VGA"};
// multitasker state  name
constexpr std::array<std::string_view, 8> kMultitaskerNames = {
    "", "OS/2", "Windows", "DESQview", "TaskView", "TopView", "DoubleDos", "Virtual",
};

void Processor(JsonLines& json, const SystemProfile& profile, const DrawTimeFigures& figures,
               const JsonMachine& machine) {
  json.Open("processor");
  // A negative class means no known processor, and ProcessorName is not asked for it.
  if (profile.processor_class >= 0) {
    json.String("model", ProcessorName(profile.processor_class));
  } else {
    json.Null("model");
  }
  json.Bool("coprocessor", profile.coprocessor_present);
  // The screen leaves the rate out where the timing is not known.
  if (!ClockRateText(profile.processor_class, figures.clock_rate).empty()) {
    // Joins both parts into hundredths of a MHz: 33 and 41 give 3341, which Decimal writes as
    // 33.41. Widening first keeps the multiplication from overflowing.
    json.Decimal("clock_mhz", uint64_t{figures.clock_rate.whole_mhz} * 100 + figures.clock_rate.hundredths, 2);
  } else {
    json.Null("clock_mhz");
  }
  json.Decimal("speed_index", machine.speed_index_tenths, 1);
  json.OptionalString("maker", Given(ProcessorMaker(profile.cpu_vendor)));
  json.OptionalString("vendor", Given(profile.cpu_vendor));
  json.OptionalString("brand", Given(profile.cpu_brand));
  // An empty vendor text stands for a processor without CPUID, whose signature is then not
  // decoded.
  if (profile.cpu_vendor.empty()) {
    json.Null("cpuid");
  } else {
    // Leaf 1's signature, with the extended family and model where they apply.
    const uint32_t signature = profile.cpuid_signature;
    // Signature 0x906EA has base family 6, base model 14 and stepping 10; its extended model 9
    // raises the model to 9 * 16 + 14 = 158.
    uint32_t family = (signature >> 8) & 0x0F, model = (signature >> 4) & 0x0F;
    // The extended family counts only when the base family is 15: 0xA20F10 gives 15 + 10 = 25. The
    // model test below uses this sum, hence its "at least 15"; there the model becomes 2 * 16 + 1
    // = 33.
    if (family == 0x0F) family += (signature >> 20) & 0xFF;
    if (family == 0x06 || family >= 0x0F) model += ((signature >> 16) & 0x0F) << 4;
    json.Open("cpuid");
    json.Number("family", family);
    json.Number("model", model);
    json.Number("stepping", signature & 0x0F);
    json.Close();
  }
  json.Close();
}

// A missing driver makes its whole entry null. With the driver present the entry is an object
// whose fields can each be null, so a free size of 0 stays distinct from one that could not be
// read.
void Memory(JsonLines& json, const SystemProfile& profile, const DrawTimeFigures& figures, const JsonMachine& machine) {
  json.Open("memory");
  if (profile.xms_entry.IsNull()) {
    json.Null("xms");
  } else {
    json.Open("xms");
    json.OptionalString("version", machine.xms_version ? std::optional(Version(*machine.xms_version)) : std::nullopt);
    figures.xms_free_kb ? json.Number("free_kb", *figures.xms_free_kb) : json.Null("free_kb");
    json.Close();
  }
  if (!profile.ems_present) {
    json.Null("ems");
  } else {
    json.Open("ems");
    figures.ems_free_kb ? json.Number("free_kb", *figures.ems_free_kb) : json.Null("free_kb");
    json.Close();
  }
  json.Close();
}

void Video(JsonLines& json, const SystemProfile& profile) {
  json.Open("video");
  // The bounds check guards the table lookup; a class above 4 is reported as null.
  json.OptionalString("adapter", profile.adapter_class < kAdapterNames.size()
                                     ? std::optional(std::string(kAdapterNames[profile.adapter_class]))
                                     : std::nullopt);
  // The screen writes the VESA version as plain decimals: 1.2.
  json.OptionalString("vesa", profile.vesa_present ? std::optional(std::to_string(profile.vesa_version.major) + "." +
                                                                   std::to_string(profile.vesa_version.minor))
                                                   : std::nullopt);
  json.Number("screen_segment", profile.screen_segment);
  json.Close();
}

void Multitasker(JsonLines& json, const SystemProfile& profile) {
  const uint8_t state = profile.multitasker_state;
  // State 0 and states beyond the table give a plain null in place of the object.
  if (state < 1 || state >= kMultitaskerNames.size()) return json.Null("multitasker");
  json.Open("multitasker");
  json.String("name", kMultitaskerNames[state]);
  // Only Windows, DESQview and TopView tell a version the screen shows.
  const bool tells_version = state == 2 || state == 3 || state == 5;
  json.OptionalString("version", tells_version ? FoundVersion(profile.multitasker_version) : std::nullopt);
  json.Close();
}

void OperatingSystem(JsonLines& json, const SystemProfile& profile, const DrawTimeFigures& figures,
                     const JsonMachine& machine) {
  json.Open("operating_system");
  const VersionPair dos = machine.dos;
  // OS/2 answers the DOS version call with ten times its major number, so 20 and above is taken as
  // OS/2: 20.30 is reported as version "2.30".
  const bool os2 = dos.major >= 20;
  json.String("name", os2 ? "OS/2" : "DOS");
  json.String("version", Version(os2 ? VersionPair{static_cast<uint8_t>(dos.major / 10), dos.minor} : dos));
  json.Number("files", figures.file_table_entries);
  profile.code_page != 0 ? json.Number("code_page", profile.code_page) : json.Null("code_page");
  json.Close();
}

void Environment(JsonLines& json, const SystemProfile& profile, const DrawTimeFigures& figures) {
  json.Open("environment");
  if (!profile.mscdex_present) {
    json.Null("mscdex");
  } else {
    json.Open("mscdex");
    json.OptionalString("version", FoundVersion(profile.mscdex_version));  // null: older than 2.00
    json.Close();
  }
  json.Bool("mouse", profile.mouse_present);
  json.OptionalString("bios_date", Given(profile.bios_date));
  json.Bool("ibm_ps2", figures.ibm_ps2);
  json.Bool("share", profile.share_present);
  json.Bool("superstor", profile.superstor_present);
  json.OptionalString("stacker", FoundVersion(profile.stacker_version));
  json.Bool("doublespace", profile.doublespace_present);
  json.Bool("ipx", profile.ipx_present);
  json.OptionalString("4dos", FoundVersion(profile.four_dos_version));
  json.Close();
}

// As the block at rows 17 to 22 shows it (DiskCacheBlockOf).
void DiskCache(JsonLines& json, const SystemProfile& profile, const DiskCacheStatistics& statistics) {
  // HyperDisk is known from its own flag and the other cache from its version; only without both
  // is the entry null. If both are set, HyperDisk wins, and its version, counters, size and
  // windows are all null.
  if (!profile.hyperdisk_present && !profile.disk_cache_version.Found()) return json.Null("disk_cache");
  json.Open("disk_cache");
  json.String("name", profile.hyperdisk_present ? "HyperDisk" : "DiskCache");
  const bool figures = !profile.hyperdisk_present;
  // Exactly one hit together with one miss is treated as having no counters, so hits, misses and
  // the percentage all become null.
  const bool counters = figures && !(statistics.hits == 1 && statistics.misses == 1);
  // Added in 64 bits so that two large counters cannot wrap.
  const uint64_t lookups = uint64_t{statistics.hits} + statistics.misses;
  json.OptionalString("version", figures ? FoundVersion(profile.disk_cache_version) : std::nullopt);
  counters ? json.Number("hits", statistics.hits) : json.Null("hits");
  counters ? json.Number("misses", statistics.misses) : json.Null("misses");
  // Whole percent, rounded down: 2 hits and 1 miss give 200 / 3 = 66. With no lookups it is null,
  // which also avoids dividing by zero.
  counters && lookups != 0 ? json.Number("hit_percent", statistics.hits * uint64_t{100} / lookups)
                           : json.Null("hit_percent");
  figures ? json.Number("size", statistics.size) : json.Null("size");
  figures ? json.Number("windows", statistics.windows) : json.Null("windows");
  json.Close();
}

// Unlike the screen, which marks a single card, this gives the FM chip and the Sound Blaster
// independently. The port is a decimal number, so 0x220 appears as 544.
void Sound(JsonLines& json, const SystemProfile& profile) {
  json.Open("sound");
  json.Bool("fm_chip", profile.fm_chip_present);
  profile.sound_blaster_port != 0 ? json.Number("sound_blaster_port", profile.sound_blaster_port)
                                  : json.Null("sound_blaster_port");
  json.Close();
}

std::string IsoDate(const platform::LocalDateTime& date) {
  // Pads month and day to two digits, 7 to "07"; the year is written as it comes.
  auto two = [](unsigned n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return std::to_string(date.year) + "-" + two(date.month) + "-" + two(date.day);
}

}  // namespace

std::vector<std::string> JsonReportLines(const SystemProfile& profile, const DrawTimeFigures& figures,
                                         const JsonMachine& machine) {
  JsonLines json;
  json.String("machine", machine.name);
  json.String("description", machine.description);
  json.Bool("simulated", machine.simulated);
  json.String("date", IsoDate(machine.date));
  Processor(json, profile, figures, machine);
  Memory(json, profile, figures, machine);
  Video(json, profile);
  Multitasker(json, profile);
  OperatingSystem(json, profile, figures, machine);
  Environment(json, profile, figures);
  DiskCache(json, profile, figures.disk_cache);
  Sound(json, profile);
  return json.Take();
}

}  // namespace sysinfo
