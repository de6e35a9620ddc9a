// "Check for Update" against a version list served on the loopback interface, and
// the About dialog's texts.
#include <dbapserv.h>
#include <gm/PaintLog.h>
#include <gm/Utf.h>
#include <gmtest/FakeOpener.h>
#include <gmtest/Fixture.h>
#include <gmtest/LocalHttpServer.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../../../plugin/res/resource.h"
#include "CAboutDlg.h"
#include "CHyperlink.h"
#include "CLiveUpdateDlg.h"
#include "CMakerSite.h"
#include "CRegistry.h"
#include "GridmereKeys.h"

namespace {

using gmtest::LocalHttpServer;
using gmtest::ScriptedUi;

const char16_t* const kCaption = u"Check for Update";
const char* const kListPath = "/updatelist/checkforupdate.txt";
const char16_t* const kCurrent = u"Gridmere version is current and up-to-date.";
const char16_t* const kUnreadable = u"The version list of the web site could not be read.";

// The text of a control, cut to 511 characters if it is longer; an empty string if the control has
// none.
std::u16string TextOf(HWND hDlg, int id) {
  WCHAR text[512] = {};
  GetDlgItemTextW(hDlg, id, text, 512);
  return text;
}

std::u16string Newer(const char16_t* version) {
  return u"The new version " + std::u16string(version) + u" is available.\nPlease download the new version by visiting";
}

// What the dialog showed after a check. It is copied while the dialog is open, as its windows are
// gone once DoModal returns.
struct Seen {
  std::u16string status;
  bool linkShown = false;
  bool checkEnabled = false;
};

// Tests set the web host in the registry to a local server, run the dialog with scripted steps,
// and compare the status line and link with the served answer.
class LiveUpdateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy set in the environment could not reach this machine's loopback server, so these
    // hosts are excepted from it.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
  }

  // Sets the host, with an optional port, from which CMakerSite builds the server and page
  // addresses. It has to be set before the dialog's check runs.
  static void PointAt(const std::string& host) { CRegistry::SetString(kGridmereKey, _T("WebHost"), gm::FromUtf8(host).c_str()); }

  // Clicks "Check up" and looks at the dialog; further actions follow.
  static Seen Check(ScriptedUi& ui, const std::vector<std::u16string>& after = {u"CLICK IDOK"}) {
    Seen seen;
    // The order matters: the click runs the check, the inspection then reads its result, and the
    // last steps close the dialog.
    ui.On(kCaption, {u"CLICK 214"});
    ui.Inspect(kCaption, [&seen](HWND hDlg) {
      seen.status = TextOf(hDlg, IDC_UPDATE_STATUS);
      HWND link = GetDlgItem(hDlg, IDC_UPDATE_LINK);
      // A link that was never made counts as not shown.
      seen.linkShown = link && IsWindowVisible(link);
      seen.checkEnabled = IsWindowEnabled(GetDlgItem(hDlg, IDC_CHECK_UP));
    });
    ui.On(kCaption, after);
    CLiveUpdateDlg dlg;
    dlg.DoModal();
    EXPECT_TRUE(ui.Refusals().empty()) << ui.Transcript();
    return seen;
  }
};

struct AnswerCase {
  const char* name;
  LocalHttpServer::Answer answer;
  std::u16string status;
  bool linkShown;
};

// Lets a failing test print the case's name in place of the raw bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class LiveUpdateAnswers : public LiveUpdateDialogTest, public ::testing::WithParamInterface<AnswerCase> {};

// Serves one answer and runs one check. The request list must hold exactly one line, so a second
// request or another path fails the test.
TEST_P(LiveUpdateAnswers, TellWhetherANewerVersionExists) {
  const AnswerCase& c = GetParam();
  LocalHttpServer server;
  server.Serve(kListPath, c.answer);
  PointAt(server.HostAndPort());
  ScriptedUi ui;
  const Seen seen = Check(ui);
  EXPECT_EQ(c.status, seen.status);
  EXPECT_EQ(c.linkShown, seen.linkShown);
  EXPECT_TRUE(seen.checkEnabled) << "the buttons come back after the check";
  EXPECT_TRUE(ui.Boxes().empty()) << ui.Transcript();
  EXPECT_EQ(std::vector<std::string>{"GET /updatelist/checkforupdate.txt HTTP/1.1"}, server.Requests());
}

// The host here is release 24: the key is "brx*24*gridmere:".
const std::string kOtherLines = "BRX*23*Gridmere:9.0\r\nBRX*24*Tablelink:9.0\r\nACAD*24*Gridmere:9.0\r\n";

