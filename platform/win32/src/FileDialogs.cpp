// The open and save file dialogs, the folder browser and the colour dialog: the
// person names a file, folder or colour through the UI driver; a file dialog applies
// its flags' rules.
#include <commdlg.h>
#include <gm/CompilerWarnings.h>
#include <gm/NativePath.h>
#include <gm/UiDriver.h>
#include <gm/Utf.h>
#include <shlobj.h>

#include <cstdio>
#include <filesystem>

namespace {

// Runs the common dialogs by asking the active UI driver for a name or colour and then checking
// the answer. File and folder prompts repeat until the answer passes or the driver reports a
// cancel, with message boxes explaining each refusal. The file and colour dialogs share this
// per-thread error: each clears it on entry, sets it when a request cannot be served, and
// CommDlgExtendedError reads it back. FALSE with a zero error therefore means cancelled, which is
// also the result when no driver is active.
thread_local DWORD t_lastError = 0;

// A request with one of these bits is refused before the driver is asked, since the code below
// handles a single name and runs no hooks or templates.
constexpr DWORD kNotImplemented = OFN_ALLOWMULTISELECT | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_CREATEPROMPT;

// Joins a relative name to initialDir, or to the current directory if that is null or empty. Dots
// are then resolved by text alone, without following links: "/data/in/../a.xls" becomes
// "/data/a.xls". An empty answer yields the base folder with a closing slash.
std::filesystem::path Absolute(const std::u16string& typed, LPCWSTR initialDir) {
  std::filesystem::path path(gm::NativePath(typed.c_str()));
  if (path.is_relative()) {
    // With an error code, an unreadable current directory gives an empty base instead of an
    // exception.
    std::error_code ec;
    const std::filesystem::path base = initialDir && *initialDir ? std::filesystem::path(gm::NativePath(initialDir))
                                                                 : std::filesystem::current_path(ec);
    path = base / path;
  }
  return path.lexically_normal();
}

// A default extension is appended to a name typed without one; one that holds
// wildcards or several choices ("*.xls;*.xlsx") names no single extension and is not.
std::u16string Extension(LPCWSTR defExt) {
  if (!defExt) return {};
  // Leading dots are dropped because the caller adds its own: ".xls" becomes "xls".
  std::u16string ext(defExt);
  while (!ext.empty() && ext.front() == u'.') ext.erase(0, 1);
  if (ext.find_first_of(u"*?;|<>\"/\\:") != std::u16string::npos) return {};
  return ext;
}

// True only if the person pressed the button given as yes. The plain notices ignore the result, as
// they have one button.
bool Ask(HWND owner, const std::u16string& title, const std::u16string& text, UINT type, int yes) {
  return MessageBoxW(owner, text.c_str(), title.c_str(), type) == yes;
}

// Shared body of the open and save dialogs. The caller's structure is written only once a name has
// passed all checks, apart from the size hint left when the buffer is too small.
BOOL ChooseFileName(LPOPENFILENAMEW ofn, bool save) {
  t_lastError = 0;
  // The size is checked before other fields are read, since it shows that the caller uses the same
  // layout.
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEW)) {
    t_lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    t_lastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  if (ofn->Flags & kNotImplemented) {
    std::fprintf(stderr, "gridmere win32: file dialog flags 0x%x are not implemented\n",
                 static_cast<unsigned>(ofn->Flags & kNotImplemented));
    t_lastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  const std::u16string title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? u"Save As" : u"Open");
  gm::ui::Driver* driver = gm::ui::ActiveDriver();
  if (!driver) {
    std::fprintf(stderr, "gridmere win32: the %s dialog has no one to answer it; cancelled\n", save ? "save" : "open");
    return FALSE;
  }
  const std::u16string defaultExtension = Extension(ofn->lpstrDefExt);
  // Each refusal continues here and prompts again; the ways out are a cancel, a buffer that is too
  // small, and success.
  for (;;) {
    std::u16string typed;
    if (!driver->ChooseFile(save ? gm::ui::Prompt::kSaveFile : gm::ui::Prompt::kOpenFile, ofn->hwndOwner, title, typed))
      return FALSE;
    std::filesystem::path path = Absolute(typed, ofn->lpstrInitialDir);
    std::error_code ec;
    // A name ending in a slash has no file name part, and an existing folder cannot be the answer,
    // so both are asked for again.
    if (path.filename().empty() || std::filesystem::is_directory(path, ec)) {
      Ask(ofn->hwndOwner, title, typed + u"\nThe file name is not valid.", MB_OK | MB_ICONWARNING, IDOK);
      continue;
    }
    // The extension is added before the existence checks, so that they look at the file that is
    // returned. With "xls", "report" becomes "report.xls", while "report.txt" and "v1.2" already
    // have an extension and stay.
    GM_BEGIN_GCC12_STRING_CONCAT
    if (!path.has_extension() && !defaultExtension.empty()) path += "." + gm::ToUtf8(defaultExtension);
    GM_END_GCC12_STRING_CONCAT
    const std::u16string name = gm::FromUtf8(path.filename().string());
    const bool exists = std::filesystem::exists(path, ec);
    // Requiring the file also requires its folder, and a missing folder gets its own message
    // first.
    if ((ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) &&
        !std::filesystem::is_directory(path.parent_path(), ec)) {
      Ask(ofn->hwndOwner, title, gm::FromUtf8(path.string()) + u"\nPath does not exist.\nCheck the path and try again.",
          MB_OK | MB_ICONWARNING, IDOK);
      continue;
    }
    if (!save && (ofn->Flags & OFN_FILEMUSTEXIST) && !exists) {
      Ask(ofn->hwndOwner, title, name + u"\nFile not found.\nCheck the file name and try again.",
          MB_OK | MB_ICONWARNING, IDOK);
      continue;
    }
    // Any answer other than Yes returns to the prompt, so a declined replacement does not end the
    // dialog.
    if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && exists &&
        !Ask(ofn->hwndOwner, title, name + u" already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONWARNING,
             IDYES))
      continue;
    const std::u16string full = gm::FromUtf8(path.string());
    // The buffer must hold the path and its terminator. Otherwise the needed length goes into the
    // first WORD of the buffer, capped at 65535, so that the caller can retry with a larger one.
    if (full.size() + 1 > ofn->nMaxFile) {
      t_lastError = FNERR_BUFFERTOOSMALL;
      if (ofn->nMaxFile >= 2)
        *reinterpret_cast<WORD*>(ofn->lpstrFile) = static_cast<WORD>(std::min<size_t>(full.size() + 1, 0xFFFF));
      return FALSE;
    }
    std::copy(full.begin(), full.end(), ofn->lpstrFile);
    ofn->lpstrFile[full.size()] = 0;
    // For "/home/a/book.xls" the last slash is at 7 and the dot at 12, so the name offset is 8 and
    // the extension offset 13.
    const size_t slash = full.find_last_of(u"/\\");
    const size_t nameAt = slash == std::u16string::npos ? 0 : slash + 1;
    const size_t dot = full.rfind(u'.');
    ofn->nFileOffset = static_cast<WORD>(nameAt);
    // A dot before the name belongs to a folder and does not count. Without an extension the
    // offset points at the terminator.
    ofn->nFileExtension = static_cast<WORD>(dot != std::u16string::npos && dot >= nameAt ? dot + 1 : full.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
      // The title is cut to fit, unlike the full path, with one unit kept for the terminator.
      const size_t n = std::min<size_t>(name.size(), ofn->nMaxFileTitle - 1);
      std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), ofn->lpstrFileTitle);
      ofn->lpstrFileTitle[n] = 0;
    }
    const std::u16string ext = gm::FromUtf8(path.extension().string());
    // The path's extension starts with its dot, which is skipped, and case is ignored, so ".XLS"
    // matches "xls". The flag is cleared on a match because the caller may pass a structure that
    // still carries it.
    if (ofn->lpstrDefExt && _wcsicmp(ext.empty() ? u"" : ext.c_str() + 1, defaultExtension.c_str()) != 0)
      ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    else
      ofn->Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
    return TRUE;
  }
}

}  // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn) { return ChooseFileName(lpofn, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn) { return ChooseFileName(lpofn, true); }
// Describes the latest file or colour dialog on the calling thread. The folder browser leaves it
// untouched.
DWORD CommDlgExtendedError() { return t_lastError; }

