#include <gm/PlatformFolder.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gm {
namespace {

constexpr int kMaxLinks = 40;  // as many as the system follows in one path

std::string Advice() { return std::string("; set ") + kPlatformHomeVariable + " to a folder of your own."; }

bool Refuse(const std::string& folder, const std::string& reason, std::string& problem) {
  problem = "The platform folder " + folder + " cannot be used: " + reason + Advice();
  return false;
}

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// The home folder the user database gives the user; "" for none.
std::string UserDatabaseHome() {
  const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  return found && found->pw_dir ? found->pw_dir : "";
}

// Puts the names of the path on the stack of names still to walk, its first name on top.
void PushNames(const std::string& path, std::vector<std::string>& names) {
  std::vector<std::string> found;
  for (size_t at = 0; at <= path.size();) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    std::string name = path.substr(at, slash - at);
    if (!name.empty() && name != ".") found.push_back(std::move(name));
    at = slash + 1;
  }
  names.insert(names.end(), found.rbegin(), found.rend());
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string Parent(const std::string& folder) {
  const size_t slash = folder.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

// A folder on the way: only its owner or root can change what its names lead to.
bool SafePassage(const struct stat& st, uid_t owner) {
  const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return (st.st_uid == owner || st.st_uid == 0) && (!othersWrite || (st.st_mode & S_ISVTX));
}

}  // namespace

std::string ChoosePlatformFolder(const char* platformHome, const char* xdgDataHome, const char* home,
                                 std::string (*databaseHome)(), std::string& problem) {
  problem.clear();
  if (platformHome && *platformHome) return platformHome;
  if (xdgDataHome && *xdgDataHome == '/') return std::string(xdgDataHome) + "/gridmere-platform";
  const std::string base = home && *home ? std::string(home) : databaseHome ? databaseHome() : std::string();
  if (base.empty()) {
    problem = "There is no home folder for the platform folder: HOME is not set and the user database has none for "
              "this user" +
              Advice();
    return {};
  }
  return base + "/.local/share/gridmere-platform";
}

// Walks the path as the system resolves it, link by link, so that every folder and
// link the path passes through is the one checked.
bool PreparePrivateFolder(const std::string& folder, uid_t owner, std::string& problem) {
  problem.clear();
  if (folder.empty()) return Refuse("\"\"", "no folder is named", problem);
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(folder, ec).string();
  if (ec) return Refuse(folder, ec.message(), problem);
  std::vector<std::string> names;
  PushNames(absolute, names);
  std::string at = "/";
  struct stat st {};
  if (lstat(at.c_str(), &st) != 0 || !SafePassage(st, owner)) return Refuse(folder, "/ can be written by others", problem);
  int links = 0;
  while (!names.empty()) {
    const std::string name = names.back();
    names.pop_back();
    if (name == "..") {
      at = Parent(at);  // a folder already passed
      continue;
    }
    const std::string next = Join(at, name);
    if (lstat(next.c_str(), &st) != 0) {
      if (errno != ENOENT) return Refuse(folder, next + ": " + ErrorText(errno), problem);
      // The folder it goes into is safe, so no one else can slip another in meanwhile.
      if (mkdir(next.c_str(), 0700) != 0 && errno != EEXIST)
        return Refuse(folder, next + " cannot be created: " + ErrorText(errno), problem);
      if (lstat(next.c_str(), &st) != 0) return Refuse(folder, next + ": " + ErrorText(errno), problem);
    }
    if (S_ISLNK(st.st_mode)) {
      if (st.st_uid != owner && st.st_uid != 0)
        return Refuse(folder, next + " is a link that belongs to another user", problem);
      if (++links > kMaxLinks) return Refuse(folder, ErrorText(ELOOP), problem);
      std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1);
      const ssize_t length = readlink(next.c_str(), target.data(), target.size());
      if (length < 0 || static_cast<size_t>(length) >= target.size())
        return Refuse(folder, next + " is a link that cannot be read", problem);
      const std::string to(target.data(), static_cast<size_t>(length));
      if (!to.empty() && to.front() == '/') at.assign(1, '/');
      PushNames(to, names);
      continue;
    }
    if (!S_ISDIR(st.st_mode)) return Refuse(folder, next + " is not a folder", problem);
    if (!SafePassage(st, owner)) {
      return Refuse(folder,
                    next + (st.st_uid == owner || st.st_uid == 0 ? " can be written by others" : " belongs to another user"),
                    problem);
    }
    at = next;
  }
  if (stat(at.c_str(), &st) != 0) return Refuse(folder, at + ": " + ErrorText(errno), problem);
  if (st.st_uid != owner) return Refuse(folder, at + " belongs to another user", problem);
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return Refuse(folder, at + " can be written by others", problem);
  return true;
}

namespace {

// The folder, made ready once per name in each thread; empty, with the reason, when it
// cannot be used.
std::string ReadyFolder(std::string& problem) {
  std::string folder = ChoosePlatformFolder(std::getenv(kPlatformHomeVariable), std::getenv("XDG_DATA_HOME"),
                                            std::getenv("HOME"), &UserDatabaseHome, problem);
  // Every caller makes the subfolder it uses itself, which brings the folder back
  // should it have been removed since.
  static thread_local std::string prepared;
  if (folder.empty() || folder == prepared) return folder;
  if (!PreparePrivateFolder(folder, geteuid(), problem)) return {};
  prepared = folder;
  return folder;
}

}  // namespace

std::string PlatformFolder() {
  std::string problem;
  std::string folder = ReadyFolder(problem);
  if (folder.empty()) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, problem.c_str());
    std::fflush(nullptr);
    std::_Exit(kPlatformFolderRefused);
  }
  return folder;
}

std::string PlatformFolderProblem() {
  std::string problem;
  ReadyFolder(problem);
  return problem;
}

}  // namespace gm
