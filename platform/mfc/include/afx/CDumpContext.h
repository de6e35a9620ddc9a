// CDumpContext: diagnostic output of objects, written to stderr.
#pragma once
#include <afx/AfxCore.h>

// Sends diagnostic values out through chained << calls. The inline integer overloads only widen
// their argument and pass it to the long long or unsigned long long one, and each inline overload
// returns the same context, so chains can mix types. The depth is a plain number kept between
// calls.
class CObject;

class CDumpContext {
 public:
  CDumpContext& operator<<(LPCWSTR psz);
  CDumpContext& operator<<(const char* psz);
  CDumpContext& operator<<(const void* p);
  CDumpContext& operator<<(long long n);
  CDumpContext& operator<<(unsigned long long n);
  CDumpContext& operator<<(int n) { return *this << static_cast<long long>(n); }
  CDumpContext& operator<<(UINT n) { return *this << static_cast<unsigned long long>(n); }
  CDumpContext& operator<<(long n) { return *this << static_cast<long long>(n); }
  CDumpContext& operator<<(unsigned long n) { return *this << static_cast<unsigned long long>(n); }
  CDumpContext& operator<<(double d);
  CDumpContext& operator<<(const CObject* pOb);
  // Forwards the address, so a reference prints the same as a pointer to that object.
  CDumpContext& operator<<(const CObject& ob) { return *this << &ob; }
  int GetDepth() const { return m_nDepth; }
  void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }

 private:
  int m_nDepth = 0;
};

extern CDumpContext afxDump;
