// Throughput of the pure encoders, line splitter and decoders, classic UU
// and base64, over 1 MiB of random bytes (bytes per second are those of the
// binary data).

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "uucode/base64_encoder.h"
#include "uucode/text_lines.h"
#include "uucode/uu_decoder.h"
#include "uucode/uu_encoder.h"

namespace {

// 1,048,576 is 3 * 349,525 + 1, so both encodings, which turn 3 bytes into 4 characters, end on an
// incomplete group.
constexpr size_t kDataSize = size_t{1} << 20;

// The generator's seed is fixed, so every run encodes the same bytes. They are made on the first
// call and shared by reference after that.
const std::vector<uint8_t>& RandomData() {
  static const std::vector<uint8_t> data = [] {
    std::mt19937_64 random(1);
    std::vector<uint8_t> bytes(kDataSize);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
  }();
  return data;
}

// A complete classic text, built once: begin line, body, end line. Finish has to come before the
// end line is added, since it may still append to out.
const std::string& EncodedText() {
  static const std::string text = [] {
    std::string out = uucode::UuBeginLine("R.BIN") + "\r\n";
    uucode::UuEncoder encoder;
    encoder.Encode(RandomData(), out);
    encoder.Finish(out);
    out += "end\r\n";
    return out;
  }();
  return text;
}

// The base64 counterpart, closed by "====" instead of "end"; the lines added here end in \n alone,
// those of EncodedText in \r\n.
const std::string& Base64Text() {
  static const std::string text = [] {
    std::string out = uucode::Base64BeginLine("R.BIN") + "\n";
    uucode::Base64Encoder encoder;
    encoder.Encode(RandomData(), out);
    encoder.Finish(out);
    out += "====\n";
    return out;
  }();
  return text;
}

void BM_Encode(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    // Clearing keeps the string's capacity in practice, so later passes do not time its growth.
    out.clear();
    uucode::UuEncoder encoder;
    encoder.Encode(RandomData(), out);
    encoder.Finish(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDataSize));
}
BENCHMARK(BM_Encode);

void BM_SplitLines(benchmark::State& state) {
  const std::string& text = EncodedText();
  for (auto _ : state) {
    uucode::TextLineSplitter splitter;
    size_t lines = 0;
    // Counts and returns true in one step: the first line gives 1 > 0. It never returns false, as
    // feed in BM_SplitAndDecode does once the decoder is done.
    const auto count = [&lines](std::string_view) { return ++lines > 0; };
    splitter.Push({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, count);
    splitter.Finish(count);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDataSize));
}
BENCHMARK(BM_SplitLines);

// One body serves both formats. The decoder is not told which one it gets and has only the lines
// to go by.
void BM_SplitAndDecode(benchmark::State& state, const std::string& (*text_of)()) {
  const std::string& text = text_of();
  uucode::ByteBuffer out;
  for (auto _ : state) {
    out.Clear();
    uucode::TextLineSplitter splitter;
    uucode::UuDecoder decoder;
    const auto feed = [&](std::string_view line) { return !decoder.Feed(line, out).done(); };
    splitter.Push({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, feed);
    benchmark::DoNotOptimize(out.Bytes().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDataSize));
}
BENCHMARK_CAPTURE(BM_SplitAndDecode, classic, EncodedText);
BENCHMARK_CAPTURE(BM_SplitAndDecode, base64, Base64Text);

void BM_DecodeLines(benchmark::State& state) {
  std::vector<std::string_view> lines;
  uucode::TextLineSplitter splitter;
  const std::string& text = EncodedText();
  // The splitting is done before the timing. The views are used long after this callback returns,
  // so what they point to must last; text and splitter both outlive the loop.
  splitter.Push({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, [&](std::string_view line) {
    lines.push_back(line);
    return true;
  });
  uucode::ByteBuffer out;
  for (auto _ : state) {
    out.Clear();
    uucode::UuDecoder decoder;
    // Every line is fed, with no check of done(), so this is the decoder's cost without the
    // splitter's.
    for (const auto line : lines) decoder.Feed(line, out);
    benchmark::DoNotOptimize(out.Bytes().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDataSize));
}
BENCHMARK(BM_DecodeLines);

void BM_Base64Encode(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    uucode::Base64Encoder encoder;
    encoder.Encode(RandomData(), out);
    encoder.Finish(out);
    benchmark::DoNotOptimize(out.data());
  }
  // Counts the binary input, not the longer text written, so the rate compares directly with
  // BM_Encode.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDataSize));
}
BENCHMARK(BM_Base64Encode);

}  // namespace
