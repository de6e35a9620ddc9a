// Setting the hand-over to Excel up and taking it down: the registry values, the
// add-in's registration, Office's disabled items, the layer-list mapping and the
// receiver window.
#include <ExcelUtils.h>
#include <UtiFunc.h>
#include <dbsymtb.h>
#include <gm/xl/ExcelServer.h>
#include <gmtest/Fixture.h>

#include "CSignalDlg.h"
#include "HandOverFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace handovertest {
namespace {

// The layer list as the add-in reads it: opened read-only by name.
std::u16string ReadLayerMapping(SIZE_T* pRegionSize = nullptr) {
  HANDLE hMapping = OpenFileMappingW(FILE_MAP_READ, FALSE, GRIDMERE_LAYER_MAPPING_NAME);
  if (!hMapping) return u"<no mapping>";
  const auto* pView = static_cast<const WCHAR*>(MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, 0));
  MEMORY_BASIC_INFORMATION info{};
  VirtualQuery(pView, &info, sizeof info);
  if (pRegionSize) *pRegionSize = info.RegionSize;
  std::u16string text(pView, std::char_traits<char16_t>::length(pView));
  UnmapViewOfFile(pView);
  CloseHandle(hMapping);
  return text;
}

// A name with "|" stands for a layer of an attached drawing: this host attaches none,
// so the layer is renamed once it is in the table.
void AddLayer(AcDbDatabase* pDb, LPCTSTR pszName, bool bMakeCurrent = false) {
  AcDbLayerTable* pTable = nullptr;
  ASSERT_EQ(Acad::eOk, pDb->getLayerTable(pTable, AcDb::kForWrite));
  auto* pLayer = new AcDbLayerTableRecord;
  pLayer->setName(_T("Scratch"));
  AcDbObjectId layerId;
  ASSERT_EQ(Acad::eOk, pTable->add(layerId, pLayer));
  ASSERT_EQ(Acad::eOk, pLayer->setName(pszName));
  pLayer->close();
  pTable->close();
  if (bMakeCurrent) {
    ASSERT_EQ(Acad::eOk, pDb->setClayer(layerId));
  }
}

const std::u16string kTag = u"9E8AD1F9-1A5E-48c9-BB9E-20FBA39AA9DB";

TEST_F(HandOverTest, SetUpWritesTheRegistryRegistersTheAddinAndCreatesTheReceiver) {
  CGridmereState::FuncState = CGridmereState::kEdit;
  CGridmere table;
  ASSERT_TRUE(InitExcelEnvironment(m_hMapping, &table));
  EXPECT_EQ(1, CRegistry::GetDword(kGridmereKey, _T("FuncState"), -1));
  EXPECT_EQ("", U8(CRegistry::GetString(kGridmereKey, _T("CurDrawingFolder"), _T("unset"))))
      << "a drawing never saved";
  EXPECT_EQ(3, LoadBehavior());
  {
    CRegistry::SetRoot(HKEY_CURRENT_USER, _T("Microsoft\\Office\\Excel\\Addins"));
    EXPECT_EQ("GridmereBrx", U8(CRegistry::GetString(_T("Gridmere.GMBRXV19"), _T("FriendlyName"), _T(""))));
    EXPECT_EQ("GridmereBrx", U8(CRegistry::GetString(_T("Gridmere.GMBRXV19"), _T("Description"), _T(""))));
    EXPECT_EQ(1, CRegistry::GetDword(_T("Gridmere.GMBRXV19"), _T("CommandLineSafe"), 0));
    CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
  }
  AcDbLinetypeTable* pLinetypes = nullptr;
  ASSERT_EQ(Acad::eOk, Db()->getLinetypeTable(pLinetypes, AcDb::kForRead));
  EXPECT_TRUE(pLinetypes->has(_T("DASHED")) && pLinetypes->has(_T("DOT"))) << "the border linetypes are loaded";
  pLinetypes->close();

  CSignalDlg* pReceiver = GetSignalDlg();
  ASSERT_NE(nullptr, pReceiver);
  EXPECT_EQ(pReceiver->GetSafeHwnd(), FindWindowW(nullptr, GRIDMERE_RECEIVER_CAPTION));
  EXPECT_FALSE(pReceiver->IsWindowVisible());
  EXPECT_EQ(&table, pReceiver->GetTargetTable());
  EXPECT_DOUBLE_EQ(1.0, pReceiver->GetCellWidthFactor());
}

