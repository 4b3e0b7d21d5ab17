// Cost of the console's text conversions, per run and per byte.
//   TerminalText/utf8|ascii   code page 437 text to a terminal's bytes
//   VisibleName/ascii|utf8    a directory path from disk made visible
//   PlainImportCounter        a pipe's line under V-CFG's running counter
//   CharsetOfLocale/...       building a set's 256 glyphs (once per run)
//   FullRedrawAscii           the renderer's full screen in an ASCII set
#include <benchmark/benchmark.h>

#include <string>

#include "platform/terminal/console.h"
#include "platform/terminal/console_charset.h"
#include "platform/terminal/plain_lines.h"
#include "platform/terminal/terminal_renderer.h"
#include "platform/terminal/visible_text.h"

namespace {

// 4 KB of what V-CFG writes: rules of box drawing, words, the counter.
std::string ConsoleSample() {
  std::string text;
  // Whole blocks of 290 bytes are added, 130 for the rule and title and 160 for the counter, so
  // the loop ends after 15 blocks with 4350 bytes.
  while (text.size() < 4096) {
    text += std::string(79, '\xC4') + "\r\n V-CFG \xFE Vantorel import/export configuration \xFE\r\n";
    // Four backspaces, two spaces and two digits: each number, 10 to 29, goes exactly over the
    // four columns of the one before.
    for (int n = 0; n < 20; ++n) text += "\b\b\b\b  " + std::to_string(10 + n);
  }
  return text;
}

void TerminalText(benchmark::State& state, const char* codeset) {
  // Built before the loop, so only the conversion is timed; CharsetOfLocale below times the
  // building.
  const platform::ConsoleCharset charset = platform::ConsoleCharset::Named(codeset);
  const std::string text = ConsoleSample();
  std::string out;
  for (auto _ : state) {
    // The conversion appends, so without this the output would grow with every pass. Clearing also
    // lets the string go on using the memory it has.
    out.clear();
    platform::AppendTerminalText(out, text, charset);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(TerminalText, utf8, "UTF-8");
BENCHMARK_CAPTURE(TerminalText, ascii, "ANSI_X3.4-1968");

void VisibleName(benchmark::State& state, std::string path) {
  for (auto _ : state) {
    const std::u32string shown = platform::VisibleText(path);
    benchmark::DoNotOptimize(shown.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * path.size()));
}
BENCHMARK_CAPTURE(VisibleName, ascii,
                  std::string("C:\\home\\user\\projects\\vantorel\\build\\release\\platform\\tests"));
// Every non-ASCII letter here is a two-byte UTF-8 sequence. The literal is split before the "d"
// because a hex escape takes all hex digits that follow, and "\xB3d" would be read as one
// character.
BENCHMARK_CAPTURE(VisibleName, utf8,
                  std::string("C:\\home\\user\\\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\\\xC5\x82\xC3\xB3"
                              "d\xC5\xBA\\caf\xC3\xA9\\Fotos 2026"));

void PlainImportCounter(benchmark::State& state) {
  const platform::ConsoleCharset charset = platform::ConsoleCharset::Utf8();
  platform::PlainLines lines(charset);
  std::string out;
  // The blanks at the end give the first four backspaces something to step back over before any
  // digits are there.
  const std::u32string start = U"Importing : CONFIG.TXT      ";
  for (char32_t c : start) lines.Put(c);
  uint32_t counter = 0;
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) lines.Backspace();
    // Stays within 1000 to 9999, so there are always four digits to match the four backspaces:
    // counter 8999 gives 9999 and 9000 gives 1000 again. The pending line therefore never grows.
    const std::string digits = std::to_string(1000 + ++counter % 9000);
    for (char c : digits) lines.Put(static_cast<unsigned char>(c));
  }
  // The line is ended once, after timing, so the loop measures only the edits to a line still
  // open.
  lines.LineFeed(out);
  benchmark::DoNotOptimize(out.data());
}
BENCHMARK(PlainImportCounter);

void CharsetOfLocale(benchmark::State& state, const char* codeset) {
  for (auto _ : state) {
    const platform::ConsoleCharset charset = platform::ConsoleCharset::Named(codeset);
    // Looking at one glyph uses the finished set, so that its construction cannot be dropped as
    // unused work.
    benchmark::DoNotOptimize(charset.Glyph(0xC4).data());
  }
}
BENCHMARK_CAPTURE(CharsetOfLocale, utf8, "UTF-8");
BENCHMARK_CAPTURE(CharsetOfLocale, ascii, "ANSI_X3.4-1968");
BENCHMARK_CAPTURE(CharsetOfLocale, latin1, "ISO-8859-1");

void FullRedrawAscii(benchmark::State& state) {
  const platform::ConsoleCharset charset = platform::ConsoleCharset::Named("ANSI_X3.4-1968");
  platform::ScreenPicture p;
  p.cells.resize(80 * 25);
  // The low byte is the character and runs through all 256 codes; the high byte is the colour and
  // changes every 7 cells. Cell 300 has colour 42 and character 44, so 0x2A2C.
  for (size_t i = 0; i < p.cells.size(); ++i) p.cells[i] = static_cast<uint16_t>(((i / 7) & 0xFF) << 8 | (i & 0xFF));
  size_t bytes = 0;
  for (auto _ : state) {
    // A new renderer has shown nothing yet, so each pass has to send the full screen. It is given
    // the charset's address, so the charset is declared outside the loop and outlives it.
    platform::TerminalRenderer r({}, &charset);
    const std::string out = r.Update(p, 80, 25);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_out"] = static_cast<double>(bytes);
}
BENCHMARK(FullRedrawAscii);

}  // namespace
