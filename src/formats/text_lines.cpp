/*
 * Splits a palette text file into lines, then lines into words and numbers, and builds the
 * messages for lines that do not fit. Lines come back as strings of their own, while Trimmed and
 * Words return views into the line they are given, so that line must outlive them. An empty file
 * gives no lines.
 */
#include "formats/text_lines.h"

#include "formats/decimal.h"

namespace tintmill {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Expected<std::vector<std::string>> ReadTextLines(std::string_view fileName, ByteSource& file) {
  const std::string name(fileName);
  // Checked before the read, so an oversized file is never brought into memory.
  if (file.Size() > kMaxPaletteText)
    return Failure{name + ": is " + std::to_string(file.Size()) + " bytes, too large for a palette text file"};
  const auto bytes = file.Read(0, file.Size());
  if (!bytes) return Failure{name + ": could not be read: " + file.error()};
  std::vector<std::string> lines;
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    // No line feed is left, so this was the last line. A file that ends in a line feed leaves the
    // loop through empty text instead: "a\nb" and "a\nb\n" both give two lines.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Blanks at the end of the line leave start equal to i, which would otherwise add an empty
    // word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<int> CountValue(std::string_view word) { return Decimal(word, 999999, 6); }

std::optional<int> ChannelValue(std::string_view word) { return Decimal(word, 255, 3); }

std::string Quoted(std::string_view line) {
  constexpr std::size_t kShown = 40;
  std::string text = "'";
  for (std::size_t i = 0; i < line.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  if (line.size() > kShown) text += "...";
  return text + "'";
}

std::string LineError(std::string_view name, std::size_t lineIndex, const std::string& problem) {
  return std::string(name) + ": line " + std::to_string(lineIndex + 1) + ": " + problem;
}

}  // namespace tintmill
