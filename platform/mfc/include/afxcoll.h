// The class library's non-template collections.
#pragma once
#include <afx.h>
#include <afx/CArray.h>

class CStringArray : public CArray<CString, const CString&> {
  DECLARE_SERIAL(CStringArray)
 public:
  CStringArray() = default;
};

class CObArray : public CArray<CObject*, CObject*> {
  DECLARE_SERIAL(CObArray)
 public:
  CObArray() = default;
  // Loading replaces the elements only when every one was read; when one fails, the
  // objects this load created for the array are deleted, not left to leak.
  void Serialize(CArchive& ar) override;
};

class CByteArray : public CArray<BYTE, BYTE> {
  DECLARE_SERIAL(CByteArray)
 public:
  CByteArray() = default;
};

class CWordArray : public CArray<WORD, WORD> {
  DECLARE_SERIAL(CWordArray)
 public:
  CWordArray() = default;
};

class CDWordArray : public CArray<DWORD, DWORD> {
  DECLARE_SERIAL(CDWordArray)
 public:
  CDWordArray() = default;
};

// Pointers and UINTs have no archive form in the real library: storing one of
// these arrays throws CNotSupportedException rather than writing nothing.
class CPtrArray : public CArray<void*, void*> {
  DECLARE_DYNAMIC(CPtrArray)
 public:
  CPtrArray() = default;
  void Serialize(CArchive& ar) override;
};

class CUIntArray : public CArray<UINT, UINT> {
  DECLARE_DYNAMIC(CUIntArray)
 public:
  CUIntArray() = default;
  void Serialize(CArchive& ar) override;
};
