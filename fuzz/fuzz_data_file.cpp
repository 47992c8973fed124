// ReadDataFile and ReadDefaultPalette on any bytes: a good file is taken whole, anything
// else leaves the workspace as it was with "Data file corrupt", and the reset palette is
// the file's first 768 bytes or an error.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "files/data_file.h"
#include "input_file.h"

using namespace tintmill;

namespace {

// A private folder holding tintmill.dat, for the reader that looks the file up by name;
// removed when the fuzzer exits.
class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tintmill-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void CheckDataFile(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile file;
  file.Fill(data, size);

  static Workspace ws;  // static: too big for a comfortable stack frame
  ws = Workspace{};
  ws.PalTable[5][6][1] = 77;
  ws.FontData[255][17] = 0x5A;
  int blocks = 0;
  const Result result = ReadDataFile(file.path(), ws, [&](DataBlock) { ++blocks; });

  const bool good = size >= kDataFileSize && data[kCheckWordOffset] == 16 && data[kCheckWordOffset + 1] == 0;
  if (result.ok() != good) std::abort();
  if (result.ok()) {
    if (blocks != 3 || !result.error().empty()) std::abort();
    if (std::memcmp(ws.PalTable.data(), data, kPaletteBlockSize) != 0) std::abort();
    if (std::memcmp(ws.ColourMaps.data(), data + kPaletteBlockSize, kMapBlockSize) != 0) std::abort();
    if (std::memcmp(ws.FontData.data(), data + kFontOffset, kFontBlockSize) != 0) std::abort();
    for (int c = 0; c < kColours; ++c) {
      if (ws.BasePal[c].Red != data[3 * c] || ws.BasePal[c].Green != data[3 * c + 1] ||
          ws.BasePal[c].Blue != data[3 * c + 2]) {
        std::abort();
      }
    }
  } else {
    if (result.error() != kDataFileCorrupt || blocks > 2) std::abort();
    if (ws.PalTable[5][6][1] != 77 || ws.FontData[255][17] != 0x5A || ws.BasePal[0].Red != 0) {
      std::abort();
    }
  }
}

void CheckDefaultPalette(const std::uint8_t* data, std::size_t size) {
  static const DataFolder folder;
  {
    std::ofstream out(folder.path() / kDataFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto result = ReadDefaultPalette(folder.path());
  if (result.ok() != (size >= 768)) std::abort();
  if (!result.ok()) return;
  for (int c = 0; c < kColours; ++c) {
    const PalEntry& e = (*result)[c];
    if (e.Red != data[3 * c] || e.Green != data[3 * c + 1] || e.Blue != data[3 * c + 2] || e.Index != 0) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckDataFile(data, size);
  CheckDefaultPalette(data, size);
  return 0;
}
