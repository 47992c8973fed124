// The program's data file tintmill.dat: DOOM's default PLAYPAL and COLORMAP, a check
// word and the screen font.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "formats/result.h"
#include "workspace/workspace.h"

namespace tintmill {

inline constexpr char kDataFileName[] = "tintmill.dat";

// Layout of the data file, in bytes.
inline constexpr std::size_t kPaletteBlockSize = kPalettes * kColours * 3;          // 10752
inline constexpr std::size_t kMapBlockSize = kColourMaps * kColours;                // 8704
inline constexpr std::size_t kCheckWordOffset = kPaletteBlockSize + kMapBlockSize;  // 19456
inline constexpr std::size_t kFontOffset = kCheckWordOffset + 2;                    // 19458
inline constexpr std::size_t kFontBlockSize = kGlyphs * kGlyphBytes;                // 4608
inline constexpr std::size_t kDataFileSize = kFontOffset + kFontBlockSize;          // 24066
inline constexpr std::int16_t kCheckWord = 16;

// The message for a data file that is too short or has the wrong check word.
inline constexpr char kDataFileCorrupt[] = "Data file corrupt";

// The blocks of the data file, in the order they are read.
enum class DataBlock { Palettes, ColourMaps, Font };

// Reads a data file into the workspace: PalTable, BasePal's channels (from palette 0),
// ColourMaps and FontData. Nothing in the workspace changes unless the whole file is good.
// `blockRead` is told of each block as it is found complete (the start-up's progress dots);
// a block cut short or a check word other than 16 gives kDataFileCorrupt. Bytes after the
// font block are never read. A failure's message is kDataFileCorrupt, or why the file
// could not be read.
Result ReadDataFile(const std::filesystem::path& path, Workspace& workspace,
                    const std::function<void(DataBlock)>& blockRead = {});

// Palette 0 of the data file in `directory` (its first 768 bytes), read afresh each time;
// the entries' Index fields are 0. A data file that has gone or become shorter gives an
// error, never made-up colours.
Expected<BasePalette> ReadDefaultPalette(const std::filesystem::path& directory = ".");

}  // namespace tintmill
