/*
 * Exercises the editor-side helpers: conversions between coordinate systems, prompts and picking,
 * queued input, file lookup, dialogs, fonts and list controls. The fixture makes its drawing the
 * current document and puts a scripted source behind the prompts, so a test queues its answers
 * first, then calls the helper, then looks at the result, the command line text and the drawing.
 * The coordinate tests compare against values that can be worked out by hand. Tests of pure
 * geometry and of window controls use no fixture, as they need no drawing.
 */
#include "ArxUtilsEditor.h"

#include <acdocman.h>
#include <acedads.h>
#include <afxwin.h>
#include <dbents.h>
#include <gm/CadHost.h>
#include <gmtest/ScriptedInput.h>
#include <gmtest/ScriptedUi.h>
#include <tchar.h>
#include <winbase.h>

#include <filesystem>
#include <fstream>

#include "DrawingFixture.h"
#include "UtiFunc.h"

namespace {

using supporttest::DrawingTest;

// The drawing is the current document, and the prompts take the test's answers.
class ArxUtilsEditor : public DrawingTest {
 protected:
  // The base runs first because it provides the database that the document is opened on. The input
  // source is installed last, with the document already in place.
  void SetUp() override {
    DrawingTest::SetUp();
    m_pDoc = gm::cad::OpenDocument(Db());
    gm::cad::SetInputSource(&m_answers);
  }
  // Undoes SetUp in reverse: scripted input ends while the document is still open, and the
  // document closes before the base lets go of the drawing.
  void TearDown() override {
    gmtest::EndScriptedInput(m_answers);
    gm::cad::CloseDocument(m_pDoc);
    DrawingTest::TearDown();
  }
  void Answer(std::initializer_list<const char16_t*> lines) { m_answers.Answer(lines); }
  AcDbObjectId AddLine(const AcGePoint3d& from, const AcGePoint3d& to) {
    return CUtiFunc::AppendEntity(new AcDbLine(from, to));
  }
  // The handle as text serves as the scripted answer to an entity prompt, in place of a mouse
  // pick.
  static std::u16string Handle(AcDbObjectId id) {
    CString strHandle;
    AcDbObject* pObject = nullptr;
    acdbOpenObject(pObject, id, AcDb::kForRead);
    AcDbHandle handle;
    pObject->getAcDbHandle(handle);
    pObject->close();
    // A 64-bit handle takes at most 16 hexadecimal digits, so 20 characters leave room for the
    // terminator.
    ACHAR text[20];
    handle.getIntoAsciiBuffer(text, 20);
    return text;
  }
  static AcGePoint3d StartOf(AcDbObjectId id) {
    AcDbLine* pLine = nullptr;
    EXPECT_EQ(acdbOpenObject(pLine, id, AcDb::kForRead), Acad::eOk);
    // If the open fails the expectation above records it, and the origin is returned so that the
    // test goes on without touching a null pointer.
    const AcGePoint3d start = pLine ? pLine->startPoint() : AcGePoint3d();
    if (pLine) pLine->close();
    return start;
  }

 private:
  gmtest::ScriptedInput m_answers;
  AcApDocument* m_pDoc = nullptr;
};

TEST(ArxUtilsCoordinates, EntityCoordinateSystems) {
  struct Case {
    AcGeVector3d normal;
    AcGeVector3d reference;
  };
  // The x axis is the reference crossed with the normal. World Y is the reference when the
  // normal's x and y parts are both below 1/64 = 0.015625, otherwise world Z. The first two
  // normals, with parts of about 0.01 and 0.02, lie on either side of that limit.
  const Case cases[] = {
      {AcGeVector3d(0.01, 0.01, 1).normal(), AcGeVector3d::kYAxis},  // both parts below 1/64
      {AcGeVector3d(0.02, 0, 1).normal(), AcGeVector3d::kZAxis},
      {AcGeVector3d(1, 0, 0), AcGeVector3d::kZAxis},
  };
  for (const Case& c : cases) {
    AcGeMatrix3d matrix;
    getEcsMatrix(AcGePoint3d(1, 2, 3), c.normal, matrix);
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    matrix.getCoordSystem(origin, x, y, z);
    EXPECT_EQ(origin, AcGePoint3d(1, 2, 3));
    EXPECT_TRUE(x.isEqualTo(c.reference.crossProduct(c.normal).normal()));
    EXPECT_TRUE(y.isEqualTo(c.normal.crossProduct(x).normal()));
    EXPECT_TRUE(z.isEqualTo(c.normal));
    AcGeVector3d xAxis;
    getEcsXAxis(c.normal, xAxis);
    EXPECT_TRUE(xAxis.isEqualTo(x));
  }
  AcGeMatrix3d matrix;
  // World Z as normal picks Y as the reference, and Y cross Z is X, so the entity system equals
  // the world and the matrix is the identity.
  getEcsMatrix(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, matrix);
  EXPECT_TRUE(matrix.isEqualTo(AcGeMatrix3d()));

  AcGePlane plane;
  AcGeVector3d xAxis;
  getEcsPlane(AcGePoint3d(4, 5, 6), AcGeVector3d::kZAxis, plane, xAxis);
  EXPECT_EQ(plane.pointOnPlane(), AcGePoint3d(4, 5, 6));
  EXPECT_TRUE(plane.normal().isEqualTo(AcGeVector3d::kZAxis));
  EXPECT_TRUE(xAxis.isEqualTo(AcGeVector3d::kXAxis));
  // For the normal (-1,0,0) the x axis is Z cross -X = -Y, which is why one unit along it lands at
  // (0,-1,0).
  EXPECT_EQ(ecsToWcs(AcGePoint3d(1, 0, 0), AcGeVector3d(-1, 0, 0)), AcGePoint3d(0, -1, 0));
  EXPECT_EQ(midpoint(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 4, -6)), AcGePoint3d(1, 2, -3));
}

