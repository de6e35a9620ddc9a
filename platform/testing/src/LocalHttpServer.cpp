/*
 * Serves canned HTTP answers from one background thread, which takes connections one after
 * another. The constructor binds and listens, then starts Run, which passes each accepted client
 * to Handle. Serve and Requests are called from the test's thread, so the answers and the request
 * log are shared under m_mutex. The stop flag is atomic and is read without the lock.
 */
#include <gmtest/LocalHttpServer.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace gmtest {
namespace {

// Binds to port 0, so the system picks a free port, and getsockname reads the choice back into
// port. The caller owns the descriptor returned.
int LoopbackSocket(uint16_t& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("no socket for the test server");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("the test server cannot bind to the loopback interface");
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could end
    // the test program. A send may take only part of the bytes, hence the loop.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;  // the client went away: a reader that stopped early
    sent += static_cast<size_t>(n);
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
  m_listener = LoopbackSocket(m_port);
  if (listen(m_listener, 8) != 0) {
    close(m_listener);
    throw std::runtime_error("the test server cannot listen");
  }
  // Started last: the socket already listens, so a client can connect as soon as the constructor
  // returns.
  m_thread = std::thread([this] { Run(); });
}

// The listener is closed only after the join, so Run never polls a descriptor that is closed or
// reused.
LocalHttpServer::~LocalHttpServer() {
  m_stopping = true;
  shutdown(m_listener, SHUT_RDWR);
  m_thread.join();
  close(m_listener);
}

void LocalHttpServer::Serve(const std::string& path, const Answer& answer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_answers[path] = answer;
}

std::string LocalHttpServer::HostAndPort() const { return "127.0.0.1:" + std::to_string(m_port); }

std::vector<std::string> LocalHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

uint16_t LocalHttpServer::UnusedPort() {
  uint16_t port = 0;
  close(LoopbackSocket(port));
  return port;
}

void LocalHttpServer::Run() {
  while (!m_stopping) {
    pollfd waiting{m_listener, POLLIN, 0};
    // The timeout makes the loop look at m_stopping at least every 100 ms while no client comes.
    if (poll(&waiting, 1, 100) <= 0) continue;
    const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // A client that stops reading must not hold the server (and the test) for long.
    timeval limit{5, 0};
    setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    Handle(client);
    close(client);
  }
}

void LocalHttpServer::Handle(int client) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    const ssize_t n = recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  const std::string line = request.substr(0, request.find("\r\n"));
  const size_t start = line.find(' ');
  const size_t end = line.find(' ', start + 1);
  // For "GET /a HTTP/1.1" start is 3 and end is 6, giving the two characters "/a". Without a
  // second space, substr stops at the end of the line.
  std::string path = start == std::string::npos ? "" : line.substr(start + 1, end - start - 1);
  Answer answer{404, "Not Found", 1, ""};
  {
    // The answer is copied under the lock and sent after it is released, so a slow client never
    // blocks Serve or Requests. The request is logged before the reply, so a client that has its
    // answer finds its line in Requests.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(line);
    if (auto found = m_answers.find(path); found != m_answers.end()) answer = found->second;
  }
  const size_t length = answer.body.size() * answer.repeat;
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                     "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(length) +
                     "\r\nConnection: close\r\n" + answer.headers + "\r\n";
  if (!SendAll(client, head)) return;
  // Checking m_stopping between copies lets the destructor cut a huge answer short.
  for (size_t i = 0; i < answer.repeat && !m_stopping; ++i)
    if (!SendAll(client, answer.body)) return;
}

}  // namespace gmtest
