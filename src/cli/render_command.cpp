#include "cli/render_command.h"

#include <memory>

#include "cli/extra_tables.h"
#include "cli/sheet.h"
#include "cli/standard_output.h"
#include "cli/values.h"
#include "formats/png_encode.h"

namespace tintmill::cli {
namespace {

std::string Rgb(const ColourRec& colour) {
  return std::to_string(colour.Red) + "," + std::to_string(colour.Green) + "," + std::to_string(colour.Blue);
}

std::string DamageStyle(int mode) {
  static const char* const kNames[] = {"Normal", "Keep Details", "Black Only", "None"};
  return std::to_string(mode) + " " + (mode >= 0 && mode < 4 ? kNames[mode] : "?");
}

}  // namespace

std::vector<std::string> SettingsLines(const ExportOptions& options, const Workspace& ws) {
  const std::string base =
      options.Base ? options.Base->path.string() + " (" + std::string(BaseFormatName(options.Base->format)) + ")"
                   : std::string("default (palette 0 of tintmill.dat)");
  std::vector<std::string> lines = {
      "Base palette: " + base,
      "Damage style: " + DamageStyle(ws.DamageMode),
      "Distance colour: " + Rgb(ws.DistanceColour),
      "Invulnerability light end: " + Rgb(ws.LightEnd),
      "Invulnerability dark end: " + Rgb(ws.DarkEnd),
      "Pick-up colour: " + Rgb(ws.PickUpColour),
      "Radiation-suit colour: " + Rgb(ws.RadSuitColour),
  };
  // How the tables were fitted, when not by the defaults.
  if (options.Match != Metric::Rgb) lines.push_back("Colour match: " + std::string(MetricName(options.Match)));
  if (options.Fade != FadeStyle::Doom) lines.push_back("Fade style: " + std::string(FadeStyleName(options.Fade)));
  if (options.Fullbright.any()) lines.push_back("Fullbright entries: " + EntryListText(options.Fullbright));
  if (options.Exclude.any()) lines.push_back("Excluded entries: " + EntryListText(options.Exclude));
  if (options.TranMap) {
    lines.push_back("TRANMAP: " + std::string(BlendName(options.TranMap->Kind)) + " blend, " +
                    std::to_string(options.TranMap->Percent) + " %" +
                    (options.TranMap->Linear ? ", linear light" : ""));
  }
  return lines;
}

ExportResult RunRender(const ExportOptions& options, const std::vector<std::filesystem::path>& defaultDataDirs,
                       std::span<const PlannedFile> alongside) {
  auto ws = std::make_unique<Workspace>();
  const ExportResult built = BuildTablesFor(options, defaultDataDirs, {{"OUT", options.Out}}, *ws);
  if (!built.ok()) return built;

  const ExtraTables extras = BuildExtraTables(options, *ws);
  const Raster sheet =
      RenderSheet(*ws, SettingsLines(options, *ws), extras.ColourMaps, extras.TranMap ? &*extras.TranMap : nullptr);
  const auto png = EncodePng(sheet.width, sheet.height, sheet.rgb);
  if (!png.ok()) return Failure{OutName(options.Out) + ": " + png.error()};
  const Result written = WriteOut(options.Out, *png, alongside);
  if (!written.ok()) return Failure{written.error()};
  return WithFogWarning(built, *ws, options.Fullbright);
}

}  // namespace tintmill::cli
