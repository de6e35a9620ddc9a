/*
 * Implements a file over one block of memory with a position, a file length and a larger or equal
 * capacity. Write and SetLength go through GrowFile, which enlarges the block by realloc; Read and
 * Seek leave it alone. m_bAutoDelete tells whether Close frees the block: an attached buffer stays
 * the caller's until growth replaces it.
 */
#include <afx.h>

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {
// The real class sizes everything in 32 bits.
constexpr ULONGLONG kMaxSize = 0xFFFFFFFFull;
}  // namespace

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() { Close(); }

// With a growth step the buffer must come from malloc, since GrowFile may realloc it.
void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  if (!lpBuffer && nBufferSize) AfxThrowInvalidArgException();
  Close();
  m_lpBuffer = lpBuffer;
  m_nBufferSize = nBufferSize;
  m_nGrowBytes = nGrowBytes;
  // Without growth the buffer counts as existing content; with growth it is empty space. 100 bytes
  // with step 0 give length 100, with step 16 length 0 and capacity 100.
  m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
  m_nPosition = 0;
  m_bAutoDelete = FALSE;
}

// The block is handed over unfreed, whoever owned it; a block grown here must be released with
// free.
BYTE* CMemFile::Detach() {
  BYTE* buffer = m_lpBuffer;
  m_lpBuffer = nullptr;
  m_nBufferSize = m_nFileSize = m_nPosition = 0;
  m_bAutoDelete = TRUE;
  return buffer;
}

BOOL CMemFile::Open(LPCWSTR, UINT, CFileException* pError) {
  // A memory file has no name to open.
  if (pError) pError->m_cause = CFileException::genericException;
  AfxThrowNotSupportedException();
}

void CMemFile::GrowFile(ULONGLONG dwNewLen) {
  if (dwNewLen <= m_nBufferSize) return;
  // A step of 0 fixes the capacity, and would also keep the loop below from ending.
  if (m_nGrowBytes == 0 || dwNewLen > kMaxSize) AfxThrowMemoryException();
  ULONGLONG size = m_nBufferSize;
  while (size < dwNewLen) size += m_nGrowBytes;
  // Whole steps can pass the limit. Normally the step decides: from 0 with step 1024, a need of
  // 1500 gives 2048.
  size = std::min(size, kMaxSize);
  BYTE* grown = static_cast<BYTE*>(std::realloc(m_lpBuffer, static_cast<size_t>(size)));
  // A failed realloc leaves the old block intact, and the members change only afterwards, so the
  // file stays usable.
  if (!grown) AfxThrowMemoryException();
  std::memset(grown + m_nBufferSize, 0, static_cast<size_t>(size - m_nBufferSize));
  m_lpBuffer = grown;
  m_nBufferSize = size;
  m_bAutoDelete = TRUE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  // Seek may have put the position past the end; this test also keeps the subtraction below from
  // wrapping.
  if (m_nPosition >= m_nFileSize || nCount == 0) return 0;
  UINT n = static_cast<UINT>(std::min<ULONGLONG>(nCount, m_nFileSize - m_nPosition));
  std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
  m_nPosition += n;
  return n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  ULONGLONG end = m_nPosition + nCount;
  GrowFile(end);
  std::memmove(m_lpBuffer + m_nPosition, lpBuf, nCount);
  m_nPosition = end;
  m_nFileSize = std::max(m_nFileSize, end);
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  LONGLONG base = nFrom == begin ? 0 : nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                                   : nFrom == end     ? static_cast<LONGLONG>(m_nFileSize)
                                                      : -1;
  if (base < 0) AfxThrowInvalidArgException();
  LONGLONG pos = base + lOff;
  // Positions past the end are allowed and allocate nothing; the next Write grows the block.
  if (pos < 0 || static_cast<ULONGLONG>(pos) > kMaxSize) AfxThrowFileException(CFileException::badSeek);
  m_nPosition = static_cast<ULONGLONG>(pos);
  return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
  GrowFile(dwNewLen);
  // Space within the capacity can hold old bytes: after shrinking from 10 to 4, extending to 10
  // must show zeros in bytes 4 to 9.
  if (dwNewLen > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<size_t>(dwNewLen - m_nFileSize));
  m_nFileSize = dwNewLen;
  m_nPosition = std::min(m_nPosition, dwNewLen);
}

void CMemFile::Close() {
  if (m_bAutoDelete) std::free(m_lpBuffer);
  m_lpBuffer = nullptr;
  m_nBufferSize = m_nFileSize = m_nPosition = 0;
  // Blocks allocated from here on belong to the file. The growth step is kept, so writing can
  // start anew.
  m_bAutoDelete = TRUE;
}
