#include "RegistryHive.h"

#include "RegistryFile.h"

#include <gm/PlatformFolder.h>
#include <winerror.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gm::registry {
namespace {

std::string Signature(const std::string& firstLine, const struct stat& st) {
  return firstLine + "|" + std::to_string(st.st_ino) + "|" + std::to_string(st.st_size) + "|" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Unique per save, also between a forked child and its parent.
uint64_t NewNonce() {
  static std::mt19937_64 rng{std::random_device{}()};
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return rng() ^ (static_cast<uint64_t>(getpid()) << 40) ^ static_cast<uint64_t>(now);
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string RegistryFolder() {
  // Created once per platform folder; the lock re-creates it should it vanish.
  static thread_local std::string created;
  std::string folder = gm::PlatformFolder() + "/registry";
  if (folder != created) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    created = folder;
  }
  return folder;
}

HiveLock::HiveLock(const std::string& folder) {
  std::string path = folder + "/.lock";
  m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (m_fd < 0 && errno == ENOENT) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  }
  if (m_fd < 0) {
    std::fprintf(stderr, "gridmere registry: cannot open the lock file %s: %s\n", path.c_str(), std::strerror(errno));
    return;
  }
  while (flock(m_fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    std::fprintf(stderr, "gridmere registry: cannot lock %s: %s\n", path.c_str(), std::strerror(errno));
    close(m_fd);
    m_fd = -1;
    return;
  }
}

HiveLock::~HiveLock() {
  if (m_fd >= 0) close(m_fd);  // closing releases the lock
}

Hive::Hive(RootId id) : m_id(id), m_tree(std::make_unique<Key>()) { m_tree->id = NewKeyId(); }

const char* Hive::Name() const {
  switch (m_id) {
    case RootId::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RootId::CurrentUser: return "HKEY_CURRENT_USER";
    case RootId::LocalMachine: return "HKEY_LOCAL_MACHINE";
  }
  return "?";
}

std::string Hive::FilePath() const { return m_folder + "/" + Name() + ".txt"; }

LONG Hive::Refresh(const std::string& folder) {
  if (folder != m_folder) {
    // A new platform folder is a new registry: no key of the old one survives.
    m_folder = folder;
    m_tree = std::make_unique<Key>();
    m_tree->id = NewKeyId();
    m_signature.clear();
    m_generation = 0;
  }
  std::string path = FilePath();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      std::fprintf(stderr, "gridmere registry: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
      return ERROR_CANTREAD;
    }
    if (m_signature != "missing") {
      auto empty = std::make_unique<Key>();
      // Windows always has its software keys; a new registry starts with them.
      if (m_id == RootId::CurrentUser) empty->AddSubkey(u"Software", FileTimeNow());
      if (m_id == RootId::LocalMachine) empty->AddSubkey(u"SOFTWARE", FileTimeNow());
      CarryIdentities(*empty, m_tree.get());
      m_tree = std::move(empty);
      m_signature = "missing";
      m_generation = 0;
      m_state = ERROR_SUCCESS;
    }
    return ERROR_SUCCESS;
  }
  struct stat st {};
  std::string text;
  char buf[4096];
  bool ok = fstat(fd, &st) == 0;
  // The header line tells whether the contents changed; read more only then.
  while (ok && text.find('\n') == std::string::npos) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  std::string signature = ok ? Signature(FirstLine(text), st) : std::string();
  if (ok && signature == m_signature) {
    close(fd);
    return m_state;
  }
  while (ok) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  if (!ok) {
    std::fprintf(stderr, "gridmere registry: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    return ERROR_CANTREAD;
  }
  auto fresh = std::make_unique<Key>();
  uint64_t generation = 0;
  StoreError error;
  m_signature = signature;
  if (!ParseStore(text, *fresh, generation, error)) {
    std::fprintf(stderr,
                 "gridmere registry: %s:%zu: %s; the file is kept as it is and %s is unavailable until it is "
                 "repaired or removed\n",
                 path.c_str(), error.line, error.message.c_str(), Name());
    m_state = ERROR_REGISTRY_CORRUPT;
    return m_state;
  }
  CarryIdentities(*fresh, m_tree.get());
  m_tree = std::move(fresh);
  m_generation = generation;
  m_state = ERROR_SUCCESS;
  return m_state;
}

LONG Hive::Save() {
  std::string path = FilePath();
  std::string temp = path + ".tmp" + std::to_string(getpid());
  std::string text = FormatStore(*m_tree, m_generation + 1, NewNonce(), Name());
  struct stat st {};
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && WriteAll(fd, text) && fsync(fd) == 0 && fstat(fd, &st) == 0;
  int savedErrno = errno;
  if (fd >= 0 && close(fd) != 0) ok = false;
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    std::fprintf(stderr, "gridmere registry: cannot write %s: %s\n", path.c_str(), std::strerror(savedErrno));
    m_signature.clear();  // the file still holds the old contents: read it again
    return ERROR_CANTWRITE;
  }
  // The rename itself must reach the disk too.
  if (int dir = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  m_generation += 1;
  m_signature = Signature(FirstLine(text), st);
  m_state = ERROR_SUCCESS;
  return ERROR_SUCCESS;
}

}  // namespace gm::registry