// The running version is 5.83, compared part by part: for 5.84 the 5s are equal and 84 is above
// 83. Lines for another release, product or host carry 9.0, so matching one by mistake would
// announce a new version. In HugeAfterKey a megabyte follows the key's line and the version still
// counts. Garbage gives its length of 18 because the text contains zero bytes, at which a plain
// string would end. In BrokenUtf8 the byte C3 needs a continuation byte but a space follows.
// 99999999999 does not fit into 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiveUpdateAnswers,
    ::testing::Values(
        AnswerCase{"Newer", {200, kOtherLines + "BRX*24*Gridmere:6.0\r\n", 1, ""}, Newer(u"6.0"), true},
        AnswerCase{"SameVersion", {200, "BRX*24*Gridmere:5.83\n", 1, ""}, kCurrent, false},
        // Numbers, not decimals: 9 is not above 83.
        AnswerCase{"FiveNine", {200, "BRX*24*Gridmere:5.9\n", 1, ""}, kCurrent, false},
        AnswerCase{"FiveEightyFour", {200, "BRX*24*Gridmere: 5.84 \n", 1, ""}, Newer(u"5.84"), true},
        // Parts beyond the shorter list are not compared.
        AnswerCase{"LongerButEqual", {200, "BRX*24*Gridmere:5.83.1\n", 1, ""}, kCurrent, false},
        AnswerCase{"CapitalsStillMatch", {200, "brx*24*GRIDMERE:6.1\n", 1, ""}, Newer(u"6.1"), true},
        AnswerCase{"NoMatchingKeyIsCurrent", {200, kOtherLines, 1, ""}, kCurrent, false},
        AnswerCase{"EmptyList", {200, "", 1, ""}, kCurrent, false},
        AnswerCase{"NotFound", {404, "no such file", 1, ""}, u"Network connection failed: 404.", false},
        AnswerCase{"ServerError", {500, "", 1, ""}, u"Network connection failed: 500.", false},
        // Outside input: too much of it, no text, or no version where the key is.
        AnswerCase{"HugeWithoutKey", {200, std::string(99, 'x') + "\n", 100000, ""}, kUnreadable, false},
        AnswerCase{"HugeAfterKey", {200, "BRX*24*Gridmere:6.0\n" + std::string(1 << 20, 'x'), 1, ""},
                   Newer(u"6.0"), true},
        AnswerCase{"Garbage", {200, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18) + "BRX*24*Gridmere:6.0\n", 1, ""},
                   kUnreadable, false},
        AnswerCase{"BrokenUtf8", {200, "caf\xC3 BRX\n", 1, ""}, kUnreadable, false},
        AnswerCase{"NotAVersion", {200, "BRX*24*Gridmere:6.0 & del C:\\*.*\n", 1, ""}, kUnreadable, false},
        AnswerCase{"NoVersion", {200, "BRX*24*Gridmere:\n", 1, ""}, kUnreadable, false},
        AnswerCase{"OverlongNumber", {200, "BRX*24*Gridmere:99999999999.0\n", 1, ""}, kUnreadable, false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(LiveUpdateDialogTest, TheLinkOpensTheDownloadPageOfTheMakersHost) {
  LocalHttpServer server;
  server.Serve(kListPath, {200, "BRX*24*Gridmere:6.0\n", 1, ""});
  PointAt(server.HostAndPort());
  // Has to exist before the link is clicked, as it records the address the link opens.
  gmtest::FakeOpener opener;
  ScriptedUi ui;
  EXPECT_TRUE(Check(ui, {u"SHOW", u"CLICK 3556", u"CLICK IDOK"}).linkShown);
  // The page is asked for on the host and port of the setting, with https, although the version
  // list came over plain HTTP from the same server.
  EXPECT_EQ(std::vector<std::string>{"https://" + server.HostAndPort() + "/redirect.php?page=download&product=GM"},
            opener.Targets(1));
  // The link is described with its text as it is drawn: the "&" was read as a mnemonic
  // and swallowed.
  bool bDescribed = false;
  // The host and port between the two pieces change with each run, so the start and the end of the
  // address are looked for separately, in the same description.
  for (const ScriptedUi::Shown& shown : ui.Seen())
    bDescribed = bDescribed || (shown.text.find(u"[3556] HyperlinkWnd \"https://") != std::u16string::npos &&
                                shown.text.find(u"page=download&product=GM\"") != std::u16string::npos);
  EXPECT_TRUE(bDescribed) << ui.Transcript();
}

// The link painted nothing: its colours were kept and never used.
TEST_F(LiveUpdateDialogTest, TheLinkIsPaintedInItsColourAndInTheHoverColourUnderThePointer) {
  LocalHttpServer server;
  server.Serve(kListPath, {200, "BRX*24*Gridmere:6.0\n", 1, ""});
  PointAt(server.HostAndPort());
  ScriptedUi ui;
  LOGFONTW staticFont{};
  std::vector<std::vector<gm::PaintOp>> painted;
  ui.On(kCaption, {u"CLICK 214"});
  ui.Inspect(kCaption, [&](HWND hDlg) {
    HWND link = GetDlgItem(hDlg, IDC_UPDATE_LINK);
    // The link takes its font from the static whose place it has, so that font is the one to
    // compare with.
    auto hFont = reinterpret_cast<HFONT>(SendDlgItemMessageW(hDlg, IDC_UPDATE_LINK_PLACE, WM_GETFONT, 0, 0));
    GetObjectW(hFont, sizeof staticFont, &staticFont);
    painted.push_back(gm::PaintControl(link));
    // The point (2, 2) lies inside the link and starts the hover colour. The point (-3, -3) lies
    // outside and must end it.
    SendMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    painted.push_back(gm::PaintControl(link));
    SendMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(-3, -3));
    painted.push_back(gm::PaintControl(link));
  });
  ui.On(kCaption, {u"CLICK IDOK"});
  CLiveUpdateDlg dlg;
  dlg.DoModal();
  const COLORREF colours[] = {RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 0, 255)};  // normal, hover, normal again
  // An assertion, because the loop below uses the same index for both arrays.
  ASSERT_EQ(std::size(colours), painted.size()) << ui.Transcript();
  for (size_t i = 0; i < painted.size(); ++i) {
    ASSERT_EQ(1u, painted[i].size()) << i;
    const gm::PaintOp& text = painted[i][0];
    EXPECT_EQ(gm::PaintOp::kText, text.kind);
    EXPECT_EQ(u"https://" + gm::FromUtf8(server.HostAndPort()) + u"/redirect.php?page=download&product=GM", text.text);
    EXPECT_EQ(0, text.rect.left);
    // The link's window starts at its text, so the text is drawn from the top left corner of its
    // own client area.
    EXPECT_EQ(0, text.rect.top);
    EXPECT_EQ(colours[i], text.color) << i;
    EXPECT_TRUE(text.opaque);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), text.background);
    // The underline switch is set after the link is made: the static's font as it is.
    EXPECT_EQ(std::u16string(staticFont.lfFaceName), std::u16string(text.font.lfFaceName));
    EXPECT_EQ(staticFont.lfHeight, text.font.lfHeight);
    EXPECT_FALSE(text.font.lfUnderline);
  }
}

