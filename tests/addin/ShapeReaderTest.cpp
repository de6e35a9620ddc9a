// The shape reader and the picture export in a stand-in Excel over the drawings
// fixture: the records sent for each kind of object, and the files written.
#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "AddinFixture.h"
#include "AddinKeys.h"
#include "CRegistry.h"
#include "CShapeGeoExt.h"
#include "CXGMAddin.h"
#include "PictureFileCheck.h"
#include "ReceiverWindow.h"
#include "UtiFunc.h"
#include "XlsxFixtures.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>

namespace {

// These tests run the add-in's shape pass over a workbook open in Excel and check what arrives at
// a receiver window and what lands in the pictures folder. Settings go in through the registry,
// Open starts Excel and connects the add-in, and Read runs one pass and turns its messages back
// into records, from which Find and Count pick. The receiver keeps the messages of earlier passes
// too, so Read takes only those that came after its own start. The last two tests need no Excel:
// they feed byte strings to the picture check and extents to the array.
std::u16string FieldText(const WCHAR* field) { return field; }

class ShapeReaderTest : public addintest::ConnectedAddinTest {
 protected:
  // The registry root is set before the first setting is written, and both come before Open
  // connects the add-in. The folder is stored without a closing separator, while m_pictures
  // carries the backslash, so each comparison of a path also checks that it was added.
  void SetUp() override {
    ConnectedAddinTest::SetUp();
    SetAddinRegistryRoot();
    // A folder given without its closing backslash gets one.
    const std::string folder = gmtest::ScratchFolder() + "/pictures";
    CRegistry::SetString(kGridmereKey, _T("PicturesFolder"), gm::FromUtf8(folder).c_str());
    m_pictures = folder + "\\";
  }

  // Excel with the add-in connected and the drawings fixture (or a changed copy) open.
  Excel::_WorksheetPtr Open(int supportWMF, const std::string& workbook = xltest::Fixture("drawings.xlsx")) {
    // Written before Excel starts and the add-in connects, so the setting is in place whenever the
    // add-in reads it.
    CRegistry::SetDword(kGridmereKey, _T("SupportWMF"), supportWMF);
    EXPECT_EQ(StartExcel(), S_OK);
    EXPECT_EQ(ConnectAddin(), S_OK);
    m_excel->GetWorkbooks()->Open(gm::FromUtf8(workbook).c_str());
    return m_excel->GetActiveSheet();
  }

  // The records sent by one shape pass over the sheet or an area of it.
  std::vector<xlsshapeinfo> Read(Excel::_Worksheet* pSheet, int importObj, int useSelection = 0, double width = 0,
                                 double height = 0) {
    // The receiver's list grows over the whole test, which may read several times; the count taken
    // here marks where this pass begins.
    const size_t before = m_receiver.Messages().size();
    int shape = 0;
    m_addin->SendAreaShapes(pSheet, shape, 0, importObj, 0, 0, useSelection, width, height, u"/data",
                            u"Plan.xlsx");
    std::vector<xlsshapeinfo> records;
    for (size_t i = before; i < m_receiver.Messages().size(); ++i) {
      const std::string& bytes = m_receiver.Messages()[i].record;
      // The size alone tells a shape record from the rest: begin and end messages carry no record
      // bytes, and a cell record has another size.
      if (bytes.size() != sizeof(xlsshapeinfo)) continue;
      records.emplace_back();
      // Copied into a real xlsshapeinfo rather than read through a cast pointer, since the
      // string's buffer need not be aligned for the structure.
      std::memcpy(&records.back(), bytes.data(), sizeof(xlsshapeinfo));
    }
    return records;
  }

  // The trace written to the path, as UTF-8.
  static std::string Trace(const std::string& path) {
    // Two bytes make one UTF-16 unit, low byte first: 41 00 gives U+0041. The casts to uint8_t
    // keep a byte such as E9 from being sign-extended to FFE9 and spoiling the high half. An odd
    // last byte is dropped.
    const std::string bytes = gmtest::ReadFileBytes(path);
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    return gm::ToUtf8(text);
  }

