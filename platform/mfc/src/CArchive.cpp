/*
 * Moves bytes, strings, counts and object graphs between a CFile and memory through one buffer,
 * which holds unwritten output when storing and read-ahead input when loading. Classes and objects
 * share one numbering: storing keeps it in m_storeMap, loading rebuilds it as positions in
 * m_loadArray, so both sides must add entries in the same order. A class or object met again is
 * written as its number only. Failures are thrown as exceptions, mostly through Fail, and Close or
 * Flush must run before the file itself is used again.
 */
#include <afx.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kMaxClassName = 64;

}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), m_nBufSize(nBufSize > 0 ? static_cast<size_t>(nBufSize) : 4096) {
  if (!pFile) AfxThrowInvalidArgException();
  m_strFileName = pFile->GetFilePath();
}

CArchive::~CArchive() {
  if (m_bClosed) return;
  // With bNoFlushOnDelete, an archive that was not closed drops its buffered output. Otherwise a
  // failing Close is logged here, because an exception must not leave a destructor, and Abort then
  // discards what is left.
  if (!(m_nMode & bNoFlushOnDelete)) {
    try {
      Close();
    } catch (CException* e) {
      std::fprintf(stderr, "CArchive: could not close %s\n", gm::ToUtf8(m_strFileName.GetString()).c_str());
      e->Delete();
    }
  }
  Abort();
}

void CArchive::Fail(int cause) const { AfxThrowArchiveException(cause, m_strFileName); }

// The causes name how the archive was opened, not what was tried: writing to a loading archive
// fails with readOnly.
void CArchive::CheckMode(bool storing) const {
  if (m_bClosed) Fail(CArchiveException::genericException);
  if (storing && IsLoading()) Fail(CArchiveException::readOnly);
  if (!storing && IsStoring()) Fail(CArchiveException::writeOnly);
}

// Gives the schema once and then resets it to -1. An object's Serialize must ask before it reads
// nested objects, since ReadObject overwrites the value and leaves -1 behind.
UINT CArchive::GetObjectSchema() {
  UINT schema = m_nObjectSchema;
  m_nObjectSchema = static_cast<UINT>(-1);
  return schema;
}

// May return fewer bytes than asked at the end of the file; ReadExactly turns that into an
// exception. With a 4096-byte buffer holding 100 unread bytes, a read of 5000 copies those 100,
// then takes the other 4900 directly from the file.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
  CheckMode(false);
  BYTE* out = static_cast<BYTE*>(lpBuf);
  UINT done = 0;
  while (done < nMax) {
    if (m_nNext >= m_buffer.size()) {
      // Large reads go straight to the file; small ones through the buffer.
      if (nMax - done >= m_nBufSize) return done + m_pFile->Read(out + done, nMax - done);
      m_buffer.resize(m_nBufSize);
      m_buffer.resize(m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_nBufSize)));
      m_nNext = 0;
      if (m_buffer.empty()) break;
    }
    UINT n = static_cast<UINT>(std::min<size_t>(nMax - done, m_buffer.size() - m_nNext));
    std::memcpy(out + done, m_buffer.data() + m_nNext, n);
    m_nNext += n;
    done += n;
  }
  return done;
}

void CArchive::ReadExactly(void* lpBuf, size_t nCount) {
  while (nCount) {
    UINT chunk = static_cast<UINT>(std::min<size_t>(nCount, 0x40000000));
    if (Read(lpBuf, chunk) != chunk) Fail(CArchiveException::endOfFile);
    lpBuf = static_cast<BYTE*>(lpBuf) + chunk;
    nCount -= chunk;
  }
}

// Counts the unread part of the buffer as well as the rest of the file. For a 10000-byte file at
// position 4096 with 96 buffered bytes used, that is 4000 + 5904 = 9904.
ULONGLONG CArchive::Remaining() const {
  ULONGLONG length = m_pFile->GetLength(), position = m_pFile->GetPosition();
  return (m_buffer.size() - m_nNext) + (length > position ? length - position : 0);
}

