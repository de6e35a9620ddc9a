// The data exchange's refusal of texts that are no numbers.
#include <gm/Utf.h>
#include <gmtest/ParamNames.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "TestDialogs.h"

namespace {

using gmtest::ScriptedUi;

// Each case types one text into a field of the "Numbers" dialog and presses OK, which runs the
// data exchange. Accepted text closes the dialog with IDOK. Refused text raises a message box and
// leaves the dialog open, so the queued inspection can read the focus and the selection before a
// final cancel ends it.
struct NumberCase {
  const char16_t* control;
  const char16_t* typed;
  const char16_t* message;  // null: accepted
};

class DataExchangeNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DataExchangeNumbers, RefusesWhatIsNoNumberAndFocusesTheField) {
  const NumberCase& c = GetParam();
  ScriptedUi ui;
  int focused = 0;
  DWORD selection = 0;
  // These actions, the inspection and the cancel run in the order they are queued. If the text is
  // accepted, OK ends the dialog and the last two are not reached.
  ui.On(u"Numbers", {std::u16string(u"SET ") + c.control + u" " + c.typed, u"CLICK IDOK"});
  ui.Inspect(u"Numbers", [&](HWND) {
    focused = ::GetDlgCtrlID(::GetFocus());
    selection = static_cast<DWORD>(::SendMessageW(::GetFocus(), EM_GETSEL, 0, 0));
  });
  ui.On(u"Numbers", {u"CLICK IDCANCEL"});
  CNumbersDialog dlg;
  const INT_PTR result = dlg.DoModal();
  if (!c.message) {
    EXPECT_EQ(IDOK, result) << ui.Transcript();
    EXPECT_TRUE(ui.Boxes().empty());
    return;
  }
  EXPECT_EQ(IDCANCEL, result);
  ASSERT_EQ(1u, ui.Boxes().size()) << ui.Transcript();
  EXPECT_NE(std::u16string::npos, ui.Boxes()[0].find(c.message));
  EXPECT_EQ(_wtoi(c.control), focused);
  const std::u16string typed(c.typed);
  // EM_GETSEL returns the start in the low word and the end in the high word, so the five
  // characters of "2.5mm" give MAKELONG(0, 5).
  EXPECT_EQ(MAKELONG(0, typed.size()), static_cast<LONG>(selection)) << "the refused text is selected";
}

// Blanks around a number are accepted, trailing letters are not. 5000 is a number but out of
// range, so its message names the limits. 99999999999 does not fit a 32-bit integer; 40000 would,
// yet field 1017 refuses it with the same message.
INSTANTIATE_TEST_SUITE_P(Cases, DataExchangeNumbers,
                         ::testing::Values(NumberCase{u"1015", u"1.5e2", nullptr},
                                           NumberCase{u"1015", u"\" 2 \"", nullptr},
                                           NumberCase{u"1015", u"2.5mm", u"Enter a number."},
                                           NumberCase{u"1015", u"abc", u"Enter a number."},
                                           NumberCase{u"1015", u"5000", u"Enter a number between -100 and 1000."},
                                           NumberCase{u"1016", u"-3", nullptr},
                                           NumberCase{u"1016", u"12x", u"Enter an integer."},
                                           NumberCase{u"1016", u"99999999999", u"Enter an integer."},
                                           NumberCase{u"1017", u"40000", u"Enter an integer."}),
                         [](const ::testing::TestParamInfo<NumberCase>& info) {
                           // Test names cannot contain the dots, quotes and blanks of the typed
                           // texts, so TestName converts them.
                           return std::to_string(info.index) + "_" + gmtest::TestName(gm::ToUtf8(info.param.typed));
                         });

TEST(DataExchange, RealsAreShownWithFifteenDigits) {
  ScriptedUi ui;
  CString shown;
  ui.Inspect(u"Numbers", [&](HWND hDlg) { CWnd::FromHandle(hDlg)->GetDlgItemText(IDC_REAL, shown); });
  CNumbersDialog dlg;
  // As a double this sum is 0.30000000000000004. Seventeen digits would reveal the error, while
  // fifteen round it to 0.3.
  dlg.m_real = 0.1 + 0.2;
  dlg.DoModal();
  EXPECT_EQ(CString(_T("0.3")), shown);
}

}  // namespace
