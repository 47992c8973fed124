// The console phase: its messages, their order, its stops and the picture test.
#include "files/startup.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "shipped_data.h"
#include "support/temp_dir.h"

namespace tintmill {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// What one start leaves behind. The workspace is kept after a stop too, so that a test can see
// what a stopped start changed.
struct StartRun {
  std::string output;
  bool stopped = false;
  int keysRead = 0;
  Workspace workspace;
};

StartRun RunInit(const TempDir& dir) {
  StartRun run;
  std::ostringstream out;
  // The key wait only counts its calls, so a start that asks for a key does not block the suite.
  Console console{out, [&run] { ++run.keysRead; }, dir.path()};
  try {
    InitWorkspace(run.workspace, console);
  } catch (const ConsoleStop& stop) {
    run.stopped = true;
    // The stop's text must already be printed as the last line: the compare starts the length of
    // the text, plus one for the line break, back from the end.
    EXPECT_EQ(out.str().substr(out.str().size() - std::string(stop.what()).size() - 1),
              std::string(stop.what()) + "\n");
  }
  run.output = out.str();
  return run;
}

// The shipped data file, optionally cut short or with another check word.
std::vector<std::uint8_t> DataFile(std::size_t size = kDataFileSize, int checkWord = 16) {
  std::vector<std::uint8_t> bytes = ReadBytes(test::ShippedDataFile());
  // Grown to full length first, so that the check word can be set even when a short size is asked
  // for; the cut comes last. A check word of -16 is stored as the bytes 0xF0 and 0xFF.
  bytes.resize(std::max(size, bytes.size()));
  bytes[kCheckWordOffset] = static_cast<std::uint8_t>(checkWord & 0xFF);
  bytes[kCheckWordOffset + 1] = static_cast<std::uint8_t>((checkWord >> 8) & 0xFF);
  bytes.resize(size);
  return bytes;
}

const std::string kMissingTail = " is missing, it is required for this program to run.\n";

struct StopCase {
  const char* what;
  std::vector<std::string> textFiles;                 // created empty
  // No value means that the file does not exist, while an empty vector makes an empty file. The
  // two stop with different messages.
  std::optional<std::vector<std::uint8_t>> dataFile;  // written as tintmill.dat when given
  std::string expected;
};

TEST(StartupTest, EachStopPrintsItsLineInOrderAndEnds) {
  // The text file is tested first, then the help file, then the data file. "Loading data." comes
  // out with its first dot before the data file is found missing, and each whole block adds
  // another: 100 bytes leave one dot, 15000 bytes, past the palettes' end at 10752, leave two, and
  // a wrong check word leaves three.
  const std::vector<StopCase> cases = {
      {"nothing there", {}, std::nullopt, "The file tintmill.txt" + kMissingTail},
      {"help missing", {"tintmill.txt", "tintmill.pic"}, std::nullopt, "The file tintmill.doc" + kMissingTail},
      {"data missing",
       {"tintmill.txt", "tintmill.doc"},
       std::nullopt,
       "Loading data.The file tintmill.dat" + kMissingTail},
      {"check word 17",
       {"tintmill.txt", "tintmill.doc"},
       DataFile(kDataFileSize, 17),
       "Loading data...Data file corrupt\n"},
      {"check word -16",
       {"tintmill.txt", "tintmill.doc"},
       DataFile(kDataFileSize, -16),
       "Loading data...Data file corrupt\n"},
      {"cut inside palettes", {"tintmill.txt", "tintmill.doc"}, DataFile(100), "Loading data.Data file corrupt\n"},
      {"cut inside maps", {"tintmill.txt", "tintmill.doc"}, DataFile(15000), "Loading data..Data file corrupt\n"},
      {"cut inside font",
       {"tintmill.txt", "tintmill.doc"},
       DataFile(kDataFileSize - 1),
       "Loading data...Data file corrupt\n"},
      {"empty data file",
       {"tintmill.txt", "tintmill.doc"},
       std::vector<std::uint8_t>{},
       "Loading data.Data file corrupt\n"},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const auto& name : c.textFiles) WriteBytes(dir / name, {});
    if (c.dataFile) WriteBytes(dir / "tintmill.dat", *c.dataFile);
    const StartRun run = RunInit(dir);
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(run.output, c.expected);
    // A stop does not wait for a key.
    EXPECT_EQ(run.keysRead, 0);
  }
}