TEST_F(ArxUtilsEditor, UserCoordinateSystem) {
  const AcGePoint3d point(1, 2, 3);
  EXPECT_EQ(ucsToWcs(point), point) << "the world until a UCS is set";
  // The UCS is turned a quarter turn about Z and moved: its x runs along world Y and its y along
  // world -X. The point (1,0,0) thus becomes (10,0,0) + (0,1,0) = (10,1,0).
  ASSERT_EQ(Db()->setUcs(AcGePoint3d(10, 0, 0), AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis), Acad::eOk);
  EXPECT_TRUE(ucsToWcs(AcGePoint3d(1, 0, 0)).isEqualTo(AcGePoint3d(10, 1, 0)));
  EXPECT_TRUE(wcsToUcs(ucsToWcs(point)).isEqualTo(point));
  // A vector is only turned; the origin's offset of 10 must not be added to it as it is to a
  // point.
  EXPECT_TRUE(ucsToWcs(AcGeVector3d(1, 0, 0)).isEqualTo(AcGeVector3d(0, 1, 0)));
  AcGePoint3dArray points;
  points.append(AcGePoint3d(0, 0, 0));
  ucsToWcs(points);
  EXPECT_TRUE(points[0].isEqualTo(AcGePoint3d(10, 0, 0)));
  wcsToUcs(points);
  EXPECT_TRUE(points[0].isEqualTo(AcGePoint3d(0, 0, 0)));

  AcGeVector3d axis;
  // With a null database the axis still comes from the UCS just set on the current drawing.
  getUcsYAxis(axis, nullptr);
  EXPECT_TRUE(axis.isEqualTo(-AcGeVector3d::kXAxis));
  getUcsZAxis(axis, Db());
  EXPECT_TRUE(axis.isEqualTo(AcGeVector3d::kZAxis));
  AcGePlane plane;
  getUcsPlane(plane, Db());
  EXPECT_EQ(plane.pointOnPlane(), AcGePoint3d(10, 0, 0));
  AcGeMatrix3d matrix;
  getUcsToWcsMatrix(matrix, AcGePoint3d(0, 0, 5), Db());
  // The matrix is applied to world points and gives UCS coordinates, with the UCS origin shifted
  // by (0,0,5). World (10,0,5) is then the origin, and (10,1,5) lies one unit along the UCS x
  // axis.
  EXPECT_TRUE((matrix * AcGePoint3d(10, 0, 5)).isEqualTo(AcGePoint3d::kOrigin));
  EXPECT_TRUE((matrix * AcGePoint3d(10, 1, 5)).isEqualTo(AcGePoint3d(1, 0, 0)));

  // The console host shows the world in plan view: the display system is the world's.
  EXPECT_TRUE(dcsToUcs(AcGePoint2d(10, 1)).isEqualTo(AcGePoint3d(1, 0, 0)));
  EXPECT_TRUE(ucsToDcs(AcGePoint3d(1, 0, 0)).isEqualTo(AcGePoint2d(10, 1)));

  // The line is a local object outside the database, so the helpers transform it in place without
  // opening or closing anything.
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(transformUcsToWcs(&line, Db()), Acad::eOk);
  EXPECT_TRUE(line.endPoint().isEqualTo(AcGePoint3d(10, 1, 0)));
  EXPECT_EQ(transformWcsToUcs(&line, Db()), Acad::eOk);
  EXPECT_TRUE(line.endPoint().isEqualTo(AcGePoint3d(1, 0, 0)));
  EXPECT_EQ(transformUcsToWcs(nullptr, Db()), Acad::eNullEntityPointer);
}

