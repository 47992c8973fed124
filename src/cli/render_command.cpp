/*
 * Builds the tables and draws them as one PNG sheet, holding a strip of it at a time. RunRender
 * fills a Workspace, from which SettingsLines makes the text for the sheet, and the same lines go
 * to both the layout and the drawing so that the height worked out beforehand fits what is drawn.
 * That height is checked before the extra maps are built, then DrawSheet hands each strip to the
 * PNG encoder, which passes its output to the file's sink.
 */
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

// The range test guards the array index: 2 gives "2 Black Only", while 7 gives "7 ?".
std::string DamageStyle(int mode) {
  static const char* const kNames[] = {"Normal", "Keep Details", "Black Only", "None"};
  return std::to_string(mode) + " " + (mode >= 0 && mode < 4 ? kNames[mode] : "?");
}

}  // namespace

std::vector<std::string> SettingsLines(const ExportOptions& options, const Workspace& ws) {
  // Colours and damage style are taken from the Workspace, where defaults and options are already
  // resolved; the base palette's origin is known only from the options.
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
  // The seven lines above are present for every sheet and the rest depend on the options, so the
  // number of lines varies.
  if (options.TranMap) {
    lines.push_back("TRANMAP: " + std::string(BlendName(options.TranMap->Kind)) + " blend, " +
                    std::to_string(options.TranMap->Percent) + " %" +
                    (options.TranMap->Linear ? ", linear light" : ""));
  }
  return lines;
}

ExportResult RunRender(const ExportOptions& options, const std::vector<std::filesystem::path>& defaultDataDirs,
                       std::span<const PlannedFile> alongside, ProgressLine* progress) {
  auto ws = std::make_unique<Workspace>();
  const ExportResult built = BuildTablesFor(options, defaultDataDirs, {{"OUT", options.Out}}, *ws);
  if (!built.ok()) return built;

  // A sheet taller than PNG readers take is refused before the maps are built.
  const std::vector<std::string> settings = SettingsLines(options, *ws);
  const bool tranMap = options.TranMap.has_value();
  const int maps = static_cast<int>(options.ColourMaps.size());
  // The PNG encoder is told the height before the first row, so it must equal the rows DrawSheet
  // will deliver.
  const int height = LayoutFor(settings, maps, tranMap).Height();
  if (height > kPngMostRows) {
    // The limit on maps is found by measuring the sheet with none and with one, taking each
    // further map to add the same rows. With a fixed part of 1000 rows, 300 a map and a limit of
    // 10000, it would be 9000 / 300 = 30.
    const int fixed = LayoutFor(settings, 0, tranMap).Height();
    const int each = LayoutFor(settings, 1, tranMap).Height() - fixed;
    return Failure{OutName(options.Out) + ": a sheet of " + std::to_string(maps) + " --colormap maps would be " +
                   std::to_string(height) + " rows tall, more than a PNG may have (" + std::to_string(kPngMostRows) +
                   "): render at most " + std::to_string((kPngMostRows - fixed) / each) + " at a time"};
  }

  const ExtraTables extras = BuildExtraTables(options, *ws, progress);
  // Drawn strip by strip and encoded as it goes, so the sheet is never whole in memory.
  const auto write = [&](const ContentSink& sink) -> Result {
    PngRowEncoder png(SheetLayout::kWidth, height, sink);
    const Result drawn = DrawSheet(*ws, settings, extras.ColourMaps, extras.TranMap ? &*extras.TranMap : nullptr,
                                   [&](const Raster& strip) {
                                     // Rows finished so far: a strip with top 128 and height 64
                                     // reports 192.
                                     if (progress) progress->Step("drawing the sheet", strip.top + strip.height, height);
                                     return png.Rows(strip.rgb);
                                   });
    // Finish is reached only when every strip went through; an error from png.Rows is handed to
    // DrawSheet as the callback's result.
    if (!drawn.ok()) return drawn;
    return png.Finish();
  };
  const Result written = WriteOutBy(options.Out, write, alongside);
  if (!written.ok()) return Failure{written.error()};
  return WithFogWarning(built, *ws, options.Fullbright);
}

}  // namespace tintmill::cli
