// The C library's path splitting and composing over UTF-16.
#include <tchar.h>

#include <gm/NativePath.h>
#include <gm/Utf.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <string_view>

namespace {

// Cuts paths into drive, folder, name and extension, joins such pieces again, and makes paths
// absolute. Split does the cutting for both splitting functions, which differ in how they treat
// text that does not fit, and _wmakepath passes its work to _wmakepath_s. Folders come out with
// forward slashes whichever separator went in. _wfullpath uses the filesystem library instead of
// these pieces.
bool IsSep(WCHAR c) { return c == u'\\' || c == u'/'; }

struct Parts {
  std::u16string drive, dir, fname, ext;
};

// Each part keeps its punctuation, so the four join up again: C:\data\a.tar.gz gives "C:",
// "/data/", "a.tar" and ".gz".
Parts Split(std::u16string_view path) {
  Parts parts;
  if (path.size() >= 2 && path[1] == u':') {
    parts.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  size_t lastSep = std::u16string_view::npos;
  for (size_t i = 0; i < path.size(); ++i)
    if (IsSep(path[i])) lastSep = i;
  if (lastSep != std::u16string_view::npos) {
    parts.dir = path.substr(0, lastSep + 1);
    for (char16_t& c : parts.dir)
      if (c == u'\\') c = u'/';
    path.remove_prefix(lastSep + 1);
  }
  // Searched only after the folder is removed, so the dot in v1.2/readme starts no extension. A
  // name such as .profile is all extension.
  size_t dot = path.rfind(u'.');
  parts.fname = path.substr(0, dot);
  if (dot != std::u16string_view::npos) parts.ext = path.substr(dot);
  return parts;
}

// Limiting the copy to count - 1 characters shortens long text and leaves room for the NUL; count
// must be at least 1. A null buffer is skipped.
void CopyCut(WCHAR* out, size_t count, const std::u16string& text) {
  if (out) wcsncpy_s(out, count, text.c_str(), count - 1);
}

}  // namespace

// The caller passes no sizes, so each buffer given must hold its _MAX_ constant. Parts too long
// are cut silently.
void _wsplitpath(const WCHAR* path, WCHAR* drive, WCHAR* dir, WCHAR* fname, WCHAR* ext) {
  Parts parts = Split(path ? path : u"");
  CopyCut(drive, _MAX_DRIVE, parts.drive);
  CopyCut(dir, _MAX_DIR, parts.dir);
  CopyCut(fname, _MAX_FNAME, parts.fname);
  CopyCut(ext, _MAX_EXT, parts.ext);
}

int _wsplitpath_s(const WCHAR* path, WCHAR* drive, size_t driveCount, WCHAR* dir, size_t dirCount, WCHAR* fname,
                  size_t fnameCount, WCHAR* ext, size_t extCount) {
  struct Out {
    WCHAR* buffer;
    size_t count;
    std::u16string Parts::*part;
  } outs[] = {{drive, driveCount, &Parts::drive},
              {dir, dirCount, &Parts::dir},
              {fname, fnameCount, &Parts::fname},
              {ext, extCount, &Parts::ext}};
  if (!path) return EINVAL;
  // A buffer and its size must be both given or both left out; this is checked before anything is
  // written.
  for (const Out& o : outs)
    if (!o.buffer != !o.count) return EINVAL;
  Parts parts = Split(path);
  bool fits = true;
  // Equality is already too long because of the NUL: ".txt" needs 5 characters. One part that does
  // not fit empties all the buffers.
  for (const Out& o : outs)
    if (o.buffer && (parts.*o.part).size() >= o.count) fits = false;
  for (const Out& o : outs)
    if (o.buffer) wcscpy_s(o.buffer, o.count, fits ? (parts.*o.part).c_str() : u"");
  return fits ? 0 : ERANGE;
}

int _wmakepath_s(WCHAR* path, size_t count, const WCHAR* drive, const WCHAR* dir, const WCHAR* fname,
                 const WCHAR* ext) {
  if (!path || count == 0) return EINVAL;
  std::u16string out;
  if (drive && *drive) {
    // Only the first character counts, so "C" and "C:" both give "C:".
    out += drive[0];
    out += u':';
  }
  if (dir && *dir) {
    out += dir;
    if (!IsSep(out.back())) out += u'/';
  }
  if (fname) out += fname;
  if (ext && *ext) {
    if (ext[0] != u'.') out += u'.';
    out += ext;
  }
  for (char16_t& c : out)
    if (c == u'\\') c = u'/';
  // A path that is too long leaves an empty string, not a shortened path.
  if (out.size() >= count) {
    path[0] = 0;
    return ERANGE;
  }
  return wcscpy_s(path, count, out.c_str());
}

void _wmakepath(WCHAR* path, const WCHAR* drive, const WCHAR* dir, const WCHAR* fname, const WCHAR* ext) {
  _wmakepath_s(path, _MAX_PATH, drive, dir, fname, ext);
}

WCHAR* _wfullpath(WCHAR* absPath, const WCHAR* relPath, size_t maxLength) {
  if (!relPath || !*relPath) relPath = u".";
  std::error_code error;
  // Normalising works on the text alone: "a/../b" loses its "..", the target need not exist, and
  // links are not followed.
  const std::filesystem::path full = std::filesystem::absolute(gm::NativePath(relPath), error).lexically_normal();
  if (error) return nullptr;
  std::u16string text = gm::FromUtf8(full.string());
  // A folder keeps no trailing separator beyond the root.
  if (text.size() > 1 && text.back() == u'/') text.pop_back();
  // With no buffer given, maxLength is ignored and the caller must release the result with free.
  if (!absPath) {
    maxLength = text.size() + 1;
    absPath = static_cast<WCHAR*>(std::malloc(maxLength * sizeof(WCHAR)));
    if (!absPath) return nullptr;
  }
  if (text.size() + 1 > maxLength) return nullptr;
  std::char_traits<char16_t>::copy(absPath, text.c_str(), text.size() + 1);
  return absPath;
}
