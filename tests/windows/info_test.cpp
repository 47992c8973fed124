/*
 * Tests the text viewer at two levels: the file reader alone, on files written byte by byte, and
 * the whole window, driven by scripted input. In the window tests, mouse and key input is queued
 * first and the modal show then uses it up. A show whose queue ends in a click on OK returns by
 * itself, while RunUntilWaiting is for a show that is left open, waiting for more input. The
 * viewer form outlives a single show, so several tests open it twice to see what the first show
 * left behind.
 */
#include "windows/info.h"

#include <filesystem>
#include <fstream>

#include "dialog_harness.h"
#include "platform/keys.h"
#include "support/temp_dir.h"

namespace tintmill {
namespace {

namespace fs = std::filesystem;

class InfoTest : public DialogTest {
 protected:
  // Binary mode keeps CR and LF as the test gives them. The unnamed stream closes at the end of
  // its statement, so the bytes are in the file before the path is returned.
  std::string Write(const std::string& name, std::string_view bytes) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // Fetching the form before it is shown is what lets a test queue a click on one of its controls
  // ahead of ShowTextFile.
  toolkit::Form& Viewer() { return LoadInfo(program); }
  toolkit::TextBox& TextWin() { return Viewer().TextBox("TextWin"); }
  void ClickOk() { Click(Viewer().Button("OK")); }

