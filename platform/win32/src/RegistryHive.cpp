#include "RegistryHive.h"

#include "RegistryFile.h"

#include <gm/PlatformFolder.h>
#include <winerror.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gm::registry {
namespace {

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

// Reads on from the end of `text` to the end of the file, or with `bOneLine` until
// its first line is whole.
bool ReadAt(int fd, std::string& text, bool bOneLine) {
  char buf[4096];
  while (!bOneLine || text.find('\n') == std::string::npos) {
    ssize_t n = pread(fd, buf, sizeof buf, static_cast<off_t>(text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  return true;
}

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

FileSignature FileSignature::Of(const struct stat& st, std::string_view header) {
  FileSignature signature;
  signature.kind = Kind::Present;
  signature.device = st.st_dev;
  signature.inode = st.st_ino;
  signature.size = st.st_size;
  signature.modified = st.st_mtim;
  signature.changed = st.st_ctim;
  signature.header = header;
  return signature;
}

bool FileSignature::SameFile(const struct stat& st) const {
  return kind == Kind::Present && device == st.st_dev && inode == st.st_ino && size == st.st_size &&
         modified.tv_sec == st.st_mtim.tv_sec && modified.tv_nsec == st.st_mtim.tv_nsec &&
         changed.tv_sec == st.st_ctim.tv_sec && changed.tv_nsec == st.st_ctim.tv_nsec;
}

void FileSignature::Settle() {
  // File times come from the kernel's coarse clock, which steps once a tick (10 ms
  // at the slowest); a tenth of a second is ten of its steps. The change time cannot
  // be set by anyone, unlike the modification time.
  constexpr int64_t kMargin = 100'000'000;  // nanoseconds
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t age = (static_cast<int64_t>(now.tv_sec) - changed.tv_sec) * 1'000'000'000 + (now.tv_nsec - changed.tv_nsec);
  bSettled = age > kMargin;
}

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

Hive::~Hive() { CloseFile(); }

void Hive::CloseFile() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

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
    CloseFile();
    m_folder = folder;
    m_tree = std::make_unique<Key>();
    m_tree->id = NewKeyId();
    m_signature = FileSignature();
    m_generation = 0;
  }
  std::string path = FilePath();
  struct stat st {};
  // The file read last still answers for the path unless it was replaced or
  // removed since: every save renames a new file into place, which leaves the old
  // one without a name. Changes made in place show in its size, time or header.
  bool ok = m_fd >= 0 && fstat(m_fd, &st) == 0 && st.st_nlink > 0;
  if (!ok) {
    CloseFile();
    m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
      if (errno != ENOENT) {
        std::fprintf(stderr, "gridmere registry: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
        return ERROR_CANTREAD;
      }
      if (m_signature.kind != FileSignature::Kind::Missing) {
        auto empty = std::make_unique<Key>();
        // Windows always has its software keys; a new registry starts with them.
        if (m_id == RootId::CurrentUser) empty->AddSubkey(u"Software", FileTimeNow());
        if (m_id == RootId::LocalMachine) empty->AddSubkey(u"SOFTWARE", FileTimeNow());
        CarryIdentities(*empty, m_tree.get());
        m_tree = std::move(empty);
        m_signature = FileSignature();
        m_signature.kind = FileSignature::Kind::Missing;
        m_generation = 0;
        m_state = ERROR_SUCCESS;
      }
      return ERROR_SUCCESS;
    }
    ok = fstat(m_fd, &st) == 0;
  }
  if (ok && m_signature.bSettled && m_signature.SameFile(st)) return m_state;
  // The header line tells whether the contents changed; read the rest only then.
  // It is short: one small read answers.
  std::string text;
  char head[256];
  ssize_t n = -1;
  while (ok && (n = pread(m_fd, head, sizeof head, 0)) < 0 && errno == EINTR) {
  }
  ok = ok && n >= 0;
  std::string_view header(head, n > 0 ? static_cast<size_t>(n) : 0);
  if (ok && header.find('\n') == std::string_view::npos && header.size() == sizeof head) {
    ok = ReadAt(m_fd, text, true);
    header = text;
  }
  FileSignature signature;
  if (ok) {
    if (m_signature.Matches(st, FirstLine(header))) {
      m_signature.Settle();
      return m_state;
    }
    signature = FileSignature::Of(st, FirstLine(header));
    text.clear();
    ok = ReadAt(m_fd, text, false);
  }
  if (!ok) {
    std::fprintf(stderr, "gridmere registry: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    CloseFile();
    return ERROR_CANTREAD;
  }
  auto fresh = std::make_unique<Key>();
  uint64_t generation = 0;
  StoreError error;
  m_signature = std::move(signature);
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
    m_signature = FileSignature();  // the file still holds the old contents: read it again
    return ERROR_CANTWRITE;
  }
  // The rename itself must reach the disk too.
  if (int dir = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  m_generation += 1;
  m_signature = FileSignature::Of(st, FirstLine(text));
  CloseFile();  // the file renamed into place is opened at the next call
  m_state = ERROR_SUCCESS;
  return ERROR_SUCCESS;
}

}  // namespace gm::registry
