// Every builder of the palettes and colour maps.
#pragma once

#include "builders/build_ui.h"
#include "builders/damage.h"
#include "builders/fade_maps.h"
#include "builders/invul_map.h"
#include "builders/ranges.h"
#include "builders/rebuild.h"
#include "builders/tints.h"
#include "matching/matcher.h"
