#include "costnl/cost_table_generator.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "costnl/basis_areas.h"
#include "costnl/cost_file.h"
#include "costnl/dialogue.h"
#include "costnl/tariff_unpacker.h"
#include "platform/dos/data_files.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/io_failure.h"
#include "platform/dos/replacement_file.h"
#include "platform/dos/text_files.h"
#include "platform/process/exit.h"
#include "platform/terminal/console.h"

namespace costnl {

namespace {

constexpr std::string_view kBasisFileName = "PTTBASIS.DAT";
constexpr std::string_view kForeignFileName = "BUITELND.DAT";
constexpr std::string_view kForeignTextName = "BUITELND.CST";
// A copied line is a counted string: longer lines lose their rest.
constexpr size_t kLongestCopiedLine = 255;

constexpr int kExitDone = 0;
constexpr int kExitStopped = 1;

class DosFileSource : public ByteSource {
 public:
  explicit DosFileSource(platform::DosFile& file) : file_(file) {}
  size_t Read(std::span<uint8_t> buffer, uint16_t* error) override { return file_.Read(buffer, error); }

 private:
  platform::DosFile& file_;
};

class DosFileSink : public ByteSink {
 public:
  explicit DosFileSink(platform::DosFile& file) : file_(file) {}
  uint16_t Write(std::span<const uint8_t> bytes) override { return file_.Write(bytes); }

