// The plug-in calls Excel by dispatch id. Every id of its list must be the id Excel
// gives the member's name on the interface the plug-in calls it on, and every constant
// the type library's value: an id or a constant changed on one side only fails here.
#include <ExcelUtilsDispatch.h>
#include <excel.h>
#include <gm/Utf.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#define GM_CHECK_AGAINST_TYPE_LIBRARY(constant, name, value) \
  static_assert(excelutils::constant == Excel::name, #constant " differs from Excel's type library");
GM_EXCEL_UTILS_CONSTANTS(GM_CHECK_AGAINST_TYPE_LIBRARY)
#undef GM_CHECK_AGAINST_TYPE_LIBRARY

namespace {

struct DispatchRow {
  const char* constant;
  DISPID id;
  IID iface;
  const char* ifaceName;
  const WCHAR* member;
};

#define GM_DISPATCH_ROW(constant, id, iface, member) {#constant, excelutils::constant, __uuidof(iface), #iface, _T(#member)},
#define GM_DISPATCH_ALSO_ROW(constant, iface, member) GM_DISPATCH_ROW(constant, 0, iface, member)
const DispatchRow kRows[] = {GM_EXCEL_DISPIDS(GM_DISPATCH_ROW, GM_DISPATCH_ALSO_ROW)};
#undef GM_DISPATCH_ROW
#undef GM_DISPATCH_ALSO_ROW

class ExcelDispatchIds : public ::testing::Test {
 protected:
  void SetUp() override { CoInitialize(nullptr); }
  void TearDown() override {
    m_objects.clear();
    if (m_app) {
      m_app->PutDisplayAlerts(0, VARIANT_FALSE);
      m_app->Quit();
      m_app = nullptr;
    }
    CoUninitialize();
  }

  // An object of every interface the list names, reached through the type library's
  // wrappers (no dispatch id of the list is used on the way).
  void ReachEveryInterface() {
    ASSERT_EQ(m_app.CreateInstance(u"Excel.Application"), S_OK);
    Excel::WorkbooksPtr books = m_app->GetWorkbooks();
    Excel::_WorkbookPtr book = books->Add();
    Excel::_WorksheetPtr sheet = m_app->GetActiveSheet();
    ASSERT_TRUE(sheet);
    Excel::RangePtr cell = sheet->GetRange(u"B2");
    Excel::BordersPtr borders = cell->GetBorders();
    Office::DocumentPropertiesPtr properties = book->GetBuiltinDocumentProperties();
    ASSERT_TRUE(properties);
    m_objects = {m_app,
                 books,
                 book,
                 book->GetWorksheets(),
                 sheet,
                 cell,
                 cell->GetFont(),
                 cell->GetInterior(),
                 borders,
                 borders->GetItem(Excel::xlEdgeTop),
                 cell->AddComment(u"note"),
                 cell->GetHyperlinks(),
                 sheet->GetPageSetup(),
                 properties,
                 properties->GetItem(u"Title"),
                 m_app->GetCOMAddIns()};
  }

  // The object's face for the interface; null when no object reached has it.
  IDispatchPtr FaceOf(const IID& iface) const {
    for (const IDispatchPtr& object : m_objects) {
      IDispatch* face = nullptr;
      if (object && SUCCEEDED(object->QueryInterface(iface, reinterpret_cast<void**>(&face)))) return IDispatchPtr(face, false);
    }
    return nullptr;
  }

  Excel::_ApplicationPtr m_app;
  std::vector<IDispatchPtr> m_objects;
};

TEST_F(ExcelDispatchIds, EveryIdOfThePlugInIsExcelsIdOfTheMembersName) {
  ReachEveryInterface();
  for (const DispatchRow& row : kRows) {
    const std::string where = std::string(row.constant) + ": " + row.ifaceName + "." + gm::ToUtf8(row.member);
    IDispatchPtr face = FaceOf(row.iface);
    ASSERT_TRUE(face) << where << ": no object reached answers as the interface";
    LPOLESTR name = const_cast<LPOLESTR>(row.member);
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(face->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK) << where << ": no such member";
    EXPECT_EQ(id, row.id) << where;
  }
}

TEST(ExcelInterfaceIds, TheInterfacesThePlugInAsksForAreTheTypeLibrarys) {
  EXPECT_TRUE(excelutils::kRangeInterface == __uuidof(Excel::Range));
  EXPECT_TRUE(excelutils::kWindowInterface == __uuidof(Excel::Window));
}

}  // namespace
