// Whether a picture file of an earlier import can be taken again: a JPEG, PNG or GIF file
// that begins as its format begins and ends where its format ends it. A file cut short
// (its writer killed midway, or a copy that stopped) or holding something else is not
// taken: the picture is exported anew.
#pragma once
#include <afx.h>

// The check on a file's first bytes and its last bytes (kPictureEndBytes of each, or all
// of a shorter file).
constexpr UINT kPictureEndBytes = 16;
bool IsWholePicture(const BYTE* pHead, UINT nHead, const BYTE* pTail, UINT nTail);
// The same for a file; false when it cannot be read.
bool IsWholePictureFile(LPCTSTR pszPath);