TEST_F(LiveUpdateDialogTest, ALinkIsUnderlinedOnlyWhenAskedBeforeItIsMade) {
  ScriptedUi ui;
  std::vector<BYTE> underlined;
  // Filled in the order of the loop: first the link underlined before it is made, then the one
  // underlined after.
  ui.Inspect(kCaption, [&](HWND hDlg) {
    for (bool bBefore : {true, false}) {
      // The link lives for one round. Its window is gone before the next round makes another with
      // the same id.
      CHyperlink link;
      link.SetDisplayText(_T("Tom & Jerry"));
      if (bBefore) link.SetUnderline(1);
      // A failed assertion leaves the lambda only, not the test. The list then stays shorter than
      // two, and the comparison at the end fails as well.
      ASSERT_TRUE(link.CreateOverStatic(CWnd::FromHandle(GetDlgItem(hDlg, IDC_UPDATE_LINK_PLACE)), 4000));
      if (!bBefore) link.SetUnderline(1);
      const std::vector<gm::PaintOp> drawn = gm::PaintControl(link.m_hWnd);
      ASSERT_EQ(1u, drawn.size());
      EXPECT_EQ(u"Tom & Jerry", drawn[0].text);
      underlined.push_back(drawn[0].font.lfUnderline);
    }
  });
  ui.On(kCaption, {u"CLICK IDOK"});
  CLiveUpdateDlg dlg;
  dlg.DoModal();
  EXPECT_EQ((std::vector<BYTE>{TRUE, FALSE}), underlined) << ui.Transcript();
}

