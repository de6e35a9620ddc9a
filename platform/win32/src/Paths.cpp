// Shell path helpers. "\" and "/" both separate names; results use "/".
#include <gm/NativePath.h>
#include <shlwapi.h>
#include <tchar.h>
#include <winbase.h>

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsSep(WCHAR c) { return c == u'\\' || c == u'/'; }
bool HasDrive(std::u16string_view s) { return s.size() >= 2 && iswalpha16(s[0]) && s[1] == u':'; }

void ToSlashes(LPWSTR p) {
  for (; *p; ++p)
    if (*p == u'\\') *p = u'/';
}

// The copy keeps the length, so an offset found in the original holds in it too.
std::u16string Slashed(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out)
    if (c == u'\\') c = u'/';
  return out;
}

// The part that ".." cannot remove: "//", "/", "C:/", "C:" or nothing.
size_t RootLength(std::u16string_view s) {
  // Two separators must be tested before one, or "//server" would get the root "/". With a drive,
  // "C:/a" gives 3 and "C:a" gives 2.
  if (s.size() >= 2 && IsSep(s[0]) && IsSep(s[1])) return 2;
  if (!s.empty() && IsSep(s[0])) return 1;
  if (HasDrive(s)) return s.size() > 2 && IsSep(s[2]) ? 3 : 2;
  return 0;
}

