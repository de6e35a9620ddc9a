/*
 * Checks how CUtiFunc stores texts as extended data on a drawing entity and reads them back. SetUp
 * appends a line, the tests write to it through the helpers by object id, open pointer or entity
 * name, and Data() reads the raw chain past the helpers to show what was really stored.
 * CommandLine() supplies the messages printed on failure, which are part of what is tested. An
 * object that a test opens for write has to be closed before anything opens it again by id.
 */
#include <acutads.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <tchar.h>

#include "DrawingFixture.h"
#include "UtiFunc.h"

namespace {

using supporttest::DrawingTest;

// Extended data are kept per application name, so a write and the read that checks it must use the
// same one.
const LPCTSTR kApp = _T("5B4D5B1E-0000-4000-8000-00000000A001");

class UtiFuncXData : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    m_lineId = CUtiFunc::AppendEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs with a
    // null id.
    ASSERT_FALSE(m_lineId.isNull());
  }
  AcDbObjectId LineId() const { return m_lineId; }

  // The group codes and texts of the application's data, "1001" first.
  std::vector<std::pair<int, std::u16string>> Data() {
    std::vector<std::pair<int, std::u16string>> items;
    AcDbObject* pObject = nullptr;
    EXPECT_EQ(acdbOpenObject(pObject, m_lineId, AcDb::kForRead), Acad::eOk);
    // xData returns a list of its own that the caller must release, which is why it can still be
    // walked after the object is closed.
    resbuf* pChain = pObject->xData(kApp);
    pObject->close();
    // Reading rstring is right only for groups that hold text, such as the 1000 and 1001 written
    // here.
    for (const resbuf* p = pChain; p; p = p->rbnext) items.emplace_back(p->restype, p->resval.rstring);
    acutRelRb(pChain);
    return items;
  }

 private:
  AcDbObjectId m_lineId;
};

using Items = std::vector<std::pair<int, std::u16string>>;

