// tariff-pack TEXT PACKED: packs a text file into a packed tariff stream
// (how data/BUITELND.DAT is made from data/buitelnd.txt).

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/tariff_packer/tariff_packer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tariff-pack TEXT PACKED\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tariff-pack: cannot open %s\n", argv[1]);
    return 1;
  }
  const std::vector<uint8_t> text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<uint8_t> packed = tools::PackTariffText(text);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "tariff-pack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
