// pttbasis-build SOURCE TABLE: writes the basis-area records of a readable
// source (data/pttbasis.txt) as PTTBASIS.DAT.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/basis_table/basis_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pttbasis-build SOURCE TABLE\n");
    // Status 2 means wrong usage; 1 means that a file or its contents failed.
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "pttbasis-build: cannot open %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The source is parsed in full before TABLE is opened, so a bad line leaves an existing table as
  // it was.
  const tools::BasisSourceResult parsed = tools::ParseBasisSource(text);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pttbasis-build: %s: %s\n", argv[1], parsed.error.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = tools::EncodeBasisAreas(parsed.areas);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out a failed open or write while the exit status can still report it; the
  // destructor would drop the error.
  if (!out.flush()) {
    std::fprintf(stderr, "pttbasis-build: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