// The cursor the link sets when the pointer is over it.
HCURSOR CursorOver(HWND link) {
  // With no cursor set beforehand, a link that sets none gives null and not a cursor left over
  // from earlier.
  SetCursor(nullptr);
  // The message as the system sends it: the hit-test code in the low word and the mouse message
  // that caused it in the high word.
  SendMessageW(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor();
}

// The dialog's link is looked at first with the program's resources. It is then made again while
// the resource handle points at nothing, so loading the cursor fails and the system arrow has to
// take its place.
TEST_F(LiveUpdateDialogTest, TheLinkShowsTheCursorResourceAndTheArrowWithoutIt) {
  static const int kNoResources = 0;  // the address of no module
  CLiveUpdateDlg dlg;
  ScriptedUi ui;
  std::vector<HCURSOR> cursors;
  std::vector<gm::PaintOp> remade;
  // Starts as true, so the check for a hidden link also fails if the inspection never ran.
  bool bRemadeShown = true;
  ui.Inspect(kCaption, [&](HWND hDlg) {
    cursors.push_back(CursorOver(GetDlgItem(hDlg, IDC_UPDATE_LINK)));
    const HINSTANCE hResources = AfxGetResourceHandle();
    // The handle is changed just for the one call and put back at once, since the rest of the
    // dialog needs the real resources.
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(const_cast<int*>(&kNoResources)));
    dlg.SetUpLink();
    AfxSetResourceHandle(hResources);
    // Looked up again, because SetUpLink makes the link anew and an earlier window handle may no
    // longer hold.
    HWND link = GetDlgItem(hDlg, IDC_UPDATE_LINK);
    cursors.push_back(CursorOver(link));
    bRemadeShown = IsWindowVisible(link);
    remade = gm::PaintControl(link);
  });
  ui.On(kCaption, {u"CLICK IDOK"});
  dlg.DoModal();
  // LoadCursor gives the same shared handle for a cursor that is already loaded, so handles can be
  // compared.
  const HCURSOR hResource = LoadCursorW(AfxGetResourceHandle(), u"6FEDA74C-74A1-423A-ABC8-4A7CDA89E154");
  ASSERT_NE(nullptr, hResource);
  EXPECT_EQ((std::vector<HCURSOR>{hResource, LoadCursorW(nullptr, IDC_ARROW)}), cursors) << ui.Transcript();
  // Made again exactly as the dialog makes it: hidden, in the static's font as it is.
  EXPECT_FALSE(bRemadeShown);
  ASSERT_EQ(1u, remade.size());
  EXPECT_FALSE(remade[0].font.lfUnderline);
}

// Making the link sets its font from the static, so a font given before is lost and one given
// afterwards stays. The first drawing must therefore show the static's font and the second the
// description's.
TEST_F(LiveUpdateDialogTest, ALinkFontSetFromADescriptionHoldsOnlyOnceTheLinkIsMade) {
  LOGFONTW given{};
  // A negative height means the height of the characters without internal leading. The value comes
  // back unchanged from the painted font.
  given.lfHeight = -23;
  given.lfWeight = FW_BOLD;
  given.lfUnderline = TRUE;
  wcscpy_s(given.lfFaceName, LF_FACESIZE, u"Liberation Serif");
  ScriptedUi ui;
  std::vector<LOGFONTW> drawn;
  LOGFONTW staticFont{};
  ui.Inspect(kCaption, [&](HWND hDlg) {
    auto hFont = reinterpret_cast<HFONT>(SendDlgItemMessageW(hDlg, IDC_UPDATE_LINK_PLACE, WM_GETFONT, 0, 0));
    GetObjectW(hFont, sizeof staticFont, &staticFont);
    for (bool bBefore : {true, false}) {
      CHyperlink link;
      link.SetDisplayText(_T("Notes"));
      if (bBefore) link.SetLinkFont(given);
      ASSERT_TRUE(link.CreateOverStatic(CWnd::FromHandle(GetDlgItem(hDlg, IDC_UPDATE_LINK_PLACE)), 4001));
      if (!bBefore) link.SetLinkFont(given);
      const std::vector<gm::PaintOp> ops = gm::PaintControl(link.m_hWnd);
      ASSERT_EQ(1u, ops.size());
      drawn.push_back(ops[0].font);
    }
  });
  ui.On(kCaption, {u"CLICK IDOK"});
  CLiveUpdateDlg dlg;
  dlg.DoModal();
  ASSERT_EQ(2u, drawn.size()) << ui.Transcript();
  EXPECT_EQ(std::u16string(staticFont.lfFaceName), std::u16string(drawn[0].lfFaceName)) << "the static's font";
  EXPECT_EQ(staticFont.lfHeight, drawn[0].lfHeight);
  EXPECT_EQ(u"Liberation Serif", std::u16string(drawn[1].lfFaceName));
  EXPECT_EQ(-23, drawn[1].lfHeight);
  EXPECT_EQ(FW_BOLD, drawn[1].lfWeight);
  EXPECT_TRUE(drawn[1].lfUnderline) << "the description's own underline";
}

