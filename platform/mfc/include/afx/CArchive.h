// CArchive: the class library's binary serialization, byte for byte as the
// real library stores it (little-endian integers, tagged strings, class and
// object tags), so archives move between Windows and here. Loading checks
// every length against the bytes that remain and throws CArchiveException on
// truncated or corrupt input. Strings are stored as UTF-16; 8-bit strings of
// older archives are read as Windows-1252 (the ANSI code page of English Windows).
//
// Widths: BYTE, char, bool 1 byte; WORD, short, WCHAR 2; int, LONG, UINT,
// DWORD, float 4; double, LONGLONG and ULONGLONG 8. On Linux "long" is the
// 64-bit LONGLONG, so 32-bit fields must be int/LONG/DWORD as on Windows.
#pragma once
#include <afx/CFile.h>

#include <bit>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

static_assert(std::endian::native == std::endian::little, "archives are stored little-endian");

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
  // Closes the archive unless it was closed or bNoFlushOnDelete was given:
  // a storing one writes what it buffered, a loading one gives back what it
  // read ahead. Errors here are only reported on stderr.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  BOOL IsByteSwapping() const { return FALSE; }
  BOOL IsBufferEmpty() const { return m_nNext >= m_buffer.size(); }
  CFile* GetFile() const { return m_pFile; }

  // The schema of the object being loaded; -1 after the first call.
  UINT GetObjectSchema();
  void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

  // Raw bytes. Read returns fewer bytes at the end of the file.
  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);
  void Flush();
  void Close();
  void Abort();

  // Loading: throws endOfFile unless nCount items of at least nItemBytes each
  // can still be read; guards allocations sized from the archive.
  void EnsureAvailable(ULONGLONG nCount, ULONGLONG nItemBytes);

  CArchive& operator<<(BYTE by) { return WriteLE(by); }
  CArchive& operator<<(WORD w) { return WriteLE(w); }
  CArchive& operator<<(int i) { return WriteLE(static_cast<int32_t>(i)); }
  CArchive& operator<<(unsigned u) { return WriteLE(static_cast<uint32_t>(u)); }
  CArchive& operator<<(short w) { return WriteLE(static_cast<WORD>(w)); }
  CArchive& operator<<(char ch) { return WriteLE(static_cast<BYTE>(ch)); }
  CArchive& operator<<(signed char ch) { return WriteLE(static_cast<BYTE>(ch)); }
  CArchive& operator<<(WCHAR ch) { return WriteLE(static_cast<WORD>(ch)); }
  CArchive& operator<<(bool b) { return WriteLE(static_cast<BYTE>(b ? 1 : 0)); }
  CArchive& operator<<(long l) { return WriteLE(static_cast<int64_t>(l)); }
  CArchive& operator<<(unsigned long l) { return WriteLE(static_cast<uint64_t>(l)); }
  CArchive& operator<<(long long l) { return WriteLE(static_cast<int64_t>(l)); }
  CArchive& operator<<(unsigned long long l) { return WriteLE(static_cast<uint64_t>(l)); }
  CArchive& operator<<(float f) { return WriteLE(f); }
  CArchive& operator<<(double d) { return WriteLE(d); }
  CArchive& operator<<(const CString& str);
  CArchive& operator<<(LPCWSTR psz) { return *this << CString(psz); }
  // Any other pointer would silently become a bool; only objects may be stored.
  template <class T>
    requires(!std::is_base_of_v<CObject, T>)
  CArchive& operator<<(const T* p) = delete;
  friend CArchive& operator<<(CArchive& ar, const CObject* pOb) {
    ar.WriteObject(pOb);
    return ar;
  }

  CArchive& operator>>(BYTE& by) { return ReadLE(by); }
  CArchive& operator>>(WORD& w) { return ReadLE(w); }
  CArchive& operator>>(int& i) { return ReadLE(i); }
  CArchive& operator>>(unsigned& u) { return ReadLE(u); }
  CArchive& operator>>(short& w) { return ReadLE(w); }
  CArchive& operator>>(char& ch) { return ReadLE(ch); }
  CArchive& operator>>(signed char& ch) { return ReadLE(ch); }
  CArchive& operator>>(WCHAR& ch) { return ReadLE(ch); }
  CArchive& operator>>(bool& b);
  CArchive& operator>>(long& l) { return ReadLE(l); }
  CArchive& operator>>(unsigned long& l) { return ReadLE(l); }
  CArchive& operator>>(long long& l) { return ReadLE(l); }
  CArchive& operator>>(unsigned long long& l) { return ReadLE(l); }
  CArchive& operator>>(float& f) { return ReadLE(f); }
  CArchive& operator>>(double& d) { return ReadLE(d); }
  CArchive& operator>>(CString& str);
  friend CArchive& operator>>(CArchive& ar, CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
  }
  friend CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
  }

  // Element counts: a WORD, or 0xFFFF and a DWORD, or also 0xFFFFFFFF and a QWORD.
  void WriteCount(DWORD_PTR dwCount);
  DWORD_PTR ReadCount();

  void WriteObject(const CObject* pOb);
  // pClassRefRequested, when given, is the class the object must derive from.
  CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
  void WriteClass(const CRuntimeClass* pClassRef);
  CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                           DWORD* pObTag = nullptr);
  void SerializeClass(const CRuntimeClass* pClassRef);
  // Makes an object known to the archive without storing it (for references).
  void MapObject(const CObject* pOb);

  // Tags of the stored format.
  static constexpr WORD wNullTag = 0;
  static constexpr WORD wNewClassTag = 0xFFFF;
  static constexpr WORD wClassTag = 0x8000;  // ORed with a class index
  static constexpr WORD wOldClassTag = wClassTag;
  static constexpr DWORD dwBigClassTag = 0x80000000;
  static constexpr WORD wBigObjectTag = 0x7FFF;
  static constexpr DWORD nMaxMapCount = 0x3FFFFFFE;

  UINT m_nObjectSchema = static_cast<UINT>(-1);
  CString m_strFileName;

 private:
  friend class CObArray;  // frees the objects of a half-loaded array

  template <class T>
  CArchive& WriteLE(T value) {
    BYTE bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the platform is little-endian
    Write(bytes, sizeof(T));
    return *this;
  }
  template <class T>
  CArchive& ReadLE(T& value) {
    BYTE bytes[sizeof(T)];
    ReadExactly(bytes, sizeof(T));
    std::memcpy(&value, bytes, sizeof(T));
    return *this;
  }
  void ReadExactly(void* lpBuf, size_t nCount);
  ULONGLONG Remaining() const;
  [[noreturn]] void Fail(int cause) const;
  void CheckMode(bool storing) const;

  struct LoadEntry {
    CObject* object;
    CRuntimeClass* cls;
    UINT schema;
  };

  CFile* m_pFile;
  UINT m_nMode;
  size_t m_nBufSize;
  std::vector<BYTE> m_buffer;  // storing: bytes not yet written; loading: read ahead
  size_t m_nNext = 0;          // loading: next unread byte of m_buffer
  bool m_bClosed = false;
  DWORD m_nMapCount = 1;  // index 0 is the null tag
  std::unordered_map<const void*, DWORD> m_storeMap;
  std::vector<LoadEntry> m_loadArray{LoadEntry{nullptr, nullptr, 0}};
};

