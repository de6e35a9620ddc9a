// One registry root and its file in the platform folder.
#pragma once
#include "RegistryTree.h"

#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace gm::registry {

enum class RootId { ClassesRoot, CurrentUser, LocalMachine };
inline constexpr int kRootCount = 3;

// The folder of the hive files and their lock file, created on demand.
std::string RegistryFolder();

// Held across a read-modify-write of any hive, so that processes sharing the
// platform folder take turns and never lose each other's changes.
class HiveLock {
 public:
  explicit HiveLock(const std::string& folder);
  ~HiveLock();
  HiveLock(const HiveLock&) = delete;
  HiveLock& operator=(const HiveLock&) = delete;
  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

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
  // The file's last change lay well before a look that found it so: any later change
  // gives it a later change time, so its header need not be read to tell.
  bool bSettled = false;

  static FileSignature Of(const struct stat& st, std::string_view header);
  bool SameFile(const struct stat& st) const;
  bool Matches(const struct stat& st, std::string_view header) const { return SameFile(st) && header == this->header; }
  // Marks the signature settled when the file's last change is old enough now.
  void Settle();
};

class Hive {
 public:
  explicit Hive(RootId id);
  ~Hive();
  Hive(const Hive&) = delete;
  Hive& operator=(const Hive&) = delete;

  // Brings the tree up to date with the file in the folder (re-read when another
  // process or a new platform folder changed it). ERROR_SUCCESS, or
  // ERROR_REGISTRY_CORRUPT while the file is damaged, ERROR_CANTREAD when it
  // cannot be read.
  LONG Refresh(const std::string& folder);
  // Writes the whole tree atomically (temporary file, fsync, rename). On failure
  // the file is unchanged and the next Refresh drops the unsaved change.
  LONG Save();
  Key& Root() { return *m_tree; }
  const char* Name() const;

 private:
  std::string FilePath() const;
  void CloseFile();

  RootId m_id;
  std::string m_folder;
  FileSignature m_signature;
  LONG m_state = 0;         // result of the last read of that file
  uint64_t m_generation = 0;
  std::unique_ptr<Key> m_tree;
  // The file read last, kept open: asking it whether it changed needs no lookup of
  // its path, which every registry call would otherwise pay.
  int m_fd = -1;
};

}  // namespace gm::registry
