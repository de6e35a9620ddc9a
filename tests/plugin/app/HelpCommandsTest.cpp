// The web and support commands hand their pages and mail to the desktop's opener.
#include <gm/Utf.h>
#include <gmtest/FakeOpener.h>
#include <gtest/gtest.h>

#include "CGridmereArxApp.h"
#include "CRegistry.h"
#include "GridmereKeys.h"
#include "HelpCommands.h"

#include <algorithm>

namespace {

// %XX escapes undone, for reading the mail's body.
std::string Unescape(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: "%41" is decoded at i = 0 because 0 + 2 < 3, while a
    // cut-off "%4" is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      // "%0D" becomes the byte 13. A pair such as "%zz" makes stoi throw, which fails the test.
      plain += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      // Skips the two digits; the loop's own increment passes the percent sign.
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

TEST(HelpCommands, PagesOpenOnTheMakersHost) {
  CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
  // Has to exist before the first command runs, since it collects what the commands open.
  gmtest::FakeOpener opener;
  CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_WEBSITE();
  CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_FAQ();
  CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_NEW();
  CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_DEMO();
  // The setting takes effect with the next command and replaces host and port, while the scheme,
  // path and query stay the same. The FAQ page is therefore expected twice, once for each host.
  CRegistry::SetString(kGridmereKey, _T("WebHost"), _T("mirror.example:8080"));
  CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_FAQ();
  std::vector<std::string> expected{
      "https://www.veltrop.example/",
      "https://www.veltrop.example/redirect.php?page=faq&product=GM",
      "https://www.veltrop.example/redirect.php?page=whatsnew&product=GM",
      "https://www.veltrop.example/redirect.php?page=demo&product=GM",
      "https://mirror.example:8080/redirect.php?page=faq&product=GM",
  };
  // The comparison goes by position, so the list is sorted and the order of opening is not tested.
  // The mirror's address moves to the front, as "m" sorts before "w".
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, opener.Targets(5));
}

TEST(HelpCommands, TheSupportMailsBodyIsEscapedWithItsLinesInOrder) {
  // An Excel version that would end the body and add a header if it went in as it is.
  const CString mail = MakeSupportMail(_T("Windows 7 "), _T("AutoCAD 2028"), _T("16.0&cc=x@example.org\r\nBcc: y"));
  const std::string address = gm::ToUtf8(mail.GetString());
  const std::string prefix = "mailto:support@veltrop.example?body=";
  // Stops the test on a wrong start; the substr below would throw if the address were shorter than
  // the prefix.
  ASSERT_EQ(prefix, address.substr(0, prefix.size()));
  const std::string body = address.substr(prefix.size());
  // Any of these left raw could end the body or start another field. The percent sign is not
  // listed because the escapes consist of it.
  EXPECT_EQ(std::string::npos, body.find_first_of(" &?\r\n@:")) << body;
  EXPECT_NE(std::string::npos, body.find("%0D%0A")) << "line breaks as a mail needs them";
  // Two line breaks in a row, %0D%0A%0D%0A, would match as well, so the body may not contain an
  // empty line either.
  EXPECT_EQ(std::string::npos, body.find("%0A%0D"));
  // The injected text comes back unchanged as plain body text. "Windows 7 " keeps its own trailing
  // space, hence two spaces before that line break.
  EXPECT_EQ(" Please provide the following info to help us troubleshooting. Thanks. \r\n"
            " Operation System: Windows 7  \r\n"
            " CAD Platform Version: AutoCAD 2028 \r\n"
            " Excel Version: 16.0&cc=x@example.org\r\nBcc: y \r\n"
            " Product: Gridmere \r\n"
            " Product Version: 5.83 \r\n"
            " Problem Description: (Step by Step) \r\n"
            " Screenshot(s): (Optional) \r\n"
            " Please attach sample files (.dwg and/or .xls) to help us troubleshooting if applicable. \r\n"
            " We will working on your problem and give you answers ASAP.",
            Unescape(body));
}

}  // namespace
