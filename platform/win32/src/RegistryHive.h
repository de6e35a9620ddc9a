// One registry root and its file in the platform folder.
#pragma once
#include "RegistryTree.h"

#include <memory>
#include <string>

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

class Hive {
 public:
  explicit Hive(RootId id);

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

  RootId m_id;
  std::string m_folder;
  std::string m_signature;  // what the file looked like when last read or written
  LONG m_state = 0;         // result of the last read of that file
  uint64_t m_generation = 0;
  std::unique_ptr<Key> m_tree;
};

}  // namespace gm::registry