  test::TempDir folder;
};

TEST(ViewerTextTest, EveryLineEndsInOneCarriageReturn) {
  const test::TempDir folder;
  const fs::path path = folder / "text.txt";
  struct Case {
    std::string bytes;
    std::string text;
  };
  // CR LF, a lone LF and a lone CR count as one line end each, and a last line without one is
  // given one, but an empty file stays empty. The explicit lengths 5 and 6 keep the leading NUL,
  // which would otherwise end the literal at once.
  const Case cases[] = {
      {"", ""},
      {"one", "one\r"},
      {"one\r\ntwo\r\n", "one\rtwo\r"},
      {"one\ntwo\rthree\r\nfour", "one\rtwo\rthree\rfour\r"},
      {"\n\n", "\r\r"},
      {"\r\n\r\n\r", "\r\r\r"},
      {"a\n\r\nb", "a\r\rb\r"},  // LF then CR LF: two line ends
      {std::string("\0\x01\x1A\xFF\t", 5), std::string("\0\x01\x1A\xFF\t\r", 6)},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    const ViewerText read = ReadViewerText(path.string());
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.text, c.text) << "file \"" << c.bytes << "\"";
  }
}

TEST(ViewerTextTest, ALongFileIsCutWithANoteAndAMissingOneIsNotOpened) {
  const test::TempDir folder;
  const fs::path path = folder / "long.txt";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "0123456789\nabcdef\n";
  // The first line takes 11 bytes with its LF, so a limit of 14 leaves room for "abc". The cut
  // line is ended before the note, which puts the note on a line of its own. The whole file is 11
  // + 7 = 18 bytes.
  const ViewerText cut = ReadViewerText(path.string(), 14);
  EXPECT_EQ(cut.text, "0123456789\rabc\r[The rest of this file is too long to be shown here.]\r");
  EXPECT_EQ(ReadViewerText(path.string(), 18).text, "0123456789\rabcdef\r");  // exactly the limit
  fs::remove(path);
  EXPECT_FALSE(ReadViewerText(path.string()).opened);
  EXPECT_EQ(ReadViewerText(path.string()).text, "");
}

TEST_F(InfoTest, ShowsTheFileInTheDocumentedLayoutWithTheSwappedShadeGlyph) {
  std::string lines;
  for (int i = 1; i <= 30; ++i) lines += "Line " + std::to_string(i) + "\r\n";
  const std::string file = Write("notes.txt", lines);
  RunUntilWaiting([&] { ShowTextFile(program, "Read This NOW!", file); }, "form Info");
  Screenshot("info.png");
  toolkit::Form& form = Viewer();
  EXPECT_EQ(form.Caption(), "Read This NOW!");
  EXPECT_EQ(form.WindowRect().top, 2);
  EXPECT_EQ(form.WindowRect().left, 3);
  EXPECT_EQ(form.ClientRect().height, 16);
  EXPECT_EQ(form.ClientRect().width, 73);
  EXPECT_EQ(TextWin().ScreenRect().top, 3);
  EXPECT_EQ(TextWin().ScreenRect().left, 5);
  EXPECT_EQ(Text(4, 6, 7), "Line 1 ");
  EXPECT_EQ(Text(14, 6, 8), "Line 11 ");
  EXPECT_NE(Text(17, 36, 10).find("OK"), std::string::npos);
  EXPECT_EQ(form.Focused(), &form.Get("OK"));
  EXPECT_TRUE(ShadeGlyphIs(177));
}

// The wheel scrolls the text while OK keeps the focus.
TEST_F(InfoTest, TheWheelScrollsTheText) {
  std::string lines;
  for (int i = 1; i <= 30; ++i) lines += "Line " + std::to_string(i) + "\r\n";
  const std::string file = Write("notes.txt", lines);
  // The pointer has to be over the text box before the wheel turns, because the focus is on OK.
  backend.MouseMoveToCell(8, 20);
  backend.Wheel(2);
  RunUntilWaiting([&] { ShowTextFile(program, "Read This NOW!", file); }, "form Info");
  EXPECT_EQ(TextWin().TopLine(), 6);
  EXPECT_EQ(Text(4, 6, 7), "Line 7 ");
  EXPECT_EQ(Viewer().Focused(), &Viewer().Get("OK"));
}

TEST_F(InfoTest, OkEmptiesTheViewerSoHelpAfterAboutShowsOnlyHelp) {
  const std::string about = Write("tintmill.txt", "About line\n");
  const std::string help = Write("tintmill.doc", "Help one\n\nHelp three");
  // Queued ahead of the show, this click closes the viewer, so the call below returns.
  ClickOk();
  ShowTextFile(program, "About the program", about);
  EXPECT_FALSE(Viewer().Visible());
  EXPECT_EQ(TextWin().Text(), "");
  EXPECT_TRUE(ShadeGlyphIs(176));

  RunUntilWaiting([&] { ShowTextFile(program, "How to use the program", help); }, "form Info");
  EXPECT_EQ(TextWin().Text(), "Help one\r\rHelp three\r");
  EXPECT_EQ(Viewer().Caption(), "How to use the program");
}

TEST_F(InfoTest, TypedTextIsGoneAtTheNextShow) {
  const std::string file = Write("tintmill.txt", "Text\n");
  // The click moves the focus from OK to the text box, so that the typing goes there.
  Click(TextWin());
  backend.Type("typed");
  ClickOk();
  ShowTextFile(program, "About the program", file);
  EXPECT_EQ(TextWin().Text(), "");
  RunUntilWaiting([&] { ShowTextFile(program, "About the program", file); }, "form Info");
  EXPECT_EQ(TextWin().Text(), "Text\r");
}

TEST_F(InfoTest, FindsTheFileWhateverItsLetterCaseAndSaysSoWhenThereIsNone) {
  Write("TINTMILL.DOC", "Found\n");
  RunUntilWaiting([&] { ShowTextFile(program, "How to use the program", (folder / "tintmill.doc").string()); },
                  "form Info");
  EXPECT_EQ(TextWin().Text(), "Found\r");
  // The show above was left open. This click and another modal run close it before the next file
  // is shown.
  ClickOk();
  Viewer().ShowModal();

  RunUntilWaiting([&] { ShowTextFile(program, "About the program", (folder / "missing.txt").string()); }, "form Info");
  EXPECT_EQ(TextWin().Text(), "[This file cannot be read.]\r");
}

TEST_F(InfoTest, AVeryLongLineOfEveryByteIsShownWithinTheBox) {
  std::string bytes;
  // Bytes 10 and 13 become 'x', so the 40000 bytes hold no line end and form a single line. The
  // one '\r' added at its end is the + 1 in the size check below.
  for (int i = 0; i < 40000; ++i) bytes += static_cast<char>(i % 256 == 10 || i % 256 == 13 ? 'x' : i % 256);
  const std::string file = Write("long.txt", bytes);
  backend.Key(platform::keys::kTab);  // to TextWin
  backend.Key(platform::keys::End());
  RunUntilWaiting([&] { ShowTextFile(program, "About the program", file); }, "form Info");
  EXPECT_EQ(TextWin().Text().size(), bytes.size() + 1);
  // Nothing is drawn outside the box's border (columns 4 to 74).
  for (int row = 3; row <= 15; ++row) {
    EXPECT_EQ(Text(row, 4, 1), " ") << "row " << row;
    EXPECT_EQ(Text(row, 76, 1), " ") << "row " << row;
  }
}

}  // namespace
}  // namespace tintmill
