// The Internet client over libcurl. A request runs on a curl multi handle that is
// driven only while the caller waits in HttpSendRequestW or InternetReadFile; the
// body is taken in as it is read, at most kBuffered bytes ahead of the reader (the
// transfer is paused beyond that), so a huge answer costs no memory here.
#include <gm/Utf.h>
#include <tchar.h>
#include <winbase.h>
#include <winerror.h>
#include <wininet.h>

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace {

// Implements the part of WinINet needed for blocking HTTP GET requests. Handles are made in the
// order session, connection, request, and each takes copies of what it needs, so a parent may be
// closed before its child. A request is sent once, then its status can be queried and its body
// read until a read yields zero bytes. libcurl calls OnHeader and OnBody on the caller's own
// thread while Pump or a resume runs; they record progress in the Request, and the public
// functions loop on those fields. Each handle passed in is first looked up in a registry of live
// ones.
constexpr size_t kBuffered = 64 * 1024;
constexpr long kConnectTimeoutSeconds = 60;
// Limits silence, not the whole transfer: libcurl gives up when less than one byte a second
// arrives for this long, so a slow but steady download may take any time.
constexpr long kReceiveTimeoutSeconds = 30;
constexpr long kMaxRedirects = 10;

// libcurl and the libraries it needs (TLS, Kerberos, LDAP...) are opened with the first
// Internet session, not loaded and relocated at the start of every process that links
// the platform.
struct CurlApi {
  // decltype takes just the type from the header, so these members create no link-time reference
  // to libcurl. They are null until LoadCurl fills them in.
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_pause) easy_pause = nullptr;
  // A variadic function: the compiler does not convert the values passed, so numeric options must
  // be given as long, hence the 1L literals and the long constants above.
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_free) free = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_cleanup) url_cleanup = nullptr;
  decltype(&curl_url_get) url_get = nullptr;
  decltype(&curl_url_set) url_set = nullptr;
};

// F is deduced from the member being filled, so the cast follows the type declared in the header.
template <class F>
bool Resolve(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// Null when libcurl cannot be opened or lacks a function.
const CurlApi* LoadCurl() {
  // RTLD_NOW makes a missing dependency show up here and not in the middle of a request;
  // RTLD_LOCAL keeps libcurl's symbols from being used to resolve those of libraries loaded later.
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "gridmere wininet: libcurl cannot be opened: %s\n", dlerror());
    return nullptr;
  }
  // Static because the returned pointer is kept for the life of the process. The library stays
  // open for the same reason: the function pointers lead into it.
  static CurlApi api;
  const bool complete =
      Resolve(library, "curl_global_init", api.global_init) &&
      Resolve(library, "curl_easy_cleanup", api.easy_cleanup) &&
      Resolve(library, "curl_easy_getinfo", api.easy_getinfo) && Resolve(library, "curl_easy_init", api.easy_init) &&
      Resolve(library, "curl_easy_pause", api.easy_pause) && Resolve(library, "curl_easy_setopt", api.easy_setopt) &&
      Resolve(library, "curl_free", api.free) && Resolve(library, "curl_multi_add_handle", api.multi_add_handle) &&
      Resolve(library, "curl_multi_cleanup", api.multi_cleanup) &&
      Resolve(library, "curl_multi_info_read", api.multi_info_read) &&
      Resolve(library, "curl_multi_init", api.multi_init) &&
      Resolve(library, "curl_multi_perform", api.multi_perform) &&
      Resolve(library, "curl_multi_poll", api.multi_poll) &&
      Resolve(library, "curl_multi_remove_handle", api.multi_remove_handle) && Resolve(library, "curl_url", api.url) &&
      Resolve(library, "curl_url_cleanup", api.url_cleanup) && Resolve(library, "curl_url_get", api.url_get) &&
      Resolve(library, "curl_url_set", api.url_set);
  if (!complete) {
    std::fprintf(stderr, "gridmere wininet: libcurl lacks a function this client calls\n");
    dlclose(library);
    return nullptr;
  }
  return api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK ? &api : nullptr;
}

