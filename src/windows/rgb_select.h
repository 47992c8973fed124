// RGB: the RGB colour selector. Three scroll bars edit the working copy EditColour; while
// the dialog is open the swatch of the setting being edited (DAC entry EditColour.Attr)
// follows them. Done writes the colour back into the setting named by EditColour.Attr and
// rebuilds what depends on it; Cancel puts the swatch back and changes nothing.
//
// Opening it on a setting (the settings panel does this): set the form's caption, copy the
// setting into EditColour, LoadSelector, hide the form, then ShowModal.
#pragma once

#include "toolkit/form.h"

namespace tintmill {

class Program;

// The selector's form, created on first use.
toolkit::Form& LoadRGBSelect(Program& program);

// ColourBox takes EditColour.Attr as its colour, then ScrollBars 0, 1, 2 take EditColour's
// red, green and blue in that order (each changed value runs the change handling).
void LoadSelector(Program& program);

}  // namespace tintmill
