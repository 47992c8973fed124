// The settings panel: its layout table, then its load step and event handlers.
#include "windows/colour2.h"

#include <array>
#include <string>
#include <string_view>

#include "builders/builders.h"
#include "builders/panel_defaults.h"
#include "display/display.h"
#include "files/find_file.h"
#include "files/startup.h"
#include "screens/screens.h"
#include "windows/rgb_select.h"

namespace tintmill {

namespace {

using toolkit::ControlKind;
using toolkit::ControlLayout;
namespace style = toolkit::style;

// The form: no border, no visible caption, 23 rows x 78 columns at the screen's top-left.
// clang-format off
constexpr toolkit::FormLayout kForm{.caption = "Colour2", .top = 0, .left = 0, .height = 23,
                                    .width = 78, .fore = 4, .back = 7,
                                    .border = toolkit::BorderStyle::None};

constexpr ControlKind kFrame = ControlKind::Frame;
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kButton = ControlKind::CommandButton;
constexpr ControlKind kOption = ControlKind::OptionButton;

// Positions count from the first cell inside the container. Every label, frame, option
// button and button has background 7; the buttons' faces and the scroll bar take the
// toolkit's colours.
constexpr ControlLayout kControls[] = {
    {.kind = kFrame, .name = "DistFrame", .text = "Distance Fade",
     .top = 1, .left = 2, .height = 3, .width = 74, .fore = 2, .back = 7},
    {.kind = kLabel, .name = "DistanceCol", .container = "DistFrame", .text = "\xD6\xE4",
     .top = 0, .left = 1, .height = 1, .width = 2, .fore = kDistanceAttr, .back = 7},
    {.kind = kLabel, .name = "Distance", .container = "DistFrame",
     .text = "Distance Colour to fade into",
     .top = 0, .left = 4, .height = 1, .width = 29, .fore = 1, .back = 7},
    {.kind = kButton, .name = "ResetDist", .container = "DistFrame", .text = "Reset",
     .top = 0, .left = 64, .height = 1, .width = 7, .back = 7},

    {.kind = kFrame, .name = "DamageFrame", .text = "Damage Fade",
     .top = 4, .left = 2, .height = 6, .width = 74, .fore = 0, .back = 7},
    {.kind = kOption, .name = "DamageOp", .index = 0, .container = "DamageFrame",
     .text = "Normal - Fades completely to red.",
     .top = 0, .left = 1, .height = 1, .width = 48, .fore = 1, .back = 7},
    {.kind = kOption, .name = "DamageOp", .index = 1, .container = "DamageFrame",
     .text = "Keep Details - Doesn't lose brightness detail.",
     .top = 1, .left = 1, .height = 1, .width = 51, .fore = 1, .back = 7,
     .style = style::kSelected},
    {.kind = kOption, .name = "DamageOp", .index = 2, .container = "DamageFrame",
     .text = "Black Only - Only Black (eg border) goes red.",
     .top = 2, .left = 1, .height = 1, .width = 50, .fore = 1, .back = 7},
    {.kind = kOption, .name = "DamageOp", .index = 3, .container = "DamageFrame",
     .text = "None - No colour cues when you take damage.",
     .top = 3, .left = 1, .height = 1, .width = 52, .fore = 1, .back = 7},
    {.kind = kLabel, .name = "CheatLabel", .container = "DamageFrame",
     .text = "Note: Can be considered cheating.",
     .top = 0, .left = 56, .height = 3, .width = 13, .fore = 4, .back = 7,
     .style = style::kCentred},
    {.kind = kButton, .name = "PreviewDamage", .container = "DamageFrame", .text = "Preview",
     .top = 3, .left = 54, .height = 1, .width = 9, .back = 7},
    {.kind = kButton, .name = "ResetDamage", .container = "DamageFrame", .text = "Reset",
     .top = 3, .left = 64, .height = 1, .width = 7, .back = 7},

    {.kind = kFrame, .name = "InvFrame", .text = "Invulnrability Colour Range",
     .top = 10, .left = 2, .height = 6, .width = 74, .fore = 0, .back = 7},
    {.kind = kLabel, .name = "Label1", .container = "InvFrame", .text = "Current Colour Range",
     .top = 0, .left = 1, .height = 1, .width = 20, .fore = 2, .back = 7},
    {.kind = kLabel, .name = "LightLabel", .container = "InvFrame", .text = "\xD6\xDB\xE4",
     .top = 1, .left = 3, .height = 1, .width = 3, .fore = kLightEndAttr, .back = 7},
    {.kind = kLabel, .name = "arrow", .container = "InvFrame", .text = "\xC4\xC4\x10",
     .top = 1, .left = 9, .height = 1, .width = 4, .fore = 1, .back = 7},
    {.kind = kLabel, .name = "DarkLabel", .container = "InvFrame", .text = "\xD6\xDB\xE4",
     .top = 1, .left = 15, .height = 1, .width = 3, .fore = kDarkEndAttr, .back = 7},
    {.kind = kButton, .name = "BuildRange", .container = "InvFrame", .text = "Build Range",
     .top = 2, .left = 4, .height = 1, .width = 13, .back = 7},
    {.kind = kLabel, .name = "BuildWarning", .container = "InvFrame", .text = "(Range not Built)",
     .top = 3, .left = 2, .height = 1, .width = 17, .fore = 4, .back = 7},
    {.kind = kLabel, .name = "Label4", .container = "InvFrame", .text = "\xB3\n\xB3\n\xB3\n\xB3",
     .top = 0, .left = 25, .height = 4, .width = 1, .fore = 8, .back = 7},
    {.kind = kLabel, .name = "RangeLable", .container = "InvFrame", .text = "Select In-built Range",
     .top = 0, .left = 30, .height = 2, .width = 16, .fore = 2, .back = 7,
     .style = style::kCentred},
    {.kind = ControlKind::HScrollBar, .name = "RangeSB", .container = "InvFrame",
     .top = 3, .left = 30, .height = 1, .width = 14,
     .min = 0, .max = 11, .smallChange = 1, .largeChange = 1, .value = kDefaultRange},
    {.kind = kLabel, .name = "Label3", .container = "InvFrame", .text = "\xB3\n\xB3\n\xB3\n\xB3",
     .top = 0, .left = 49, .height = 4, .width = 1, .fore = 8, .back = 7},
    {.kind = kButton, .name = "Reverse", .container = "InvFrame", .text = "Reverse the Range",
     .top = 0, .left = 52, .height = 1, .width = 19, .back = 7},
    {.kind = kButton, .name = "PreviewInv", .container = "InvFrame", .text = "Preview",
     .top = 3, .left = 54, .height = 1, .width = 9, .back = 7},
    {.kind = kButton, .name = "ResetInv", .container = "InvFrame", .text = "Reset",
     .top = 3, .left = 64, .height = 1, .width = 7, .back = 7},

    {.kind = kFrame, .name = "MiscFrame", .text = "Miscelaneous ",
     .top = 16, .left = 2, .height = 3, .width = 74, .fore = 0, .back = 7},
    {.kind = kLabel, .name = "RadSuitCol", .container = "MiscFrame", .text = "\xD6\xE4",
     .top = 0, .left = 1, .height = 1, .width = 2, .fore = kRadSuitAttr, .back = 7},
    {.kind = kLabel, .name = "RadSuit", .container = "MiscFrame", .text = "Radiation Suit Colour",
     .top = 0, .left = 4, .height = 1, .width = 23, .fore = 1, .back = 7},
    {.kind = kLabel, .name = "PickUpCol", .container = "MiscFrame", .text = "\xD6\xE4",
     .top = 0, .left = 28, .height = 1, .width = 2, .fore = kPickUpAttr, .back = 7},
    {.kind = kLabel, .name = "ItemPickUp", .container = "MiscFrame", .text = "Item Pick-up Colour",
     .top = 0, .left = 31, .height = 1, .width = 20, .fore = 1, .back = 7},
    {.kind = kButton, .name = "PreviewMisc", .container = "MiscFrame", .text = "Preview",
     .top = 0, .left = 54, .height = 1, .width = 9, .back = 7},
    {.kind = kButton, .name = "ResetMisc", .container = "MiscFrame", .text = "Reset",
     .top = 0, .left = 64, .height = 1, .width = 7, .back = 7},

    {.kind = kButton, .name = "ViewTables", .text = "View Palette Tables",
     .top = 19, .left = 2, .height = 3, .width = 24, .back = 7},
    {.kind = kLabel, .name = "PalLabel", .text = "Current Base Palette: DOOM default palette",
     .top = 20, .left = 26, .height = 1, .width = 50, .fore = 2, .back = 7,
     .style = style::kCentred},
};
// clang-format on

constexpr toolkit::ControlRef kFocusOrder[] = {
    {"ResetMisc"}, {"DamageOp"},   {"ResetDist"}, {"PreviewMisc"}, {"PreviewDamage"}, {"ResetDamage"},
    {"ResetInv"},  {"PreviewInv"}, {"RangeSB"},   {"ViewTables"},  {"Reverse"},       {"BuildRange"},
};

// The settings that a swatch or its label opens in the selector, with the selector's caption.
struct SwatchTarget {
  // Has to match a name in kControls exactly: Build attaches the click handler by this text, so
  // renaming a control means changing its row here too.
  std::string_view control;
  ColourRec Workspace::*setting;
  std::string_view caption;
};

// A swatch and the text beside it share a setting and a caption, so either one opens the selector
// on the same colour: DistanceCol and Distance both lead to DistanceColour. The two range ends
// have just a swatch, hence one row each. The click handlers keep references to these rows, so the
// table must last as long as the panel does.
constexpr SwatchTarget kSwatchTargets[] = {
    {"DistanceCol", &Workspace::DistanceColour, "RGB Colour Selector - Colour in Distance"},
    {"Distance", &Workspace::DistanceColour, "RGB Colour Selector - Colour in Distance"},
    {"RadSuitCol", &Workspace::RadSuitColour, "RGB Colour Selector - Rad Suit"},
    {"RadSuit", &Workspace::RadSuitColour, "RGB Colour Selector - Rad Suit"},
    {"PickUpCol", &Workspace::PickUpColour, "RGB Colour Selector - Item Pick-up"},
    {"ItemPickUp", &Workspace::PickUpColour, "RGB Colour Selector - Item Pick-up"},
    {"LightLabel", &Workspace::LightEnd, "RGB Colour Selector - Lighter End of Range"},
    {"DarkLabel", &Workspace::DarkEnd, "RGB Colour Selector - Darker End of Range"},
};

// The swatch labels and the settings whose Attr colours them, in the load step's order.
struct SwatchColour {
  std::string_view control;
  ColourRec Workspace::*setting;
};

// One row for each swatch, without the text labels beside them: those keep the foreground 1 from
// kControls, while a swatch is drawn in its setting's own Attr.
constexpr SwatchColour kSwatchColours[] = {
    {"RadSuitCol", &Workspace::RadSuitColour},   {"PickUpCol", &Workspace::PickUpColour},
    {"LightLabel", &Workspace::LightEnd},        {"DarkLabel", &Workspace::DarkEnd},
    {"DistanceCol", &Workspace::DistanceColour},
};

// Equals the background 7 that CheatLabel has in kControls. The note vanishes by colour and not by
// visibility, so a changed background needs the same change here.
constexpr int kCheatHidden = 7;  // the note in the background colour
constexpr int kCheatShown = 4;

// --- Handlers ---------------------------------------------------------------------------

void OpenSelector(Program& program, const SwatchTarget& target) {
  Workspace& ws = program.workspace;
  toolkit::Form& selector = LoadRGBSelect(program);
  selector.SetCaption(target.caption);
  // EditColour is the hand-over point between panel and selector. It takes the setting before
  // LoadSelector runs, so that call finds the clicked colour there and not one from an earlier
  // click.
  ws.EditColour = ws.*target.setting;
  LoadSelector(program);
  selector.Hide();
  selector.ShowModal();
}

// The option's index is also the damage mode: index 2 stores DamageMode 2, turns the note to
// colour 4, brings up the message and then calls CalcDamage with 2. Index 0 hides the note and
// goes straight to CalcDamage.
void DamageOp_Click(Program& program, toolkit::Form& panel, int index) {
  Workspace& ws = program.workspace;
  ws.DamageMode = static_cast<std::int16_t>(index);
  toolkit::Label& cheat = panel.Label("CheatLabel");
  // Asks the button rather than the index, so the toolkit must have moved the selection by the
  // time this handler runs.
  if (panel.Option("DamageOp", 0).Selected()) {
    cheat.SetForeColour(kCheatHidden);
  } else {
    cheat.SetForeColour(kCheatShown);
    program.kit.MsgBox("Do not use this for multiplayer games.", toolkit::MsgButtons::Ok, "Note");
  }
  CalcDamage(ws, static_cast<std::int16_t>(index), program.errors);
}

// The bar's value, 0 to 11, is the number of the built-in range. The range goes to the workspace
// first, since SetSwatchColours works from there, and is then marked as not built: the map waits
// for the BuildRange button.
void RangeSB_Change(Program& program, toolkit::Form& panel) {
  Workspace& ws = program.workspace;
  ApplyBuiltInRange(ws, static_cast<std::int16_t>(panel.ScrollBar("RangeSB").Value()), program.errors);
  SetSwatchColours(program.machine, ws);
  RangeNotBuilt(ws, &program);
}

// Follows the same course as moving the bar: change the workspace, show the ends, mark the range
// not built. The bar keeps its position, so it does not tell which way round the range now runs.
void Reverse_Click(Program& program) {
  Workspace& ws = program.workspace;
  ReverseRange(ws);
  SetSwatchColours(program.machine, ws);
  RangeNotBuilt(ws, &program);
}

// No label is touched. SetSwatchColours works on the machine from the workspace, and DistanceCol
// keeps the Attr it got at load, so the new channels have to be in the workspace before that call.
void ResetDist_Click(Program& program) {
  SetChannels(program.workspace.DistanceColour, kDefaultDistanceColour);
  SetSwatchColours(program.machine, program.workspace);
}

// Works through the option button, so the mode, the note and CalcDamage are left to
// DamageOp_Click. Setting DamageMode here instead would leave the buttons showing another mode.
void ResetDamage_Click(toolkit::Form& panel) { panel.Option("DamageOp", kDefaultDamageMode).SetSelected(true); }

void ResetInv_Click(toolkit::Form& panel) {
  // Away and back, so that Change runs even when the bar is at the default already.
  toolkit::HScrollBar& range = panel.ScrollBar("RangeSB");
  // Both moves run RangeSB_Change, so the neighbouring range is applied for a moment before the
  // default one. The detour needs kDefaultRange + 1 to be within the bar's maximum of 11.
  // Afterwards the range counts as not built, even if it was built before the reset.
  range.SetValue(kDefaultRange + 1);
  range.SetValue(kDefaultRange);
}

void ResetMisc_Click(Program& program) {
  SetChannels(program.workspace.RadSuitColour, kDefaultRadSuitColour);
  SetChannels(program.workspace.PickUpColour, kDefaultPickUpColour);
  SetSwatchColours(program.machine, program.workspace);
}

// The preview picture as the start-up found it: its name may differ in letter case.
void Preview_Click(Program& program, std::int16_t mode) {
  // The search is in the current folder, so the bare file name is enough to name what was found.
  // Without a match the constant name is passed on unchanged, and ShowPreview is called either
  // way.
  const auto found = FindFile(".", kPictureFileName);
  ShowPreview(program.Screens(), mode, found ? found->filename().string() : std::string(kPictureFileName));
}

// The controls already show the defaults (Build); the settings take them here, as the
// batch export's do, and the swatches, the cheating note and the range state follow.
void Colour2_Load(Program& program, toolkit::Form& panel) {
  Workspace& ws = program.workspace;
  // Reads each Attr before ApplyPanelDefaults runs, so the workspace must hold its Attr values
  // before the panel is loaded.
  for (const SwatchColour& s : kSwatchColours) panel.Label(s.control).SetForeColour((ws.*s.setting).Attr);
  ApplyPanelDefaults(ws, program.errors);
  SetSwatchColours(program.machine, ws);
  // Set directly because no click has run yet: Build selects the default option before DamageOp
  // has a handler. From the first click on, DamageOp_Click decides the colour.
  panel.Label("CheatLabel").SetForeColour(kCheatHidden);
  // In kControls the warning is visible and the button enabled; this turns both round, on the
  // understanding that ApplyPanelDefaults leaves a built range behind.
  ShowRangeState(panel, true);
  if (!ws.PreviewsAvailable) {
    for (std::string_view name : {"PreviewMisc", "PreviewDamage", "PreviewInv"}) {
      panel.Button(name).SetEnabled(false);
    }
  }
}

// Controls must be added before the focus order, the selection and the handlers can name them. The
// handlers keep references to program, the panel or both, so these have to outlive them.
void Build(Program& program, toolkit::Form& panel) {
  panel.Setup(kForm);
  panel.Add(kControls);
  panel.SetFocusOrder(kFocusOrder);
  // The load step's damage mode, chosen before the handlers are attached: the load step
  // sets the settings themselves (ApplyPanelDefaults). RangeSB starts at kDefaultRange.
  panel.Option("DamageOp", kDefaultDamageMode).SetSelected(true);

  for (const SwatchTarget& target : kSwatchTargets) {
    // Here target refers to the row in kSwatchTargets, not to a copy made for the loop, so it
    // stays valid after the loop ends; with a by-value loop variable it would dangle. The int is
    // ignored because these controls have no index.
    panel.OnClick(target.control, [&program, &target](int) { OpenSelector(program, target); });
  }
  // DamageOp is one name for four buttons, so a single handler serves them and the int tells which
  // was clicked, 0 to 3.
  panel.OnClick("DamageOp", [&program, &panel](int i) { DamageOp_Click(program, panel, i); });
  panel.OnChange("RangeSB", [&program, &panel](int) { RangeSB_Change(program, panel); });
  panel.OnClick("Reverse", [&program](int) { Reverse_Click(program); });
  // Of the panel's handlers this one alone calls CalcInvulMap; the bar and Reverse just mark the
  // range as not built, so several changes in a row cost one build.
  panel.OnClick("BuildRange", [&program](int) { CalcInvulMap(program.workspace, program.progress, &program); });
  panel.OnClick("ResetDist", [&program](int) { ResetDist_Click(program); });
  panel.OnClick("ResetDamage", [&panel](int) { ResetDamage_Click(panel); });
  panel.OnClick("ResetInv", [&panel](int) { ResetInv_Click(panel); });
  panel.OnClick("ResetMisc", [&program](int) { ResetMisc_Click(program); });
  // The number selects the preview: 0 for the Misc group, 1 for damage, 2 for invulnerability.
  panel.OnClick("PreviewMisc", [&program](int) { Preview_Click(program, 0); });
  panel.OnClick("PreviewDamage", [&program](int) { Preview_Click(program, 1); });
  panel.OnClick("PreviewInv", [&program](int) { Preview_Click(program, 2); });
  panel.OnClick("ViewTables", [&program](int) { ShowTables(program.Screens()); });
  panel.OnLoad = [&program, &panel] { Colour2_Load(program, panel); };
}

}  // namespace

toolkit::Form& LoadColour2(Program& program) {
  return program.kit.Load(kColour2Form, [&program](toolkit::Form& panel) { Build(program, panel); });
}

// Shows what it is told and does not look at the workspace, so whoever changes the range has to
// pass the matching state.
void ShowRangeState(toolkit::Form& panel, bool built) {
  panel.Label("BuildWarning").SetVisible(!built);
  panel.Button("BuildRange").SetEnabled(!built);
}

}  // namespace tintmill
