// Palette text files split into lines, for the JASC-PAL and GIMP palette readers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/result.h"

namespace tintmill {

// Larger than any palette text needs; a bigger file is refused rather than read.
inline constexpr std::size_t kMaxPaletteText = 1 << 20;

// The file's lines, without line ends (LF or CR LF) and without a leading UTF-8 BOM. A
// failure's message is "NAME: why".
Expected<std::vector<std::string>> ReadTextLines(std::string_view name, ByteSource& file);

// The line without blanks (spaces, tabs) at either end.
std::string_view Trimmed(std::string_view line);

// The line's blank-separated words.
std::vector<std::string_view> Words(std::string_view line);

// A decimal 0..255 with nothing else in it.
std::optional<int> ChannelValue(std::string_view word);

// A decimal of at most six digits with nothing else in it.
std::optional<int> CountValue(std::string_view word);

// A line quoted for a message: at most 40 characters, anything unprintable as '?'.
std::string Quoted(std::string_view line);

// "NAME: line N: problem"
std::string LineError(std::string_view name, std::size_t lineIndex, const std::string& problem);

}  // namespace tintmill
