/*
 * Writes diagnostic values as text to standard error, each operator returning the context so that
 * calls can be chained.
 */
#include <afx.h>

#include <cstdio>

CDumpContext afxDump;

// Wide text is converted to UTF-8 and passed to the narrow overload.
CDumpContext& CDumpContext::operator<<(LPCWSTR psz) { return *this << gm::ToUtf8(psz).c_str(); }

CDumpContext& CDumpContext::operator<<(const char* psz) {
  std::fputs(psz ? psz : "(null)", stderr);
  return *this;
}

CDumpContext& CDumpContext::operator<<(const void* p) {
  std::fprintf(stderr, "%p", p);
  return *this;
}

CDumpContext& CDumpContext::operator<<(long long n) {
  std::fprintf(stderr, "%lld", n);
  return *this;
}

CDumpContext& CDumpContext::operator<<(unsigned long long n) {
  std::fprintf(stderr, "%llu", n);
  return *this;
}

CDumpContext& CDumpContext::operator<<(double d) {
  std::fprintf(stderr, "%s", gm::ToUtf8(gm::FormatWide(u"%g", d)).c_str());
  return *this;
}

CDumpContext& CDumpContext::operator<<(const CObject* pOb) {
  // The object writes itself through Dump; a null pointer is printed as NULL.
  if (pOb) pOb->Dump(*this);
  else *this << "NULL";
  return *this;
}
