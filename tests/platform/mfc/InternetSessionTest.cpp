// The Internet client classes against a server on the loopback interface.
#include <afxinet.h>

#include <gm/Utf.h>
#include <gmtest/LocalHttpServer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using gmtest::LocalHttpServer;

class InternetSessionTest : public ::testing::Test {
 protected:
  // A proxy named in the environment must not take the loopback requests.
  void SetUp() override { setenv("no_proxy", "127.0.0.1,localhost", 1); }

  struct Response {
    DWORD status = 0;
    std::string body;
  };

  // GET of the path: status and the body read in small pieces.
  static Response Get(uint16_t port, const CString& path, DWORD flags = INTERNET_FLAG_EXISTING_CONNECT) {
    CInternetSession session;
    std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(_T("127.0.0.1"), port));
    std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, path, nullptr, 1,
                                                            nullptr, nullptr, flags));
    file->SendRequest();
    Response response;
    EXPECT_TRUE(file->QueryInfoStatusCode(response.status));
    char buffer[1000];
    while (UINT n = file->Read(buffer, sizeof buffer)) response.body.append(buffer, n);
    return response;
  }

  // The Internet error a GET ends with; 0 when it succeeds.
  static DWORD ErrorOf(uint16_t port, const CString& server = _T("127.0.0.1")) {
    try {
      CInternetSession session;
      std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(server, port));
      std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, _T("x.txt")));
      file->SendRequest();
      return 0;
    } catch (CInternetException* e) {
      const DWORD error = e->m_dwError;
      e->Delete();
      return error;
    }
  }
};

TEST_F(InternetSessionTest, AnswersComeWithTheirStatusAndWholeBody) {
  LocalHttpServer server;
  server.Serve("/updatelist/checkforupdate.txt", {200, "BRX*24*Gridmere:5.90\r\n", 1, ""});
  server.Serve("/moved", {302, "", 1, "Location: /updatelist/checkforupdate.txt\r\n"});
  // A body far larger than what the client holds ahead of its reader.
  server.Serve("/big", {200, std::string(999, 'x') + "\n", 1000, ""});

  // The object is relative, as callers often write it: the server still sees a full path.
  const Response list = Get(server.Port(), _T("updatelist/checkforupdate.txt"));
  EXPECT_EQ(200u, list.status);
  EXPECT_EQ("BRX*24*Gridmere:5.90\r\n", list.body);

  const Response missing = Get(server.Port(), _T("/none.txt"));
  EXPECT_EQ(404u, missing.status);
  EXPECT_EQ("Not Found", missing.body);

  EXPECT_EQ(200u, Get(server.Port(), _T("/moved")).status) << "redirects are followed";
  EXPECT_EQ(302u, Get(server.Port(), _T("/moved"), INTERNET_FLAG_NO_AUTO_REDIRECT).status);

  const Response big = Get(server.Port(), _T("/big"));
  EXPECT_EQ(1000u * 1000u, big.body.size());

  // A path with a blank and a query arrives escaped where a URL needs it.
  Get(server.Port(), _T("/a b.txt?page=faq&product=GM"));
  EXPECT_EQ("GET /a%20b.txt?page=faq&product=GM HTTP/1.1", server.Requests().back());
}

TEST_F(InternetSessionTest, ResponsesAreReadAsTextLines) {
  LocalHttpServer server;
  server.Serve("/list.txt", {200, "first\r\nsecond line\n\xE5\x85\xA5\nlast", 1, ""});
  CInternetSession session;
  std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(_T("127.0.0.1"), server.Port()));
  std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, _T("/list.txt")));
  ASSERT_TRUE(file->SendRequest());
  WCHAR line[8];
  std::vector<std::u16string> lines;
  while (file->ReadString(line, 8)) lines.emplace_back(line);
  // Seven characters at most per call: a longer line comes in pieces.
  EXPECT_EQ((std::vector<std::u16string>{u"first\n", u"second ", u"line\n", u"\u5165\n", u"last"}), lines);
}

TEST_F(InternetSessionTest, FailuresAreThrownWithTheClientsErrorAndText) {
  EXPECT_EQ(static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT), ErrorOf(LocalHttpServer::UnusedPort()));
  // A server name cannot carry a path, a user or a port of its own into the address.
  for (const WCHAR* server : {u"127.0.0.1/evil?", u"user@127.0.0.1", u"a b"})
    EXPECT_EQ(static_cast<DWORD>(ERROR_INTERNET_INVALID_URL), ErrorOf(80, server)) << gm::ToUtf8(server);

  CInternetException e(ERROR_INTERNET_CANNOT_CONNECT);
  WCHAR text[256];
  ASSERT_TRUE(e.GetErrorMessage(text, 256));
  EXPECT_EQ(u"A connection with the server could not be established\r\n", std::u16string(text));
}

TEST_F(InternetSessionTest, AResponseLeftUnreadIsDroppedWithItsRequest) {
  LocalHttpServer server;
  server.Serve("/big", {200, std::string(1 << 16, 'x'), 4096, ""});  // 256 MB
  CInternetSession session;
  std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(_T("127.0.0.1"), server.Port()));
  std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, _T("/big")));
  file->SendRequest();
  char buffer[100];
  EXPECT_EQ(100u, file->Read(buffer, sizeof buffer));
  // Closing mid-transfer ends it: nothing waits for the rest of the body.
  file->Close();
}

}  // namespace