 private:
  platform::DosFile& file_;
};

void CheckIo(std::string_view file_name, uint16_t error) {
  if (error != platform::dos_error::kNone) platform::IoFailure(file_name, error);
}

void ReportReadOrWriteError(std::string_view file_name) {
  BulletedLine(std::string("Fout bij het lezen/schrijven van de file : ").append(file_name).append("!"));
  BulletedLine("Programma Afgebroken");
}

// A data file, only when it is a regular file: a FIFO, device or folder of
// that name is refused at once, its reason on standard error.
platform::DosFile OpenDataFile(std::string_view name) {
  uint16_t error = 0;
  platform::DosFile file = platform::DosFile::OpenRegular(platform::DataFilePath(name), &error);
  if (!file.IsOpen()) platform::ReportFailureReason(name);
  return file;
}

// The records of PTTBASIS.DAT; nullopt after the failure was reported.
std::optional<std::vector<BasisArea>> LoadBasisAreas() {
  uint16_t error = 0;
  platform::DosFile file = OpenDataFile(kBasisFileName);
  if (!file.IsOpen()) {
    BulletedLine("De file PTTBASIS.DAT is niet aanwezig!");
    BulletedLine("Programma afgebroken!");
    return std::nullopt;
  }
  Bulleted("Aantal Basisgebieden in Nederland : ");
  WriteInAttr(attr::kCount, std::to_string(AnnouncedBasisAreaCount(file.Size())));
  WriteLine();

  // One record past the table's limit is enough to tell a file that holds
  // too many; the rest of a larger file is never read.
  std::vector<uint8_t> bytes((kMaxBasisAreas + 1) * kBasisRecordSize);
  size_t filled = 0;
  bool read_failed = false;
  while (filled < bytes.size()) {
    const size_t got = file.Read(std::span(bytes).subspan(filled), &error);
    read_failed = error != 0;
    if (read_failed || got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  read_failed |= file.Close() != 0;
  BasisTable table = DecodeBasisAreas(bytes);
  if (read_failed || table.error) {
    ReportReadOrWriteError(kBasisFileName);
    return std::nullopt;
  }
  return std::move(table.areas);
}

// Unpacks BUITELND.DAT into the temporary text BUITELND.CST and copies its
// lines into the cost file; false when BUITELND.DAT is missing.
bool WriteForeignPart(platform::TextWriter& cost_file) {
  uint16_t error = 0;
  platform::DosFile packed = OpenDataFile(kForeignFileName);
  if (!packed.IsOpen()) {
    WriteLine();
    BulletedLine("De file BUITELND.DAT met de buitelandse nummers is niet aanwezig!");
    for (const std::string& line : ForeignTariffsMissingLines()) cost_file.WriteLine(line);
    return false;
  }
  Bulleted("Momentje, even de buitelandse nummers verwerken...");
  // The unpacked text is no file that a name leads to: nothing of anyone's
  // is opened or overwritten for it, and nothing is left behind.
  platform::DosFile text = platform::DosFile::CreateTemporary(".", &error);
  CheckIo(kForeignTextName, error);

  std::unique_ptr<TariffUnpacker> unpacker = TariffUnpacker::Create();
  if (!unpacker) {
    WriteLine(kAllocationFailedMessage);
    platform::Exit(kExitStopped);
  }
  DosFileSource source(packed);
  DosFileSink sink(text);
  const UnpackResult result = unpacker->Unpack(source, sink);
  unpacker.reset();
  switch (result.outcome) {
    case UnpackOutcome::Done:
      break;
    case UnpackOutcome::Truncated:
    case UnpackOutcome::BadDistance:
      WriteLine(kUnexpectedEndMessage);
      platform::Exit(kExitStopped);
    case UnpackOutcome::ReadFailed:
      platform::IoFailure(kForeignFileName, result.io_error);
    case UnpackOutcome::WriteFailed:
      platform::IoFailure(kForeignTextName, result.io_error);
  }
  CheckIo(kForeignFileName, packed.Close());
  CheckIo(kForeignTextName, text.Seek(0));

  platform::TextReader reader = platform::TextReader::Over(std::move(text));
  reader.SetLineLimit(kLongestCopiedLine);
  while (std::optional<std::string> line = reader.ReadLine(&error)) cost_file.WriteLine(*line);
  CheckIo(kForeignTextName, error);
  WriteLine();
  CheckIo(kForeignTextName, reader.Close());
  return true;
}

}  // namespace

int RunCostTableGenerator() {
  ShowBanner();
  std::string entry = ReadAreaCode();
  if (entry.empty()) {
    BulletedLine("Ok. Programma gestopt.");
    return kExitStopped;
  }
  const std::optional<uint16_t> area_code = AreaCodeFromEntry(entry);
  if (!area_code) {
    BulletedLine("Fout in opgegeven Netnummer");
    return kExitDone;
  }
  BulletedLine("Momentje, even de basisgebieden ophalen!");

  const std::optional<std::vector<BasisArea>> areas = LoadBasisAreas();
  if (!areas) return kExitDone;

  const BasisArea* area = FindBasisArea(*areas, *area_code);
  if (!area) {
    BulletedLine("Basisgebied voor uw opgegeven netnummer bestaat niet in PTTBASIS.DAT!");
    return kExitDone;
  }
  Bulleted("Uw basisgebied : ");
  WriteInAttr(attr::kAreaCode, "0" + std::to_string(area->area_code));
  WriteLine();

  uint16_t error = 0;
  // Only the file of exactly this name is replaced, so only it is asked
  // about, whatever its permissions; a folder, FIFO or device of the name
  // is refused when the file is made.
  const platform::EntryType cost_file_entry = platform::EntryTypeOf(kCostFileName, platform::NameRule::Exact);
  if (cost_file_entry == platform::EntryType::File || cost_file_entry == platform::EntryType::Link) {
    Bulleted(std::string("De file ").append(kCostFileName).append(" bestaat al! Doorgaan? (j/n) "));
    const bool go_on = AskYes();
    WriteLine();
    if (!go_on) {
      BulletedLine("Programma afgebroken!");
      return kExitDone;
    }
  }
  BulletedLine(std::string("File ").append(kCostFileName).append(" wordt aangemaakt."));
  // The old cost file stays until the new one is complete: a run that ends
  // on the way (the unpacker's own stops included) leaves it as it was.
  std::optional<platform::TextWriter> cost_file = platform::TextWriter::Create(kCostFileName, {}, &error);
  if (!cost_file) {
    ReportReadOrWriteError(kCostFileName);
    platform::ReportFailureReason(kCostFileName);
    return kExitDone;
  }

  for (const std::string& line : CostFileHeader(*area_code)) cost_file->WriteLine(line);
  const bool foreign_written = WriteForeignPart(*cost_file);
  for (const std::string& line : LocalSection(*area, *area_code)) cost_file->WriteLine(line);
  for (const std::string& line : NationalSection()) cost_file->WriteLine(line);
  CheckIo(kCostFileName, cost_file->Close());

  if (!foreign_written) {
    WriteLine();
    BulletedLine("Buitelandse nummers niet verwerkt!");
  }
  BulletedLine("Klaar!");
  return kExitDone;
}

}  // namespace costnl