const CurlApi* CurlIfLoaded() {
  // Initialised once even when several threads open sessions together, so curl_global_init is not
  // run twice. A failure is remembered as well: later sessions fail without another try.
  static const CurlApi* const api = LoadCurl();
  return api;
}

// Every curl handle belongs to a session, and a session opens only once libcurl is loaded.
const CurlApi& Curl() { return *CurlIfLoaded(); }

bool GlobalInit() { return CurlIfLoaded() != nullptr; }

struct InternetHandle {
  enum Kind { kSession, kConnection, kRequest };
  explicit InternetHandle(Kind k) : kind(k) {}
  // Virtual because InternetCloseHandle deletes each handle through this base type.
  virtual ~InternetHandle() = default;
  Kind kind;
};

struct Session : InternetHandle {
  Session() : InternetHandle(kSession) {}
  std::string agent;
  DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG;
  std::string proxy;
  std::string bypass;
};

struct Connection : InternetHandle {
  Connection() : InternetHandle(kConnection) {}
  Session settings;  // a copy: the connection outlives nothing it needs
  std::string server;
  INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER;
  std::string user;
  std::string password;
};

struct Request : InternetHandle {
  Request() : InternetHandle(kRequest) {}
  // The easy handle must leave the multi handle before either is cleaned up. The null checks cover
  // a request whose creation stopped halfway.
  ~Request() override {
    if (multi && easy) Curl().multi_remove_handle(multi, easy);
    if (easy) Curl().easy_cleanup(easy);
    if (multi) Curl().multi_cleanup(multi);
  }
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  std::string url;
  bool followRedirects = true;
  bool sent = false;
  // Set once the final response's headers are complete, or when the transfer ended without an
  // error. HttpSendRequestW waits for it and HttpQueryInfoW requires it.
  bool headersDone = false;
  bool done = false;
  // Set by OnBody when the buffer is full and cleared by InternetReadFile, which resumes the
  // transfer.
  bool paused = false;
  // Has a meaning once done is set; until then it is just the initial value.
  CURLcode result = CURLE_OK;
  // The response being received: status of the current header block, and
  // whether it named a place to go to.
  long blockStatus = 0;
  bool blockLocation = false;
  std::string body;  // received and not yet read, from bodyRead on
  // Never greater than body.size(); the difference is the number of bytes waiting for the reader.
  size_t bodyRead = 0;
};

// Guards the set alone. A request's fields have no lock, so a request must be used, and closed, by
// one thread at a time.
std::mutex g_handlesMutex;
std::set<InternetHandle*> g_handles;

// Ownership passes to the registry, and the object's address serves as the handle.
// InternetCloseHandle frees it.
HINTERNET Register(std::unique_ptr<InternetHandle> handle) {
  std::lock_guard<std::mutex> lock(g_handlesMutex);
  InternetHandle* raw = handle.release();
  g_handles.insert(raw);
  return raw;
}

