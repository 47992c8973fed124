// Which lumps of a WAD, and which entries of a PK3, are DOOM's indexed graphics, and their
// pixels sent through a translation. Everything else (maps, sounds, music, texture
// definitions, demos, ENDOOM, images that carry their own colours) is none of them.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "workspace/workspace.h"

namespace tintmill {

enum class GraphicKind {
  None,     // not a graphic: copied as it is
  Picture,  // where pictures live: a picture, else named as damaged
  Flat,     // where flats live: a raw flat (or a picture), else named as damaged
  Texture,  // where textures live: a picture or a raw flat, else named as damaged
  ByName,   // outside namespaces, named as an engine draws it: a picture, or not a graphic
};

// The names PNAMES lists (upper case, up to 8 characters), as many as lie inside the lump.
std::set<std::string> PatchNames(std::span<const std::uint8_t> pnames);

// Whether an engine draws a lump of that name (upper case) by name, outside namespaces:
// title, intermission, finale and help screens, status bar, menu and heads-up font graphics.
bool DrawnByName(std::string_view name);

// A lump of a WAD by where it lies: `space` is the namespace around it, named by its
// markers' family ("S" for S_ and SS_, "P" for P_, PP_ and P1_.., "F" for F_, FF_ and F1_..,
// "TX", any other prefix, or "" outside every namespace). Sprites and patches are pictures,
// flats flats, TX_ textures; outside namespaces a lump that PNAMES lists is a picture and
// one an engine draws by name is ByName. Markers and other namespaces' lumps are None.
GraphicKind WadLumpKind(std::string_view space, bool marker, std::string_view upperName,
                        const std::set<std::string>& patchNames);

// A PK3 entry by its path: sprites/, patches/ and graphics/ hold pictures, flats/ flats and
// textures/ textures (the top folder in any letter case, or the top folder inside a filter
// folder such as filter/doom.doom2/; folders below it too).
GraphicKind Pk3EntryKind(std::string_view path);

enum class GraphicOutcome {
  Picture,     // a picture, its pixels translated
  Flat,        // a raw flat, translated
  Image,       // a PNG or JPEG: true colour, or its own palette; left as it is
  Empty,       // no bytes
  NotGraphic,  // ByName, but not a picture: left as it is
  Damaged,     // where graphics live, but none that can be read: left as it is, fault says why
  Other,       // GraphicKind::None
};

struct GraphicResult {
  GraphicOutcome outcome = GraphicOutcome::Other;
  std::string fault;  // Damaged: why, one phrase
};

// What the bytes are for their kind; a picture or flat has its pixels sent through `table`,
// in place. Every other outcome leaves the bytes as they were.
GraphicResult TranslateGraphic(GraphicKind kind, std::span<std::uint8_t> bytes, const ColourMap& table);

}  // namespace tintmill
