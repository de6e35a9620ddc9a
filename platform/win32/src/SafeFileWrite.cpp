#include <gm/SafeFileWrite.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace gm {

namespace {

// A temporary file is named ".NAME.gm-PID-XXXXXX" and locked while its writer works on
// it. One whose writer is gone (killed before it could clean up) is left behind; the
// next write of the same file removes it: one whose process no longer runs and whose
// lock is free (the lock also covers a writer on another machine sharing the folder).
void RemoveLeftovers(const std::string& folder, const std::string& name) {
  const std::string prefix = "." + name + ".gm-";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entryName(entry->d_name);
    if (entryName.substr(0, prefix.size()) != prefix) continue;
    const std::string_view rest = entryName.substr(prefix.size());
    long long pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec != std::errc() || end == rest.data() || *end != '-' || pid <= 0) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;  // its writer runs
    const std::string path = folder + "/" + std::string(entryName);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

int WriteAllBytes(int fd, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    written += static_cast<size_t>(n);
  }
  return 0;
}

bool WriteFileSafely(const std::string& path, const std::function<int(int fd)>& fill, std::string& error) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  RemoveLeftovers(folder, name);
  std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." + name + ".gm-" +
                     std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // Held until the file is renamed or removed (closing fd alone would release it).
  const int lockFd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (lockFd >= 0) ::flock(lockFd, LOCK_EX | LOCK_NB);
  // mkstemp makes the file private: give it the old file's permissions and owner, or a
  // new file's usual permissions.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
    // The owner can be kept only with privileges; without them the group is kept when the
    // user belongs to it, and the file is otherwise the user's.
    [[maybe_unused]] const bool ownerKept =
        ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  int fault = fill(fd);
  if (!fault && ::fsync(fd) != 0) fault = errno;
  if (::close(fd) != 0 && !fault) fault = errno;
  if (!fault && ::rename(temp.c_str(), path.c_str()) != 0) fault = errno;
  if (fault) ::unlink(temp.c_str());
  if (lockFd >= 0) ::close(lockFd);
  if (fault) {
    error = std::strerror(fault);
    return false;
  }
  // The rename itself must reach the disk too.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string& error) {
  return WriteFileSafely(path, [bytes](int fd) { return WriteAllBytes(fd, bytes); }, error);
}

}  // namespace gm
