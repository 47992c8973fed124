#include "windows/info.h"

#include <filesystem>

#include "display/display.h"
#include "files/find_file.h"
#include "files/read_bytes.h"
#include "windows/program.h"

namespace tintmill {

namespace {
using toolkit::ControlKind;
using toolkit::ControlLayout;
namespace style = toolkit::style;

// The window's layout.
// clang-format off
constexpr toolkit::FormLayout kForm{.caption = "Info", .top = 2, .left = 3, .height = 18, .width = 75,
                                    .fore = 0, .back = 7};
constexpr ControlLayout kControls[] = {
    {.kind = ControlKind::TextBox, .name = "TextWin", .top = 0, .left = 1, .height = 13, .width = 71,
     .fore = 0, .back = 7, .style = style::kMultiLine | style::kBorder | style::kVScroll},
    {.kind = ControlKind::CommandButton, .name = "OK", .text = "OK", .top = 13, .left = 32, .height = 3,
     .width = 10},
};
// clang-format on
constexpr toolkit::ControlRef kFocusOrder[] = {{"OK"}, {"TextWin"}};

constexpr char kLineEnd = '\r';
constexpr char kCutNote[] = "[The rest of this file is too long to be shown here.]";
constexpr char kUnreadableNote[] = "[This file cannot be read.]";

void Build(toolkit::Form& form) {
  form.Setup(kForm);
  form.Add(kControls);
  form.SetFocusOrder(kFocusOrder);
  // OK_Click: close, and empty the text so that the next file is shown alone.
  form.Button("OK").OnClick = [&form] {
    form.Hide();
    form.TextBox("TextWin").SetText("");
  };
}

// The file of that name: as given, or, when no such file exists, the one whose name differs
// only in letter case, as the start-up's file search finds it.
std::filesystem::path Locate(std::string_view fileName) {
  const std::filesystem::path path{std::string(fileName)};
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return path;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (auto found = FindFile(folder, path.filename().string())) return *found;
  return path;
}
}  // namespace

toolkit::Form& LoadInfo(Program& program) { return program.kit.Load(kInfoForm, Build); }

ViewerText ReadViewerText(std::string_view fileName, std::size_t limit) {
  // One byte more than the limit tells whether the file goes on.
  const auto read = ReadFileHead(Locate(fileName), limit + 1);
  ViewerText result;
  if (!read.ok()) return result;
  result.opened = true;
  const std::vector<std::uint8_t>& bytes = *read;
  const bool cut = bytes.size() > limit;
  const std::size_t size = cut ? limit : bytes.size();
  std::string& text = result.text;
  text.reserve(size + sizeof(kCutNote) + 2);
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t byte = bytes[i++];
    if (byte == '\r' || byte == '\n') {
      text += kLineEnd;
      if (byte == '\r' && i < size && bytes[i] == '\n') ++i;
    } else {
      text += static_cast<char>(byte);
    }
  }
  // A last line without its line end is a line too.
  if (!text.empty() && text.back() != kLineEnd) text += kLineEnd;
  if (cut) {
    text += kCutNote;
    text += kLineEnd;
  }
  return result;
}

void ShowTextFile(Program& program, std::string_view caption, std::string_view fileName) {
  toolkit::Form& form = LoadInfo(program);
  form.SetCaption(caption);
  ViewerText file = ReadViewerText(fileName);
  if (!file.opened) file.text = std::string(kUnreadableNote) + kLineEnd;
  // The lines are appended to what the box holds, which every close has emptied.
  toolkit::TextBox& textWin = form.TextBox("TextWin");
  textWin.SetText(textWin.Text() + file.text);
  SwapShadeGlyph(program.machine, program.workspace);
  form.ShowModal();
  RestoreShadeGlyph(program.machine, program.workspace);
}

}  // namespace tintmill
