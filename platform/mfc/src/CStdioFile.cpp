/*
 * Reads and writes text through a 4096-byte read buffer, turning UTF-8 or UTF-16 file bytes into
 * UTF-16 units and back. Both ReadString forms take units from NextUnit, which draws on m_pending,
 * then m_buffer, then the file. The real file position runs ahead of the reader, so Write and Seek
 * first call DropBuffer to bring it back.
 */
#include <afx.h>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
constexpr size_t kChunk = 4096;
}  // namespace

BOOL CStdioFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  DropBuffer();
  SetMode(nOpenFlags);
  return CFile::Open(lpszFileName, nOpenFlags, pError);
}

void CStdioFile::SetMode(UINT nOpenFlags) {
  m_bBinary = (nOpenFlags & typeBinary) != 0;
  // Binary mode is raw UTF-16; in text mode NextUnit settles the encoding at the first read.
  m_encoding = m_bBinary ? Encoding::Utf16 : Encoding::Unknown;
}

bool CStdioFile::FillBuffer() {
  if (m_next < m_buffer.size()) return true;
  m_buffer.resize(kChunk);
  m_buffer.resize(ReadBytes(m_buffer.data(), static_cast<UINT>(kChunk)));
  m_next = 0;
  return !m_buffer.empty();
}

void CStdioFile::DropBuffer() {
  // With 4096 bytes buffered and 100 used, the file moves back by 3996.
  size_t unread = m_buffer.size() - m_next;
  m_buffer.clear();
  m_next = 0;
  m_pending.clear();
  if (unread && m_hFile != hFileNull) CFile::Seek(-static_cast<LONGLONG>(unread), current);
}

int CStdioFile::NextUnit() {
  if (!m_pending.empty()) {
    int unit = m_pending.front();
    m_pending.erase(0, 1);
    return unit;
  }
  if (m_encoding == Encoding::Unknown) {
    m_encoding = Encoding::Utf8;
    // A byte order mark counts at the start of the file alone; without one the text is read as
    // UTF-8.
    if (GetPosition() == 0 && FillBuffer()) {
      std::string_view head(m_buffer);
      if (head.starts_with("\xFF\xFE")) m_encoding = Encoding::Utf16, m_next = 2;
      else if (head.starts_with("\xEF\xBB\xBF")) m_next = 3;
    }
  }
  auto nextByte = [this]() -> int { return FillBuffer() ? static_cast<BYTE>(m_buffer[m_next++]) : -1; };
  int b = nextByte();
  if (b < 0) return -1;
  if (m_encoding == Encoding::Utf16) {
    int hi = nextByte();
    // An odd last byte becomes the replacement character.
    return hi < 0 ? 0xFFFD : (b | (hi << 8));
  }
  if (b < 0x80) return b;
  // Length from the lead byte: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is 14, so 3; 0xF0 >> 3 is 30,
  // so 4; anything else stands alone.
  size_t need = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
  std::string seq(1, static_cast<char>(b));
  while (seq.size() < need && FillBuffer() && (static_cast<BYTE>(m_buffer[m_next]) & 0xC0) == 0x80)
    seq += m_buffer[m_next++];
  // A 4-byte sequence gives two units; the second waits in m_pending for the next call.
  m_pending = gm::FromUtf8(seq);
  return NextUnit();
}

BOOL CStdioFile::ReadString(CString& rString) {
  rString.Empty();
  int unit = NextUnit();
  if (unit < 0) return FALSE;
  // A blank line gives an empty string and TRUE; FALSE is kept for the end of the file.
  for (; unit >= 0 && unit != u'\n'; unit = NextUnit()) rString.AppendChar(static_cast<WCHAR>(unit));
  if (!m_bBinary && unit == u'\n' && !rString.IsEmpty() && rString[rString.GetLength() - 1] == u'\r')
    rString.Delete(rString.GetLength() - 1);
  return TRUE;
}

LPWSTR CStdioFile::ReadString(LPWSTR lpsz, UINT nMax) {
  if (!lpsz || nMax == 0) AfxThrowInvalidArgException();
  UINT n = 0;
  while (n + 1 < nMax) {
    int unit = NextUnit();
    if (unit < 0) break;
    if (unit == u'\r' && !m_bBinary) {
      // CR LF becomes one LF; after a lone CR the unit read ahead is put back.
      int after = NextUnit();
      if (after == u'\n') unit = u'\n';
      else if (after >= 0) m_pending.insert(m_pending.begin(), static_cast<WCHAR>(after));
    }
    lpsz[n++] = static_cast<WCHAR>(unit);
    if (unit == u'\n') break;
  }
  lpsz[n] = 0;
  return n ? lpsz : nullptr;
}

void CStdioFile::WriteString(LPCWSTR lpsz) {
  if (!lpsz) AfxThrowInvalidArgException();
  std::u16string text;
  for (LPCWSTR p = lpsz; *p; ++p) {
    if (*p == u'\n' && !m_bBinary) text += u'\r';
    text += *p;
  }
  std::string bytes;
  if (m_encoding == Encoding::Utf16) {
    for (char16_t unit : text) bytes += static_cast<char>(unit & 0xFF), bytes += static_cast<char>(unit >> 8);
  } else {
    bytes = gm::ToUtf8(text);
  }
  Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  m_pending.clear();
  UINT done = 0;
  if (m_next < m_buffer.size()) {
    // Buffered bytes come first, then the rest straight from the file.
    done = static_cast<UINT>(std::min<size_t>(nCount, m_buffer.size() - m_next));
    std::memcpy(lpBuf, m_buffer.data() + m_next, done);
    m_next += done;
  }
  return done + ReadBytes(static_cast<BYTE*>(lpBuf) + done, nCount - done);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  DropBuffer();
  CFile::Write(lpBuf, nCount);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  DropBuffer();
  return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const { return CFile::GetPosition() - (m_buffer.size() - m_next); }

void CStdioFile::ResetText() {
  // Forgets unread bytes without moving the file, unlike DropBuffer.
  m_buffer.clear();
  m_next = 0;
  m_pending.clear();
  m_encoding = m_bBinary ? Encoding::Utf16 : Encoding::Unknown;
}

void CStdioFile::Close() {
  ResetText();
  CFile::Close();
}

void CStdioFile::Flush() { Descriptor(); }

void CStdioFile::Abort() {
  ResetText();
  CFile::Abort();
}