TEST_F(ArxUtilsEditor, DragMovesByThePickedPointOrDeletesOnCancel) {
  const AcDbObjectId moved = AddLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 1, 0));
  // The base point is (1,1,0), so picking 6,1 moves the line by (5,0,0) and its start goes from
  // (1,1,0) to (6,1,0).
  Answer({u"6,1"});
  EXPECT_EQ(dragEntity(moved, _T("\nPlace it: "), AcGePoint3d(1, 1, 0)), RTNORM);
  EXPECT_TRUE(StartOf(moved).isEqualTo(AcGePoint3d(6, 1, 0)));

  const AcDbObjectId dropped = AddLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // Cancelling the placement erases the entity as well as returning RTCAN, so a caller must not go
  // on using its id.
  Answer({u"^C"});
  EXPECT_EQ(dragEntity(dropped, _T("\nPlace it: "), AcGePoint3d::kOrigin), RTCAN);
  EXPECT_TRUE(dropped.isErased());
  EXPECT_EQ(dragEntity(AcDbObjectId::kNull, _T("\nPlace it: "), AcGePoint3d::kOrigin), RTCAN);
  ads_matrix matrix;
  ads_point cursor = {1, 2, 3};
  // The cursor goes into the last column as the translation, and the diagonal stays 1, so the
  // entity is moved without turning or scaling.
  EXPECT_EQ(dragTranslation(cursor, matrix), RTNORM);
  EXPECT_EQ(matrix[0][3], 1);
  EXPECT_EQ(matrix[2][3], 3);
  EXPECT_EQ(matrix[1][1], 1);
}

TEST_F(ArxUtilsEditor, PickingAnEntity) {
  const AcDbObjectId lineId = AddLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  Answer({Handle(lineId).c_str()});
  // A null prompt falls back to the standard text checked below. The entity comes back open, so
  // the caller has to close it.
  AcDbEntity* pEntity = selectEntity(nullptr, AcDb::kForRead);
  ASSERT_NE(pEntity, nullptr);
  EXPECT_EQ(pEntity->objectId(), lineId);
  pEntity->close();
  EXPECT_NE(CommandLine().find("\nSelect an entity: "), std::string::npos);

  // An empty answer picks nothing: the function returns false and says so right behind its own
  // prompt.
  Answer({u""});
  AcDbObjectId picked;
  EXPECT_FALSE(selectEntityId(_T("\nWhich one? "), picked));
  EXPECT_NE(CommandLine().find("\nWhich one? \nNothing selected."), std::string::npos) << CommandLine();
}

TEST_F(ArxUtilsEditor, PausesAndQueuedInput) {
  Answer({u""});
  EXPECT_EQ(pauseForReturn(), RTNORM);
  EXPECT_NE(CommandLine().find("\nPAUSE: Press <RETURN> to continue >>> "), std::string::npos);

  sendCommand(_T("REGEN"));
  // The empty command must queue nothing. If it did, the first read after cancelCommand would
  // return that input and not RTCAN.
  sendCommand(_T(""));
  ACHAR text[64];
  ASSERT_EQ(acedGetString(0, u"", text), RTNORM);
  EXPECT_EQ(std::u16string(text), u"REGEN");
  cancelCommand();
  // Two reads in a row are cancelled, so one call to cancelCommand queues two cancels.
  EXPECT_EQ(acedGetString(0, u"", text), RTCAN);
  EXPECT_EQ(acedGetString(0, u"", text), RTCAN);
}

TEST_F(ArxUtilsEditor, SupportFilesAndFullPaths) {
  const std::string folder = gmtest::ScratchFolder() + "/drawings";
  std::filesystem::create_directories(folder + "/sub");
  std::ofstream(folder + "/support.lin") << "*X\n";
  // Saving here places the drawing in this folder, which is where the support file is found and
  // what relative paths are resolved against.
  ASSERT_EQ(Db()->saveAs(gm::FromUtf8(folder + "/plan.dxf").c_str()), Acad::eOk);

  CString strPath;
  EXPECT_EQ(findSupportFile(_T("support.lin"), strPath), Acad::eOk);
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(strPath)), folder + "/support.lin");
  EXPECT_TRUE(Boxes().empty());
  // A file that cannot be found is reported in a message box, besides the error status.
  EXPECT_EQ(findSupportFile(_T("missing.lin"), strPath), Acad::eInvalidInput);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Could not find standard AutoCAD file \"missing.lin\".");
  EXPECT_EQ(Boxes()[0].caption, "Gridmere");

  WCHAR before[MAX_PATH], after[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, before);
  // Backslashes and slashes may be mixed, and "sub\.." cancels out. The workbook does not exist,
  // so the path is built from text alone.
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(getFullPath(_T("sub\\..\\sub/x.xlsx")))), folder + "/sub/x.xlsx");
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(getFullPath(_T("/tmp/a/./b.xlsx")))), "/tmp/a/b.xlsx");
  GetCurrentDirectoryW(MAX_PATH, after);
  // Resolving a path must leave the process's current directory as it was.
  EXPECT_EQ(std::u16string(before), std::u16string(after));
}