void CArchive::EnsureAvailable(ULONGLONG nCount, ULONGLONG nItemBytes) {
  CheckMode(false);
  // Dividing avoids the overflow that nCount * nItemBytes could suffer: a corrupt count of 2^63 +
  // 1 two-byte items would wrap to 2 and pass.
  if (nCount && nItemBytes && nCount > Remaining() / nItemBytes) Fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  CheckMode(true);
  if (!nMax) return;
  if (!lpBuf) AfxThrowInvalidArgException();
  const BYTE* in = static_cast<const BYTE*>(lpBuf);
  m_buffer.insert(m_buffer.end(), in, in + nMax);
  if (m_buffer.size() >= m_nBufSize) Flush();
}

void CArchive::Flush() {
  if (m_bClosed) return;
  if (IsStoring()) {
    if (!m_buffer.empty()) {
      std::vector<BYTE> pending;
      // The buffer is emptied before the write, so if the write throws, a later Close does not
      // send the same bytes twice.
      pending.swap(m_buffer);
      m_pFile->Write(pending.data(), static_cast<UINT>(pending.size()));
    }
  } else if (m_nNext < m_buffer.size()) {
    // Give back what was read ahead, so the file stands where loading stopped.
    m_pFile->Seek(-static_cast<LONGLONG>(m_buffer.size() - m_nNext), CFile::current);
    m_buffer.clear();
    m_nNext = 0;
  }
}

// Does not close the file. If Flush throws, the archive stays open and the destructor tries again.
void CArchive::Close() {
  Flush();
  m_bClosed = true;
}

void CArchive::Abort() {
  m_buffer.clear();
  m_nNext = 0;
  m_bClosed = true;
}

