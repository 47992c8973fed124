/*
 * Decides what graphic a lump or entry should be, then holds its bytes to that before changing
 * them. WadLumpKind and Pk3EntryKind judge by name and place alone; TranslateGraphic takes their
 * kind together with the bytes and either translates them or says why not. PatchNames builds the
 * set that WadLumpKind searches, so it has to run before the first lump is judged. No state is
 * kept between calls.
 */
#include "formats/graphic_lumps.h"

#include <algorithm>
#include <array>

#include "formats/doom_graphics.h"
#include "formats/little_endian.h"
#include "formats/upper_case.h"

namespace tintmill {
namespace {

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

bool IsImage(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<std::uint8_t, 8> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static constexpr std::array<std::uint8_t, 3> kJpeg = {0xFF, 0xD8, 0xFF};
  const auto startsWith = [&](std::span<const std::uint8_t> signature) {
    // The size test comes first because std::equal reads as many bytes as the signature has.
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
  };
  return startsWith(kPng) || startsWith(kJpeg);
}

GraphicResult AsPicture(std::span<std::uint8_t> bytes, const ColourMap& table) {
  if (auto fault = TranslatePicture(bytes, table)) return {GraphicOutcome::Damaged, std::move(*fault)};
  return {GraphicOutcome::Picture, {}};
}

GraphicResult AsFlat(std::span<std::uint8_t> bytes, const ColourMap& table) {
  TranslatePixels(bytes, table);
  return {GraphicOutcome::Flat, {}};
}

}  // namespace

std::set<std::string> PatchNames(std::span<const std::uint8_t> pnames) {
  std::set<std::string> names;
  if (pnames.size() < 4) return names;
  const std::int32_t count = static_cast<std::int32_t>(Le32(pnames, 0));
  // A negative count gives no names, and a count too large is cut to the whole names present: 30
  // bytes with a count of 5 hold (30 - 4) / 8 = 3.
  const std::size_t stored = std::min<std::size_t>(count < 0 ? 0 : count, (pnames.size() - 4) / 8);
  for (std::size_t k = 0; k < stored; ++k) {
    const char* name = reinterpret_cast<const char*>(pnames.data() + 4 + 8 * k);
    // A name of full length has no terminating zero, so the search ends at its eighth byte. Upper
    // case makes the set match the `upperName` that WadLumpKind looks up.
    names.insert(Upper(std::string_view(name, std::find(name, name + 8, '\0') - name)));
  }
  return names;
}

bool DrawnByName(std::string_view name) {
  static constexpr std::string_view kNames[] = {"TITLEPIC", "INTERPIC", "CREDIT", "VICTORY2", "BOSSBACK", "ENDPIC"};
  // Help and finale screens, status bar and its fonts, menus, intermission, the view's
  // border, the automap's and heads-up fonts (Boom's digits and message box among them).
  static constexpr std::string_view kPrefixes[] = {"HELP",  "PFUB",  "ST",     "M_",  "WI",
                                                   "CWILV", "BRDR_", "AMMNUM", "DIG", "BOX"};
  if (std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames)) return true;
  // Takes END0 to END6. The length test keeps ENDOOM out and makes name[3] valid to read.
  if (name.size() == 4 && StartsWith(name, "END") && name[3] >= '0' && name[3] <= '6') return true;
  return std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                     [&](std::string_view prefix) { return StartsWith(name, prefix); });
}

GraphicKind WadLumpKind(std::string_view space, bool marker, std::string_view upperName,
                        const std::set<std::string>& patchNames) {
  if (marker) return GraphicKind::None;
  if (space == "S" || space == "P") return GraphicKind::Picture;
  if (space == "F") return GraphicKind::Flat;
  if (space == "TX") return GraphicKind::Texture;
  if (!space.empty()) return GraphicKind::None;
  // PNAMES is asked before the name lists: a lump it names must be a picture and is reported as
  // damaged if it isn't, while a ByName lump may turn out to be something else.
  if (patchNames.count(std::string(upperName)) != 0) return GraphicKind::Picture;
  return DrawnByName(upperName) ? GraphicKind::ByName : GraphicKind::None;
}

GraphicKind Pk3EntryKind(std::string_view path) {
  // A filter folder (filter/doom.doom2/ ...) holds what the game it names loads, laid out as the root.
  if (Upper(path.substr(0, 7)) == "FILTER/") {
    // The search starts after "filter/". In "filter/doom.doom2/sprites/a" it finds the slash at
    // 17, and cutting 18 characters leaves "sprites/a". A file lying directly in filter/ has no
    // second slash and is no graphic.
    const std::size_t game = path.find('/', 7);
    if (game == std::string_view::npos) return GraphicKind::None;
    path.remove_prefix(game + 1);
  }
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos || slash + 1 == path.size() || path.back() == '/') return GraphicKind::None;
  const std::string top = Upper(path.substr(0, slash));
  if (top == "SPRITES" || top == "PATCHES" || top == "GRAPHICS") return GraphicKind::Picture;
  if (top == "FLATS") return GraphicKind::Flat;
  if (top == "TEXTURES") return GraphicKind::Texture;
  return GraphicKind::None;
}

GraphicResult TranslateGraphic(GraphicKind kind, std::span<std::uint8_t> bytes, const ColourMap& table) {
  if (kind == GraphicKind::None) return {GraphicOutcome::Other, {}};
  if (bytes.empty()) return {GraphicOutcome::Empty, {}};
  // Has to come before the size tests, or a PNG of exactly 4096 bytes would be translated as a
  // flat and ruined.
  if (IsImage(bytes)) return {GraphicOutcome::Image, {}};
  switch (kind) {
    case GraphicKind::Picture: return AsPicture(bytes, table);
    case GraphicKind::Flat:
      // Bytes can pass both tests, so the order decides: a valid picture of 4096 bytes is a flat
      // here, but a picture under Texture, which tries the tests the other way round.
      if (IsFlatSize(bytes.size())) return AsFlat(bytes, table);
      if (!PictureFault(bytes)) return AsPicture(bytes, table);
      return {GraphicOutcome::Damaged, "neither a flat of 4096 or 8192 bytes nor a picture"};
    case GraphicKind::Texture:
      if (!PictureFault(bytes)) return AsPicture(bytes, table);
      if (IsFlatSize(bytes.size())) return AsFlat(bytes, table);
      return {GraphicOutcome::Damaged, "neither a picture nor a flat of 4096 or 8192 bytes"};
    case GraphicKind::ByName:
      // The name was only a hint, so failing the picture test is no damage here.
      if (PictureFault(bytes)) return {GraphicOutcome::NotGraphic, {}};
      return AsPicture(bytes, table);
    case GraphicKind::None: break;
  }
  return {GraphicOutcome::Other, {}};
}

}  // namespace tintmill
