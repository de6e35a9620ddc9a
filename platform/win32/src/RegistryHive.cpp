#include "RegistryHive.h"

#include <gm/PlatformFolder.h>
#include <gm/SafeFileWrite.h>
#include <winerror.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <pthread.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

namespace gm::registry {
namespace {

// Changes are put on the disk at RegFlushKey, at exit, or with the first change
// made this long after the last one that reached it, as the real registry
// flushes lazily.
constexpr auto kSyncDelay = std::chrono::seconds(2);
// The journal is folded into a new save once it is larger than twice the save and
// this (a change's journal lines, its key's line with its value's, take about twice
// what the value takes in a save: a long list written item by item was saved anew for
// every 40% it grew), or once the files hold more than this and more than the tree's
// save besides.
constexpr off_t kJournalMinimum = 64 * 1024;
constexpr size_t kCounterFileSize = 64;
constexpr const char* kTemporaryMark = ".tmp";

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

// Reads the file's first line (or all of a file without a newline) into `text`.
bool ReadFirstLine(int fd, std::string& text) {
  char buf[4096];
  while (text.find('\n') == std::string::npos) {
    ssize_t n = pread(fd, buf, sizeof buf, static_cast<off_t>(text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  return true;
}

// The bytes of a file from an offset to its end, in memory whose pages are all made
// by one call: a fault for each page costs more than the reading of a long store.
class FileText {
 public:
  FileText() = default;
  ~FileText() {
    if (m_base != MAP_FAILED) munmap(m_base, m_capacity);
  }
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;

  // False with errno set when the file cannot be read.
  bool Read(int fd, off_t offset) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    const size_t wanted = st.st_size > offset ? static_cast<size_t>(st.st_size - offset) : 0;
    if (wanted == 0) return true;
    m_base = mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (m_base == MAP_FAILED) return false;
    m_capacity = wanted;
    while (m_size < wanted) {
      const ssize_t n = pread(fd, static_cast<char*>(m_base) + m_size, wanted - m_size, offset + static_cast<off_t>(m_size));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;  // cut short since: the rest is read another time
      m_size += static_cast<size_t>(n);
    }
    return true;
  }
  std::string_view View() const {
    return m_size ? std::string_view(static_cast<const char*>(m_base), m_size) : std::string_view();
  }

 private:
  void* m_base = MAP_FAILED;
  size_t m_capacity = 0;
  size_t m_size = 0;
};

// Whether the file starts with the line `header`: one small read.
bool HeaderIs(int fd, std::string_view header) {
  char line[128];
  if (header.size() + 1 > sizeof line) return false;
  ssize_t n = 0;
  do n = pread(fd, line, header.size() + 1, 0);
  while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(header.size() + 1) && line[header.size()] == '\n' &&
         header == std::string_view(line, header.size());
}

// Unique per save, also between a forked child and its parent.
uint64_t NewNonce() {
  static std::mt19937_64 rng{std::random_device{}()};
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return rng() ^ (static_cast<uint64_t>(getpid()) << 40) ^ static_cast<uint64_t>(now);
}

void SyncFolder(const std::string& folder) {
  if (int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

// Writes `text` to `path` by way of a temporary file renamed into place; with
// `bSync` the bytes reach the disk before the rename. Returns the new file open
// for reading and writing, or -1 with errno set.
int ReplaceFile(const std::string& path, std::string_view text, bool bSync) {
  std::string temp = path + kTemporaryMark + std::to_string(getpid());
  int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int error = fd < 0 ? errno : WriteAllBytes(fd, text);
  if (!error && bSync && fsync(fd) != 0) error = errno;
  if (!error && rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    errno = error;
    return -1;
  }
  return fd;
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

namespace {

// How many times this process is a forked child of the one that opened a lock file:
// a child shares its parent's open lock file, and with it whatever lock the parent
// holds, so it opens the file anew.
std::atomic<unsigned> g_forks{0};

}  // namespace

LockFile::~LockFile() {
  if (m_fd >= 0) close(m_fd);
}

int LockFile::Open() {
  static const int registered = pthread_atfork(nullptr, nullptr, [] { g_forks.fetch_add(1, std::memory_order_relaxed); });
  (void)registered;
  m_forks = g_forks.load(std::memory_order_relaxed);
  const std::string path = m_folder + "/.lock";
  m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (m_fd < 0 && errno == ENOENT) {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  }
  if (m_fd < 0)
    std::fprintf(stderr, "gridmere registry: cannot open the lock file %s: %s\n", path.c_str(), std::strerror(errno));
  return m_fd;
}

int LockFile::Lock(const std::string& folder) {
  if (m_fd >= 0 && (folder != m_folder || m_forks != g_forks.load(std::memory_order_relaxed))) {
    close(m_fd);
    m_fd = -1;
  }
  m_folder = folder;
  // A lock file removed meanwhile (the folder wiped) is no longer the one other
  // processes lock: it is made and opened again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (m_fd < 0 && Open() < 0) return -1;
    while (flock(m_fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      std::fprintf(stderr, "gridmere registry: cannot lock %s/.lock: %s\n", m_folder.c_str(), std::strerror(errno));
      close(m_fd);
      m_fd = -1;
      return -1;
    }
    struct stat st {};
    if (fstat(m_fd, &st) == 0 && st.st_nlink > 0) return m_fd;
    close(m_fd);  // closing releases the lock
    m_fd = -1;
    m_bRenewed = true;
  }
  return -1;
}

HiveLock::~HiveLock() {
  if (m_fd >= 0) flock(m_fd, LOCK_UN);
}

ChangeCounters::~ChangeCounters() {
  if (m_counts) munmap(m_counts, kCounterFileSize);
}

void ChangeCounters::Attach(const std::string& folder) {
  if (m_counts) munmap(m_counts, kCounterFileSize);
  m_counts = nullptr;
  std::string path = folder + "/.changes";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  struct stat st {};
  // Growing the file from nothing is the same for every process that races to do it.
  bool ok = fd >= 0 && fstat(fd, &st) == 0 &&
            (st.st_size >= static_cast<off_t>(kCounterFileSize) || ftruncate(fd, kCounterFileSize) == 0);
  void* view = ok ? mmap(nullptr, kCounterFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  if (view == MAP_FAILED)
    std::fprintf(stderr, "gridmere registry: cannot map %s (every call reads the hive files): %s\n", path.c_str(),
                 std::strerror(errno));
  else
    m_counts = static_cast<uint64_t*>(view);
  if (fd >= 0) close(fd);
}

uint64_t ChangeCounters::Load(RootId id) const {
  static_assert(std::atomic_ref<uint64_t>::is_always_lock_free, "the counters are shared between processes");
  if (!m_counts) return kUnknown;
  return std::atomic_ref<uint64_t>(m_counts[static_cast<int>(id)]).load(std::memory_order_acquire);
}

uint64_t ChangeCounters::Bump(RootId id) {
  if (!m_counts) return kUnknown;
  return std::atomic_ref<uint64_t>(m_counts[static_cast<int>(id)]).fetch_add(1, std::memory_order_acq_rel) + 1;
}

void RemoveLeftoverTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    // <root>.txt.tmp<pid> or <root>.log.tmp<pid>, of a writer that is gone.
    std::string_view name = entry->d_name;
    size_t mark = name.rfind(kTemporaryMark);
    if (name.rfind("HKEY_", 0) != 0 || mark == std::string_view::npos) continue;
    std::string_view digits = name.substr(mark + std::strlen(kTemporaryMark));
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    pid_t pid = static_cast<pid_t>(std::stol(std::string(digits)));
    if (pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

Hive::Hive(RootId id) : m_id(id), m_tree(std::make_unique<Key>()) { m_tree->id = NewKeyId(); }

Hive::~Hive() { CloseFiles(); }

void Hive::CloseFiles() {
  if (m_fd >= 0) close(m_fd);
  if (m_journalFd >= 0) close(m_journalFd);
  m_fd = m_journalFd = -1;
  m_journalEnd = 0;
  m_journalSize = -1;
  m_journalKey.reset();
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
std::string Hive::JournalPath() const { return m_folder + "/" + Name() + ".log"; }

void Hive::Forget() {
  m_signature = FileSignature();
  m_seen = ChangeCounters::kUnknown;
}

LONG Hive::Refresh(const std::string& folder, const ChangeCounters& counters) {
  if (folder != m_folder) {
    // A new platform folder is a new registry: no key of the old one survives.
    CloseFiles();
    m_folder = folder;
    m_tree = std::make_unique<Key>();
    m_tree->id = NewKeyId();
    m_header = StoreHeader();
    m_bUnsynced = false;
    Forget();
  }
  const uint64_t count = counters.Load(m_id);
  const bool bUnchanged = count != ChangeCounters::kUnknown && count == m_seen;
  // Every writer moves the counter before it touches a file and again once it is done,
  // so an unmoved counter says that no process of this store changed the files since
  // they were looked at last, nor died part way through a change: the journal ends
  // where it was read or written last. A change then needs no look at the files.
  if (bUnchanged && m_journalFd >= 0) m_journalSize = m_journalEnd;
  if (bUnchanged) return m_state;
  // A save that replaced the one read between reading it and its journal shows as
  // a journal continuing another save: the second look finds the two agree.
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool bReloaded = false, bStale = false;
    LONG rc = ReadSave(bReloaded);
    if (rc == ERROR_SUCCESS) rc = ReadJournal(bReloaded, bStale);
    if (rc != ERROR_SUCCESS) {
      m_seen = ChangeCounters::kUnknown;  // damaged files are looked at again at every call
      return rc;
    }
    if (!bStale) break;
  }
  m_seen = count;
  return m_state;
}

LONG Hive::ReadSave(bool& bReloaded) {
  std::string path = FilePath();
  struct stat st {};
  // The file read last still answers for the path unless it was replaced or
  // removed since: every save renames a new file into place, which leaves the old
  // one without a name. Changes made in place show in its size, time or header.
  bool ok = m_fd >= 0 && fstat(m_fd, &st) == 0 && st.st_nlink > 0;
  if (!ok) {
    if (m_fd >= 0) close(m_fd);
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
        m_header = StoreHeader();
        m_liveBytes = 0;
        m_state = ERROR_SUCCESS;
        bReloaded = true;
      }
      return ERROR_SUCCESS;
    }
    ok = fstat(m_fd, &st) == 0;
  }
  // The header line tells whether the contents changed; read the rest only then.
  if (ok && m_signature.SameFile(st) && HeaderIs(m_fd, m_signature.header)) return m_state;
  std::string first;
  ok = ok && ReadFirstLine(m_fd, first);
  if (ok && m_signature.Matches(st, FirstLine(first))) return m_state;
  FileSignature signature;
  // Kept while the tree holds values not read yet from it.
  const auto text = std::make_shared<FileText>();
  if (ok) {
    signature = FileSignature::Of(st, FirstLine(first));
    ok = text->Read(m_fd, 0);
  }
  if (!ok) {
    std::fprintf(stderr, "gridmere registry: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    close(m_fd);
    m_fd = -1;
    return ERROR_CANTREAD;
  }
  auto fresh = std::make_unique<Key>();
  StoreHeader header;
  StoreError error;
  m_signature = std::move(signature);
  bReloaded = true;
  if (!ParseStore(text->View(), *fresh, header, error, text)) {
    std::fprintf(stderr,
                 "gridmere registry: %s:%zu: %s; the file is kept as it is and %s is unavailable until it is "
                 "repaired or removed\n",
                 path.c_str(), error.line, error.message.c_str(), Name());
    m_state = ERROR_REGISTRY_CORRUPT;
    return m_state;
  }
  CarryIdentities(*fresh, m_tree.get());
  m_tree = std::move(fresh);
  m_header = header;
  m_liveBytes = static_cast<int64_t>(text->View().size());
  m_state = ERROR_SUCCESS;
  return m_state;
}

LONG Hive::ReadJournal(bool bSaveReloaded, bool& bStale) {
  m_journalSize = -1;
  if (m_signature.kind != FileSignature::Kind::Present) {
    if (m_journalFd >= 0) close(m_journalFd);
    m_journalFd = -1;
    m_journalEnd = 0;
    return ERROR_SUCCESS;
  }
  std::string path = JournalPath();
  struct stat st {};
  // A journal read before continues where it was left unless it was replaced; a
  // save read anew starts its journal from the beginning.
  if (m_journalFd >= 0 && (bSaveReloaded || fstat(m_journalFd, &st) != 0 || st.st_nlink == 0)) {
    close(m_journalFd);
    m_journalFd = -1;
  }
  if (m_journalFd >= 0 && st.st_size == m_journalEnd) {
    m_journalSize = st.st_size;
    return ERROR_SUCCESS;  // nothing appended since
  }
  if (m_journalFd < 0) {
    m_journalEnd = 0;
    m_journalFd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (m_journalFd < 0) {
      if (errno == ENOENT) return ERROR_SUCCESS;
      std::fprintf(stderr, "gridmere registry: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
      return ERROR_CANTREAD;
    }
    StoreHeader continues;
    std::string line;
    bool ok = ReadFirstLine(m_journalFd, line);
    std::string_view first = std::string_view(line).substr(0, line.find('\n') + 1);
    if (!ok || !ParseJournalHeader(first, continues) || !(continues == m_header)) {
      // Left over from an earlier save, which holds all of it.
      close(m_journalFd);
      m_journalFd = -1;
      bStale = true;
      return ERROR_SUCCESS;
    }
    m_journalEnd = static_cast<off_t>(first.size());
    m_journalKey.reset();
  }
  FileText lines;
  if (!lines.Read(m_journalFd, m_journalEnd)) {
    std::fprintf(stderr, "gridmere registry: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    return ERROR_CANTREAD;
  }
  // A line still being written is read once it is whole.
  const std::string_view text = lines.View();
  size_t whole = text.rfind('\n') + 1;
  if (whole == 0) return ERROR_SUCCESS;
  StoreError error;
  int64_t liveChange = 0;
  const bool applied = ApplyJournal(text.substr(0, whole), 0, *m_tree, error, &liveChange, &m_journalKey);
  m_liveBytes += liveChange;
  if (!applied) {
    std::fprintf(stderr,
                 "gridmere registry: %s: %s, %zu lines after offset %lld; the file is kept as it is and %s is "
                 "unavailable until it is repaired or removed\n",
                 path.c_str(), error.message.c_str(), error.line, static_cast<long long>(m_journalEnd), Name());
    // The tree may hold part of the lines: read everything again once repaired.
    m_signature = FileSignature();
    m_state = ERROR_REGISTRY_CORRUPT;
    return m_state;
  }
  m_journalEnd += static_cast<off_t>(whole);
  return ERROR_SUCCESS;
}

LONG Hive::Commit(std::string_view lines, int64_t liveChange, ChangeCounters& counters) {
  m_liveBytes += liveChange;
  if (m_journalFd < 0 || m_signature.kind != FileSignature::Kind::Present) return SaveWhole(counters);
  counters.Bump(m_id);  // others look at the files until the change is whole
  if (!Append(lines)) {
    std::fprintf(stderr, "gridmere registry: cannot write %s: %s\n", JournalPath().c_str(), std::strerror(errno));
    Forget();  // the files hold the old contents: read them again
    return ERROR_CANTWRITE;
  }
  m_seen = counters.Bump(m_id);
  // What every start reads beyond the tree itself: a list that was replaced by a
  // short one must not be read on at every start until the journal grows again.
  const int64_t stale = static_cast<int64_t>(m_signature.size + m_journalEnd) - m_liveBytes;
  if (m_journalEnd > std::max(kJournalMinimum, 2 * m_signature.size) ||
      stale > std::max<int64_t>(kJournalMinimum, m_liveBytes))
    return SaveWhole(counters);
  const auto now = std::chrono::steady_clock::now();
  if (!m_bUnsynced) {
    m_bUnsynced = true;
    m_unsyncedSince = now;
  } else if (now - m_unsyncedSince >= kSyncDelay) {
    return Flush();
  }
  return ERROR_SUCCESS;
}

bool Hive::Append(std::string_view lines) {
  // Whatever lies past the last whole line was left by a writer that died in the
  // middle of it: it is cut off, or the next line would join it.
  struct stat st {};
  st.st_size = m_journalSize;
  if ((m_journalSize < 0 && fstat(m_journalFd, &st) != 0) ||
      (st.st_size > m_journalEnd && ftruncate(m_journalFd, m_journalEnd) != 0))
    return false;
  m_journalSize = -1;
  size_t done = 0;
  while (done < lines.size()) {
    ssize_t n = pwrite(m_journalFd, lines.data() + done, lines.size() - done, m_journalEnd + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      // What part of the lines was written goes; should that fail, the next writer cuts it.
      [[maybe_unused]] const int cut = ftruncate(m_journalFd, m_journalEnd);
      errno = error;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  m_journalEnd += static_cast<off_t>(done);
  m_journalKey.reset();  // the next change names its key again
  return true;
}

LONG Hive::SaveWhole(ChangeCounters& counters) {
  RemoveLeftoverTemporaries(m_folder);
  const StoreHeader header{m_header.generation + 1, NewNonce()};
  const std::string text = FormatStore(*m_tree, header, Name(), static_cast<size_t>(std::max<int64_t>(m_liveBytes, 0)) + 4096);
  m_liveBytes = static_cast<int64_t>(text.size());
  const std::string journalHeader = FormatJournalHeader(header);
  // The save reaches the disk before it replaces the old one and its journal, and
  // its name before the new journal's: a crash leaves the old pair or the new one.
  int fd = ReplaceFile(FilePath(), text, true);
  if (fd < 0) {
    std::fprintf(stderr, "gridmere registry: cannot write %s: %s\n", FilePath().c_str(), std::strerror(errno));
    Forget();  // the file still holds the old contents: read it again
    return ERROR_CANTWRITE;
  }
  SyncFolder(m_folder);
  CloseFiles();
  m_fd = fd;
  int journal = ReplaceFile(JournalPath(), journalHeader, false);
  if (journal < 0) {
    // The save holds everything and the old journal, naming the save before it, no
    // longer applies: the next change tries again.
    std::fprintf(stderr, "gridmere registry: cannot write %s: %s\n", JournalPath().c_str(), std::strerror(errno));
  } else {
    SyncFolder(m_folder);
    m_journalFd = journal;
    m_journalEnd = static_cast<off_t>(journalHeader.size());
    m_journalKey.reset();
  }
  struct stat st {};
  m_header = header;
  m_signature = fstat(m_fd, &st) == 0 ? FileSignature::Of(st, FirstLine(text)) : FileSignature();
  m_seen = counters.Bump(m_id);
  m_bUnsynced = false;
  m_state = ERROR_SUCCESS;
  return ERROR_SUCCESS;
}

LONG Hive::FlushAll(ChangeCounters& counters) {
  // A journal grown long beside its save would be read again at every start: it goes
  // into a new save, which reaches the disk with it.
  if (m_journalFd >= 0 && m_signature.kind == FileSignature::Kind::Present && m_journalEnd > kJournalMinimum &&
      m_journalEnd > m_signature.size / 4)
    return SaveWhole(counters);
  return Flush();
}

LONG Hive::Flush() {
  if (!m_bUnsynced || m_journalFd < 0) return ERROR_SUCCESS;
  m_bUnsynced = false;
  if (fdatasync(m_journalFd) != 0) {
    std::fprintf(stderr, "gridmere registry: cannot flush %s: %s\n", JournalPath().c_str(), std::strerror(errno));
    return ERROR_CANTWRITE;
  }
  return ERROR_SUCCESS;
}

}  // namespace gm::registry