// Runs of separators and a trailing one add no empty names: "a//b/" gives "a" and "b".
std::vector<std::u16string> Names(std::u16string_view s) {
  std::vector<std::u16string> names;
  std::u16string current;
  for (WCHAR c : s) {
    if (IsSep(c)) {
      if (!current.empty()) names.push_back(std::move(current));
      // A moved-from string has no guaranteed content, so it is emptied before the next name.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) names.push_back(std::move(current));
  return names;
}

// Rebuilds the path from its root and the names that survive. "C:\a\.\..\b\" has the root "C:/";
// ".." takes "a" away again, "b" stays, and the result is "C:/b/".
std::u16string Canonical(std::u16string_view path) {
  std::u16string s = Slashed(path);
  size_t root = RootLength(s);
  std::vector<std::u16string> kept;
  for (std::u16string& name : Names(std::u16string_view(s).substr(root))) {
    if (name == u".") continue;
    if (name == u"..") {
      if (!kept.empty()) kept.pop_back();  // more ".." than names: the root stays
      continue;
    }
    kept.push_back(std::move(name));
  }
  std::u16string out = s.substr(0, root);
  for (size_t i = 0; i < kept.size(); ++i) out += (i ? u"/" : u"") + kept[i];
  // A trailing slash is put back after a name but not after a bare root, which would double it.
  // The test of kept also keeps back() off an empty string.
  if (!kept.empty() && s.back() == u'/') out += u'/';
  // Nothing left, as from "" or "a/..", becomes "/".
  return out.empty() ? u"/" : out;
}

bool Store(std::u16string_view text, LPWSTR buffer) {
  // MAX_PATH counts the terminator, so the longest text stored has MAX_PATH - 1 characters. The
  // buffer must have room for MAX_PATH, and it is untouched when the text is too long.
  if (text.size() >= MAX_PATH) return false;
  return wcscpy_s(buffer, MAX_PATH, std::u16string(text).c_str()) == 0;
}

}  // namespace

BOOL PathFileExistsW(LPCWSTR pszPath) {
  struct stat st {};
  return pszPath && *pszPath && stat(gm::NativePath(pszPath).c_str(), &st) == 0;
}

BOOL PathIsDirectoryW(LPCWSTR pszPath) {
  struct stat st {};
  if (!pszPath || stat(gm::NativePath(pszPath).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return FALSE;
  // Success is a nonzero value other than TRUE, so callers must not compare the result with TRUE.
  return FILE_ATTRIBUTE_DIRECTORY;
}

BOOL PathIsRelativeW(LPCWSTR pszPath) {
  if (!pszPath) return TRUE;
  std::u16string_view s(pszPath);
  // A drive alone makes a path not relative, so "C:a" replaces the folder in PathCombineW.
  return !(!s.empty() && IsSep(s[0])) && !HasDrive(s);
}

// The name moves on when a separator or colon is followed by something other than a separator or
// the end. So "C:/a/b/" gives "b/", and "C:/" gives the whole path.
LPWSTR PathFindFileNameW(LPCWSTR pszPath) {
  const WCHAR* name = pszPath;
  for (const WCHAR* s = pszPath; s && *s; ++s)
    if ((IsSep(*s) || *s == u':') && s[1] && !IsSep(s[1])) name = s + 1;
  return const_cast<LPWSTR>(name);
}

LPWSTR PathFindExtensionW(LPCWSTR pszPath) {
  if (!pszPath) return nullptr;
  const WCHAR* dot = nullptr;
  const WCHAR* s = pszPath;
  for (; *s; ++s) {
    // A separator or space after a dot cancels it: "a.b/c" has no extension. The result is then
    // the terminator, which callers can write to or measure from without a special case.
    if (IsSep(*s) || *s == u' ')
      dot = nullptr;
    else if (*s == u'.')
      dot = s;
  }
  return const_cast<LPWSTR>(dot ? dot : s);
}

BOOL PathRemoveFileSpecW(LPWSTR pszPath) {
  if (!pszPath) return FALSE;
  ToSlashes(pszPath);
  std::u16string_view s(pszPath);
  size_t root = RootLength(s);
  size_t last = s.rfind(u'/');
  // The cut never goes into the root. "C:/a" has its last slash at 2 and a root of 3, so it is cut
  // at 3 to "C:/"; "C:/a/b" is cut at 4 to "C:/a".
  size_t cut = last == std::u16string_view::npos || last < root ? root : last;
  if (cut >= s.size()) return FALSE;
  pszPath[cut] = 0;
  return TRUE;
}

void PathRemoveExtensionW(LPWSTR pszPath) {
  if (!pszPath) return;
  ToSlashes(pszPath);
  *PathFindExtensionW(pszPath) = 0;
}

BOOL PathRenameExtensionW(LPWSTR pszPath, LPCWSTR pszExt) {
  if (!pszPath || !pszExt) return FALSE;
  std::u16string_view s(pszPath);
  // The extension is added as given, so it must bring its own dot.
  std::u16string renamed = Slashed(s.substr(0, PathFindExtensionW(pszPath) - pszPath)) + pszExt;
  return Store(renamed, pszPath);
}

void PathStripPathW(LPWSTR pszPath) {
  if (!pszPath) return;
  // The name lies inside the buffer being written, so it is copied out first.
  std::u16string name(PathFindFileNameW(pszPath));
  wcscpy_s(pszPath, name.size() + 1, Slashed(name).c_str());
}

LPWSTR PathAddBackslashW(LPWSTR pszPath) {
  if (!pszPath) return nullptr;
  ToSlashes(pszPath);
  size_t n = wcslen(pszPath);
  if (n == 0 || pszPath[n - 1] == u'/') return pszPath + n;
  // Both the slash and the terminator need room.
  if (n + 1 >= MAX_PATH) return nullptr;
  pszPath[n] = u'/';
  pszPath[n + 1] = 0;
  return pszPath + n + 1;
}

LPWSTR PathCombineW(LPWSTR pszDest, LPCWSTR pszDir, LPCWSTR pszFile) {
  if (!pszDest) return nullptr;
  std::u16string_view dir = pszDir ? pszDir : u"", file = pszFile ? pszFile : u"";
  if (!pszDir && !pszFile) {
    pszDest[0] = 0;
    return nullptr;
  }
  std::u16string joined;
  if (file.empty())
    joined = dir;
  else if (dir.empty() || !PathIsRelativeW(std::u16string(file).c_str()))
    joined = file;
  else
    joined = std::u16string(dir) + (IsSep(dir.back()) ? u"" : u"/") + std::u16string(file);
  // The result is complete before pszDest is written, so pszDest may be the same buffer as pszDir.
  if (!Store(Canonical(joined), pszDest)) {
    pszDest[0] = 0;
    return nullptr;
  }
  return pszDest;
}

BOOL PathAppendW(LPWSTR pszPath, LPCWSTR pszMore) {
  if (!pszPath || !pszMore) return FALSE;
  std::u16string_view more(pszMore);
  // The appended part is always taken as relative, unless it is a network path.
  if (!(more.size() >= 2 && IsSep(more[0]) && IsSep(more[1])))
    while (!more.empty() && IsSep(more.front())) more.remove_prefix(1);
  std::u16string base(pszPath);
  // Combining into a scratch buffer leaves pszPath as it was on failure.
  WCHAR combined[MAX_PATH];
  if (!PathCombineW(combined, base.c_str(), std::u16string(more).c_str())) return FALSE;
  return Store(combined, pszPath);
}

BOOL PathCanonicalizeW(LPWSTR pszBuf, LPCWSTR pszPath) {
  if (!pszBuf || !pszPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!Store(Canonical(pszPath), pszBuf)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  return TRUE;
}

BOOL PathRelativePathToW(LPWSTR pszPath, LPCWSTR pszFrom, DWORD dwAttrFrom, LPCWSTR pszTo, DWORD dwAttrTo) {
  (void)dwAttrTo;  // the target's last name is kept whether it is a file or a folder
  if (!pszPath || !pszFrom || !pszTo) return FALSE;
  // The output is cleared before the inputs are read, so it must not overlap them.
  pszPath[0] = 0;
  std::u16string_view from(pszFrom), to(pszTo);
  std::u16string fromRoot = Slashed(from.substr(0, RootLength(from)));
  std::u16string toRoot = Slashed(to.substr(0, RootLength(to)));
  if (_wcsicmp(fromRoot.c_str(), toRoot.c_str()) != 0) return FALSE;
  std::vector<std::u16string> fromNames = Names(from.substr(fromRoot.size()));
  std::vector<std::u16string> toNames = Names(to.substr(toRoot.size()));
  // A file starts from its folder, so its own name is dropped.
  if (!(dwAttrFrom & FILE_ATTRIBUTE_DIRECTORY) && !fromNames.empty()) fromNames.pop_back();
  size_t common = 0;
  while (common < fromNames.size() && common < toNames.size() &&
         _wcsicmp(fromNames[common].c_str(), toNames[common].c_str()) == 0)
    ++common;
  // Two relative paths without a first name in common have nothing to start from.
  if (fromRoot.empty() && common == 0) return FALSE;
  // From folder "C:\a\b" to "C:\a\c\d", one name is common and one is left to climb, giving
  // "../c/d". With nothing to climb, the path starts with "." instead.
  std::u16string relative = fromNames.size() == common ? u"." : u"..";
  for (size_t i = common + 1; i < fromNames.size(); ++i) relative += u"/..";
  for (size_t i = common; i < toNames.size(); ++i) relative += u"/" + toNames[i];
  return Store(relative, pszPath);
}