TEST_F(HandOverTest, TheDrawingsFolderAndCellWidthFactorReachTheAddinAndTheReceiver) {
  const std::string folder = gmtest::ScratchFolder();
  ASSERT_EQ(Acad::eOk, Db()->saveAs(gm::FromUtf8(folder + "/plan.dxf").c_str()));
  ASSERT_TRUE(CUtiFunc::SaveCellWidthFactor(1.25));
  CGridmere table;
  ASSERT_TRUE(InitExcelEnvironment(m_hMapping, &table));
  EXPECT_EQ(folder + "/", U8(CRegistry::GetString(kGridmereKey, _T("CurDrawingFolder"), _T(""))));
  EXPECT_DOUBLE_EQ(1.25, GetSignalDlg()->GetCellWidthFactor());
}

TEST_F(HandOverTest, TheLayerListOfASingleLayerDrawing) {
  ASSERT_TRUE(InitExcelEnvironment(m_hMapping, nullptr));
  SIZE_T regionSize = 0;
  const std::u16string text = ReadLayerMapping(&regionSize);
  EXPECT_EQ(kTag + u"|*0|\n", text);
  EXPECT_EQ(41u, text.size());
  EXPECT_GE(regionSize, SIZE_T{84});
  // The mapping is exactly 41 x 2 + 2 bytes: a second request of that name gets its size.
  HANDLE hSame = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 1, GRIDMERE_LAYER_MAPPING_NAME);
  EXPECT_EQ(DWORD{ERROR_ALREADY_EXISTS}, GetLastError());
  CloseHandle(hSame);
}

TEST_F(HandOverTest, TheLayerListLeavesOutExternalReferenceLayers) {
  AddLayer(Db(), _T("Walls"));
  AddLayer(Db(), _T("Plan|Doors"));
  AddLayer(Db(), _T("*Odd"), true);
  ASSERT_TRUE(InitExcelEnvironment(m_hMapping, nullptr));
  EXPECT_EQ(kTag + u"|0|Walls|**Odd|\n", ReadLayerMapping());
}

TEST_F(HandOverTest, AnExistingSmallerMappingOfTheNameIsNotOverrun) {
  // Someone holds the name with one page; this drawing's list needs more.
  HANDLE hForeign = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, GRIDMERE_LAYER_MAPPING_NAME);
  ASSERT_NE(nullptr, hForeign);
  for (int i = 0; i < 80; ++i) {
    CString strName;
    strName.Format(_T("A layer with a rather long name, number %d"), i);
    AddLayer(Db(), strName);
  }
  CGridmere table;
  ASSERT_TRUE(InitExcelEnvironment(m_hMapping, &table)) << "the hand-over goes on without a layer list";
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(0u, Boxes()[0].text.find("Failed to create file-mapping object: AcadFunc: ")) << Boxes()[0].text;
  EXPECT_EQ("Veltrop Gridmere", Boxes()[0].caption);
  EXPECT_EQ(UINT{MB_OK | MB_ICONINFORMATION}, Boxes()[0].type);
  EXPECT_EQ(u"", ReadLayerMapping()) << "the foreign mapping keeps its zeros";
  EXPECT_EQ(nullptr, m_hMapping);
  EXPECT_NE(nullptr, GetSignalDlg());
  CloseHandle(hForeign);
}