// Writes the marker FF, FFFE, then the length in the shortest form, then the UTF-16 units low byte
// first. A length of 300 is written as the byte FF and the WORD 012C.
CArchive& CArchive::operator<<(const CString& str) {
  ULONGLONG n = static_cast<ULONGLONG>(str.GetLength());
  *this << BYTE(0xFF) << WORD(0xFFFE);
  if (n < 0xFF) {
    *this << static_cast<BYTE>(n);
  } else {
    *this << BYTE(0xFF);
    if (n < 0xFFFE) {
      *this << static_cast<WORD>(n);
    } else {
      *this << WORD(0xFFFF);
      if (n < 0xFFFFFFFF) *this << static_cast<DWORD>(n);
      else *this << DWORD(0xFFFFFFFF) << n;
    }
  }
  std::vector<BYTE> bytes(static_cast<size_t>(n) * 2);
  LPCWSTR p = str.GetString();
  for (size_t i = 0; i < n; ++i) {
    bytes[2 * i] = static_cast<BYTE>(p[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<BYTE>(p[i] >> 8);
  }
  Write(bytes.data(), static_cast<UINT>(bytes.size()));
  return *this;
}

CArchive& CArchive::operator>>(CString& str) {
  BYTE b;
  WORD w;
  int charSize = 1;
  ULONGLONG n;
  *this >> b;
  if (b < 0xFF) {
    n = b;
  } else {
    *this >> w;
    if (w == 0xFFFE) {
      // The Unicode marker; the length form follows.
      charSize = 2;
      *this >> b;
      if (b < 0xFF) n = b;
      else *this >> w;
    }
    // Here w holds the length's WORD form, either because no Unicode marker came first or because
    // the byte after the marker was FF.
    if (charSize == 1 || b == 0xFF) {
      if (w < 0xFFFF) {
        n = w;
      } else {
        DWORD d;
        *this >> d;
        if (d < 0xFFFFFFFF) n = d;
        else *this >> n;
      }
    }
  }
  // The limit keeps the byte count within an int even at two bytes per character. EnsureAvailable
  // then rejects a length the file cannot hold before memory is allocated for it.
  if (n > static_cast<ULONGLONG>(INT_MAX) / 2) Fail(CArchiveException::endOfFile);
  EnsureAvailable(n, static_cast<ULONGLONG>(charSize));
  std::vector<BYTE> bytes(static_cast<size_t>(n) * static_cast<size_t>(charSize));
  ReadExactly(bytes.data(), bytes.size());
  std::u16string text(static_cast<size_t>(n), u'\0');
  if (charSize == 2) {
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<WCHAR>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  } else if (n > 0) {
    // Older archives hold 8-bit strings in the code page of English Windows.
    MultiByteToWideChar(1252, 0, reinterpret_cast<LPCSTR>(bytes.data()), static_cast<int>(n), text.data(),
                        static_cast<int>(n));
  }
  str = CString(text);
  return *this;
}

CArchive& CArchive::operator>>(bool& b) {
  BYTE by;
  *this >> by;
  b = by != 0;
  return *this;
}

// FFFF and FFFFFFFF announce a wider form, so a count equal to either must use the next one: 70000
// becomes FFFF, 00011170.
void CArchive::WriteCount(DWORD_PTR dwCount) {
  if (dwCount < 0xFFFF) {
    *this << static_cast<WORD>(dwCount);
  } else {
    *this << WORD(0xFFFF);
    if (dwCount < 0xFFFFFFFF) *this << static_cast<DWORD>(dwCount);
    else *this << DWORD(0xFFFFFFFF) << static_cast<ULONGLONG>(dwCount);
  }
}

DWORD_PTR CArchive::ReadCount() {
  WORD w;
  *this >> w;
  if (w != 0xFFFF) return w;
  DWORD d;
  *this >> d;
  if (d != 0xFFFFFFFF) return d;
  ULONGLONG q;
  *this >> q;
  return static_cast<DWORD_PTR>(q);
}

void CRuntimeClass::Store(CArchive& ar) const {
  size_t n = std::strlen(m_lpszClassName);
  ar << static_cast<WORD>(m_wSchema) << static_cast<WORD>(n);
  ar.Write(m_lpszClassName, static_cast<UINT>(n));
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
  WORD schema, n;
  ar >> schema >> n;
  // At most 63 characters are accepted, which leaves the zeroed array a terminator after the name.
  if (n >= kMaxClassName) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
  char name[kMaxClassName] = {};
  if (ar.Read(name, n) != n) AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
  if (pwSchemaNum) *pwSchemaNum = schema;
  return FromName(name);
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
  CheckMode(true);
  if (!pClassRef || !pClassRef->IsSerializable()) AfxThrowNotSupportedException();
  auto known = m_storeMap.find(pClassRef);
  if (known != m_storeMap.end()) {
    if (known->second < wBigObjectTag) *this << static_cast<WORD>(wClassTag | known->second);
    else *this << wBigObjectTag << (dwBigClassTag | known->second);
    return;
  }
  if (m_nMapCount >= nMaxMapCount) Fail(CArchiveException::badIndex);
  *this << wNewClassTag;
  pClassRef->Store(*this);
  m_storeMap[pClassRef] = m_nMapCount++;
}

// Objects are recognised by address, so they must stay alive until storing ends; another object at
// a reused address would be written as a reference to the first.
void CArchive::WriteObject(const CObject* pOb) {
  CheckMode(true);
  if (!pOb) {
    *this << wNullTag;
    return;
  }
  auto known = m_storeMap.find(pOb);
  if (known != m_storeMap.end()) {
    if (known->second < wBigObjectTag) *this << static_cast<WORD>(known->second);
    else *this << wBigObjectTag << known->second;
    return;
  }
  WriteClass(pOb->GetRuntimeClass());
  if (m_nMapCount >= nMaxMapCount) Fail(CArchiveException::badIndex);
  // Numbered before its contents are written, so an object that refers back to itself is stored as
  // a reference instead of recursing without end.
  m_storeMap[pOb] = m_nMapCount++;
  const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
  CheckMode(false);
  WORD wTag;
  *this >> wTag;
  DWORD obTag;
  // Widens a 16-bit tag to the 32-bit form by moving the class bit to the top: 8005 becomes
  // 80000005, class number 5, while 0005 stays object number 5.
  if (wTag == wBigObjectTag) *this >> obTag;
  else obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);
  CRuntimeClass* cls;
  UINT schema;
  if (wTag == wNewClassTag) {
    cls = CRuntimeClass::Load(*this, &schema);
    // Classes without a schema (windows, device contexts, menus, fonts) are never stored,
    // whatever schema the archive claims for them.
    if (!cls || !cls->IsSerializable()) Fail(CArchiveException::badClass);
    // A differing schema is accepted only for a class marked VERSIONABLE_SCHEMA, whose Serialize
    // can learn the stored one from GetObjectSchema.
    if ((cls->m_wSchema & ~VERSIONABLE_SCHEMA) != schema && !(cls->m_wSchema & VERSIONABLE_SCHEMA))
      Fail(CArchiveException::badSchema);
    if (m_loadArray.size() >= nMaxMapCount) Fail(CArchiveException::badIndex);
    m_loadArray.push_back({nullptr, cls, schema});
  } else if (!(obTag & dwBigClassTag)) {
    if (pObTag) *pObTag = obTag;
    return nullptr;  // an object reference (or the null tag), for ReadObject
  } else {
    DWORD index = obTag & ~dwBigClassTag;
    if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].cls) Fail(CArchiveException::badIndex);
    cls = m_loadArray[index].cls;
    schema = m_loadArray[index].schema;
  }
  if (pClassRefRequested && !cls->IsDerivedFrom(pClassRefRequested)) Fail(CArchiveException::badClass);
  if (pSchema) *pSchema = schema;
  if (pObTag) *pObTag = obTag;
  return cls;
}

