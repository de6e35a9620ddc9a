// Shape records sent to the receiver: the drawing object of each kind, the free
// text cells of shapes' texts, and the picture files a record may name.
#include <AutoShape.h>
#include <CSignalDlg.h>
#include <gm/NativePath.h>
#include <gmtest/Fixture.h>

#include "HandOverFixture.h"

#include <filesystem>
#include <limits>

namespace handovertest {
namespace {

namespace fs = std::filesystem;

// Builds a record that gives a drawable object for the common kinds, so that a test changes just
// the fields it is about. PictureFile stays empty, and the kinds that need a file must be given
// one.
std::unique_ptr<xlsshapeinfo> MakeShape(int nShapeType, int nAutoShapeType, LPCTSTR pszText = _T("")) {
  auto record = std::make_unique<xlsshapeinfo>();
  // The record travels as raw bytes, so the padding between its fields is zeroed along with them.
  std::memset(record.get(), 0, sizeof(xlsshapeinfo));
  record->RecordSize = xlsshapeinfo::kSize;
  record->Left = 20;
  record->Top = 30;
  record->Width = 100;
  record->Height = 50;
  record->FontSize = 11;
  record->LineWeight = 0.75;
  // Office writes true as -1 and false as 0, in this field and in FillVisible.
  record->LineVisible = -1;
  record->FillVisible = -1;
  record->FillColor = 0x00FF00;
  record->DashStyle = 1;
  record->ShapeType = nShapeType;
  record->AutoShapeType = nAutoShapeType;
  // These are Excel's constants for left and top, and -4142 below is the one for no underline.
  record->TextHAlign = -4131;
  record->TextVAlign = -4160;
  record->Underline = -4142;
  CXlsRecordText::Write(record->FontName, _T("Calibri"));
  CXlsRecordText::Write(record->Text, pszText);
  return record;
}

std::string TempFolder() {
  WCHAR szTemp[MAX_PATH] = {};
  // Windows ends this path with a separator, so a file name can be put straight after it.
  GetTempPathW(MAX_PATH, szTemp);
  return gm::NativePath(szTemp);
}

// SetUp opens one transfer that is never ended, so whatever a test sends arrives inside it. Shapes
// and their texts gather in m_table, and tests with several cases empty it between them without a
// new begin message.
class ShapeRecordTest : public HandOverTest {
 protected:
  void SetUp() override {
    HandOverTest::SetUp();
    CGridmereState::FuncState = CGridmereState::kEdit;
    ASSERT_TRUE(InitExcelEnvironment(m_hMapping, &m_table));
    m_sender.Begin(1, 1);
  }
  void Send(const xlsshapeinfo& record) const { m_sender.Send(&record, sizeof record); }
  // A picture file the add-in could have written, in the temporary folder.
  std::string TempPicture(const std::string& name) const {
    const std::string path = TempFolder() + name;
    // The bytes are no real picture. The file only has to exist in an accepted folder for the
    // object to be made.
    gmtest::WriteFileBytes(path, "picture");
    return path;
  }
  CGridmere m_table;
  Sender m_sender;
};

TEST_F(ShapeRecordTest, EachKindOfRecordMakesItsObject) {
  const std::string picture = TempPicture("Book1_Picture 1.png");
  struct Case {
    const char* what;
    int shapeType;
    int autoShapeType;
    const char16_t* text;
    // A null adjust marks the kinds that need a picture file, which the loop then writes into the
    // record. Kinds that need neither a change nor a file use the empty lambda.
    void (*adjust)(xlsshapeinfo& record);
    bool (*isExpected)(const CGridShape* pShape);
    // A free cell holds a shape's text apart from the rows. The right arrow has text as well and
    // still makes no free cell, unlike the rectangle and the text box.
    int freeCells;
  };
  auto none = [](xlsshapeinfo&) {};
  // The shape type alone does not settle the object: type 1 gives a polygon, an oval, an arc, a
  // connector or a CWmfShape, depending on the other fields. Adjustment1 is likewise an angle for
  // an arc and the elbow's position for a connector.
  const Case cases[] = {
      {"line", 9, -2, u"", none,
       [](const CGridShape* p) { return dynamic_cast<const CLineShape*>(p) && !dynamic_cast<const CConnectorShape*>(p); },
       0},
      {"line of mixed dashes", 9, -2, u"", [](xlsshapeinfo& r) { r.DashStyle = -2; },
       [](const CGridShape* p) { return p == nullptr; }, 0},
      {"connector", 1, -2, u"", [](xlsshapeinfo& r) { r.IsConnector = -1; r.ConnectorType = 2; r.Adjustment1 = 0.25; },
       [](const CGridShape* p) {
         auto* c = dynamic_cast<const CConnectorShape*>(p);
         return c && c->GetConnectorType() == 2 && c->GetElbowPosition() == 0.25;
       },
       0},
      {"rectangle with text", 1, 1, u"Note", none,
       [](const CGridShape* p) { return dynamic_cast<const CPolygonShape*>(p) != nullptr; }, 1},
      {"right arrow with text", 1, 33, u"Go", none,
       [](const CGridShape* p) { return dynamic_cast<const CPolygonShape*>(p) != nullptr; }, 0},
      {"text box", 17, 1, u"Box", none,
       [](const CGridShape* p) { return dynamic_cast<const CPolygonShape*>(p) != nullptr; }, 1},
      {"oval", 1, 9, u"", none, [](const CGridShape* p) { return dynamic_cast<const COvalShape*>(p) != nullptr; }, 0},
      {"arc over equal angles", 1, 25, u"", [](xlsshapeinfo& r) { r.Adjustment1 = r.Adjustment2 = 45; },
       [](const CGridShape* p) {
         auto* o = dynamic_cast<const COvalShape*>(p);
         // Equal angles, here 45 and 45, make an oval instead of an arc. It must have no fill,
         // although MakeShape asks for one.
         return o && o->GetFillVisible() == 0;
       },
       0},
      {"arc", 1, 25, u"", [](xlsshapeinfo& r) { r.Adjustment1 = -90; },
       [](const CGridShape* p) { return dynamic_cast<const CArcShape*>(p) != nullptr; }, 0},
      {"picture", 13, -2, u"", nullptr,
       [](const CGridShape* p) { return dynamic_cast<const CPictureShape*>(p) != nullptr; }, 0},
      {"chart", 3, -2, u"", nullptr,
       [](const CGridShape* p) { return dynamic_cast<const CPictureShape*>(p) != nullptr; }, 0},
      {"button", 8, -2, u"Run", [](xlsshapeinfo& r) { r.FormControlType = 0; },
       [](const CGridShape* p) { return dynamic_cast<const CFormControl*>(p) != nullptr; }, 1},
      {"scroll bar", 12, -2, u"", [](xlsshapeinfo& r) { r.FormControlType = 8; r.ControlMax = r.ControlMin = 5; },
       [](const CGridShape* p) { return dynamic_cast<const CFormControl*>(p) != nullptr; }, 0},
      {"any other object", 1, 99, u"", nullptr,
       [](const CGridShape* p) { return dynamic_cast<const CWmfShape*>(p) != nullptr; }, 0},
      {"geometry not a number", 1, 1, u"Note",
       [](xlsshapeinfo& r) { r.Width = std::numeric_limits<double>::quiet_NaN(); },
       [](const CGridShape* p) { return p == nullptr; }, 0},
  };
  for (const Case& c : cases) {
    m_table.RemoveAll();
    auto record = MakeShape(c.shapeType, c.autoShapeType, c.text);
    if (c.adjust)
      c.adjust(*record);
    else
      CXlsRecordText::Write(record->PictureFile, gm::FromUtf8(picture).c_str());
    Send(*record);
    // No object is passed on as null, which is what the cases with mixed dashes and with a bad
    // width expect.
    const CGridShape* pShape = m_table.GetShapes().GetSize() == 1 ? m_table.GetShapes()[0] : nullptr;
    // Two shapes would also give a null pointer above and pass for no object, so the number is
    // checked as well.
    EXPECT_LE(m_table.GetShapes().GetSize(), 1) << c.what;
    EXPECT_TRUE(c.isExpected(pShape)) << c.what;
    EXPECT_EQ(c.freeCells, m_table.GetFreeCells().GetSize()) << c.what;
  }
}

TEST_F(ShapeRecordTest, AnOvalsTextFillsTheCentreOfItsBox) {
  Send(*MakeShape(1, 9, _T("Centre")));
  ASSERT_EQ(1, m_table.GetFreeCells().GetSize());
  const CGridCell& cell = m_table.GetFreeCells()[0];
  const double u = GridmereSetup::Active().GetUnitFactor();
  // The text takes the rectangle inscribed in the ellipse. Its sides are 0.7071 of the box, one
  // over the square root of 2, and half of the remaining 0.2929 lies on either side. A box at 20
  // with width 100 gives a left of 34.645 and a width of 70.71, before the unit factor.
  EXPECT_NEAR(u * (20 + 100 * 0.2929 * 0.5), cell.GetLeft(), 1e-9);
  EXPECT_NEAR(u * (30 + 50 * 0.2929 * 0.5), cell.GetTop(), 1e-9);
  EXPECT_NEAR(u * 100 * 0.7071, cell.GetWidth(), 1e-9);
  EXPECT_NEAR(u * 50 * 0.7071, cell.GetMergeHeight(), 1e-9);
  EXPECT_EQ("Centre", U8(cell.GetText()));
  EXPECT_EQ(1, cell.GetWrapText());
}

TEST_F(ShapeRecordTest, FormControlTextsArePlacedByKind) {
  struct Case {
    int kind;
    const char* font;
    double size;
    double leftShift;
    int hAlign;
    int vAlign;
  };
  // The kinds follow Excel's numbering of form controls, in which 1 is a check box and 7 an option
  // button. Their text starts 12.75 further right, at 20 + 12.75 = 32.75. Kind 2, the drop-down,
  // is set in Arial 8 although the record says Calibri 11.
  const Case cases[] = {
      {0, "Calibri", 11, 0, -4108, -4108},  {1, "Calibri", 11, 12.75, -4131, -4108},
      {2, "Arial", 8, 1, -4131, -4108},     {4, "Calibri", 11, 3, -4131, -4160},
      {5, "Calibri", 11, 0, -4131, -4160},  {7, "Calibri", 11, 12.75, -4131, -4108},
  };
  const double u = GridmereSetup::Active().GetUnitFactor();
  const double f = m_table.GetSetup().GetFontScale();
  for (const Case& c : cases) {
    m_table.RemoveAll();
    auto record = MakeShape(8, -2, _T("Choice"));
    record->FormControlType = c.kind;
    record->ControlValue = 2;
    Send(*record);
    ASSERT_EQ(1, m_table.GetFreeCells().GetSize()) << c.kind;
    const CGridCell& cell = m_table.GetFreeCells()[0];
    EXPECT_EQ(c.font, U8(cell.GetFont().GetName())) << c.kind;
    EXPECT_DOUBLE_EQ(f * c.size, cell.GetFont().GetSize()) << c.kind;
    EXPECT_DOUBLE_EQ(u * (20 + c.leftShift), cell.GetLeft()) << c.kind;
    EXPECT_EQ(c.vAlign, cell.GetVerticalAlignment()) << c.kind;
    EXPECT_EQ(-4171, cell.GetOrientation()) << c.kind << ": a control value of 2 turns the text upward";
  }
  // Kinds without a caption of their own make no text cell.
  m_table.RemoveAll();
  auto record = MakeShape(8, -2, _T("List"));
  // Kind 6 is a list box: the control itself is still drawn, but the text in the record is not
  // used.
  record->FormControlType = 6;
  Send(*record);
  EXPECT_EQ(1, m_table.GetShapes().GetSize());
  EXPECT_EQ(0, m_table.GetFreeCells().GetSize());
}

TEST_F(ShapeRecordTest, OnlyPictureFilesTheAddinWritesAreTaken) {
  const std::string pictures = gmtest::ScratchFolder() + "/Pictures";
  fs::create_directories(pictures + "/sub");
  ASSERT_TRUE(CRegistry::SetString(kGridmereKey, _T("PicturesFolder"), gm::FromUtf8(pictures).c_str()));
  // This file lies beside the pictures folder, so the path with two dots below starts with the
  // folder's name and still leads out of it.
  const std::string outside = gmtest::ScratchFolder() + "/secret.png";
  gmtest::WriteFileBytes(outside, "not a picture of the sheet");
  gmtest::WriteFileBytes(pictures + "/sub/chart.bmp", "bmp");
  // The link lies inside the folder and its target outside. It must be refused, so the place of
  // the real file counts and not that of its name.
  fs::create_symlink(outside, pictures + "/link.png");
  const std::string drawing = gmtest::ScratchFolder() + "/Drawings";
  fs::create_directories(drawing + "/Relative Pictures");
  gmtest::WriteFileBytes(drawing + "/Relative Pictures/p.png", "png");

  struct Case {
    std::string path;
    bool accepted;
  };
  // Accepted are existing files below the pictures folder, at any depth, or in the temporary
  // folder. A folder, a device, a missing file and an empty path are refused.
  const std::vector<Case> cases = {
      {pictures + "/sub/chart.bmp", true},
      {TempPicture("shape.wmf"), true},
      {pictures + "/../secret.png", false},
      {outside, false},
      {pictures + "/link.png", false},
      {pictures + "/sub", false},
      {pictures + "/missing.png", false},
      {"/dev/null", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.accepted, CSignalDlg::IsAcceptedPictureFile(gm::FromUtf8(c.path).c_str())) << c.path;

  // A relative pictures folder lies below the drawing's folder.
  ASSERT_TRUE(CRegistry::SetString(kGridmereKey, _T("PicturesFolder"), _T("Relative Pictures")));
  ASSERT_TRUE(CRegistry::SetString(kGridmereKey, _T("CurDrawingFolder"), gm::FromUtf8(drawing + "/").c_str()));
  EXPECT_TRUE(CSignalDlg::IsAcceptedPictureFile(gm::FromUtf8(drawing + "/Relative Pictures/p.png").c_str()));

  // A refused file leaves the object out and says so.
  auto record = MakeShape(13, -2);
  // This file exists, so the refusal comes from where it lies.
  CXlsRecordText::Write(record->PictureFile, gm::FromUtf8(outside).c_str());
  Send(*record);
  EXPECT_EQ(0, m_table.GetShapes().GetSize());
  EXPECT_NE(std::string::npos, CommandLine().find("was left out")) << CommandLine();
  // A record without a file used to be reported as "The picture file  was left out".
  for (const auto& [nType, strObject] : {std::pair{13, std::string("picture")}, std::pair{3, std::string("chart")},
                                        std::pair{1, std::string("drawing object")}}) {
    auto empty = MakeShape(nType, -2);
    empty->Left = 12.5;
    empty->Top = 30;
    // The whole command line is compared below, not searched, so text from earlier records has to
    // go first.
    CommandLine().clear();
    Send(*empty);
    EXPECT_EQ(0, m_table.GetShapes().GetSize());
    EXPECT_EQ("\nThe " + strObject + " at 12.50, 30.00 points was left out: it came without a picture file.",
              CommandLine());
  }
  // A path field without its terminator names no file.
  std::fill_n(record->PictureFile, 260, u'a');
  Send(*record);
  EXPECT_EQ(0, m_table.GetShapes().GetSize());
}

}  // namespace
}  // namespace handovertest
