// The members of CUtiFunc that keep a byte stream (an embedded workbook, a font map)
// as binary chunks in an xrecord of an object's extension dictionary.
#include <acedads.h>
#include <acutads.h>
#include <dbdict.h>
#include <dbxrecrd.h>
#include <tchar.h>
#include <winbase.h>
#include <winuser.h>

#include <cstdlib>
#include <cstring>

#include "GridmereProduct.h"
#include "UtiFuncError.h"

namespace {

// The chunks of a stream, built before anything in the drawing is touched.
class CChunkChain {
 public:
  CChunkChain() = default;
  ~CChunkChain() { acutRelRb(m_pHead); }
  CChunkChain(const CChunkChain&) = delete;
  CChunkChain& operator=(const CChunkChain&) = delete;

  // Reads chunks until a read returns less than a full chunk, so a stream whose length
  // is a multiple of the chunk size ends with an empty chunk. Read errors throw.
  void ReadFrom(CFile& file) {
    for (;;) {
      char buffer[CUtiFunc::kChunkSize];
      const UINT nRead = file.Read(buffer, CUtiFunc::kChunkSize);
      resbuf* pItem = acutNewRb(AcDb::kDxfBinaryChunk);
      pItem->resval.rbinary.clen = static_cast<short>(nRead);
      if (nRead > 0) {
        pItem->resval.rbinary.buf = static_cast<char*>(std::malloc(nRead));
        std::memcpy(pItem->resval.rbinary.buf, buffer, nRead);
      }
      *m_ppTail = pItem;
      m_ppTail = &pItem->rbnext;
      if (nRead < static_cast<UINT>(CUtiFunc::kChunkSize)) break;
    }
  }
  const resbuf* Head() const { return m_pHead; }