TEST(StartupTest, CorruptDataFileLeavesWorkspaceUntouched) {
  TempDir dir;
  WriteBytes(dir / "tintmill.txt", {});
  WriteBytes(dir / "tintmill.doc", {});
  WriteBytes(dir / "tintmill.dat", DataFile(kDataFileSize, 15));
  const StartRun run = RunInit(dir);
  ASSERT_TRUE(run.stopped);
  // This entry is white in the shipped file, so black shows that no palette was copied, though
  // only the check word was wrong.
  EXPECT_EQ(run.workspace.PalTable[0][4], (Rgb{0, 0, 0}));
  EXPECT_EQ(run.workspace.ColourMaps[1][0], 0);
}

TEST(StartupTest, NormalStartShowsThreeDotsAndEnablesPreviews) {
  TempDir dir;
  for (const char* name : {"tintmill.txt", "tintmill.doc", "tintmill.pic"}) WriteBytes(dir / name, {});
  WriteBytes(dir / "tintmill.dat", DataFile());
  const StartRun run = RunInit(dir);
  EXPECT_FALSE(run.stopped);
  // One dot belongs to the words and three stand for the palettes, the maps and the font. The line
  // is left open, without a line break.
  EXPECT_EQ(run.output, "Loading data....");
  EXPECT_TRUE(run.workspace.PreviewsAvailable);
  EXPECT_EQ(run.keysRead, 0);

  const Workspace& ws = run.workspace;
  // Five of the chosen colours get the Attr values 9 to 13, one each, while EditColour stays at 0.
  EXPECT_EQ(ws.RadSuitColour.Attr, 9);
  EXPECT_EQ(ws.PickUpColour.Attr, 10);
  EXPECT_EQ(ws.LightEnd.Attr, 11);
  EXPECT_EQ(ws.DarkEnd.Attr, 12);
  EXPECT_EQ(ws.DistanceColour.Attr, 13);
  EXPECT_EQ(ws.EditColour.Attr, 0);
  for (int c = 0; c < kColours; ++c) {
    // The base palette starts as a copy of palette 0, with Index left at 0.
    EXPECT_EQ(ws.BasePal[c].Red, ws.PalTable[0][c][0]);
    EXPECT_EQ(ws.BasePal[c].Green, ws.PalTable[0][c][1]);
    EXPECT_EQ(ws.BasePal[c].Blue, ws.PalTable[0][c][2]);
    EXPECT_EQ(ws.BasePal[c].Index, 0);
  }
}

TEST(StartupTest, MissingPictureWarnsWaitsForAKeyAndDisablesPreviews) {
  TempDir dir;
  WriteBytes(dir / "tintmill.txt", {});
  WriteBytes(dir / "tintmill.doc", {});
  WriteBytes(dir / "tintmill.dat", DataFile());
  const StartRun run = RunInit(dir);
  EXPECT_FALSE(run.stopped);
  // The warning follows the dots on the same line, since nothing has ended it yet.
  EXPECT_EQ(run.output, "Loading data....The file TINTMILL.PIC is missing, previews will be disabled.\n"
                        "Press a key.\n");
  EXPECT_EQ(run.keysRead, 1);
  EXPECT_FALSE(run.workspace.PreviewsAvailable);
  // Unlike the other files, a missing picture does not stop the start: the data is loaded all the
  // same.
  EXPECT_EQ(run.workspace.PalTable[0][1], (Rgb{31, 23, 11}));
}