BOOL ChooseColorW(LPCHOOSECOLORW lpcc) {
  t_lastError = 0;
  if (!lpcc || lpcc->lStructSize != sizeof(CHOOSECOLORW)) {
    t_lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  // The array of custom colours is required, although its contents are not read here.
  if (!lpcc->lpCustColors) {
    t_lastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  if (lpcc->Flags & (CC_ENABLEHOOK | CC_ENABLETEMPLATE | CC_ENABLETEMPLATEHANDLE)) {
    std::fprintf(stderr, "gridmere win32: colour dialog flags 0x%x are not implemented\n",
                 static_cast<unsigned>(lpcc->Flags & (CC_ENABLEHOOK | CC_ENABLETEMPLATE | CC_ENABLETEMPLATEHANDLE)));
    t_lastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  gm::ui::Driver* driver = gm::ui::ActiveDriver();
  if (!driver) {
    std::fprintf(stderr, "gridmere win32: the colour dialog has no one to answer it; cancelled\n");
    return FALSE;
  }
  // Only the low 24 bits hold the colour. Without CC_RGBINIT the dialog starts from 0, which is
  // black.
  const COLORREF initial = (lpcc->Flags & CC_RGBINIT) ? (lpcc->rgbResult & 0xFFFFFF) : 0;
  COLORREF chosen = initial;
  // A cancel leaves rgbResult as the caller set it.
  if (!driver->ChooseColour(lpcc->hwndOwner, u"Color", initial, chosen)) return FALSE;
  lpcc->rgbResult = chosen;
  return TRUE;
}

// Returns an item list that the caller owns and must free, or null on a cancel or a request that
// cannot be served.
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW lpbi) {
  if (!lpbi) return nullptr;
  if (lpbi->lpfn) {
    std::fprintf(stderr, "gridmere win32: SHBrowseForFolderW with a callback is not implemented\n");
    return nullptr;
  }
  gm::ui::Driver* driver = gm::ui::ActiveDriver();
  if (!driver) {
    std::fprintf(stderr, "gridmere win32: the folder browser has no one to answer it; cancelled\n");
    return nullptr;
  }
  const std::u16string title = lpbi->lpszTitle ? lpbi->lpszTitle : u"Browse For Folder";
  for (;;) {
    std::u16string typed;
    if (!driver->ChooseFolder(lpbi->hwndOwner, title, typed)) return nullptr;
    // No initial folder is passed, so relative names start from the current directory.
    const std::filesystem::path path = Absolute(typed, nullptr);
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
      Ask(lpbi->hwndOwner, title, typed + u"\nThe folder does not exist.", MB_OK | MB_ICONWARNING, IDOK);
      continue;
    }
    const std::u16string full = gm::FromUtf8(path.string());
    PIDLIST_ABSOLUTE pidl = ILCreateFromPathW(full.c_str());
    if (pidl && lpbi->pszDisplayName) {
      std::u16string name = gm::FromUtf8(path.filename().string());
      // The root folder and paths with a closing slash have no last component, so the full path is
      // displayed instead.
      if (name.empty()) name = full;
      wcscpy_s(lpbi->pszDisplayName, MAX_PATH, name.c_str());
    }
    return pidl;
  }
}
