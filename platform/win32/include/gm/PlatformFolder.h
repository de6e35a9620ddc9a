// The one folder that holds the platform's persistent state (registry hives,
// clipboard, temporary files). It is named by the environment variable
// GRIDMERE_PLATFORM_HOME, else $XDG_DATA_HOME/gridmere-platform, else
// ~/.local/share/gridmere-platform, the home folder being $HOME or, where that is not
// set, the user database's. The registry there names the modules our processes load,
// so the folder must be the user's alone: it is created private to the user, and a
// folder that others could write into or replace is refused.
#pragma once
#include <string>

#include <sys/types.h>

namespace gm {

inline constexpr const char* kPlatformHomeVariable = "GRIDMERE_PLATFORM_HOME";

// The exit status of a process that stops because its platform folder is refused.
inline constexpr int kPlatformFolderRefused = 3;

// Read anew on every call, so a test that points the variable at a fresh folder
// gets a fresh platform. A folder that cannot be used ends the process with the line
// of PlatformFolderProblem() on standard error and kPlatformFolderRefused: programs
// ask that first, so the line comes before anything else they do.
std::string PlatformFolder();

// Empty when the platform folder can be used (it is created if need be); otherwise
// one line saying why not, which names GRIDMERE_PLATFORM_HOME.
std::string PlatformFolderProblem();

// The folder the settings name ("" or null for a setting that is not made). A relative
// $XDG_DATA_HOME is ignored, as that variable's convention asks. databaseHome gives
// the user database's home folder ("" for none); it is asked only when HOME is not
// set. Empty, with the reason in problem, when there is no home folder at all.
std::string ChoosePlatformFolder(const char* platformHome, const char* xdgDataHome, const char* home,
                                 std::string (*databaseHome)(), std::string& problem);

// Makes the folder ready to hold the state of the user `owner`. Every folder on the
// way to it must belong to the owner or to root and be writable by no one else, save
// a sticky one such as /tmp, where no one can replace another's entries; the folder
// itself must belong to the owner and be writable by no one else; a link on the way
// must belong to the owner or to root. What is missing is created private to the
// owner (0700). False, with one line in problem, when the folder cannot be used.
bool PreparePrivateFolder(const std::string& folder, uid_t owner, std::string& problem);

}  // namespace gm
