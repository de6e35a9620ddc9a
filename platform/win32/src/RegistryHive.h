// One registry root and its files in the platform folder: the last whole save
// and the journal of the changes made since.
#pragma once
#include "RegistryFile.h"
#include "RegistryTree.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace gm::registry {

enum class RootId { ClassesRoot, CurrentUser, LocalMachine };
inline constexpr int kRootCount = 3;

// The folder of the hive files and their lock file, created on demand.
std::string RegistryFolder();

// The lock file of the folder, kept open: taking the lock for a change is then one
// call, not a lookup of the file's path as well.
class LockFile {
 public:
  LockFile() = default;
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Locks the file of `folder`, opened (or made, with the folder) unless it is the one
  // held open; -1 when it cannot be opened or locked.
  int Lock(const std::string& folder);
  // Whether a lock since the last question found its file removed (the folder wiped):
  // whatever else was open or mapped in the folder is gone with it.
  bool TakeRenewed() { return std::exchange(m_bRenewed, false); }

 private:
  int Open();
  std::string m_folder;
  int m_fd = -1;
  bool m_bRenewed = false;
  unsigned m_forks = 0;  // the process's fork count when m_fd was opened
};

// Held across a read-modify-write of any hive, so that processes sharing the
// platform folder take turns and never lose each other's changes.
class HiveLock {
 public:
  HiveLock(LockFile& file, const std::string& folder) : m_fd(file.Lock(folder)) {}
  ~HiveLock();
  HiveLock(const HiveLock&) = delete;
  HiveLock& operator=(const HiveLock&) = delete;
  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

// One counter per root in a small file mapped by every process of the folder;
// every change bumps its root's counter, so a reader learns whether anything
// changed with one load instead of looking at the files.
class ChangeCounters {
 public:
  static constexpr uint64_t kUnknown = ~uint64_t{0};
  ChangeCounters() = default;
  ~ChangeCounters();
  ChangeCounters(const ChangeCounters&) = delete;
  ChangeCounters& operator=(const ChangeCounters&) = delete;

  void Attach(const std::string& folder);
  // kUnknown while the file could not be mapped: then every call looks at the files.
  uint64_t Load(RootId id) const;
  uint64_t Bump(RootId id);

 private:
  uint64_t* m_counts = nullptr;
};

// Removes the temporary files of saves whose writer died before renaming them.
// The caller holds the hive lock, so no live writer has one open.
void RemoveLeftoverTemporaries(const std::string& folder);

// What a hive's file looked like when it was last read or written.
struct FileSignature {
  enum class Kind { Unknown, Missing, Present };
  Kind kind = Kind::Unknown;  // Unknown: read the file whatever it looks like
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  std::string header;  // the first line, which names the save that wrote the file

  static FileSignature Of(const struct stat& st, std::string_view header);
  bool SameFile(const struct stat& st) const;
  bool Matches(const struct stat& st, std::string_view header) const { return SameFile(st) && header == this->header; }
};

class Hive {
 public:
  explicit Hive(RootId id);
  ~Hive();
  Hive(const Hive&) = delete;
  Hive& operator=(const Hive&) = delete;

  // Brings the tree up to date with the files in the folder; an unchanged counter
  // answers at once. ERROR_SUCCESS, or ERROR_REGISTRY_CORRUPT while a file is
  // damaged, ERROR_CANTREAD when it cannot be read.
  LONG Refresh(const std::string& folder, const ChangeCounters& counters);
  // Records a change already made to the tree, under the hive lock after a Refresh:
  // its journal lines are appended, or the whole tree is saved when there is no
  // journal to append to, the journal has outgrown the save, or the files hold far
  // more than the tree (`liveChange`: the bytes the change added to the
  // tree's save, negative for what it removed). On failure the files are unchanged
  // and the next Refresh drops the change.
  LONG Commit(std::string_view lines, int64_t liveChange, ChangeCounters& counters);
  // Puts the journal's appended lines on the disk.
  LONG Flush();
  // Puts everything on the disk, as RegFlushKey does, under the hive lock after a
  // Refresh: a journal that has grown past a quarter of its save is folded into a
  // new save, so that a start reads one file.
  LONG FlushAll(ChangeCounters& counters);
  Key& Root() { return *m_tree; }
  const char* Name() const;
  // Reads the files again at the next call, whatever the counter says.
  void Forget();

 private:
  std::string FilePath() const;
  std::string JournalPath() const;
  void CloseFiles();
  LONG ReadSave(bool& bReloaded);
  LONG ReadJournal(bool bSaveReloaded, bool& bStale);
  LONG SaveWhole(ChangeCounters& counters);
  bool Append(std::string_view lines);

  RootId m_id;
  std::string m_folder;
  FileSignature m_signature;
  LONG m_state = 0;  // result of the last read of the files
  StoreHeader m_header;
  std::unique_ptr<Key> m_tree;
  uint64_t m_seen = ChangeCounters::kUnknown;  // the counter the tree is up to date with
  // The save read last, kept open: asking it whether it changed needs no lookup
  // of its path.
  int m_fd = -1;
  // The journal continuing that save, read up to m_journalEnd (its last whole line).
  int m_journalFd = -1;
  off_t m_journalEnd = 0;
  off_t m_journalSize = -1;  // as last seen under the lock; -1: not known
  JournalKey m_journalKey;   // the key current at m_journalEnd
  // The size a save of the tree would have, kept up with every change.
  int64_t m_liveBytes = 0;
  bool m_bUnsynced = false;
  std::chrono::steady_clock::time_point m_unsyncedSince;
};

}  // namespace gm::registry