 private:
  resbuf* m_pHead = nullptr;
  resbuf** m_ppTail = &m_pHead;
};

// Files the chain as a new xrecord under the name in the owner's extension dictionary;
// an entry of that name is replaced only once the new record holds the data.
bool StoreChunks(AcDbObject* pOwner, const resbuf* pChain, LPCTSTR pszRecord) {
  Acad::ErrorStatus es = pOwner->createExtensionDictionary();
  if (es != Acad::eOk && es != Acad::eAlreadyInDb) {
    UTIFUNC_ARX_ERROR(es);
    return false;
  }
  AcDbDictionary* pDict = nullptr;
  es = acdbOpenObject(pDict, pOwner->extensionDictionary(), AcDb::kForWrite);
  if (es != Acad::eOk) {
    UTIFUNC_ARX_ERROR(es);
    return false;
  }
  auto* pRecord = new AcDbXrecord;
  es = pRecord->setFromRbChain(*pChain);
  AcDbObjectId recordId;
  if (es == Acad::eOk) es = pDict->setAt(pszRecord, pRecord, recordId);
  pDict->close();
  if (es != Acad::eOk) {
    UTIFUNC_ARX_ERROR(es);
    delete pRecord;
    return false;
  }
  pRecord->close();
  return true;
}

void ShowFileError(LPCTSTR pszFormat, LPCTSTR pszPath, int nCause) {
  CString strText;
  strText.Format(pszFormat, pszPath, nCause);
  MessageBoxW(adsw_acadMainWnd(), strText, kMessageCaption, MB_OK | MB_ICONINFORMATION);
}

// The record's data, or null when the owner has no such record.
resbuf* RecordChain(const AcDbObject* pOwner, LPCTSTR pszRecord) {
  if (!pOwner || !pszRecord) return nullptr;
  const AcDbObjectId dictId = pOwner->extensionDictionary();
  if (dictId.isNull()) return nullptr;
  AcDbDictionary* pDict = nullptr;
  if (acdbOpenObject(pDict, dictId, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbObject* pEntry = nullptr;
  const Acad::ErrorStatus es = pDict->getAt(pszRecord, pEntry, AcDb::kForRead);
  pDict->close();
  if (es != Acad::eOk) return nullptr;
  resbuf* pChain = nullptr;
  // Only an xrecord carries chunks; another object under the name holds none.
  if (AcDbXrecord* pRecord = AcDbXrecord::cast(pEntry)) {
    if (pRecord->rbChain(&pChain) != Acad::eOk) pChain = nullptr;
  }
  pEntry->close();
  return pChain;
}

// Writes the group-310 bytes of the chain; CFileException on a failed write.
void WriteChunks(const resbuf* pChain, CFile& file) {
  for (const resbuf* p = pChain; p; p = p->rbnext) {
    if (p->restype != AcDb::kDxfBinaryChunk || p->resval.rbinary.clen <= 0 || !p->resval.rbinary.buf) continue;
    file.Write(p->resval.rbinary.buf, static_cast<UINT>(p->resval.rbinary.clen));
  }
}

bool IsPathSeparator(WCHAR ch) { return ch == _T('\\') || ch == _T('/'); }

bool IsPlainExtensionChar(WCHAR ch) {
  return (ch >= _T('a') && ch <= _T('z')) || (ch >= _T('A') && ch <= _T('Z')) || (ch >= _T('0') && ch <= _T('9'));
}

}  // namespace

bool CUtiFunc::EmbedFile(AcDbObject* pOwner, LPCTSTR pszPath, LPCTSTR pszRecord) {
  if (!pOwner || !pszPath || !pszRecord) return false;
  // The whole file is read before the drawing is touched: a locked or missing file
  // must not cost the workbook embedded before.
  CChunkChain chunks;
  CFile file;
  CFileException error;
  if (!file.Open(pszPath, CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite, &error)) {
    ShowFileError(_T("Unable to open %s: %d"), pszPath, error.m_cause);
    return false;
  }
  try {
    chunks.ReadFrom(file);
    file.Close();
  } catch (CFileException* pError) {
    const int nCause = pError->m_cause;
    pError->Delete();
    file.Abort();
    ShowFileError(_T("Unable to read %s: %d"), pszPath, nCause);
    return false;
  }
  return StoreChunks(pOwner, chunks.Head(), pszRecord);
}

bool CUtiFunc::WriteXrecordChunks(AcDbObject* pOwner, CFile* pFile, LPCTSTR pszRecord) {
  if (!pOwner || !pFile || !pszRecord) return false;
  CChunkChain chunks;
  try {
    chunks.ReadFrom(*pFile);
  } catch (CFileException* pError) {
    pError->Delete();
    return false;
  }
  return StoreChunks(pOwner, chunks.Head(), pszRecord);
}

bool CUtiFunc::ReadXrecordChunks(const AcDbObject* pOwner, LPCTSTR pszRecord, CFile* pFile) {
  if (!pFile) return false;
  resbuf* pChain = RecordChain(pOwner, pszRecord);
  if (!pChain) return false;
  bool bWritten = true;
  try {
    WriteChunks(pChain, *pFile);
  } catch (CFileException* pError) {
    pError->Delete();
    bWritten = false;
  }
  acutRelRb(pChain);
  return bWritten;
}

CString CUtiFunc::ExtractEmbeddedFile(AcDbObjectId ownerId, LPCTSTR pszRecord, LPCTSTR pszStoredPath) {
  AcDbObject* pOwner = nullptr;
  if (acdbOpenObject(pOwner, ownerId, AcDb::kForRead) != Acad::eOk) return CString();
  CString strPath = WriteXrecordToTempFile(pOwner, pszRecord, pszStoredPath);
  pOwner->close();
  return strPath;
}

CString CUtiFunc::WriteXrecordToTempFile(const AcDbObject* pOwner, LPCTSTR pszRecord, LPCTSTR pszStoredPath) {
  resbuf* pChain = RecordChain(pOwner, pszRecord);
  if (!pChain) return CString();

  // The reserved name keeps the name unique; the extension, when there is one, follows it.
  const CString strReserved = MakeTempFileName(_T("GRM"));
  if (strReserved.IsEmpty()) {
    acutRelRb(pChain);
    return CString();
  }
  CString strPath = strReserved;
  const CString strExtension = EmbeddedFileExtension(pszStoredPath);
  if (!strExtension.IsEmpty()) strPath += _T(".") + strExtension;

  bool bWritten = false;
  CFile file;
  if (file.Open(strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
    try {
      WriteChunks(pChain, file);
      file.Close();
      bWritten = true;
    } catch (CFileException* pError) {
      pError->Delete();
      file.Abort();
    }
  }
  acutRelRb(pChain);
  if (!bWritten) {
    // No part of a workbook is handed out, and nothing of the attempt stays behind.
    DeleteFileW(strPath);
    if (strPath != strReserved) DeleteFileW(strReserved);
    return CString();
  }
  return strPath;
}

bool CUtiFunc::IsEmbeddedPath(LPCTSTR pszStoredPath) {
  if (!pszStoredPath || !*pszStoredPath) return true;
  return pszStoredPath[wcslen(pszStoredPath) - 1] == _T('?');
}

CString CUtiFunc::EmbeddedFileExtension(LPCTSTR pszStoredPath) {
  if (!pszStoredPath) return CString();
  // The stored path comes from the drawing: only a plain extension of its last
  // component may reach a file name, so no stored text can lead outside the
  // temporary folder.
  size_t nEnd = wcslen(pszStoredPath);
  while (nEnd > 0 && pszStoredPath[nEnd - 1] == _T('?')) --nEnd;
  size_t nStart = nEnd;
  while (nStart > 0 && !IsPathSeparator(pszStoredPath[nStart - 1])) --nStart;
  size_t nDot = nEnd;
  while (nDot > nStart && pszStoredPath[nDot - 1] != _T('.')) --nDot;
  if (nDot == nStart) return CString();  // no dot in the file name
  const size_t nLength = nEnd - nDot;
  if (nLength < 1 || nLength > 8) return CString();
  for (size_t i = nDot; i < nEnd; ++i)
    if (!IsPlainExtensionChar(pszStoredPath[i])) return CString();
  return CString(pszStoredPath + nDot, static_cast<int>(nLength));
}
