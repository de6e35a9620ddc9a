// A small HTTP server on the loopback interface for the tests of the Internet
// client: it serves the answers the test sets up, one request per connection, on a
// port of its own (0 asks the system for a free one). Nothing leaves the machine.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gmtest {

class LocalHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    // The body is sent this many times over (a huge answer without a huge fixture).
    size_t repeat = 1;
    std::string headers;  // further header lines, each ending with "\r\n"
  };

  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // The answer for a path ("/updatelist/checkforupdate.txt"); other paths get 404.
  void Serve(const std::string& path, const Answer& answer);
  uint16_t Port() const { return m_port; }
  // "127.0.0.1:<port>".
  std::string HostAndPort() const;
  // The request lines received so far ("GET /path HTTP/1.1").
  std::vector<std::string> Requests() const;
  // A loopback port on which nothing listens.
  static uint16_t UnusedPort();

 private:
  void Run();
  void Handle(int client);

  int m_listener = -1;
  uint16_t m_port = 0;
  std::atomic<bool> m_stopping{false};
  mutable std::mutex m_mutex;
  std::map<std::string, Answer> m_answers;
  std::vector<std::string> m_requests;
  std::thread m_thread;
};

}  // namespace gmtest
