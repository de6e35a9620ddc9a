/*
 * Saves chains of result buffers under a name in the drawing and reads single items back by index,
 * then does the same through the cell width factor, which is one item of such a record.
 * SaveDrawingVariables files the whole chain, GetDrawingVariable gives one item of it, and
 * GetCellWidthFactor falls back to 1.0 when no usable value is found. None of these calls is given
 * a database, so they depend on the working database. Chains passed in and items handed out are
 * released by the test.
 */
#include <acutads.h>
#include <dbdict.h>
#include <dbxrecrd.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <tchar.h>

#include <limits>

#include "DrawingFixture.h"
#include "UtiFunc.h"

namespace {

using supporttest::DrawingTest;

class DrawingRecord : public DrawingTest {
 protected:
  // Files an object of another kind under a key of the named-object dictionary.
  void FileForeignEntry(LPCTSTR pszKey) {
    AcDbDictionary* pNamed = nullptr;
    ASSERT_EQ(Db()->getNamedObjectsDictionary(pNamed, AcDb::kForWrite), Acad::eOk);
    auto* pForeign = new AcDbXrecord;
    resbuf* pChain = acutBuildList(1, _T("someone else's"), 0);
    pForeign->setFromRbChain(*pChain);
    // The record keeps its own copy of the data, so the chain can be released before the record is
    // filed.
    acutRelRb(pChain);
    AcDbObjectId id;
    ASSERT_EQ(pNamed->setAt(pszKey, pForeign, id), Acad::eOk);
    pForeign->close();
    pNamed->close();
  }
};

TEST_F(DrawingRecord, SavedItemsReadBackByIndex) {
  // The final 0 ends the argument list and is no item: the chain has index 0 (group 70) and index
  // 1 (group 40).
  resbuf* pChain = acutBuildList(70, 1, 40, 1.25, 0);
  EXPECT_TRUE(CUtiFunc::SaveDrawingVariables(_T("Gridmere"), pChain));
  acutRelRb(pChain);
  resbuf* pItem = nullptr;
  // The item comes back alone, without the rest of its chain, and belongs to the caller.
  ASSERT_TRUE(CUtiFunc::GetDrawingVariable(_T("Gridmere"), 1, pItem));
  EXPECT_EQ(pItem->restype, 40);
  EXPECT_EQ(pItem->resval.rreal, 1.25);
  EXPECT_EQ(pItem->rbnext, nullptr);
  acutRelRb(pItem);
  // Cleared after the release, so that the check after the failing calls below can show that they
  // leave the pointer alone.
  pItem = nullptr;
  ASSERT_TRUE(CUtiFunc::GetDrawingVariable(_T("Gridmere"), 0, pItem));
  EXPECT_EQ(pItem->restype, 70);
  EXPECT_EQ(pItem->resval.rint, 1);
  acutRelRb(pItem);
  pItem = nullptr;
  EXPECT_FALSE(CUtiFunc::GetDrawingVariable(_T("Gridmere"), 2, pItem));
  EXPECT_FALSE(CUtiFunc::GetDrawingVariable(_T("Gridmere"), -1, pItem));
  EXPECT_FALSE(CUtiFunc::GetDrawingVariable(_T("Other"), 0, pItem));
  EXPECT_EQ(pItem, nullptr);

  // Saving again replaces the whole chain; a text item comes back as its own copy.
  pChain = acutBuildList(1, _T("second"), 0);
  EXPECT_TRUE(CUtiFunc::SaveDrawingVariables(_T("Gridmere"), pChain));
  acutRelRb(pChain);
  ASSERT_TRUE(CUtiFunc::GetDrawingVariable(_T("Gridmere"), 0, pItem));
  EXPECT_EQ(std::u16string(pItem->resval.rstring), u"second");
  acutRelRb(pItem);
  pItem = nullptr;
  // The first record had an item at index 1; finding none now shows that the old chain was
  // replaced and not merged.
  EXPECT_FALSE(CUtiFunc::GetDrawingVariable(_T("Gridmere"), 1, pItem));
  EXPECT_TRUE(CommandLine().empty());
}

TEST_F(DrawingRecord, RefusedDataIsReportedAsAFailure) {
  // Before, a chain the record refused still gave true after the message.
  resbuf* pChain = acutBuildList(1000, _T("extended data only"), 0);
  EXPECT_FALSE(CUtiFunc::SaveDrawingVariables(_T("Gridmere"), pChain));
  acutRelRb(pChain);
  EXPECT_NE(CommandLine().find("\nFailed to save the drawing variables."), std::string::npos) << CommandLine();
}

TEST_F(DrawingRecord, ForeignVeltropEntryIsLeftAloneAndRefused) {
  // An Xrecord now occupies the key under which the helpers keep their data, so they find an
  // object of the wrong kind there.
  FileForeignEntry(_T("Veltrop"));
  // 2.0 would be a usable factor, so the 1.0 read below proves that nothing was stored.
  resbuf* pChain = acutBuildList(70, 1, 40, 2.0, 0);
  EXPECT_FALSE(CUtiFunc::SaveDrawingVariables(_T("Gridmere"), pChain));
  acutRelRb(pChain);
  EXPECT_NE(CommandLine().find("\nFailed to save the drawing variables."), std::string::npos);
  resbuf* pItem = nullptr;
  EXPECT_FALSE(CUtiFunc::GetDrawingVariable(_T("Gridmere"), 1, pItem));
  EXPECT_EQ(CUtiFunc::GetCellWidthFactor(), 1.0);
  // The foreign entry is still what it was.
  AcDbDictionary* pNamed = nullptr;
  ASSERT_EQ(Db()->getNamedObjectsDictionary(pNamed, AcDb::kForRead), Acad::eOk);
  AcDbObject* pEntry = nullptr;
  ASSERT_EQ(pNamed->getAt(_T("Veltrop"), pEntry, AcDb::kForRead), Acad::eOk);
  pNamed->close();
  EXPECT_NE(AcDbXrecord::cast(pEntry), nullptr);
  pEntry->close();
}

TEST_F(DrawingRecord, WithoutADrawingNothingIsSaved) {
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  resbuf* pChain = acutBuildList(70, 1, 0);
  EXPECT_FALSE(CUtiFunc::SaveDrawingVariables(_T("Gridmere"), pChain));
  acutRelRb(pChain);
  // The whole output is compared, so the message must appear exactly once. This is checked before
  // the reading calls that follow.
  EXPECT_EQ(CommandLine(), "\nFailed to open the named dictionary.");
  resbuf* pItem = nullptr;
  EXPECT_FALSE(CUtiFunc::GetDrawingVariable(_T("Gridmere"), 0, pItem));
  EXPECT_EQ(CUtiFunc::GetCellWidthFactor(), 1.0);
}

TEST_F(DrawingRecord, CellWidthFactorIsUsedOnlyWhenPositiveAndFinite) {
  EXPECT_EQ(CUtiFunc::GetCellWidthFactor(), 1.0);  // no record yet
  struct Case {
    const char* what;
    resbuf* chain;
    double factor;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The factor is the item at index 1 and must be a real number. An integer, a missing item, zero,
  // a negative value, NaN and infinity each give 1.0.
  const Case cases[] = {
      {"1.25", acutBuildList(70, 1, 40, 1.25, 0), 1.25},
      {"0", acutBuildList(70, 1, 40, 0.0, 0), 1.0},
      {"negative", acutBuildList(70, 1, 40, -2.0, 0), 1.0},
      {"NaN", acutBuildList(70, 1, 40, nan, 0), 1.0},
      {"infinite", acutBuildList(70, 1, 40, inf, 0), 1.0},
      {"not a real", acutBuildList(70, 1, 70, 3, 0), 1.0},
      {"one item only", acutBuildList(70, 1, 0), 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Saving succeeds even for unusable factors, since SaveDrawingVariables does not judge the
    // values; the check happens on reading.
    ASSERT_TRUE(CUtiFunc::SaveDrawingVariables(_T("Gridmere"), c.chain));
    acutRelRb(c.chain);
    EXPECT_EQ(CUtiFunc::GetCellWidthFactor(), c.factor);
  }
  // SaveCellWidthFactor does check, and refuses the same kinds of values before they reach the
  // drawing.
  for (double refused : {0.0, -1.0, nan, inf}) EXPECT_FALSE(CUtiFunc::SaveCellWidthFactor(refused)) << refused;
  EXPECT_TRUE(CUtiFunc::SaveCellWidthFactor(0.8));
  EXPECT_EQ(CUtiFunc::GetCellWidthFactor(), 0.8);
}

TEST_F(DrawingRecord, RecordSurvivesSavingAndReadingTheDrawing) {
  ASSERT_TRUE(CUtiFunc::SaveCellWidthFactor(1.5));
  const std::string dxf = gmtest::ScratchFolder() + "/record.dxf";
  ASSERT_EQ(Db()->dxfOut(CString(gm::FromUtf8(dxf).c_str())), Acad::eOk) << gm::ToUtf8(Db()->dxfErrorText());
  EXPECT_EQ(gmtest::CheckDxf(dxf), "");
  AcDbDatabase read(false, true);
  ASSERT_EQ(read.readDwgFile(CString(gm::FromUtf8(dxf).c_str())), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  // GetCellWidthFactor takes no database, so the one just read has to be made current. It is
  // switched back before it is destroyed.
  acdbHostApplicationServices()->setWorkingDatabase(&read);
  EXPECT_EQ(CUtiFunc::GetCellWidthFactor(), 1.5);
  acdbHostApplicationServices()->setWorkingDatabase(Db());
}

}  // namespace
