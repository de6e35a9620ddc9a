// BSTR: a 4-byte byte count, the characters, then a terminating NUL character.
#include <oleauto.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kPrefix = sizeof(uint32_t);
// Keeps the byte count in 32 bits with room for the prefix and terminator.
constexpr size_t kMaxBytes = 0x7FFFFFF0u;

uint32_t& ByteCount(BSTR bstr) { return *reinterpret_cast<uint32_t*>(reinterpret_cast<BYTE*>(bstr) - kPrefix); }

// A new string of `bytes` bytes, copied from `source` when given, else zeroed.
BSTR AllocateBytes(const void* source, size_t bytes) {
  if (bytes > kMaxBytes) return nullptr;
  auto* block = static_cast<BYTE*>(std::malloc(kPrefix + bytes + sizeof(WCHAR)));
  if (!block) return nullptr;
  uint32_t count = static_cast<uint32_t>(bytes);
  std::memcpy(block, &count, kPrefix);
  BYTE* text = block + kPrefix;
  if (source)
    std::memcpy(text, source, bytes);
  else
    std::memset(text, 0, bytes);
  text[bytes] = 0;
  text[bytes + 1] = 0;
  return reinterpret_cast<BSTR>(text);
}

size_t TextLength(const OLECHAR* psz) {
  size_t n = 0;
  while (psz[n]) ++n;
  return n;
}

// Replaces *pbstr by a new string; the source may lie inside the old one.
INT Replace(BSTR* pbstr, const OLECHAR* psz, size_t len) {
  if (!pbstr) return FALSE;
  BSTR fresh = AllocateBytes(psz, len * sizeof(OLECHAR));
  if (!fresh) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = fresh;
  return TRUE;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return AllocateBytes(psz, TextLength(psz) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) { return AllocateBytes(strIn, size_t{ui} * sizeof(OLECHAR)); }

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) { return AllocateBytes(psz, len); }

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz) { return Replace(pbstr, psz, psz ? TextLength(psz) : 0); }

INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len) { return Replace(pbstr, psz, len); }

void SysFreeString(BSTR bstrString) {
  if (bstrString) std::free(reinterpret_cast<BYTE*>(bstrString) - kPrefix);
}

UINT SysStringLen(BSTR pbstr) { return pbstr ? ByteCount(pbstr) / sizeof(OLECHAR) : 0; }

UINT SysStringByteLen(BSTR bstr) { return bstr ? ByteCount(bstr) : 0; }