TEST(StartupTest, TheProgressLineIsEndedOnceWhateverCameAfterIt) {
  struct Case {
    bool picture;
    const char* tail;
  };
  // With the picture the output ends in open dots, so one line break is due. Without it "Press a
  // key." has already ended its line, and none is.
  for (const Case& c : {Case{true, "Loading data....\n"}, Case{false, "Press a key.\n"}}) {
    TempDir dir;
    for (const char* name : {"tintmill.txt", "tintmill.doc"}) WriteBytes(dir / name, {});
    if (c.picture) WriteBytes(dir / "tintmill.pic", {});
    WriteBytes(dir / "tintmill.dat", DataFile());
    std::ostringstream out;
    Console console{out, [] {}, dir.path()};
    Workspace ws;
    InitWorkspace(ws, console);
    console.EndLine();
    // The second call must add nothing, as the line is ended by then.
    console.EndLine();
    EXPECT_TRUE(out.str().ends_with(c.tail)) << out.str();
    EXPECT_FALSE(out.str().ends_with("\n\n")) << out.str();
  }
}

TEST(StartupTest, CapitalNamesSatisfyTheTestsAndMessagesKeepTheGivenCase) {
  TempDir dir;
  for (const char* name : {"TINTMILL.TXT", "Tintmill.Doc", "TINTMILL.PIC"}) WriteBytes(dir / name, {});
  {
    // The two text files are found despite their capitals, so the start gets as far as the data
    // file, which is named in small letters in the message.
    const StartRun run = RunInit(dir);
    EXPECT_EQ(run.output, "Loading data.The file tintmill.dat" + kMissingTail);
  }
  WriteBytes(dir / "TINTMILL.DAT", DataFile());
  const StartRun run = RunInit(dir);
  EXPECT_FALSE(run.stopped);
  EXPECT_EQ(run.output, "Loading data....");
  EXPECT_TRUE(run.workspace.PreviewsAvailable);
}

TEST(StartupTest, DirectoriesAndLongDataFiles) {
  TempDir dir;
  WriteBytes(dir / "tintmill.txt", {});
  std::filesystem::create_directory(dir / "tintmill.doc");  // a directory is not the file
  EXPECT_EQ(RunInit(dir).output, "The file tintmill.doc" + kMissingTail);

  std::filesystem::remove(dir / "tintmill.doc");
  WriteBytes(dir / "tintmill.doc", {});
  // The picture is there so that the output ends in the dots, with no warning after them.
  WriteBytes(dir / "tintmill.pic", {});
  auto longer = DataFile();
  // Bytes after the font are ignored: only a file that is too short counts as corrupt.
  longer.resize(kDataFileSize + 5000, 0xAB);
  WriteBytes(dir / "tintmill.dat", longer);
  const StartRun run = RunInit(dir);
  EXPECT_FALSE(run.stopped);
  EXPECT_EQ(run.output, "Loading data....");
}

TEST(StartupTest, MouseTestStopsOnlyWithoutAMouse) {
  std::ostringstream out;
  // The key wait is empty and would throw std::bad_function_call if called, so this also shows
  // that the mouse test waits for no key.
  Console console{out, {}, "."};
  RequireMouse(true, console);
  EXPECT_EQ(out.str(), "");
  EXPECT_THROW(RequireMouse(false, console), ConsoleStop);
  EXPECT_EQ(out.str(), "This program requires a mouse. Dont you hate that\n");
}

TEST(StartupTest, StreamKeyWaitReturnsAtEndOfInput) {
  std::istringstream closed;
  auto wait = StreamKeyWait(closed);
  wait();
  // A second wait on input that has ended must return as well, or a start without a keyboard could
  // hang.
  wait();
  EXPECT_TRUE(closed.eof());
  std::istringstream keys("xy");
  // One wait takes one character: 'x' is gone and 'y' is next.
  StreamKeyWait(keys)();
  EXPECT_EQ(keys.get(), 'y');
}

}  // namespace
}  // namespace tintmill