TEST_F(ArxUtilsEditor, FileDialogs) {
  gmtest::ScriptedUi ui;
  const std::string folder = gmtest::ScratchFolder();
  // Scripted replies are tied to a dialog by its title, so the titles passed below must match
  // these exactly.
  ui.On(u"Open a list", {u"FILE " + gm::FromUtf8(folder) + u"/a.gmxls"});
  CString strPath;
  EXPECT_EQ(getOpenFileName(_T("Open a list"), _T(""), _T("gmxls"), strPath, false, false), Acad::eOk);
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(strPath)), folder + "/a.gmxls");
  ui.On(u"Save a list", {u"CLICK IDCANCEL"});
  EXPECT_EQ(getSaveFileName(_T("Save a list"), _T("b"), _T("gmxls"), strPath, true, true), Acad::eInvalidInput);
}

TEST_F(ArxUtilsEditor, Fonts) {
  int nCharset = -1, nPitch = -1;
  // An unknown face still counts as success here and gets default values, whereas
  // getFontPitchAndFamily answers 0 for it. For Arial the two functions have to agree.
  EXPECT_EQ(getFontInfo(_T("No Such Face At All"), nCharset, nPitch), 1);
  EXPECT_EQ(nCharset, 0);
  EXPECT_EQ(nPitch, 34);
  EXPECT_EQ(getFontPitchAndFamily(_T("No Such Face At All"), 0), 0);
  EXPECT_EQ(getFontInfo(_T("Arial"), nCharset, nPitch), 1);
  EXPECT_EQ(getFontPitchAndFamily(_T("Arial"), nCharset), nPitch);
}

TEST(ArxUtilsControls, ComboAndListBoxes) {
  const HWND parent = CreateWindowExW(0, u"Static", u"parent", 0, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  CComboBox combo;
  // The box is only 40 wide, far less than its items need, and has no sort style, so the items
  // keep the order they were added in.
  combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 40, 20), CWnd::FromHandle(parent), 116);
  CFont font;
  font.CreatePointFont(80, _T("Arial"));
  combo.SetFont(&font);
  EXPECT_EQ(findComboItemData(&combo, 7), -1);
  // The value 7 is stored twice, at indexes 1 and 2, and the search has to return the first.
  for (DWORD_PTR data : {5, 7, 7}) combo.SetItemData(combo.AddString(_T("A much longer layer name")), data);
  EXPECT_EQ(findComboItemData(&combo, 7), 1);
  EXPECT_EQ(findComboItemData(&combo, 9), -1);
  EXPECT_EQ(findComboItemData(nullptr, 7), -1);

  fitComboDropWidth(&combo);
  int nText = 0, nAverage = 0, nBlank = 0;
  ASSERT_TRUE(CUtiFunc::MeasureComboItems(&combo, nText, nAverage, nBlank));
  EXPECT_GT(nBlank, 0);
  // The two fitting functions pad differently. This one adds a blank's width and the scroll bar to
  // the widest text; the CUtiFunc one adds an average character width, two edges and the scroll
  // bar.
  EXPECT_EQ(combo.GetDroppedWidth(), nText + GetSystemMetrics(SM_CXVSCROLL) + nBlank);
  CUtiFunc::FitComboDropWidth(&combo);
  EXPECT_EQ(combo.GetDroppedWidth(), nText + nAverage + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL));

  CListBox list;
  list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 40, 100, 140), CWnd::FromHandle(parent), 117);
  EXPECT_EQ(findListItemData(&list, 3), -1);
  list.SetItemData(list.AddString(_T("one")), 3);
  EXPECT_EQ(findListItemData(&list, 3), 0);
  // The controls are destroyed through their wrappers before the parent, whose destruction would
  // otherwise take the child windows with it.
  list.DestroyWindow();
  combo.DestroyWindow();
  DestroyWindow(parent);
}

}  // namespace