TEST_F(LiveUpdateDialogTest, ANetworkFailureIsShownAndReportedAndTheCheckCanRunAgain) {
  // Nothing listens on this port, so the connection is refused at once and no answer has to be
  // waited for.
  PointAt("127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()));
  ScriptedUi ui;
  // These steps come before those Check registers, so a single dialog runs the check twice: click,
  // read into "first", click, read into "seen", OK.
  ui.On(u"Check for Update", {u"CLICK 214"});
  std::u16string first;
  ui.Inspect(kCaption, [&first](HWND hDlg) { first = TextOf(hDlg, IDC_UPDATE_STATUS); });
  const Seen seen = Check(ui);
  EXPECT_EQ(u"Network connection failed.", first);
  EXPECT_EQ(u"Network connection failed.", seen.status);
  // Each failed check reports the client's error in the framework's box.
  const std::vector<std::u16string> boxes = ui.Boxes();
  // One box for each of the two checks; the status line carries the short text and the box the
  // reason.
  ASSERT_EQ(2u, boxes.size()) << ui.Transcript();
  EXPECT_NE(std::u16string::npos, boxes[0].find(u"A connection with the server could not be established"));
}

TEST_F(LiveUpdateDialogTest, TheWebHostSettingNamesOnlyAHostAndPort) {
  struct Case {
    const char* value;
    const char16_t* server;
    INTERNET_PORT port;
  };
  // Each value with the server and port expected from it. Blanks around a name are dropped, but
  // one inside makes it unusable. 99999 is above the highest port, 65535, and a colon without a
  // number is refused too.
  const Case cases[] = {
      {"127.0.0.1:8080", u"127.0.0.1", 8080},
      {" mirror.example ", u"mirror.example", INTERNET_INVALID_PORT_NUMBER},
      // Anything that could carry a path, a user or a second address falls back to the maker's host.
      {"evil.example/x?", u"www.veltrop.example", INTERNET_INVALID_PORT_NUMBER},
      {"user@evil.example", u"www.veltrop.example", INTERNET_INVALID_PORT_NUMBER},
      {"evil.example:99999", u"www.veltrop.example", INTERNET_INVALID_PORT_NUMBER},
      {"evil.example:", u"www.veltrop.example", INTERNET_INVALID_PORT_NUMBER},
      {"a b", u"www.veltrop.example", INTERNET_INVALID_PORT_NUMBER},
      {"", u"www.veltrop.example", INTERNET_INVALID_PORT_NUMBER},
  };
  for (const Case& c : cases) {
    PointAt(c.value);
    CString server;
    // Starts as 1, which no case expects, so GetServer must set the port even when the setting
    // names none.
    INTERNET_PORT port = 1;
    CMakerSite::GetServer(server, port);
    EXPECT_EQ(std::u16string(c.server), server.GetString()) << c.value;
    EXPECT_EQ(c.port, port) << c.value;
  }
  // The port of the setting has to stay in the page address, which is built with https.
  PointAt("127.0.0.1:8080");
  EXPECT_EQ(CString(_T("https://127.0.0.1:8080/redirect.php?page=faq&product=GM")), CMakerSite::GetPage(_T("faq")));
}

// The texts are read while the dialog is open and checked after OK. Only the title's first line is
// compared, up to the line break; the notice just has to be there.
TEST_F(LiveUpdateDialogTest, AboutShowsTheProductNameAndVersion) {
  ScriptedUi ui;
  std::u16string caption;
  std::u16string title;
  std::u16string notice;
  ui.Inspect(u"About Gridmere for BricsCAD", [&](HWND hDlg) {
    WCHAR text[256] = {};
    GetWindowTextW(hDlg, text, 256);
    caption = text;
    title = TextOf(hDlg, IDC_ABOUT_TITLE);
    notice = TextOf(hDlg, IDC_ABOUT_NOTICE);
  });
  ui.On(u"About Gridmere for BricsCAD", {u"CLICK IDOK"});
  CAboutDlg dlg;
  EXPECT_EQ(IDOK, dlg.DoModal()) << ui.Transcript();
  EXPECT_EQ(u"About Gridmere for BricsCAD", caption);
  // The first line names the same product, with its version.
  EXPECT_EQ(u"Gridmere for BricsCAD Version 5.83", title.substr(0, title.find(u'\n')));
  EXPECT_FALSE(notice.empty());
}

}  // namespace
