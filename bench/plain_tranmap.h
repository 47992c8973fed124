// The translucency tables computed by their plain loops: every entry tried for every
// foreground and background, as the engines' builder (PlainEngineTranMap, beside the fast
// one in tables/) and the description say.
#pragma once

#include <cstdint>
#include <vector>

#include "tables/blend.h"
#include "workspace/workspace.h"

namespace tintmill::plain {

std::vector<std::uint8_t> PlainTranMap(const BasePalette& base, const BlendSettings& settings);

}  // namespace tintmill::plain
