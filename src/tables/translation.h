// The translation that remaps graphics drawn for one palette to another: a 256-entry
// table from each old index to the new palette's entry nearest the colour it showed.
#pragma once

#include "matching/matcher.h"
#include "matching/palette_search.h"
#include "workspace/workspace.h"

namespace tintmill {

// Old index i becomes the entry of `to` nearest colour i of `from` by `matcher` (which
// holds `to`, its metric and the entries never chosen). When i itself is among the nearest
// it stays, so a palette that keeps a colour keeps its index; otherwise the lowest index
// among the nearest wins. Every index in `keep` maps to itself whatever the palettes.
ColourMap BuildTranslation(const BasePalette& from, const BasePalette& to, const Matcher& matcher,
                           const EntrySet& keep);

}  // namespace tintmill
