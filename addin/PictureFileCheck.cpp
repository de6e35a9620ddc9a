#include "PictureFileCheck.h"

#include <algorithm>
#include <cstring>

namespace {

bool StartsWith(const BYTE* pBytes, UINT nBytes, const char* pszMark, UINT nMark) {
  return nBytes >= nMark && std::memcmp(pBytes, pszMark, nMark) == 0;
}

bool EndsWith(const BYTE* pBytes, UINT nBytes, const char* pszMark, UINT nMark) {
  return nBytes >= nMark && std::memcmp(pBytes + nBytes - nMark, pszMark, nMark) == 0;
}

}  // namespace

bool IsWholePicture(const BYTE* pHead, UINT nHead, const BYTE* pTail, UINT nTail) {
  if (!pHead || !pTail) return false;
  // PNG: the signature and the header chunk first, the end chunk (empty, with its CRC) last.
  if (StartsWith(pHead, nHead, "\x89PNG\r\n\x1a\n", 8))
    return nHead >= 16 && std::memcmp(pHead + 12, "IHDR", 4) == 0 &&
           EndsWith(pTail, nTail, "\0\0\0\0IEND\xAE\x42\x60\x82", 12);
  // JPEG: start of image, then a marker; end of image last.
  if (StartsWith(pHead, nHead, "\xFF\xD8\xFF", 3)) return nHead >= 4 && EndsWith(pTail, nTail, "\xFF\xD9", 2);
  // GIF: the signature with its version first, the trailer last.
  if (StartsWith(pHead, nHead, "GIF87a", 6) || StartsWith(pHead, nHead, "GIF89a", 6))
    return nHead >= 13 && EndsWith(pTail, nTail, "\x3B", 1);
  return false;
}

bool IsWholePictureFile(LPCTSTR pszPath) {
  CFile file;
  if (!pszPath || !file.Open(pszPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return false;
  try {
    const ULONGLONG nLength = file.GetLength();
    BYTE head[kPictureEndBytes] = {}, tail[kPictureEndBytes] = {};
    const UINT nEnd = static_cast<UINT>(std::min<ULONGLONG>(nLength, kPictureEndBytes));
    if (file.Read(head, nEnd) != nEnd) return false;
    file.Seek(static_cast<LONGLONG>(nLength - nEnd), CFile::begin);
    if (file.Read(tail, nEnd) != nEnd) return false;
    return IsWholePicture(head, nEnd, tail, nEnd);
  } catch (CFileException* e) {
    e->Delete();
    return false;
  }
}
