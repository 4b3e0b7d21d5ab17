/*
 * Turns the walk's calls into JSON, handing each record to out_ as soon as it is built in text_.
 * Records bring their own leading comma, which works because the constructor has already written
 * the header object. All that is remembered of the tree is how many folder arrays are open, so
 * calls must come in walk order, with Finish last.
 */
#include "treetools/scan_export.h"

#include <string>

namespace treetools {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// dt counts no folder's own size; a reader that is not told takes a block.
const std::string kNoSize = ",\"asize\":0,\"dsize\":0";

}  // namespace

ScanExport::ScanExport(platform::WalkExport out) : out_(std::move(out)) {
  out_.Write("[1,0,{\"progname\":\"dt\",\"progver\":\"" VANTOREL_VERSION "\",\"timestamp\":" +
             std::to_string(platform::WalkExport::UnixTime()) + "}");
}

void ScanExport::Name(std::string_view name) {
  text_ += "{\"name\":\"";
  auto escape = [this](unsigned code) {
    text_ += "\\u00";
    text_ += kHex[code >> 4];
    text_ += kHex[code & 0x0F];
  };
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // 0 after the last byte, so a name ending in a lone 0xC2 keeps that byte.
    const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if (byte == '"' || byte == '\\') {
      text_ += '\\';
      text_ += name[i];
    } else if (byte < 0x20 || byte == 0x7F) {
      escape(byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      escape(next);  // a C1 control in UTF-8: the same character, and no control on a terminal
      ++i;
    } else {
      text_ += name[i];
    }
  }
  text_ += '"';
}

void ScanExport::BeginFolder(std::string_view name, Folder state) {
  // A mount point is a bare object, without the array that the other states open.
  text_ = state == Folder::OtherFileSystem ? ",\n" : ",\n[";
  Name(name);
  switch (state) {
    case Folder::Read: text_ += kNoSize + "}"; ++open_folders_; break;
    case Folder::ReadError: text_ += kNoSize + ",\"read_error\":true}]"; break;
    case Folder::OtherFileSystem: text_ += kNoSize + ",\"excluded\":\"otherfs\"}"; break;
  }
  out_.Write(text_);
}

void ScanExport::EndFolder() {
  if (open_folders_ == 0) return;
  --open_folders_;
  out_.Write("]");
}

void ScanExport::File(std::string_view name, uint64_t size, bool regular, bool read_error) {
  text_ = ",\n";
  Name(name);
  const std::string bytes = std::to_string(size);
  text_ += ",\"asize\":" + bytes + ",\"dsize\":" + bytes;
  if (!regular) text_ += ",\"notreg\":true";
  if (read_error) text_ += ",\"read_error\":true";
  text_ += '}';
  out_.Write(text_);
}

// A walk stopped three folders deep gets three closing brackets here, then the outermost one, so
// the arrays balance.
uint16_t ScanExport::Finish() {
  while (open_folders_ > 0) EndFolder();
  out_.Write("]\n");
  return out_.Finish();
}

}  // namespace treetools
