// make-sample-config [PATH [SEED]]: writes a valid configuration file
// (default data/VANTOREL.CFG, seed 1) made from the layout tables.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/sample_config/sample_record.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "data/VANTOREL.CFG";
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const cfgtool::ConfigRecord record = sample_config::SampleRecord(seed);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(record.bytes.data()), static_cast<std::streamsize>(record.bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "make-sample-config: cannot write " << path << "\n";
    return 1;
  }
  return 0;
}
