// Replacing a user's file without ever losing it: the new contents go to a temporary
// file beside the target, are flushed, and the temporary file is renamed over the
// target. A file that existed keeps its permissions and, where the process may set
// them, its owner and group; a new file gets the usual permissions (0666 less umask).
// The temporary file of a writer that was killed midway is removed by the next write of
// the same file.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace gm {

// Writes what fill puts into the file descriptor it is given (fill returns 0, or an
// errno value); on any failure the target is left as it was, the temporary file is
// removed, and error holds "strerror" text. True on success.
bool WriteFileSafely(const std::string& path, const std::function<int(int fd)>& fill, std::string& error);
bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string& error);

// Writes all bytes to the descriptor; 0, or the errno value of the failure.
int WriteAllBytes(int fd, std::string_view bytes);

}  // namespace gm
