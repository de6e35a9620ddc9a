// The add-in object in a stand-in Excel: connection by the ribbon or the command bar,
// the ribbon's XML, the hidden window and disconnection.
#include <gm/Utf.h>
#include <gm/xl/ExcelUser.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "AddinFixture.h"
#include "AddinKeys.h"
#include "CRegistry.h"
#include "ReceiverWindow.h"

namespace {

// Starts Excel at a chosen version, connects the add-in and checks what appears through Excel's
// own object model. Connect runs in a fixed order: the optional SupportRibbon setting, then Excel,
// then the add-in, so the setting is in place when OnConnection runs. Tests that must prepare
// Excel first call StartExcel and ConnectAddin separately, and two tests create the add-in without
// any Excel. The base fixture owns m_excel and m_addin, and its TearDown gives back the one
// reference each test holds on the add-in.
class AddinObjectTest : public addintest::ConnectedAddinTest {
 protected:
  // Excel of the version, and the add-in object connected to it.
  HRESULT Connect(const char16_t* version, int supportRibbon = -1) {
    HRESULT hr = StartExcel(version, supportRibbon);
    return FAILED(hr) ? hr : ConnectAddin();
  }

  // The add-in's SupportRibbon setting first, when one is given (0 or 1).
  HRESULT StartExcel(const char16_t* version, int supportRibbon) {
    // The default of -1 writes nothing and leaves whatever setting is already stored.
    if (supportRibbon >= 0) {
      SetAddinRegistryRoot();
      CRegistry::SetDword(kGridmereKey, _T("SupportRibbon"), supportRibbon);
    }
    // The two-parameter StartExcel hides the base one, so the call has to name the base class.
    return ConnectedAddinTest::StartExcel(version);
  }

  Office::CommandBarPtr FindBar(const char16_t* name) {
    Office::_CommandBarsPtr bars = m_excel->GetCommandBars();
    // Office collections count from 1, so the loop includes GetCount() itself.
    for (long i = 1; i <= bars->GetCount(); ++i) {
      Office::CommandBarPtr bar = bars->GetItem(_variant_t(i));
      if (std::u16string(static_cast<const WCHAR*>(bar->GetName())) == name) return bar;
    }
    // Null means no such bar, which several tests expect; check it before using the result where
    // the bar may be absent.
    return nullptr;
  }
};

// A null BSTR becomes an empty string, since SysStringLen gives 0 for null.
std::u16string Text(BSTR text) { return std::u16string(text ? text : u"", SysStringLen(text)); }

}  // namespace

TEST_F(AddinObjectTest, ExcelWithTheRibbonGetsTheCustomUiAndTheHiddenWindow) {
  ASSERT_EQ(Connect(u"16.0"), S_OK);
  EXPECT_EQ(m_addin->GetExcelVersion(), 16);
  EXPECT_NE(FindWindowW(nullptr, GRIDMERE_ADDIN_WINDOW_CAPTION), nullptr);
  EXPECT_EQ(FindBar(u"Gridmere"), nullptr);
  BSTR xml = nullptr;
  ASSERT_EQ(m_addin->GetCustomUI(const_cast<BSTR>(u"Microsoft.Excel.Workbook"), &xml), S_OK);
  std::u16string text = Text(xml);
  // The caller owns the returned string; it is freed only after Text has copied it.
  SysFreeString(xml);
  // Only fragments are searched for, so the order of the elements in the XML can change without
  // failing the test.
  for (const char16_t* part : {u"id=\"GridmereTab\"", u"id=\"Veltrop_Gridmere_AutoCAD\"", u"getImage=\"GetAutoCADImage\"",
                               u"onAction=\"OnRibbonFinish\"", u"imageMso=\"TableInsert\"", u"onAction=\"OnRibbonRangeImport\"",
                               u"imageMso=\"PropertySheet\"", u"onAction=\"OnRibbonOptions\"",
                               u"imageMso=\"TentativeAcceptInvitation\"", u"onAction=\"OnRibbonHelp\""})
    EXPECT_NE(text.find(part), std::u16string::npos) << gm::ToUtf8(part);
  EXPECT_EQ(m_addin->GetCustomUI(nullptr, nullptr), E_POINTER);
}