template <typename T>
T* Lookup(HINTERNET handle, InternetHandle::Kind kind) {
  std::lock_guard<std::mutex> lock(g_handlesMutex);
  auto* candidate = static_cast<InternetHandle*>(handle);
  // The pointer is compared with the set before it is dereferenced, so a closed or made-up handle
  // yields an error without its memory being read.
  if (!handle || !g_handles.count(candidate)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The kind must match before the downcast below: a connection treated as a Request would have
  // its memory read as the wrong type.
  if (candidate->kind != kind) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  return static_cast<T*>(candidate);
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL NotImplemented(const char* what) {
  std::fprintf(stderr, "gridmere wininet: %s is not implemented\n", what);
  return Fail(ERROR_CALL_NOT_IMPLEMENTED);
}

std::string Utf8(LPCWSTR text) { return text ? gm::ToUtf8(text) : std::string(); }

// Several libcurl codes share one Windows error, and a code not listed becomes the general
// internal error. That includes CURLE_FAILED_INIT, which Pump sets when the multi handle itself
// fails.
DWORD ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_OK: return ERROR_SUCCESS;
    case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_TOO_MANY_REDIRECTS: return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_BAD_CONTENT_ENCODING: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR: return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_SEND_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return ERROR_INTERNET_SECURE_FAILURE;
    case CURLE_ABORTED_BY_CALLBACK: return ERROR_INTERNET_OPERATION_CANCELLED;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

// The prefix must be given in lower case, as just the data is folded. libcurl's header data has no
// terminator, so the size is checked before any comparison.
bool StartsWithNoCase(const char* data, size_t size, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (size < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(data[i])) != prefix[i]) return false;
  return true;
}

// Header lines: a block per response; the last block's end is the end of the
// headers, unless the transfer goes on to a redirect's target.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<Request*>(user);
  const size_t n = size * count;
  if (StartsWithNoCase(data, n, "http/")) {
    long status = 0;
    const char* blank = static_cast<const char*>(std::memchr(data, ' ', n));
    // Reads the digits after the first space: "HTTP/1.1 302 Found" and "HTTP/2 302" both give 302.
    // Without a space the loop does not run and the status stays 0.
    for (const char* p = blank ? blank + 1 : data + n; p < data + n && *p >= '0' && *p <= '9'; ++p)
      status = status * 10 + (*p - '0');
    request->blockStatus = status;
    // Each status line opens a new block, so a Location seen in an earlier response must not count
    // for this one.
    request->blockLocation = false;
  } else if (StartsWithNoCase(data, n, "location:")) {
    request->blockLocation = true;
  } else if ((n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n')) {
    const long status = request->blockStatus;
    const bool redirected = request->followRedirects && request->blockLocation &&
                            (status == 301 || status == 302 || status == 303 || status == 307 || status == 308);
    // Blocks below 200 are interim and a final response follows them. With redirects followed, a
    // 302 with a Location leaves the flag unset and the 200 after it sets it; with redirects off,
    // the 302 itself ends the headers.
    if (status >= 200 && !redirected) request->headersDone = true;
  }
  // Any other count would make libcurl abort the transfer.
  return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<Request*>(user);
  // Checked before the chunk is taken, and a chunk is taken whole: with 65,535 bytes unread the
  // next one still goes in, with 65,536 it is refused. libcurl keeps a refused chunk and delivers
  // it again after the resume.
  if (request->body.size() - request->bodyRead >= kBuffered) {
    request->paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  if (request->bodyRead > 0) {
    // Bytes already read are discarded here, when new data comes, so reading costs no move of the
    // remaining text. Resetting bodyRead with it keeps the unread count the same.
    request->body.erase(0, request->bodyRead);
    request->bodyRead = 0;
  }
  request->body.append(data, size * count);
  return size * count;
}

// One turn of the transfer; when it brought nothing (no headers, no body, no end),
// waits up to a second for the network.
void Pump(Request& request) {
  // Taken before multi_perform because the callbacks change these values during that call.
  // Counting unread bytes, not the buffer's size, keeps OnBody's clean-up from hiding new data.
  const size_t before = request.body.size() - request.bodyRead;
  const bool hadHeaders = request.headersDone;
  int running = 0;
  const CURLMcode code = Curl().multi_perform(request.multi, &running);
  if (code != CURLM_OK) {
    // Marked as done so that the waiting loops end and report the failure.
    request.done = true;
    request.result = CURLE_FAILED_INIT;
    return;
  }
  int pending = 0;
  // The end of the transfer, good or bad, is announced through this queue; multi_perform's own
  // return value tells nothing about the single transfer.
  while (CURLMsg* message = Curl().multi_info_read(request.multi, &pending)) {
    if (message->msg == CURLMSG_DONE) {
      request.done = true;
      request.result = message->data.result;
    }
  }
  // A pause counts as progress: the caller has to resume the transfer, and polling first would
  // just delay that.
  const bool progressed = request.done || request.paused || request.headersDone != hadHeaders ||
                          request.body.size() - request.bodyRead != before;
  if (!progressed && running > 0) Curl().multi_poll(request.multi, nullptr, 0, 1000, nullptr);
}

bool Available(const Request& request) { return request.body.size() > request.bodyRead; }

void SetProxy(CURL* easy, const Session& session) {
  switch (session.accessType) {
    case INTERNET_OPEN_TYPE_DIRECT: Curl().easy_setopt(easy, CURLOPT_PROXY, ""); break;
    case INTERNET_OPEN_TYPE_PROXY: {
      Curl().easy_setopt(easy, CURLOPT_PROXY, session.proxy.c_str());
      std::string bypass = session.bypass;
      // WinINet separates the hosts to bypass with semicolons, libcurl with commas: "one;two"
      // becomes "one,two". libcurl copies the string, so the local may go out of scope.
      std::replace(bypass.begin(), bypass.end(), ';', ',');
      if (!bypass.empty()) Curl().easy_setopt(easy, CURLOPT_NOPROXY, bypass.c_str());
      break;
    }
    default: break;  // the machine's settings, which libcurl reads itself
  }
}

}  // namespace

HINTERNET InternetOpenW(LPCWSTR lpszAgent, DWORD dwAccessType, LPCWSTR lpszProxy, LPCWSTR lpszProxyBypass,
                        DWORD dwFlags) {
  // Work is done just while a caller waits inside a function here, so a session that should run in
  // the background cannot be offered.
  if (dwFlags & INTERNET_FLAG_ASYNC) {
    NotImplemented("an asynchronous Internet session");
    return nullptr;
  }
  if (dwAccessType != INTERNET_OPEN_TYPE_PRECONFIG && dwAccessType != INTERNET_OPEN_TYPE_DIRECT &&
      dwAccessType != INTERNET_OPEN_TYPE_PROXY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Done after the arguments are checked, so a refused call does not load libcurl. The functions
  // below rely on this success when they call Curl() without a check.
  if (!GlobalInit()) {
    SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
    return nullptr;
  }
  auto session = std::make_unique<Session>();
  session->agent = Utf8(lpszAgent);
  session->accessType = dwAccessType;
  session->proxy = Utf8(lpszProxy);
  session->bypass = Utf8(lpszProxyBypass);
  return Register(std::move(session));
}

HINTERNET InternetConnectW(HINTERNET hInternet, LPCWSTR lpszServerName, INTERNET_PORT nServerPort, LPCWSTR lpszUserName,
                           LPCWSTR lpszPassword, DWORD dwService, DWORD, DWORD_PTR) {
  Session* session = Lookup<Session>(hInternet, InternetHandle::kSession);
  if (!session) return nullptr;
  // No network traffic happens here; the server, port and credentials are just stored until a
  // request is opened.
  if (dwService != INTERNET_SERVICE_HTTP) {
    NotImplemented("an Internet service other than HTTP");
    return nullptr;
  }
  if (!lpszServerName || !*lpszServerName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto connection = std::make_unique<Connection>();
  // A copy of the agent and proxy settings, so closing the session later does not affect this
  // connection.
  connection->settings = *session;
  connection->server = Utf8(lpszServerName);
  connection->port = nServerPort;
  connection->user = Utf8(lpszUserName);
  connection->password = Utf8(lpszPassword);
  return Register(std::move(connection));
}

HINTERNET HttpOpenRequestW(HINTERNET hConnect, LPCWSTR lpszVerb, LPCWSTR lpszObjectName, LPCWSTR, LPCWSTR lpszReferrer,
                           LPCWSTR*, DWORD dwFlags, DWORD_PTR) {
  Connection* connection = Lookup<Connection>(hConnect, InternetHandle::kConnection);
  if (!connection) return nullptr;
  // A null or empty verb means GET, as in WinINet.
  if (lpszVerb && *lpszVerb && _wcsicmp(lpszVerb, _T("GET")) != 0) {
    NotImplemented("an HTTP verb other than GET");
    return nullptr;
  }
  // The address is put together part by part, so a server name cannot carry a
  // path, a port or a user into it: what does not fit its part is refused.
  CURLU* url = Curl().url();
  if (!url) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The flag alone picks https; a port of 443 without it still gives http.
  const bool secure = (dwFlags & INTERNET_FLAG_SECURE) != 0;
  std::string path = Utf8(lpszObjectName);
  std::string query;
  // Split at the first question mark, because libcurl takes path and query as separate parts and
  // would escape the mark in a path. "/a b?x=1" gives the path "/a b", sent as "/a%20b", and the
  // query "x=1", which is passed on unencoded.
  if (const size_t mark = path.find('?'); mark != std::string::npos) {
    query = path.substr(mark + 1);
    path.erase(mark);
  }
  if (path.empty() || path[0] != '/') path.insert(0, 1, '/');
  bool ok = Curl().url_set(url, CURLUPART_SCHEME, secure ? "https" : "http", 0) == CURLUE_OK &&
            Curl().url_set(url, CURLUPART_HOST, connection->server.c_str(), 0) == CURLUE_OK &&
            Curl().url_set(url, CURLUPART_PATH, path.c_str(), CURLU_URLENCODE) == CURLUE_OK &&
            (query.empty() || Curl().url_set(url, CURLUPART_QUERY, query.c_str(), 0) == CURLUE_OK);
  // The invalid port number stands for the scheme's default, so the part is left unset.
  if (ok && connection->port != INTERNET_INVALID_PORT_NUMBER)
    ok = Curl().url_set(url, CURLUPART_PORT, std::to_string(connection->port).c_str(), 0) == CURLUE_OK;
  char* text = nullptr;
  if (ok) ok = Curl().url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK;
  auto request = std::make_unique<Request>();
  // The text belongs to libcurl, so it is copied before being freed. Both the text and the URL
  // handle are released ahead of the check on ok, which lets failure and success share the
  // clean-up.
  if (text) request->url = text;
  Curl().free(text);
  Curl().url_cleanup(url);
  if (!ok) {
    SetLastError(ERROR_INTERNET_INVALID_URL);
    return nullptr;
  }
  request->followRedirects = !(dwFlags & INTERNET_FLAG_NO_AUTO_REDIRECT);
  request->easy = Curl().easy_init();
  request->multi = Curl().multi_init();
  // If just one of the two was created, the destructor of request releases it on return.
  if (!request->easy || !request->multi) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  CURL* easy = request->easy;
  Curl().easy_setopt(easy, CURLOPT_URL, request->url.c_str());
  Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirect targets are limited separately from the first address, so a server cannot send the
  // transfer on to another protocol such as ftp or file.
  Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request->followRedirects ? 1L : 0L);
  Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kReceiveTimeoutSeconds);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  // The callbacks get the raw address. It stays valid after the move into the registry, because
  // the object itself does not move, and until the handle is closed.
  Curl().easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
  Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  Curl().easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  const Session& session = connection->settings;
  if (!session.agent.empty()) Curl().easy_setopt(easy, CURLOPT_USERAGENT, session.agent.c_str());
  SetProxy(easy, session);
  // A password without a user name is ignored.
  if (!connection->user.empty()) {
    Curl().easy_setopt(easy, CURLOPT_USERNAME, connection->user.c_str());
    Curl().easy_setopt(easy, CURLOPT_PASSWORD, connection->password.c_str());
  }
  const std::string referrer = Utf8(lpszReferrer);
  if (!referrer.empty()) Curl().easy_setopt(easy, CURLOPT_REFERER, referrer.c_str());
  return Register(std::move(request));
}

BOOL HttpSendRequestW(HINTERNET hRequest, LPCWSTR lpszHeaders, DWORD dwHeadersLength, LPVOID lpOptional,
                      DWORD dwOptionalLength) {
  Request* request = Lookup<Request>(hRequest, InternetHandle::kRequest);
  if (!request) return FALSE;
  // Refused before the request is marked as sent, so the caller may send it again without them.
  if ((lpszHeaders && *lpszHeaders && dwHeadersLength) || (lpOptional && dwOptionalLength))
    return NotImplemented("sending extra headers or data with a request");
  if (request->sent) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  // Set before the transfer starts, so a failed send cannot be repeated on this handle; a new
  // request has to be opened.
  request->sent = true;
  if (Curl().multi_add_handle(request->multi, request->easy) != CURLM_OK) return Fail(ERROR_INTERNET_INTERNAL_ERROR);
  while (!request->done && !request->headersDone) Pump(*request);
  // An error that arrives after the headers does not fail the send. It stays in result, and
  // InternetReadFile reports it once the buffered body has been read.
  if (!request->headersDone && request->result != CURLE_OK) return Fail(ErrorOf(request->result));
  request->headersDone = true;  // a transfer that ended well has given all the headers it has
  return TRUE;
}

BOOL HttpQueryInfoW(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer, LPDWORD lpdwBufferLength, LPDWORD) {
  Request* request = Lookup<Request>(hRequest, InternetHandle::kRequest);
  if (!request) return FALSE;
  // The low 16 bits name the item asked for and the higher ones carry modifiers such as
  // HTTP_QUERY_FLAG_NUMBER.
  if ((dwInfoLevel & 0xFFFF) != HTTP_QUERY_STATUS_CODE) return NotImplemented("this HttpQueryInfoW level");
  if (!request->headersDone) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  if (!lpdwBufferLength) return Fail(ERROR_INVALID_PARAMETER);
  long status = 0;
  Curl().easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, &status);
  if (dwInfoLevel & HTTP_QUERY_FLAG_NUMBER) {
    // The needed size is stored before failing, so a caller may pass a null buffer to ask for it.
    if (*lpdwBufferLength < sizeof(DWORD) || !lpBuffer) {
      *lpdwBufferLength = sizeof(DWORD);
      return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    const DWORD value = static_cast<DWORD>(status);
    std::memcpy(lpBuffer, &value, sizeof value);
    *lpdwBufferLength = sizeof value;
    return TRUE;
  }
  // As text: the length in bytes, without the terminator on success and with it
  // when asking for room.
  const std::u16string text = gm::FromUtf8(std::to_string(status));
  // For status 200 this is (3 + 1) * 2 = 8 bytes. A shorter buffer gets 8 as the size to provide,
  // while success reports 6.
  const DWORD needed = static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
  if (*lpdwBufferLength < needed || !lpBuffer) {
    *lpdwBufferLength = needed;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(lpBuffer, text.c_str(), needed);
  *lpdwBufferLength = needed - sizeof(WCHAR);
  return TRUE;
}

BOOL InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead, LPDWORD lpdwNumberOfBytesRead) {
  Request* request = Lookup<Request>(hFile, InternetHandle::kRequest);
  if (!request) return FALSE;
  if (!lpdwNumberOfBytesRead || (!lpBuffer && dwNumberOfBytesToRead)) return Fail(ERROR_INVALID_PARAMETER);
  *lpdwNumberOfBytesRead = 0;
  if (!request->sent) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  // Ends as soon as there is something to hand over, so a read may return fewer bytes than asked
  // for. Asking for zero bytes does not wait at all.
  while (!Available(*request) && !request->done && dwNumberOfBytesToRead) {
    if (request->paused) {
      // Cleared before resuming, because libcurl may call OnBody from within easy_pause and that
      // call may set the flag again.
      request->paused = false;
      Curl().easy_pause(request->easy, CURLPAUSE_CONT);
      // The resume may already have delivered the chunk held back, in which case there is no need
      // to touch the network.
      if (Available(*request)) break;
    }
    Pump(*request);
  }
  // Bytes received before a failure are handed out first; the error is reported by the read that
  // finds the buffer empty.
  if (!Available(*request) && request->done && request->result != CURLE_OK) return Fail(ErrorOf(request->result));
  // At the end of the body this is 0 and the call still returns TRUE, which is how the caller
  // learns that nothing is left.
  const size_t n = std::min<size_t>(dwNumberOfBytesToRead, request->body.size() - request->bodyRead);
  if (n) std::memcpy(lpBuffer, request->body.data() + request->bodyRead, n);
  request->bodyRead += n;
  *lpdwNumberOfBytesRead = static_cast<DWORD>(n);
  return TRUE;
}

BOOL InternetCloseHandle(HINTERNET hInternet) {
  InternetHandle* handle = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    auto* candidate = static_cast<InternetHandle*>(hInternet);
    // Looking up and removing are one step under the lock, so when a handle is closed twice just
    // one call goes on to delete it.
    if (!hInternet || !g_handles.erase(candidate)) return Fail(ERROR_INVALID_HANDLE);
    handle = candidate;
  }
  // Done after the lock is released, so that closing a transfer in libcurl does not hold up other
  // threads' handle lookups.
  delete handle;
  return TRUE;
}
