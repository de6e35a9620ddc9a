// _bstr_t: a BSTR shared between copies; changes copy it first.
#include <comutil.h>
#include <gm/Utf.h>

#include <algorithm>

namespace {

// Wraps a BSTR in a reference-counted block, so copying a string object copies only a shared
// pointer. A null m_data stands for no string at all. Constructors turn UTF-8, wide or variant
// text into a fresh BSTR, and the assignments build a new object and swap it in. GetBSTR,
// GetAddress and Detach call Unshare first, so what the caller then does to the text does not
// reach other copies.
BSTR AllocateOrThrow(const WCHAR* text, size_t length) {
  BSTR b = SysAllocStringLen(text, static_cast<UINT>(length));
  if (!b) _com_issue_error(E_OUTOFMEMORY);
  return b;
}

size_t Length(const WCHAR* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace

_bstr_t::_bstr_t(const char* s) {
  if (!s) return;
  std::u16string wide = gm::FromUtf8(s);
  m_data = std::make_shared<Data>(AllocateOrThrow(wide.data(), wide.size()));
}

_bstr_t::_bstr_t(const WCHAR* s) {
  if (s) m_data = std::make_shared<Data>(AllocateOrThrow(s, Length(s)));
}

_bstr_t::_bstr_t(const _variant_t& var) {
  if (var.vt == VT_BSTR) {
    if (var.bstrVal) m_data = std::make_shared<Data>(AllocateOrThrow(var.bstrVal, SysStringLen(var.bstrVal)));
    return;
  }
  // Other types are converted into a temporary, whose string is then detached and adopted without
  // a second copy.
  _variant_t text;
  text.ChangeType(VT_BSTR, &var);
  m_data = std::make_shared<Data>(text.Detach().bstrVal);
}

_bstr_t::_bstr_t(BSTR bstr, bool fCopy) {
  if (!bstr) return;
  m_data = std::make_shared<Data>(fCopy ? AllocateOrThrow(bstr, SysStringLen(bstr)) : bstr);
}

_bstr_t& _bstr_t::operator=(const char* s) { return *this = _bstr_t(s); }
_bstr_t& _bstr_t::operator=(const WCHAR* s) {
  // Assigning the object's own buffer to itself changes nothing, so it is skipped.
  if (!m_data || s != m_data->text) *this = _bstr_t(s);
  return *this;
}
_bstr_t& _bstr_t::operator=(const _variant_t& var) { return *this = _bstr_t(var); }

_bstr_t& _bstr_t::operator+=(const _bstr_t& s) { return *this = *this + s; }

_bstr_t _bstr_t::operator+(const _bstr_t& s) const {
  // When one side holds no string, the result shares the other side's block instead of allocating.
  if (!s.m_data) return *this;
  if (!m_data) return s;
  std::u16string joined(m_data->text, length());
  joined.append(s.m_data->text, s.length());
  return _bstr_t(AllocateOrThrow(joined.data(), joined.size()), false);
}

_bstr_t::operator const char*() const {
  if (!m_data) return nullptr;
  if (!m_data->utf8Valid) {
    m_data->utf8 = gm::ToUtf8(std::u16string_view(m_data->text, length()));
    m_data->utf8Valid = true;
  }
  return m_data->utf8.c_str();
}

int _bstr_t::Compare(const _bstr_t& s) const noexcept {
  std::u16string_view a = m_data ? std::u16string_view(m_data->text, length()) : std::u16string_view();
  std::u16string_view b = s.m_data ? std::u16string_view(s.m_data->text, s.length()) : std::u16string_view();
  int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

BSTR _bstr_t::copy(bool fCopy) const {
  if (!m_data) return nullptr;
  return fCopy ? AllocateOrThrow(m_data->text, length()) : m_data->text;
}

void _bstr_t::Assign(BSTR s) { *this = _bstr_t(s, true); }

void _bstr_t::Unshare() {
  // An empty object still needs a block, since GetBSTR and GetAddress return a place inside it.
  if (!m_data) m_data = std::make_shared<Data>(nullptr);
  else if (m_data.use_count() > 1) m_data = std::make_shared<Data>(AllocateOrThrow(m_data->text, length()));
  // The caller may now change the text, so the cached UTF-8 form must be built again.
  m_data->utf8Valid = false;
}

BSTR& _bstr_t::GetBSTR() {
  Unshare();
  return m_data->text;
}

BSTR* _bstr_t::GetAddress() {
  Unshare();
  // The old string is freed here because the caller will overwrite the pointer as an output
  // argument.
  SysFreeString(m_data->text);
  m_data->text = nullptr;
  return &m_data->text;
}

void _bstr_t::Attach(BSTR s) { *this = _bstr_t(s, false); }

BSTR _bstr_t::Detach() {
  if (!m_data) return nullptr;
  // If the block is shared, the caller gets a private copy and the other holders keep theirs.
  Unshare();
  BSTR text = m_data->text;
  m_data->text = nullptr;
  m_data.reset();
  return text;
}