TEST_F(AddinObjectTest, WithoutTheRibbonTheCommandBarCarriesFourButtons) {
  ASSERT_EQ(Connect(u"16.0", 0), S_OK);
  // Only the result code is checked here; the dummy pointer is never read or freed.
  BSTR xml = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(m_addin->GetCustomUI(nullptr, &xml), E_NOTIMPL);
  Office::CommandBarPtr bar = FindBar(u"Gridmere");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetVisible(), VARIANT_TRUE);
  Office::CommandBarControlsPtr controls = bar->GetControls();
  // An assertion rather than an expectation, because the loop below reads items 1 to 4.
  ASSERT_EQ(controls->GetCount(), 4);
  const struct {
    long faceId;
    const char16_t* tooltip;
    const char16_t* tag;
    bool beginGroup;
  } expected[] = {{990, u"Finish", u"Finish", false},
                  {8, u"Range Import", u"RangeImport", false},
                  {917, u"Options", u"Gridmere Options", false},
                  {984, u"Help", u"Gridmere Help", true}};
  for (long i = 0; i < 4; ++i) {
    // The array counts from 0 and the controls from 1: i = 3 pairs the Help entry with control 4.
    Office::_CommandBarButtonPtr button(controls->GetItem(_variant_t(i + 1)));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetFaceId(), expected[i].faceId);
    EXPECT_EQ(button->GetStyle(), Office::msoButtonIcon);
    EXPECT_EQ(Text(button->GetTooltipText()), expected[i].tooltip);
    EXPECT_EQ(Text(button->GetTag()), expected[i].tag);
    // VARIANT_TRUE is -1, so the value is turned into a bool before it is compared.
    EXPECT_EQ(button->GetBeginGroup() != VARIANT_FALSE, expected[i].beginGroup);
    EXPECT_EQ(button->GetEnabled(), VARIANT_TRUE);
  }
  EXPECT_NE(FindWindowW(nullptr, GRIDMERE_ADDIN_WINDOW_CAPTION), nullptr);
}

TEST_F(AddinObjectTest, AnOldBarIsReplaced) {
  ASSERT_EQ(StartExcel(u"11.0", -1), S_OK);
  // The last argument makes the bar non-temporary, like one left behind by an earlier session. It
  // must exist before the add-in connects.
  Office::CommandBarPtr old = m_excel->GetCommandBars()->Add(_variant_t(u"Gridmere"), vtMissing, vtMissing, _variant_t(false));
  // One button on the old bar tells replacing from extending: adding four buttons to it would give
  // 5, not 4.
  old->GetControls()->Add(_variant_t(1L));
  ASSERT_EQ(ConnectAddin(), S_OK);
  EXPECT_EQ(FindBar(u"Gridmere")->GetControls()->GetCount(), 4);
  Office::_CommandBarsPtr bars = m_excel->GetCommandBars();
  int named = 0;
  // FindBar stops at the first match, so a second bar of the same name shows only in a full count.
  for (long i = 1; i <= bars->GetCount(); ++i)
    if (std::u16string(static_cast<const WCHAR*>(bars->GetItem(_variant_t(i))->GetName())) == u"Gridmere") ++named;
  EXPECT_EQ(named, 1);
}

TEST_F(AddinObjectTest, ExcelBelowNineGetsNoBar) {
  // Version 8 gets neither the bar nor the ribbon XML, yet the window is still created.
  ASSERT_EQ(Connect(u"8.0"), S_OK);
  EXPECT_EQ(FindBar(u"Gridmere"), nullptr);
  EXPECT_NE(FindWindowW(nullptr, GRIDMERE_ADDIN_WINDOW_CAPTION), nullptr);
  BSTR xml = nullptr;
  EXPECT_EQ(m_addin->GetCustomUI(nullptr, &xml), E_NOTIMPL);
}

