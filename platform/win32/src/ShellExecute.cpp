// ShellExecuteW: the target goes to the desktop's opener, never through a shell, so
// nothing in it is read as a command; the opener is started detached (a double
// fork), so the host neither waits for a browser nor leaves a child unreaped.
#include <gm/NativePath.h>
#include <gm/ShellOutput.h>
#include <gm/Utf.h>
#include <shellapi.h>
#include <tchar.h>
#include <winbase.h>
#include <winerror.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr INT_PTR kSuccess = 42;  // any value above 32 means success

HINSTANCE Result(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"; one letter is a drive.
bool IsUrl(std::u16string_view target) {
  size_t i = 0;
  auto alpha = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
  if (target.empty() || !alpha(target[0])) return false;
  while (i < target.size() && (alpha(target[i]) || (target[i] >= u'0' && target[i] <= u'9') || target[i] == u'+' ||
                               target[i] == u'-' || target[i] == u'.'))
    ++i;
  return i >= 2 && i < target.size() && target[i] == u':';
}

// The opener's path on PATH; empty when there is none.
std::string FindOpener() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    const std::string candidate = folder + "/xdg-open";
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return {};
}

// Starts the opener detached; false when it could not be started.
bool StartOpener(const std::string& opener, const std::string& target) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  // Everything the children need is made before the fork: after it they only make
  // calls that are safe in a child of a threaded process.
  const char* argv[] = {opener.c_str(), target.c_str(), nullptr};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      setsid();
      const int devnull = open("/dev/null", O_RDONLY);
      if (devnull >= 0) dup2(devnull, STDIN_FILENO);
      execv(argv[0], const_cast<char* const*>(argv));
      const int error = errno;
      ssize_t ignored = write(report[1], &error, sizeof error);
      (void)ignored;
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t n;
  while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  // Nothing read: the opener's program replaced the grandchild (the pipe closed on exec).
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

void WriteToStdout(const std::u16string& line) {
  const std::string bytes = gm::ToUtf8(line) + "\n";
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

std::atomic<gm::ShellLineWriter> g_lineWriter{WriteToStdout};

// The target on one line; control characters are shown escaped so that the line
// stays one line.
void PrintTarget(const std::string& target) {
  std::string line;
  for (unsigned char c : target) {
    if (c < 0x20 || c == 0x7f) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      line += escaped;
    } else {
      line += static_cast<char>(c);
    }
  }
  g_lineWriter.load()(gm::FromUtf8(line));
}

}  // namespace

gm::ShellLineWriter gm::SetShellLineWriter(ShellLineWriter writer) {
  return g_lineWriter.exchange(writer ? writer : WriteToStdout);
}

HINSTANCE ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory, INT) {
  if (lpOperation && *lpOperation && _wcsicmp(lpOperation, _T("open")) != 0) {
    std::fprintf(stderr, "gridmere shell: the verb \"%s\" is not implemented\n", gm::ToUtf8(lpOperation).c_str());
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return Result(SE_ERR_NOASSOC);
  }
  if (lpParameters && *lpParameters) {
    std::fprintf(stderr, "gridmere shell: running a program with parameters is not implemented\n");
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return Result(SE_ERR_NOASSOC);
  }
  if (!lpFile || !*lpFile) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return Result(SE_ERR_FNF);
  }
  std::string target;
  if (IsUrl(lpFile)) {
    target = gm::ToUtf8(lpFile);
  } else {
    target = gm::NativePath(lpFile);
    if (target[0] != '/' && lpDirectory && *lpDirectory) target = gm::NativePath(lpDirectory) + "/" + target;
    struct stat st {};
    if (stat(target.c_str(), &st) != 0) {
      const DWORD error = errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : gm::Win32ErrorFromErrno(errno);
      const size_t slash = target.find_last_of('/');
      const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
      const bool folderMissing = error == ERROR_PATH_NOT_FOUND || stat(folder.c_str(), &st) != 0;
      SetLastError(folderMissing ? ERROR_PATH_NOT_FOUND : error);
      // The shell tells the person, as Windows' shell shows its box.
      g_lineWriter.load()(u"Cannot open " + gm::FromUtf8(target) +
                          (error == ERROR_ACCESS_DENIED ? u": access is denied." : u": there is no such file."));
      return Result(folderMissing ? SE_ERR_PNF : error == ERROR_ACCESS_DENIED ? SE_ERR_ACCESSDENIED : SE_ERR_FNF);
    }
    // The opener reads a relative name against its own folder: hand it an absolute one.
    if (target[0] != '/') {
      char* absolute = realpath(target.c_str(), nullptr);
      if (absolute) {
        target = absolute;
        std::free(absolute);
      }
    }
  }
  const std::string opener = FindOpener();
  if (opener.empty() || !StartOpener(opener, target)) PrintTarget(target);
  return Result(kSuccess);
}