// Without the last argument a write replaces the application's whole data; with true it adds one
// more 1000 item behind the others.
TEST_F(UtiFuncXData, ReplaceAndAppend) {
  EXPECT_TRUE(CUtiFunc::setxdata(LineId(), kApp, _T("C:\\a.xlsx")));
  EXPECT_TRUE(CUtiFunc::setxdata(LineId(), kApp, _T("C:\\b.xlsx")));
  EXPECT_EQ(Data(), (Items{{1001, kApp}, {1000, u"C:\\b.xlsx"}}));
  EXPECT_TRUE(CUtiFunc::setxdata(LineId(), kApp, _T("Sheet1"), true));
  EXPECT_TRUE(CUtiFunc::setxdata(LineId(), kApp, nullptr, true));  // an empty item
  EXPECT_EQ(Data(), (Items{{1001, kApp}, {1000, u"C:\\b.xlsx"}, {1000, u"Sheet1"}, {1000, u""}}));
  CString strText;
  // With three strings stored, the reader returns the first one.
  EXPECT_TRUE(CUtiFunc::GetXDataStringById(LineId(), kApp, strText));
  EXPECT_EQ(strText, CString(_T("C:\\b.xlsx")));

  // An object the caller opened for write is written as it is.
  AcDbObject* pObject = nullptr;
  ASSERT_EQ(acdbOpenObject(pObject, LineId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_TRUE(CUtiFunc::SetXDataString(pObject, kApp, _T("again")));
  // The helper used the caller's open object, so closing it remains the caller's task.
  pObject->close();
  EXPECT_EQ(Data(), (Items{{1001, kApp}, {1000, u"again"}}));
  EXPECT_TRUE(CommandLine().empty());
}

TEST_F(UtiFuncXData, RefusedWriteKeepsTheLinkAndSaysSo) {
  ASSERT_TRUE(CUtiFunc::setxdata(LineId(), kApp, _T("C:\\short.xlsx")));
  // Before, a path over the host's 255 bytes was dropped while true came back.
  CString strLong(_T("C:\\"));
  // 3 + 300 characters, well over the limit of 255.
  strLong += CString(_T('d'), 300);
  EXPECT_FALSE(CUtiFunc::setxdata(LineId(), kApp, strLong));
  EXPECT_NE(CommandLine().find("\nUtiFunc("), std::string::npos) << CommandLine();
  EXPECT_NE(CommandLine().find("): ARX ERROR: eStringTooLong\n"), std::string::npos) << CommandLine();
  // The refused write must leave the earlier text in place, not an emptied or shortened one.
  EXPECT_EQ(Data(), (Items{{1001, kApp}, {1000, u"C:\\short.xlsx"}}));
  // The same for a new application.
  EXPECT_FALSE(CUtiFunc::setxdata(LineId(), _T("GM_OTHER"), strLong));

  // Two readers: the object cannot be upgraded to write.
  AcDbObject* pFirst = nullptr;
  AcDbObject* pSecond = nullptr;
  // SetXDataString has to raise its read access to write, and the host refuses that while a second
  // reader holds the object.
  ASSERT_EQ(acdbOpenObject(pFirst, LineId(), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(pSecond, LineId(), AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(CUtiFunc::SetXDataString(pFirst, kApp, _T("C:\\new.xlsx")));
  pSecond->close();
  pFirst->close();
  EXPECT_EQ(Data(), (Items{{1001, kApp}, {1000, u"C:\\short.xlsx"}}));
  EXPECT_NE(CommandLine().find("ARX ERROR: eHadMultipleReaders"), std::string::npos);
}

TEST_F(UtiFuncXData, MissingObjectOrApplication) {
  EXPECT_FALSE(CUtiFunc::SetXDataString(nullptr, kApp, _T("x")));
  EXPECT_FALSE(CUtiFunc::setxdata(LineId(), _T(""), _T("x")));
  EXPECT_FALSE(CUtiFunc::setxdata(LineId(), nullptr, _T("x")));
  // Checked before the erase: a missing object or application name is refused silently, whereas an
  // id that cannot be opened prints a message.
  EXPECT_TRUE(CommandLine().empty());
  ASSERT_TRUE(CUtiFunc::EraseObject(LineId()));
  EXPECT_FALSE(CUtiFunc::setxdata(LineId(), kApp, _T("x")));
  EXPECT_EQ(CommandLine(), "acdbOpenEntity failed in setxdata function");
}

TEST_F(UtiFuncXData, ReadingLeavesOrEmptiesTheText) {
  CString strText(_T("before"));
  // The out text has two failure results: emptied when the application has no data on the object,
  // and left alone when there is no usable string or the arguments are refused.
  EXPECT_FALSE(CUtiFunc::GetXDataStringById(LineId(), kApp, strText));  // no data: emptied
  EXPECT_TRUE(strText.IsEmpty());

  // Data that hold a string only inside a list: false, text unchanged.
  acdbRegApp(kApp);
  // The 1002 braces make "inside" a nested item, which the reader does not take for the
  // application's text. The final 0 ends the argument list.
  resbuf* pChain = acutBuildList(1001, kApp, 1002, _T("{"), 1000, _T("inside"), 1002, _T("}"), 0);
  AcDbObject* pObject = nullptr;
  ASSERT_EQ(acdbOpenObject(pObject, LineId(), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(pObject->setXData(pChain), Acad::eOk);
  pObject->close();
  acutRelRb(pChain);
  strText = _T("before");
  EXPECT_FALSE(CUtiFunc::GetXDataStringById(LineId(), kApp, strText));
  EXPECT_EQ(strText, CString(_T("before")));
  // No application name asks for nothing (the host would give every application's data).
  EXPECT_FALSE(CUtiFunc::GetXDataStringById(LineId(), _T(""), strText));
  EXPECT_EQ(strText, CString(_T("before")));
  EXPECT_FALSE(CUtiFunc::GetXDataStringById(AcDbObjectId::kNull, kApp, strText));
  EXPECT_EQ(strText, CString(_T("before")));
}

TEST_F(UtiFuncXData, EntityNames) {
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, LineId()), Acad::eOk);
  EXPECT_TRUE(CUtiFunc::SetXDataStringByName(name, kApp, _T("by name")));
  CString strText;
  EXPECT_TRUE(CUtiFunc::GetXDataStringByName(name, kApp, strText));
  EXPECT_EQ(strText, CString(_T("by name")));
  // A zero name belongs to no entity: the setter refuses it silently, the getter reports it.
  ads_name none = {0, 0};
  EXPECT_FALSE(CUtiFunc::SetXDataStringByName(none, kApp, _T("x")));
  EXPECT_TRUE(CommandLine().empty());
  EXPECT_FALSE(CUtiFunc::GetXDataStringByName(none, kApp, strText));
  // rfind from position 0 tests for a beginning, which leaves the line number that follows out of
  // the comparison.
  EXPECT_EQ(CommandLine().rfind("\nacdbGetObjectId failed in FILE: UtiFunc;LINE: ", 0), 0u) << CommandLine();
}

}  // namespace