TEST_F(AddinObjectTest, DisconnectionSendsTheEndMessageWithTwoAndEndsTheWindow) {
  addintest::ReceiverWindow receiver;
  ASSERT_EQ(Connect(u"11.0"), S_OK);
  // The fixture still counts the add-in as connected afterwards, so TearDown calls OnDisconnection
  // again; it must tolerate a second call.
  ASSERT_EQ(m_addin->OnDisconnection(AddInDesignerObjects::ext_dm_HostShutdown, nullptr), S_OK);
  ASSERT_EQ(receiver.Messages().size(), 1u);
  EXPECT_EQ(receiver.Messages()[0].message, static_cast<UINT>(WM_TABLE_END));
  EXPECT_EQ(receiver.Messages()[0].lParam, 2);
  EXPECT_EQ(FindWindowW(nullptr, GRIDMERE_ADDIN_WINDOW_CAPTION), nullptr);
  EXPECT_EQ(m_addin->GetSignalDialog(), nullptr);
}

TEST_F(AddinObjectTest, ErrorInfoIsOfferedForItsOwnInterfaceOnly) {
  ASSERT_EQ(CComObject<CXGMAddin>::CreateInstance(&m_addin), S_OK);
  // CreateInstance leaves the reference count at zero; this reference is the one TearDown
  // releases. With no connection made, TearDown skips OnDisconnection.
  m_addin->AddRef();
  EXPECT_EQ(m_addin->InterfaceSupportsErrorInfo(IID_IXGMAddin), S_OK);
  EXPECT_EQ(m_addin->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

// The picture callbacks left their out pointer unset when no picture was made.
TEST_F(AddinObjectTest, PictureCallbacksAlwaysSetTheirOutPointer) {
  ASSERT_EQ(CComObject<CXGMAddin>::CreateInstance(&m_addin), S_OK);
  m_addin->AddRef();
  // A non-null starting value reveals a callback that returns without writing its out pointer.
  IPictureDisp* picture = reinterpret_cast<IPictureDisp*>(8);
  HRESULT hr = m_addin->GetAutoCADImage(nullptr, &picture);
  // S_FALSE also passes SUCCEEDED, so it is excluded by name and counts as no picture.
  if (SUCCEEDED(hr) && hr != S_FALSE) {
    ASSERT_NE(picture, nullptr);
    picture->Release();
  } else {
    EXPECT_EQ(picture, nullptr);
  }
  EXPECT_EQ(m_addin->LoadAutoCADImage(nullptr, nullptr), E_POINTER);
}

TEST_F(AddinObjectTest, TheJapaneseRibbonCarriesItsOwnLabels) {
  ASSERT_EQ(Connect(u"16.0"), S_OK);
  LANGID before = GetThreadUILanguage();
  SetThreadUILanguage(0x0411);
  BSTR xml = nullptr;
  HRESULT hr = m_addin->GetCustomUI(nullptr, &xml);
  // The thread's language is restored before any assertion, since a failing ASSERT leaves the test
  // at once and would keep Japanese for later tests.
  SetThreadUILanguage(before);
  ASSERT_EQ(hr, S_OK);
  std::u16string text = Text(xml);
  SysFreeString(xml);
  // The last fragment is a callback name, which must stay the same in every language.
  for (const char16_t* label : {u"label=\"\u7D42\u4E86\"", u"label=\"\u30D8\u30EB\u30D7\"", u"onAction=\"OnRibbonHelp\""})
    EXPECT_NE(text.find(label), std::u16string::npos) << gm::ToUtf8(label);
}

// The Options button of the command bar opens the options sheet, captioned for the
// table being edited while the plug-in's command state is an edit.
TEST_F(AddinObjectTest, TheCommandBarsOptionsButtonOpensTheSheet) {
  ASSERT_EQ(Connect(u"11.0"), S_OK);
  // Written after connecting and before the click, so the caption depends on the state at the time
  // of the click.
  CRegistry::SetDword(kGridmereKey, _T("FuncState"), 1);
  gmtest::ScriptedUi ui;
  // The script is set up before the click that opens the sheet; the 15 entered here is the
  // RotationDegree read back at the end.
  ui.On(u"Current Gridmere Options", {u"PAGE Other", u"SET 225 15", u"CLICK IDOK"});
  gm::xl::CExcelUser::Click(u"Gridmere Options");
  EXPECT_EQ(0u, ui.Unused(u"Current Gridmere Options")) << ui.Transcript();
  EXPECT_EQ(CString(_T("15")), CRegistry::GetString(kCurrentOptionsKey, _T("RotationDegree"), _T("")));
}
