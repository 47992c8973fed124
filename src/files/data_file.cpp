/*
 * Reads the data file in two ways: whole into the workspace at start-up, or just its first palette
 * as a fresh BasePalette. The full read walks the blocks in file order, checking the length before
 * each one, and fills local copies that reach the workspace only at the end.
 */
#include "files/data_file.h"

#include "files/find_file.h"
#include "files/message_text.h"
#include "files/read_bytes.h"

namespace tintmill {

Result ReadDataFile(const std::filesystem::path& path, Workspace& workspace,
                    const std::function<void(DataBlock)>& blockRead) {
  const auto file = ReadFileHead(path, kDataFileSize);
  if (!file.ok()) return Failure{"Cannot read " + EscapedPath(path) + ": " + file.error()};
  const auto& bytes = *file;
  auto told = [&](DataBlock block) {
    if (blockRead) blockRead(block);
  };
  auto corrupt = [] { return Failure{kDataFileCorrupt}; };

  // Work on copies so that a bad file leaves the workspace as it was.
  auto palTable = workspace.PalTable;
  auto basePal = workspace.BasePal;
  auto colourMaps = workspace.ColourMaps;
  auto fontData = workspace.FontData;

  if (bytes.size() < kPaletteBlockSize) return corrupt();
  std::size_t at = 0;
  for (auto& palette : palTable) {
    for (auto& rgb : palette) {
      // The loops leave the offset at 10752, where the colour maps begin.
      for (auto& channel : rgb) channel = bytes[at++];
    }
  }
  for (int c = 0; c < kColours; ++c) {
    // Only the channels are set; the other fields keep what was copied from the workspace.
    basePal[c].Red = palTable[0][c][0];
    basePal[c].Green = palTable[0][c][1];
    basePal[c].Blue = palTable[0][c][2];
  }
  // Reported before the later blocks are checked, so a caller may hear of this block and still get
  // a failure.
  told(DataBlock::Palettes);

  if (bytes.size() < kCheckWordOffset) return corrupt();
  for (auto& map : colourMaps) {
    for (auto& entry : map) entry = bytes[at++];
  }
  told(DataBlock::ColourMaps);

  if (bytes.size() < kFontOffset) return corrupt();
  // The low byte comes first: bytes 16, 0 give 16. The length test above guarantees that both
  // exist.
  const auto check = static_cast<std::int16_t>(bytes[kCheckWordOffset] | (bytes[kCheckWordOffset + 1] << 8));
  if (check != kCheckWord) return corrupt();
  at = kFontOffset;

  if (bytes.size() < kDataFileSize) return corrupt();
  for (auto& glyph : fontData) {
    for (auto& row : glyph) row = bytes[at++];
  }

  // No check can fail from here on, so the four tables change together.
  workspace.PalTable = palTable;
  workspace.BasePal = basePal;
  workspace.ColourMaps = colourMaps;
  workspace.FontData = fontData;
  told(DataBlock::Font);
  return {};
}

Expected<BasePalette> ReadDefaultPalette(const std::filesystem::path& directory) {
  const auto path = FindFile(directory, kDataFileName);
  if (!path) return Failure{std::string("The file ").append(kDataFileName).append(" is missing.")};
  const auto file = ReadFileHead(*path, kColours * 3);
  if (!file.ok()) return Failure{"Cannot read " + EscapedPath(path->filename()) + ": " + file.error()};
  const auto& bytes = *file;
  // The loop below indexes up to byte 767, so a shorter file must stop here.
  if (bytes.size() < kColours * 3) return Failure{kDataFileCorrupt};
  BasePalette entries{};
  for (int c = 0; c < kColours; ++c) {
    entries[c].Red = bytes[3 * c];
    entries[c].Green = bytes[3 * c + 1];
    entries[c].Blue = bytes[3 * c + 2];
  }
  return entries;
}

}  // namespace tintmill