TEST_F(HandOverTest, TearDownUndoesEverythingAndCanRunAgain) {
  CGridmereState::FuncState = CGridmereState::kUpdate;
  CGridmereState::ImportFlag = 1;
  CGridmere table;
  ASSERT_TRUE(InitExcelEnvironment(m_hMapping, &table));
  for (int i = 0; i < 2; ++i) {
    TermExcelEnvironment(m_hMapping);
    EXPECT_EQ(nullptr, GetSignalDlg());
    EXPECT_EQ(nullptr, FindWindowW(nullptr, GRIDMERE_RECEIVER_CAPTION));
    EXPECT_EQ(nullptr, m_hMapping);
    EXPECT_EQ(u"<no mapping>", ReadLayerMapping());
    EXPECT_EQ(0, LoadBehavior());
    EXPECT_EQ(CGridmereState::kNone, CGridmereState::FuncState);
    EXPECT_EQ(0, CGridmereState::ImportFlag);
    // Read through the product's key: the option store is back at its company.
    EXPECT_EQ(2, CRegistry::GetDword(kGridmereKey, _T("FuncState"), -1)) << "the registry keeps the last state";
  }
}

// A second session on the same platform folder: a child process that sets its hand-over
// up, then, at each byte it reads, takes the next step (tear down, end).
class OtherSession {
 public:
  OtherSession() {
    if (pipe(m_toChild) != 0 || pipe(m_toParent) != 0) throw std::runtime_error("pipe");
    m_pid = fork();
    if (m_pid != 0) return;
    HANDLE hMapping = nullptr;
    char step = InitExcelEnvironment(hMapping, nullptr) ? 'u' : 'x';
    if (write(m_toParent[1], &step, 1) != 1 || read(m_toChild[0], &step, 1) != 1) _exit(1);
    if (step == 't') {
      TermExcelEnvironment(hMapping);
      if (write(m_toParent[1], &step, 1) != 1 || read(m_toChild[0], &step, 1) != 1) _exit(1);
    }
    _exit(0);  // a step 'k' ends the process without its tear-down, as a killed session
  }
  ~OtherSession() {
    close(m_toChild[1]);
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    for (int fd : {m_toChild[0], m_toParent[0], m_toParent[1]}) close(fd);
  }
  // Sends a step; the child's answer.
  char Step(char step) {
    if (step && write(m_toChild[1], &step, 1) != 1) return 0;
    char answer = 0;
    return read(m_toParent[0], &answer, 1) == 1 ? answer : 0;
  }
  void End(char step) {
    if (write(m_toChild[1], &step, 1) == 1) waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
  int m_toChild[2] = {-1, -1};
  int m_toParent[2] = {-1, -1};
};

// Each import registered the add-in at its start and unregistered it at its end, so one
// session's end left another session's import without its add-in (the Excel that one
// started next loaded none): the last import to end unregisters it, in either order.
TEST_F(HandOverTest, TwoSessionsImportingAtOnceKeepTheAddinUntilTheLastEnds) {
  {  // this session ends first
    ASSERT_TRUE(InitExcelEnvironment(m_hMapping, nullptr));
    OtherSession other;
    ASSERT_EQ('u', other.Step(0));
    TermExcelEnvironment(m_hMapping);
    EXPECT_EQ(3, LoadBehavior()) << "the other session still imports";
    ASSERT_EQ('t', other.Step('t'));
    EXPECT_EQ(0, LoadBehavior());
    other.End('e');
  }
  {  // the other session ends first
    OtherSession other;
    ASSERT_EQ('u', other.Step(0));
    ASSERT_TRUE(InitExcelEnvironment(m_hMapping, nullptr));
    ASSERT_EQ('t', other.Step('t'));
    EXPECT_EQ(3, LoadBehavior()) << "this session still imports";
    TermExcelEnvironment(m_hMapping);
    EXPECT_EQ(0, LoadBehavior());
    other.End('e');
  }
  {  // a session killed in its import does not keep the add-in registered
    OtherSession other;
    ASSERT_EQ('u', other.Step(0));
    other.End('k');
    ASSERT_TRUE(InitExcelEnvironment(m_hMapping, nullptr));
    TermExcelEnvironment(m_hMapping);
    EXPECT_EQ(0, LoadBehavior());
  }
}

TEST_F(HandOverTest, TearDownWithoutSetUpRegistersTheAddinAsNotLoaded) {
  TermExcelEnvironment(m_hMapping);
  EXPECT_EQ(0, LoadBehavior());
  EXPECT_EQ(CGridmereState::kNone, CGridmereState::FuncState);
}

// A command's body as the commands run it: the hand-over is taken down on every way out.
TEST_F(HandOverTest, AfterAnyCommandTheAddinIsNotLoadedAndNoCommandRuns) {
  CoInitialize(nullptr);
  struct Road {
    const char* what;
    void (*body)(CGridmere& table);
  };
  const Road roads[] = {
      {"Excel fails to start",
       [](CGridmere&) {
         ASSERT_EQ(S_OK, gm::xl::RevokeExcelClass());
         const bool started = ExcelUtils::StartExcel(true);
         ASSERT_EQ(S_OK, gm::xl::RegisterExcelClass());
         EXPECT_FALSE(started);
       }},
      {"the body throws", [](CGridmere&) { throw std::runtime_error("failed"); }},
      {"the body ends normally", [](CGridmere&) {}},
  };
  for (const Road& road : roads) {
    try {
      CGridmereState::FuncState = CGridmereState::kNewImport;
      CGridmere table;
      CExcelHandOver handOver;
      ASSERT_TRUE(handOver.Init(&table));
      EXPECT_EQ(3, LoadBehavior()) << road.what;
      road.body(table);
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(0, LoadBehavior()) << road.what;
    EXPECT_EQ(CGridmereState::kNone, CGridmereState::FuncState) << road.what;
    EXPECT_EQ(nullptr, GetSignalDlg()) << road.what;
  }
  CoUninitialize();
}

// Office's lists of disabled items: the add-in's entries go, others stay.
TEST_F(HandOverTest, DisabledItemsMatchTheNameAtWholeCharactersOnly) {
  const LPCTSTR pszKey = _T("Software\\Microsoft\\Office\\14.0\\Excel\\Resiliency\\DisabledItems");
  struct Item {
    const char16_t* name;
    std::vector<BYTE> data;
    bool removed;
  };
  auto wide = [](std::u16string_view text, size_t leadingBytes = 0, size_t total = 0) {
    std::vector<BYTE> bytes(leadingBytes, 0x20);
    const auto* p = reinterpret_cast<const BYTE*>(text.data());
    bytes.insert(bytes.end(), p, p + text.size() * 2);
    if (bytes.size() < total) bytes.resize(total, 0x41);
    return bytes;
  };
  const std::vector<Item> items = {
      {u"Exact", wide(u"C:\\AddIns\\Gridmere2015.dll"), true},
      {u"UpperCaseAtEvenOffset", wide(u"GRIDMERE2015", 6), true},
      {u"UpperCaseAtOddOffset", wide(u"GRIDMERE2015", 7), false},
      {u"OtherAddin", wide(u"C:\\AddIns\\Other.dll"), false},
      {u"NameCutByTheDataEnd", wide(u"xxGridmere201"), false},
      {u"NameAtTheVeryEnd", wide(u"xxGridmere2015"), true},
      {u"LongerThan1024Bytes", wide(u"Gridmere2015", 0, 1100), false},
      {u"Exactly1024Bytes", wide(u"Gridmere2015", 0, 1024), true},
  };
  HKEY hKey = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, pszKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                                           nullptr));
  for (const Item& item : items)
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, item.name, 0, REG_BINARY, item.data.data(),
                                            static_cast<DWORD>(item.data.size())));
  RegCloseKey(hKey);

  ASSERT_TRUE(InitExcelEnvironment(m_hMapping, nullptr)) << "the set-up cleans every list";

  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, pszKey, 0, KEY_READ, &hKey));
  for (const Item& item : items) {
    const bool present = RegQueryValueExW(hKey, item.name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    EXPECT_EQ(!item.removed, present) << gm::ToUtf8(item.name);
  }
  RegCloseKey(hKey);
}

}  // namespace
}  // namespace handovertest
