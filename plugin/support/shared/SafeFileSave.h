// Saving a file without ever leaving it half written, whoever else writes it at the same
// time: the content goes into a temporary file beside it, which then replaces the file.
#pragma once
#include <afx.h>

#include <functional>

// Calls write with the temporary file open for writing, then moves it over the path.
// Failures throw CFileException (or what write throws); the file at the path is then
// as it was and the temporary file is gone.
void SaveFileReplacing(LPCTSTR pszPath, const std::function<void(CFile& file)>& write);
