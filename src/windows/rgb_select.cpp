#include "windows/rgb_select.h"

#include <array>
#include <string>

#include "builders/builders.h"
#include "display/display.h"
#include "screens/screens.h"
#include "windows/program.h"

namespace tintmill {

namespace {
using toolkit::ControlKind;
using toolkit::ControlLayout;
namespace style = toolkit::style;

// The window's layout. The caption is set before every show; this one is never seen.
// clang-format off
constexpr toolkit::FormLayout kForm{.caption = "RGB Colour Selector", .top = 3, .left = 15, .height = 15,
                                    .width = 62, .fore = 1, .back = 7};

constexpr ControlLayout Bar(int index, int top) {
  return {.kind = ControlKind::HScrollBar, .name = "ScrollBars", .index = index, .top = top, .left = 5,
          .height = 1, .width = 50, .min = 0, .max = 255, .smallChange = 1, .largeChange = 10, .value = 0};
}

constexpr ControlLayout kControls[] = {
    {.kind = ControlKind::Label, .name = "RedLabel", .text = "Red:", .top = 1, .left = 5, .height = 1,
     .width = 50, .fore = 0, .back = 7, .style = style::kCentred},
    Bar(0, 2),
    {.kind = ControlKind::Label, .name = "GreenLabel", .text = "Green:", .top = 4, .left = 5, .height = 1,
     .width = 50, .fore = 0, .back = 7, .style = style::kCentred},
    Bar(1, 5),
    {.kind = ControlKind::Label, .name = "BlueLabel", .text = "Blue:", .top = 7, .left = 5, .height = 1,
     .width = 50, .fore = 0, .back = 7, .style = style::kCentred},
    Bar(2, 8),
    // The brackets joining the bars' ends, marked with the ends of the range. Their rows
    // 0, 3 and 6 are the bars' rows. The right one is centred in its three columns, so that
    // its single vertical lines stand under its corner and tees, and "255" under them.
    {.kind = ControlKind::Label, .name = "Label1",
     .text = "\xDA\xC4\n\xB3\n\xB3\n\xC3\xC4\n\xB3\n\xB3\n\xC3\xC4\n\xB3\n0", .top = 2, .left = 2, .height = 9,
     .width = 2, .fore = 8, .back = 7},
    {.kind = ControlKind::Label, .name = "LeftBarsLabel",
     .text = "\xC4\xBF\n\xB3\n\xB3\n\xC4\xB4\n\xB3\n\xB3\n\xC4\xB4\n\xB3\n255", .top = 2, .left = 56, .height = 9,
     .width = 3, .fore = 8, .back = 7, .style = style::kCentred},
    {.kind = ControlKind::CommandButton, .name = "Pick", .text = "Pick from Palette", .top = 10, .left = 4,
     .height = 3, .width = 21},
    // The swatch: its colour is EditColour.Attr, set by LoadSelector.
    {.kind = ControlKind::TextBox, .name = "ColourBox", .text = " \xD6\xE4", .top = 10, .left = 26, .height = 3,
     .width = 6, .back = 7, .style = style::kBorder},
    {.kind = ControlKind::CommandButton, .name = "Done", .text = "Done", .top = 10, .left = 33, .height = 3,
     .width = 10},
    {.kind = ControlKind::CommandButton, .name = "Cancel", .text = "Cancel", .top = 10, .left = 44, .height = 3,
     .width = 10, .style = style::kCancelButton},
};
// clang-format on

constexpr toolkit::ControlRef kFocusOrder[] = {{"ScrollBars", 2}, {"Cancel"},        {"Done"},     {"Pick"},
                                               {"ScrollBars", 0}, {"ScrollBars", 1}, {"ColourBox"}};

struct ChannelLabel {
  std::string_view name, prefix;
};
constexpr std::array<ChannelLabel, 3> kLabels{{{"RedLabel", "Red:"}, {"GreenLabel", "Green:"}, {"BlueLabel", "Blue:"}}};

std::int16_t BarValue(const toolkit::Form& form, int element) {
  return static_cast<std::int16_t>(form.ScrollBar("ScrollBars", element).Value());
}

// The swatch entry EditColour.Attr shows the bars' colour.
void ShowBarsColour(Program& program, const toolkit::Form& form) {
  SetDac(program.machine, program.workspace.EditColour.Attr, BarValue(form, 0) / 4, BarValue(form, 1) / 4,
         BarValue(form, 2) / 4);
}

// ScrollBars_Change, the same for every element.
void ScrollBars_Change(Program& program, toolkit::Form& form) {
  for (int i = 0; i < 3; ++i) {
    // The value text: one blank (a sign that is never a minus), then the digits.
    form.Label(kLabels[i].name).SetCaption(std::string(kLabels[i].prefix) + " " + std::to_string(BarValue(form, i)));
  }
  ShowBarsColour(program, form);
}

void Done_Click(Program& program, toolkit::Form& form) {
  Workspace& ws = program.workspace;
  ws.EditColour.Red = BarValue(form, 0);
  ws.EditColour.Green = BarValue(form, 1);
  ws.EditColour.Blue = BarValue(form, 2);
  form.Hide();
  // The swatch already shows the new colour: nothing is reprogrammed here.
  BuildUi builds = program.Builds();
  switch (ws.EditColour.Attr) {
    case kRadSuitAttr:
      ws.RadSuitColour = ws.EditColour;
      CalcRadSuit(ws);
      break;
    case kPickUpAttr:
      ws.PickUpColour = ws.EditColour;
      CalcPickUp(ws);
      break;
    case kLightEndAttr:
      ws.LightEnd = ws.EditColour;
      RangeNotBuilt(ws, builds.range);
      break;
    case kDarkEndAttr:
      ws.DarkEnd = ws.EditColour;
      RangeNotBuilt(ws, builds.range);
      break;
    case kDistanceAttr:
      ws.DistanceColour = ws.EditColour;
      CalcFadeMaps(ws, builds.progress);
      break;
    default: builds.errors.CodeError("Done_Click"); break;
  }
}

void Cancel_Click(Program& program, toolkit::Form& form) {
  const ColourRec& edit = program.workspace.EditColour;
  form.ScrollBar("ScrollBars", 0).SetValue(edit.Red);
  form.ScrollBar("ScrollBars", 1).SetValue(edit.Green);
  form.ScrollBar("ScrollBars", 2).SetValue(edit.Blue);
  // Also when no value changed, the swatch goes back to the stored colour.
  ShowBarsColour(program, form);
  form.Hide();
}

void Build(Program& program, toolkit::Form& form) {
  form.Setup(kForm);
  form.Add(kControls);
  form.SetFocusOrder(kFocusOrder);
  form.OnChange("ScrollBars", [&program, &form](int) { ScrollBars_Change(program, form); });
  form.Button("Pick").OnClick = [&program] { PickFromBasePalette(program.Screens()); };
  form.Button("Done").OnClick = [&program, &form] { Done_Click(program, form); };
  form.Button("Cancel").OnClick = [&program, &form] { Cancel_Click(program, form); };
  // Nothing can be typed into the swatch.
  form.TextBox("ColourBox").OnKeyPress = [](int& key) { key = 0; };
}
}  // namespace

toolkit::Form& LoadRGBSelect(Program& program) {
  return program.kit.Load(kSelectorForm, [&program](toolkit::Form& form) { Build(program, form); });
}

void LoadSelector(Program& program) {
  toolkit::Form& form = LoadRGBSelect(program);
  const ColourRec& edit = program.workspace.EditColour;
  form.TextBox("ColourBox").SetForeColour(edit.Attr);
  form.ScrollBar("ScrollBars", 0).SetValue(edit.Red);
  form.ScrollBar("ScrollBars", 1).SetValue(edit.Green);
  form.ScrollBar("ScrollBars", 2).SetValue(edit.Blue);
}

}  // namespace tintmill