// Returns a new object, or the pointer already returned for an earlier one when the archive holds
// a reference. A caller that deletes what it read must allow for such duplicates.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  UINT schema = 0;
  DWORD obTag = 0;
  CRuntimeClass* cls = ReadClass(pClassRefRequested, &schema, &obTag);
  if (!cls) {
    // Number 0 stands for a null pointer. Other numbers must name a slot with a live object; class
    // slots and failed objects hold null and are refused.
    if (obTag >= m_loadArray.size() || (obTag != 0 && !m_loadArray[obTag].object)) Fail(CArchiveException::badIndex);
    CObject* pOb = m_loadArray[obTag].object;
    if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested)) Fail(CArchiveException::badClass);
    return pOb;
  }
  if (!cls->m_pfnCreateObject) Fail(CArchiveException::badClass);
  if (m_loadArray.size() >= nMaxMapCount) Fail(CArchiveException::badIndex);
  CObject* pOb = cls->CreateObject();
  size_t slot = m_loadArray.size();
  // The slot is taken before Serialize runs, matching WriteObject's order, so references inside
  // the object's own data resolve.
  m_loadArray.push_back({pOb, nullptr, 0});
  m_nObjectSchema = schema;
  try {
    pOb->Serialize(*this);
  } catch (...) {
    // A half-read object is not handed out; later references to it fail.
    m_loadArray[slot].object = nullptr;
    delete pOb;
    m_nObjectSchema = static_cast<UINT>(-1);
    throw;
  }
  m_nObjectSchema = static_cast<UINT>(-1);
  return pOb;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
  if (IsStoring()) WriteClass(pClassRef);
  else ReadClass(pClassRef, &m_nObjectSchema);
}

// Numbers an object that is serialized without WriteObject, so that later references can find it.
// Storing and loading must call it at the same point, or later numbers no longer match.
void CArchive::MapObject(const CObject* pOb) {
  if (IsStoring()) {
    if (pOb && !m_storeMap.contains(pOb)) {
      if (m_nMapCount >= nMaxMapCount) Fail(CArchiveException::badIndex);
      m_storeMap[pOb] = m_nMapCount++;
    }
  } else {
    if (m_loadArray.size() >= nMaxMapCount) Fail(CArchiveException::badIndex);
    m_loadArray.push_back({const_cast<CObject*>(pOb), nullptr, 0});
  }
}