  // The first match wins, and null means none. The pointer goes into the vector passed in, so a
  // caller that reads its fields has to keep that vector; a call on a temporary may only test for
  // null.
  static const xlsshapeinfo* Find(const std::vector<xlsshapeinfo>& records, int type, int autoShapeType) {
    for (const xlsshapeinfo& record : records)
      if (record.ShapeType == type && record.AutoShapeType == autoShapeType) return &record;
    return nullptr;
  }
  static size_t Count(const std::vector<xlsshapeinfo>& records, int type) {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const xlsshapeinfo& record : records) n += record.ShapeType == type;
    return n;
  }

  // Made with the fixture, so its window exists before SetUp runs and before the add-in is
  // connected.
  addintest::ReceiverWindow m_receiver;
  std::string m_pictures;
};

TEST_F(ShapeReaderTest, EachKindOfObjectGivesItsRecord) {
  Excel::_WorksheetPtr sheet = Open(0);
  // 0x1FF sets all nine low bits, so no kind of object is filtered out; the next test takes single
  // bits away.
  const std::vector<xlsshapeinfo> records = Read(sheet, 0x1FF);

  const xlsshapeinfo* rectangle = Find(records, 1, 1);
  // An ASSERT and not an EXPECT, because the lines below read through the pointer.
  ASSERT_TRUE(rectangle);
  EXPECT_EQ(FieldText(rectangle->Text), u"Hi");
  EXPECT_EQ(rectangle->Bold, 1);
  EXPECT_EQ(FieldText(rectangle->FontName), u"Arial");
  EXPECT_EQ(rectangle->FontSize, 11);
  EXPECT_EQ(rectangle->LineColor, 0xFF0000);
  EXPECT_EQ(rectangle->FillColor, 0x00FFFF);
  EXPECT_EQ(rectangle->LineWeight, 1);
  EXPECT_EQ(rectangle->TextHAlign, Excel::xlHAlignCenter);
  EXPECT_EQ(FieldText(rectangle->PictureFile), u"");
  EXPECT_EQ(rectangle->Left, 48);
  EXPECT_EQ(rectangle->Top, 15);

  const xlsshapeinfo* circle = Find(records, 1, 9);
  ASSERT_TRUE(circle) << "the flowchart connector comes as an oval";
  EXPECT_EQ(FieldText(circle->Text), u"C");

  EXPECT_EQ(Count(records, 6), 0u) << "no record for the group itself";
  EXPECT_TRUE(Find(records, 9, -2)) << "the group's line";
  EXPECT_GE(Count(records, 1), 3u) << "rectangle, circle and the group's oval at least";

  // Found by its flag and not by its type. The loop does not stop at a match, so the last
  // connector sent is the one checked.
  const xlsshapeinfo* connector = nullptr;
  for (const xlsshapeinfo& record : records)
    if (record.IsConnector) connector = &record;
  ASSERT_TRUE(connector);
  EXPECT_EQ(connector->ConnectorType, 2);
  EXPECT_EQ(connector->Adjustment1, 0.5);
  EXPECT_EQ(connector->BeginArrowheadStyle, 2);
  EXPECT_EQ(connector->EndArrowheadStyle, 4);
  EXPECT_EQ(connector->HorizontalFlip, -1);

  // One row for each form control looked for, matched by FormControlType among the records of
  // ShapeType 8.
  struct Control {
    int type;
    int value;
    const char16_t* text;
  } controls[] = {{1, 1, u"Tick"}, {2, 0, u"Cherry"}, {13, 0, u""}, {8, 30, u""}, {7, -4146, u"Pick"}};
  for (const Control& c : controls) {
    const xlsshapeinfo* found = nullptr;
    for (const xlsshapeinfo& record : records)
      if (record.ShapeType == 8 && record.FormControlType == c.type) found = &record;
    ASSERT_TRUE(found) << c.type;
    // For types 2 and 13 only the text is compared, so the 0 in their rows is a filler and not an
    // expected value.
    if (c.type != 2 && c.type != 13) {
      EXPECT_EQ(found->ControlValue, c.value) << c.type;
    }
    EXPECT_EQ(FieldText(found->Text), c.text) << c.type;
    // Only this control's limits are checked; its value of 30 lies between them.
    if (c.type == 8) {
      EXPECT_EQ(found->ControlMin, 10);
      EXPECT_EQ(found->ControlMax, 50);
    }
  }

  EXPECT_EQ(Count(records, 13), 1u) << "two pictures stacked exactly are sent once";
  const xlsshapeinfo* picture = Find(records, 13, -2);
  ASSERT_TRUE(picture);
  // The name is built from the workbook's name without its extension, the picture's number, and
  // its left, top, width and height in whole numbers: 336, 15, 15 and 7. A picture moved or
  // resized by a whole point would therefore get another file.
  EXPECT_EQ(gm::ToUtf8(FieldText(picture->PictureFile)), m_pictures + "Plan_pic1_336_15_15_7.png");
  const xlsshapeinfo* chart = Find(records, 3, -2);
  ASSERT_TRUE(chart);
  EXPECT_EQ(gm::ToUtf8(FieldText(chart->PictureFile)), m_pictures + "Plan_Chart 3.bmp");
}

TEST_F(ShapeReaderTest, ImportObjAndTheAreaChooseWhatIsSent) {
  Excel::_WorksheetPtr sheet = Open(0);
  // 127 is 0x7F, which lacks 0x100 and also 0x80. The two lines below clear one bit each, giving
  // 0x1DF and 0x1BF, so a missing kind can only be due to that bit.
  EXPECT_EQ(Count(Read(sheet, 127), 8), 0u) << "form controls need 0x100";
  EXPECT_EQ(Count(Read(sheet, 0x1FF & ~0x20), 13), 0u) << "pictures need 0x20";
  EXPECT_EQ(Count(Read(sheet, 0x1FF & ~0x40), 3), 0u) << "charts need 0x40";
  // The area A1:C4 (144 x 60 points): the rectangle (48..144, 15..45) lies in it, the
  // circle (192..240) does not.
  const std::vector<xlsshapeinfo> inArea = Read(sheet, 0x1FF, 1, 144, 60);
  EXPECT_TRUE(Find(inArea, 1, 1));
  EXPECT_FALSE(Find(inArea, 1, 9));
  // The picture begins at 336 points, as its file name in the first test shows, far to the right
  // of the area's edge at 144.
  EXPECT_EQ(Count(inArea, 13), 0u);
  // An area 4 points narrower: the rectangle's right edge crosses it.
  EXPECT_FALSE(Find(Read(sheet, 0x1FF, 1, 140, 60), 1, 1));
}

TEST_F(ShapeReaderTest, WithMetafilesGroupsGoWholeAndFlatFreeformsAsLines) {
  // SupportWMF is 1 here and 0 in the other tests of this fixture; with 0 the same group gives no
  // record of its own.
  Excel::_WorksheetPtr sheet = Open(1);
  const std::vector<xlsshapeinfo> records = Read(sheet, 0x1FF);
  const xlsshapeinfo* group = Find(records, 6, -2);
  ASSERT_TRUE(group) << "the group as one metafile";
  const std::string path = gm::ToUtf8(FieldText(group->PictureFile));
  EXPECT_EQ(path, m_pictures + "Plan_Group 3.wmf");
  std::ifstream file(gm::NativePath(gm::FromUtf8(path)), std::ios::binary);
  const std::string bits((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A standard metafile's header takes 18 bytes, so a longer file holds records as well. The check
  // also makes reading the first byte valid.
  ASSERT_GT(bits.size(), 18u);
  EXPECT_EQ(bits[0], 1) << "a standard metafile as CopyMetaFile writes it";
  const xlsshapeinfo* flat = nullptr;
  // Height 0 and width 96 pick the freeform out from other records of type 9, such as the line
  // inside the group.
  for (const xlsshapeinfo& record : records)
    if (record.ShapeType == 9 && record.Height == 0 && record.Width == 96) flat = &record;
  ASSERT_TRUE(flat) << "the freeform of height 0";
  EXPECT_EQ(flat->AutoShapeType, -2);
  EXPECT_EQ(flat->BeginArrowheadStyle, 1);
  EXPECT_EQ(flat->EndArrowheadLength, 2);
  // An empty file name shows that it was sent as a plain line and not as a metafile.
  EXPECT_EQ(FieldText(flat->PictureFile), u"");
  // Its own outline goes with it: a line record without one is drawn invisible.
  EXPECT_EQ(flat->LineVisible, -1);
  EXPECT_EQ(flat->LineWeight, 0.75);
  EXPECT_EQ(flat->LineColor, 0);
}

TEST_F(ShapeReaderTest, TheZoomIs100DuringThePassAndRestoredAfter) {
  Excel::_WorksheetPtr sheet = Open(0);
  m_excel->GetActiveWindow()->PutZoom(_variant_t(75L));
  // Starts at 0 so that a pass which sends no record fails the comparison with 100 instead of
  // passing unnoticed.
  double zoomDuring = 0;
  // The action runs while the pass is still going on, after each record is kept, so it sees the
  // zoom as the pass has set it. The value left is that of the last record.
  m_receiver.OnRecord([&] { zoomDuring = static_cast<double>(m_excel->GetActiveWindow()->GetZoom()); });
  Read(sheet, 0x1FF);
  EXPECT_EQ(zoomDuring, 100);
  EXPECT_EQ(static_cast<double>(m_excel->GetActiveWindow()->GetZoom()), 75);
  // An automation error in the middle of the pass ends it, and the zoom comes back too.
  m_receiver.OnRecord([] { throw _com_error(DISP_E_EXCEPTION); });
  // The error has to reach the caller, so the zoom must be put back while the exception leaves the
  // pass and not only at its normal end.
  EXPECT_THROW(Read(sheet, 0x1FF), _com_error);
  EXPECT_EQ(static_cast<double>(m_excel->GetActiveWindow()->GetZoom()), 75);
}

TEST_F(ShapeReaderTest, AChartBecomesA32BitBitmapOnWhite) {
  Excel::_WorksheetPtr sheet = Open(0);
  Excel::ShapePtr chart = sheet->GetShapes()->GetItem(u"Chart 3");
  // Puts the chart on the clipboard, which the saving below takes as its source; nothing else may
  // be copied in between.
  chart->CopyPicture();
  const std::string path = m_pictures + "chart.bmp";
  std::filesystem::create_directories(gm::NativePath(gm::FromUtf8(m_pictures)));
  // The saving takes pixels while Excel gives points, and at 96 dots per inch a pixel is 0.75
  // point: a chart of 300 x 150 points becomes 400 x 200 pixels.
  ASSERT_TRUE(m_addin->SaveClipboardAsBitmap(gm::FromUtf8(path).c_str(), static_cast<int>(chart->GetWidth() / 0.75),
                                             static_cast<int>(chart->GetHeight() / 0.75)));
  std::ifstream file(gm::NativePath(gm::FromUtf8(path)), std::ios::binary);
  const std::string bmp((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // 14 bytes of file header and 40 of info header make 54, then 400 x 200 pixels of 4 bytes:
  // 320054 in all. Rows of 4-byte pixels need no padding.
  ASSERT_EQ(bmp.size(), 54u + 400 * 200 * 4);
  BITMAPFILEHEADER header;
  BITMAPINFOHEADER info;
  std::memcpy(&header, bmp.data(), sizeof header);
  std::memcpy(&info, bmp.data() + 14, sizeof info);
  EXPECT_EQ(header.bfType, 0x4D42);
  EXPECT_EQ(static_cast<DWORD>(header.bfOffBits), 54u);  // a packed member: by value
  EXPECT_EQ(info.biWidth, 400);
  // A positive height means that the rows are stored bottom-up, which the offsets computed in
  // pixel rely on.
  EXPECT_EQ(info.biHeight, 200);
  EXPECT_EQ(info.biBitCount, 32);
  // Rows run bottom-up: the picture's row y is the file's row 199 - y. The chart's frame
  // runs along the picture's edge; inside it, away from title and plot area, is white.
  auto pixel = [&bmp](int x, int y) {
    // Example: pixel(0, 0) lies in the file's last row, at 54 + 199 * 400 * 4 = 318454. The mask
    // drops the fourth byte, which carries no colour, so white compares as 0xFFFFFF whatever it
    // holds.
    uint32_t value = 0;
    std::memcpy(&value, bmp.data() + 54 + ((199 - y) * 400 + x) * 4, 4);
    return value & 0xFFFFFF;
  };
  EXPECT_NE(pixel(0, 0), 0xFFFFFFu) << "the frame at the top left corner";
  EXPECT_NE(pixel(399, 199), 0xFFFFFFu) << "the frame at the bottom right corner";
  EXPECT_EQ(pixel(4, 4), 0xFFFFFFu) << "white inside the frame";
  EXPECT_EQ(pixel(395, 195), 0xFFFFFFu) << "white inside the frame";
  size_t coloured = 0;
  // A pixel's bytes come as blue, green, red, so blue is at i and red at i + 2. Without the
  // unsigned casts a blue of 200 could read as -56 and never count.
  for (size_t i = 54; i + 4 <= bmp.size(); i += 4) {
    const unsigned char b = static_cast<unsigned char>(bmp[i]), r = static_cast<unsigned char>(bmp[i + 2]);
    coloured += b > 150 && r < 120;  // the columns' blue
  }
  // Of 80000 pixels more than 1000 must be blue, so a bare frame on white does not pass.
  EXPECT_GT(coloured, 1000u);
  EXPECT_FALSE(m_addin->SaveClipboardAsBitmap(u"", 400, 200));
}

TEST_F(ShapeReaderTest, ExportFailuresGoToTheTraceAndToABoxOnlyWithShowError) {
  Excel::_WorksheetPtr sheet = Open(0);
  const std::string scratch = gmtest::ScratchFolder();
  // A folder whose parent is missing is not made (one level only): no file can be
  // written. A path that does not fit the record leaves its object out though written.
  const std::string longFolder = scratch + "/" + std::string(120, 'p');
  // Only the level of 120 q's is then missing, which the add-in can make itself. The picture is
  // written, but its path has over 240 characters before the file name. In the other two cases two
  // levels are missing.
  std::filesystem::create_directories(longFolder);
  struct Case {
    const char* what;
    std::string folder;
    int showError;
    const char* trace;  // a line the trace holds
    // Whether a box about a failed save is expected. The row with the long path has ShowError at 1
    // and still expects none, since there the saving itself succeeds.
    bool box;
  } cases[] = {
      {"unwritable, shown", scratch + "/missing/deeper", 1, "Failed to save the picture file: ", true},
      {"unwritable, silent", scratch + "/missing/deeper", 0, "Failed to save the picture file: ", false},
      {"too long", longFolder + "/" + std::string(120, 'q'), 1, "Picture path too long, object left out: ", false},
  };
  CRegistry::SetDword(kGridmereKey, _T("LogImport"), 1);
  for (const Case& c : cases) {
    CRegistry::SetString(kGridmereKey, _T("PicturesFolder"), gm::FromUtf8(c.folder).c_str());
    CRegistry::SetDword(kGridmereKey, _T("ShowError"), c.showError);
    const std::string trace = scratch + "/trace.log";
    ASSERT_EQ(m_addin->GetLog().Open(gm::FromUtf8(trace).c_str()), 1);
    // Made anew for each case and before the pass, so that boxes of an earlier case are not
    // counted.
    gmtest::ScriptedUi ui;
    const std::vector<xlsshapeinfo> records = Read(sheet, 0x1FF);
    ASSERT_EQ(m_addin->GetLog().Open(gm::FromUtf8(scratch + "/next.log").c_str()), 1);  // closes the trace
    // Both kinds need a file for their record, so both drop out, while the rectangle, which needs
    // none, is still sent.
    EXPECT_EQ(Count(records, 13) + Count(records, 3), 0u) << c.what << ": no picture, no chart";
    EXPECT_TRUE(Find(records, 1, 1)) << c.what << ": the other objects go on";
    const std::string text = Trace(trace);
    EXPECT_NE(text.find(c.trace), std::string::npos) << c.what << "\n" << text;
    bool boxShown = false;
    // Only boxes with this text count; another box does not decide the case.
    for (const std::u16string& box : ui.Boxes()) boxShown |= box.find(u"Failed to save the picture file") != std::u16string::npos;
    EXPECT_EQ(boxShown, c.box) << c.what << "\n" << ui.Transcript();
  }
}

// An earlier file is taken as it is when it is a whole picture; one cut short (its writer
// killed midway) was taken for good and never shown.
TEST_F(ShapeReaderTest, APictureNamedByTheUserTakesItsEarlierWholeFileAndTheTraceSaysSo) {
  const std::string workbook = xltest::CopyOfFixture("drawings.xlsx");
  // Gives the picture a name that is not "Picture" and a number. Its file is then plain Logo.png,
  // without workbook or position, so a later import meets the same file again. The script reads
  // all entries before it opens the archive for writing, which empties it.
  xltest::RunPython("import sys, zipfile\n"
                    "with zipfile.ZipFile(sys.argv[1]) as z: items = [(i, z.read(i.filename)) for i in z.infolist()]\n"
                    "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                    "    for i, d in items:\n"
                    "        if i.filename == 'xl/drawings/drawing1.xml': d = d.replace(b'name=\"Picture 1\"', b'name=\"Logo\"')\n"
                    "        z.writestr(i, d)\n",
                    workbook);
  Excel::_WorksheetPtr sheet = Open(0, workbook);
  const std::string folder = gm::NativePath(gm::FromUtf8(m_pictures));
  std::filesystem::create_directories(folder);
  CRegistry::SetDword(kGridmereKey, _T("LogImport"), 1);
  const std::string trace = gmtest::ScratchFolder() + "/trace.log";
  // The picture as the clipboard gives it, and a whole picture of other bytes.
  std::filesystem::remove(folder + "/Logo.png");
  // Run only for the file it writes; its bytes are the measure for every case below.
  Read(sheet, 0x1FF);
  const std::string exported = gmtest::ReadFileBytes(folder + "/Logo.png");
  ASSERT_GT(exported.size(), 2 * kPictureEndBytes) << "a byte between its beginning and its end is changed";
  std::string other = exported;
  // XOR with a nonzero value is sure to change the byte. As the size exceeds twice
  // kPictureEndBytes, the middle byte lies outside both stretches the check looks at, so the
  // changed picture still counts as whole.
  other[other.size() / 2] ^= 0x5A;
  struct Case {
    const char* what;
    std::optional<std::string> earlier;
    bool reused;
    // An empty text is found in any trace, so the first row's trace is judged only by the test for
    // the reuse message.
    const char* trace;
  } cases[] = {
      {"no earlier file", std::nullopt, false, ""},
      {"a whole picture", other, true, "Picture file reused: "},
      {"a picture cut short", exported.substr(0, exported.size() / 2), false, "Picture file not whole, exported again: "},
      {"no picture at all", std::string("earlier"), false, "Picture file not whole, exported again: "},
  };
  for (const Case& c : cases) {
    // Removes what the case before left behind, so that only the bytes given in this row can be
    // reused.
    std::filesystem::remove(folder + "/Logo.png");
    if (c.earlier) gmtest::WriteFileBytes(folder + "/Logo.png", *c.earlier);
    ASSERT_EQ(m_addin->GetLog().Open(gm::FromUtf8(trace).c_str()), 1);
    const std::vector<xlsshapeinfo> records = Read(sheet, 0x1FF);
    ASSERT_EQ(m_addin->GetLog().Open(gm::FromUtf8(trace + ".next").c_str()), 1);  // closes the trace
    const xlsshapeinfo* picture = Find(records, 13, -2);
    ASSERT_TRUE(picture) << c.what;
    EXPECT_EQ(gm::ToUtf8(FieldText(picture->PictureFile)), m_pictures + "Logo.png") << c.what;
    // The contents show which way was taken: the changed bytes survive only if the earlier file
    // was left alone, and a new export brings back the first ones.
    EXPECT_EQ(gmtest::ReadFileBytes(folder + "/Logo.png"), c.reused ? other : exported) << c.what;
    EXPECT_EQ(Trace(trace).find("Picture file reused: ") != std::string::npos, c.reused) << c.what << Trace(trace);
    EXPECT_NE(Trace(trace).find(c.trace), std::string::npos) << c.what << Trace(trace);
  }
}

TEST_F(ShapeReaderTest, PictureFileNames) {
  Open(0);
  struct Case {
    const char16_t* object;
    const char16_t* path;
    int type;
    // The whole name has to match, so the dots before bmp and wmf are escaped. Without a workbook
    // path twelve digits replace "Plan_". "Picture 3" is shortened in either case, but "Picture
    // 03" stays as it is, and each character a file name cannot hold becomes one underscore.
    const char* name;  // a regular expression
  } cases[] = {
      {u"Picture 3", u"C:\\Data", 13, "Plan_pic3_10_20_100_50"},
      {u"Picture 3", u"", 13, "[0-9]{12}pic3_10_20_100_50"},
      {u"picture 3", u"C:\\Data", 13, "Plan_pic3_10_20_100_50"},
      {u"Picture 03", u"C:\\Data", 13, "Picture 03"},
      {u"Logo", u"C:\\Data", 13, "Logo"},
      {u"Chart 1", u"C:\\Data", 3, "Plan_Chart 1\\.bmp"},
      {u"A:B", u"C:\\Data", 1, "Plan_A_B\\.wmf"},
      {u"../x", u"C:\\Data", 13, "___x"},
      {u"a\\b/c*?<>|\"", u"C:\\Data", 13, "a_b_c______"},
  };
  for (const Case& c : cases) {
    CString name;
    // Position and size are cut to whole numbers, not rounded: 10.7 gives 10 and 100.9 gives 100.
    // The file name comes back through the argument, and the result is that name behind the
    // pictures folder.
    const CString path = m_addin->MakePictureFileName(c.object, c.path, u"Plan.xlsx", name, c.type, 10.7, 20.2, 100.9, 50.1);
    EXPECT_TRUE(std::regex_match(gm::ToUtf8(name.GetString()), std::regex(c.name))) << gm::ToUtf8(c.object) << ": " << gm::ToUtf8(name.GetString());
    EXPECT_EQ(gm::ToUtf8(path.GetString()), m_pictures + gm::ToUtf8(name.GetString()));
  }
  CString name;
  // An object without a name gives an empty path.
  EXPECT_TRUE(m_addin->MakePictureFileName(u"", u"C:\\Data", u"Plan.xlsx", name, 13, 0, 0, 1, 1).IsEmpty());
}

TEST_F(ShapeReaderTest, PicturesFolderBelowTheDrawingOrInDocuments) {
  Open(0);
  const std::string drawing = gmtest::ScratchFolder() + "/job1";
  std::filesystem::create_directories(drawing);
  // A folder without a root is taken below CurDrawingFolder and created by the call. If that place
  // cannot be used, as with the second drawing folder, the call falls back to a fixed folder in
  // the documents folder.
  CRegistry::SetString(kGridmereKey, _T("PicturesFolder"), _T("Pics"));
  CRegistry::SetString(kGridmereKey, _T("CurDrawingFolder"), gm::FromUtf8(drawing).c_str());
  EXPECT_EQ(gm::ToUtf8(m_addin->GetPicturesFolder().GetString()), drawing + "\\Pics\\");
  EXPECT_TRUE(std::filesystem::is_directory(drawing + "/Pics"));
  CRegistry::SetString(kGridmereKey, _T("CurDrawingFolder"), u"/no/such/drive/job1");
  EXPECT_EQ(gm::ToUtf8(m_addin->GetPicturesFolder().GetString()),
            gm::ToUtf8((CUtiFunc::GetDocumentsFolder() + _T("Gridmere Pictures\\")).GetString()));
}

// Files an earlier import wrote, as the picture check sees them: whole when each format's
// beginning and end are there.
TEST(PictureFileCheck, WholeWhenTheFormatsBeginningAndEndAreThere) {
  // The lengths 16 and 12 are given because the literals hold zero bytes, at which a plain string
  // would end. The beginning is the 8-byte signature, a length and IHDR; the end is the empty IEND
  // chunk with its checksum. With the 40 bytes between, the file has 68.
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string(40, 'x') +
                          std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0") + std::string(40, 'x') + "\xFF\xD9";
  const std::string gif = std::string("GIF89a") + std::string(40, 'x') + ";";
  struct Case {
    const char* what;
    std::string bytes;
    bool whole;
  } cases[] = {
      {"PNG", png, true},
      {"PNG cut short", png.substr(0, png.size() - 1), false},
      {"PNG without its header chunk", png.substr(0, 12) + "IDAT" + png.substr(16), false},
      {"JPEG", jpeg, true},
      {"JPEG cut short", jpeg.substr(0, 30), false},
      {"GIF", gif, true},
      {"GIF87a", "GIF87a" + gif.substr(6), true},
      {"GIF cut short", gif.substr(0, gif.size() - 1), false},
      {"a bare signature", "GIF89a;", false},
      {"a text", "earlier", false},
      {"empty", "", false},
  };
  const std::string folder = gmtest::ScratchFolder();
  for (const Case& c : cases) {
    const auto* pBytes = reinterpret_cast<const BYTE*>(c.bytes.data());
    const UINT nSize = static_cast<UINT>(c.bytes.size());
    // Held to the size, so that the end's start never falls before the data. For these short
    // inputs the two stretches overlap or are the same, and for the empty one both have length 0.
    const UINT nEnd = std::min<UINT>(nSize, kPictureEndBytes);
    EXPECT_EQ(IsWholePicture(pBytes, nEnd, pBytes + nSize - nEnd, nEnd), c.whole) << c.what;
    gmtest::WriteFileBytes(folder + "/picture", c.bytes);
    // The same bytes read back from disk have to give the same answer as in memory.
    EXPECT_EQ(IsWholePictureFile(gm::FromUtf8(folder + "/picture").c_str()), c.whole) << c.what << ", as a file";
  }
  EXPECT_FALSE(IsWholePictureFile(gm::FromUtf8(folder + "/missing.png").c_str()));
}

TEST(ShapeGeoExtArray, FindsEqualExtents) {
  CShapeGeoExtArray extents;
  extents.Add(CShapeGeoExt(10, 20, 30, 40, 1, 2));
  extents.Add(CShapeGeoExt(10, 20, 0, 40, 5, 6));
  struct Case {
    CShapeGeoExt searched;
    // The index of the match, or -1. A difference of 5e-7 still counts as equal and one of 2e-6
    // does not. The last two arguments decide when the third is 30, but not when it is 0: there 0,
    // 0 matches the stored 5, 6.
    INT_PTR found;
  } cases[] = {
      {CShapeGeoExt(10, 20, 30, 40, 1, 2), 0},
      {CShapeGeoExt(10 + 5e-7, 20, 30, 40, 1, 2), 0},
      {CShapeGeoExt(10 + 2e-6, 20, 30, 40, 1, 2), -1},
      {CShapeGeoExt(10, 20, 30, 40, 0, 0), -1},
      {CShapeGeoExt(10, 20, 0, 40, 0, 0), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(extents.Find(c.searched), c.found);
  // Searching adds nothing, so 2 is the first index beyond the end.
  EXPECT_EQ(extents.GetCount(), 2);
  bool bThrown = false;
  try {
    extents.GetAt(2);
  } catch (CInvalidArgException* e) {
    bThrown = true;
    // MFC throws its exceptions by pointer, and whoever catches one without passing it on has to
    // delete it.
    e->Delete();
  }
  EXPECT_TRUE(bThrown) << "beyond the end";
}

}  // namespace
