// _variant_t: a VARIANT that owns its value; failures throw _com_error.
#include <comutil.h>
#include <gm/Utf.h>

#include <climits>
#include <cstring>

namespace {

// Gives VARIANT the behaviour of a C++ value: constructors set type and content together, copies
// duplicate, and moves hand the content over and leave the source empty. The work is done by the
// Variant functions, whose failure codes pass through Check and become exceptions. Conversions and
// most assignments build a temporary first and then move it in, so the old value survives an
// exception. Raw ownership crosses the border through Attach, Detach, GetAddress and the pointer
// operators, where the caller must know who frees what.
void Check(HRESULT hr) {
  if (FAILED(hr)) _com_issue_error(hr);
}

}  // namespace

// The value that Automation uses to mark an optional argument as left out.
const _variant_t vtMissing(static_cast<LONG>(DISP_E_PARAMNOTFOUND), VT_ERROR);

_variant_t::_variant_t(const VARIANT& varSrc) {
  ::VariantInit(this);
  // VariantCopy clears its destination first, so the fresh memory has to be initialised before
  // this call.
  Check(::VariantCopy(this, &varSrc));
}

_variant_t::_variant_t(const VARIANT* pSrc) {
  ::VariantInit(this);
  if (!pSrc) _com_issue_error(E_POINTER);
  Check(::VariantCopy(this, pSrc));
}

// Takes the bits and empties the source, so that only one of the two frees the content.
_variant_t::_variant_t(_variant_t&& varSrc) noexcept : tagVARIANT(varSrc) { ::VariantInit(&varSrc); }

// With fCopy false the content is taken over rather than duplicated, and varSrc is left empty; its
// former owner must not free it again.
_variant_t::_variant_t(VARIANT& varSrc, bool fCopy) {
  ::VariantInit(this);
  if (fCopy) {
    Check(::VariantCopy(this, &varSrc));
  } else {
    *static_cast<VARIANT*>(this) = varSrc;
    ::VariantInit(&varSrc);
  }
}

_variant_t::_variant_t(short sSrc, VARTYPE vtSrc) {
  ::VariantInit(this);
  if (vtSrc != VT_I2 && vtSrc != VT_BOOL) _com_issue_error(E_INVALIDARG);
  vt = vtSrc;
  // For VT_BOOL any nonzero number is normalised, so 5 is stored as VARIANT_TRUE (-1).
  iVal = vtSrc == VT_BOOL ? (sSrc ? VARIANT_TRUE : VARIANT_FALSE) : sSrc;
}

_variant_t::_variant_t(LONG lSrc, VARTYPE vtSrc) {
  ::VariantInit(this);
  if (vtSrc != VT_I4 && vtSrc != VT_ERROR && vtSrc != VT_BOOL) _com_issue_error(E_INVALIDARG);
  vt = vtSrc;
  // A boolean fills only 16 bits of the union, so it goes through its own field and not through
  // lVal.
  if (vtSrc == VT_BOOL) boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
  else lVal = lSrc;
}

_variant_t::_variant_t(long lSrc) {
  ::VariantInit(this);
  // Where long has 64 bits, a value such as 3000000000 does not fit in VT_I4 and throws instead of
  // being cut.
  if (lSrc < INT32_MIN || lSrc > INT32_MAX) _com_issue_error(DISP_E_OVERFLOW);
  vt = VT_I4;
  lVal = static_cast<LONG>(lSrc);
}

_variant_t::_variant_t(float fltSrc) noexcept {
  ::VariantInit(this);
  vt = VT_R4;
  fltVal = fltSrc;
}

_variant_t::_variant_t(double dblSrc, VARTYPE vtSrc) {
  ::VariantInit(this);
  if (vtSrc != VT_R8 && vtSrc != VT_DATE) _com_issue_error(E_INVALIDARG);
  vt = vtSrc;
  // Serves VT_DATE as well, since a date is a double in the same place of the union.
  dblVal = dblSrc;
}

_variant_t::_variant_t(const CY& cySrc) noexcept {
  ::VariantInit(this);
  vt = VT_CY;
  cyVal = cySrc;
}

_variant_t::_variant_t(const _bstr_t& bstrSrc) {
  ::VariantInit(this);
  vt = VT_BSTR;
  bstrVal = bstrSrc.copy();
  // A null copy is an error only if the source held a string; a null _bstr_t gives a VT_BSTR with
  // a null pointer.
  if (!bstrVal && static_cast<const WCHAR*>(bstrSrc)) _com_issue_error(E_OUTOFMEMORY);
}

_variant_t::_variant_t(const WCHAR* pSrc) {
  ::VariantInit(this);
  vt = VT_BSTR;
  // A null pointer becomes an empty string, so a null result can only mean that memory ran out.
  bstrVal = ::SysAllocString(pSrc ? pSrc : u"");
  if (!bstrVal) _com_issue_error(E_OUTOFMEMORY);
}

// The converted text is a temporary that lives until the other constructor has copied it.
_variant_t::_variant_t(const char* pSrc) : _variant_t(gm::FromUtf8(pSrc ? pSrc : "").c_str()) {}

_variant_t::_variant_t(IDispatch* pSrc, bool fAddRef) noexcept {
  ::VariantInit(this);
  vt = VT_DISPATCH;
  pdispVal = pSrc;
  // Without fAddRef the object takes over the reference the caller holds, and the caller must not
  // release it.
  if (pSrc && fAddRef) pSrc->AddRef();
}

_variant_t::_variant_t(bool boolSrc) noexcept {
  ::VariantInit(this);
  vt = VT_BOOL;
  boolVal = boolSrc ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(IUnknown* pSrc, bool fAddRef) noexcept {
  ::VariantInit(this);
  vt = VT_UNKNOWN;
  punkVal = pSrc;
  if (pSrc && fAddRef) pSrc->AddRef();
}

_variant_t::_variant_t(const DECIMAL& decSrc) noexcept {
  ::VariantInit(this);
  // The DECIMAL covers the type field too, so vt has to be written after it, not before.
  decVal = decSrc;
  vt = VT_DECIMAL;
}

_variant_t::_variant_t(BYTE bSrc) noexcept {
  ::VariantInit(this);
  vt = VT_UI1;
  bVal = bSrc;
}

_variant_t::_variant_t(unsigned short usSrc) noexcept {
  ::VariantInit(this);
  vt = VT_UI2;
  uiVal = usSrc;
}

_variant_t::_variant_t(ULONG ulSrc) noexcept {
  ::VariantInit(this);
  vt = VT_UI4;
  ulVal = ulSrc;
}

_variant_t::_variant_t(long long i8Src) noexcept {
  ::VariantInit(this);
  vt = VT_I8;
  llVal = i8Src;
}

_variant_t::_variant_t(unsigned long long ui8Src) noexcept {
  ::VariantInit(this);
  vt = VT_UI8;
  ullVal = ui8Src;
}

_variant_t _variant_t::Converted(VARTYPE type) const {
  _variant_t result;
  if (vt == type) {
    Check(::VariantCopy(&result, this));
  } else {
    // Flags of 0 mean that True becomes the text "-1", not "True", and that an object is read
    // through its value property.
    Check(::VariantChangeType(&result, this, 0, type));
  }
  return result;
}

namespace {

// A value converted to a type that owns nothing (a number, a flag, a currency), so the
// result needs no clearing.
VARIANT Plain(const VARIANT& value, VARTYPE type) {
  VARIANT result;
  ::VariantInit(&result);
  // The numeric operators below throw through this check, for example when text is no number.
  Check(::VariantChangeType(&result, &value, 0, type));
  return result;
}

}  // namespace

// A value already of the asked type is read as it is; others are converted.
_variant_t::operator short() const { return vt == VT_I2 ? iVal : Plain(*this, VT_I2).iVal; }
// A conversion rounds ties to even, so the double 2.5 reads as 2 and 3.5 as 4.
_variant_t::operator LONG() const { return vt == VT_I4 ? lVal : Plain(*this, VT_I4).lVal; }
_variant_t::operator float() const { return vt == VT_R4 ? fltVal : Plain(*this, VT_R4).fltVal; }
_variant_t::operator double() const { return vt == VT_R8 ? dblVal : Plain(*this, VT_R8).dblVal; }
_variant_t::operator CY() const { return vt == VT_CY ? cyVal : Plain(*this, VT_CY).cyVal; }
// Compared with VARIANT_FALSE, so a stored flag of 1 counts as true just as -1 does.
_variant_t::operator bool() const { return (vt == VT_BOOL ? boolVal : Plain(*this, VT_BOOL).boolVal) != VARIANT_FALSE; }
_variant_t::operator BYTE() const { return vt == VT_UI1 ? bVal : Plain(*this, VT_UI1).bVal; }
_variant_t::operator long long() const { return vt == VT_I8 ? llVal : Plain(*this, VT_I8).llVal; }

_variant_t::operator _bstr_t() const {
  _variant_t text = Converted(VT_BSTR);
  // Detach empties the local and false tells _bstr_t not to copy, so the string changes hands once
  // and is freed once.
  return _bstr_t(text.Detach().bstrVal, false);
}

_variant_t::operator IDispatch*() const {
  // Empty and null values give a null pointer here; the conversion would throw for them.
  if (vt == VT_EMPTY || vt == VT_NULL) return nullptr;
  _variant_t object = Converted(VT_DISPATCH);
  // Detach keeps the local from releasing the object, so the caller receives a counted reference
  // and must release it.
  return object.Detach().pdispVal;
}

_variant_t::operator IUnknown*() const {
  if (vt == VT_EMPTY || vt == VT_NULL) return nullptr;
  _variant_t object = Converted(VT_UNKNOWN);
  // As with IDispatch, the reference passes to the caller.
  return object.Detach().punkVal;
}

_variant_t& _variant_t::operator=(const VARIANT& varSrc) {
  // VariantCopy deals with self-assignment and frees the old value only once the copy exists.
  Check(::VariantCopy(this, &varSrc));
  return *this;
}

_variant_t& _variant_t::operator=(const VARIANT* pSrc) {
  if (!pSrc) _com_issue_error(E_POINTER);
  return *this = *pSrc;
}

_variant_t& _variant_t::operator=(_variant_t&& varSrc) noexcept {
  // Without this test, moving an object onto itself would free its content and then take the freed
  // value back.
  if (this != &varSrc) {
    ::VariantClear(this);
    *static_cast<VARIANT*>(this) = varSrc;
    ::VariantInit(&varSrc);
  }
  return *this;
}

// This and the following operators replace both type and value; the old type has no influence. The
// temporary is complete before the old value is cleared, so an exception in its constructor
// changes nothing.
_variant_t& _variant_t::operator=(short sSrc) { return *this = _variant_t(sSrc); }
_variant_t& _variant_t::operator=(LONG lSrc) { return *this = _variant_t(lSrc); }
_variant_t& _variant_t::operator=(long lSrc) { return *this = _variant_t(lSrc); }
_variant_t& _variant_t::operator=(float fltSrc) { return *this = _variant_t(fltSrc); }
_variant_t& _variant_t::operator=(double dblSrc) { return *this = _variant_t(dblSrc); }
_variant_t& _variant_t::operator=(const CY& cySrc) { return *this = _variant_t(cySrc); }
_variant_t& _variant_t::operator=(const _bstr_t& bstrSrc) { return *this = _variant_t(bstrSrc); }
// The text may even lie in the string this object holds, because it is copied before that string
// is freed.
_variant_t& _variant_t::operator=(const WCHAR* pSrc) { return *this = _variant_t(pSrc); }
_variant_t& _variant_t::operator=(const char* pSrc) { return *this = _variant_t(pSrc); }
_variant_t& _variant_t::operator=(IDispatch* pSrc) { return *this = _variant_t(pSrc); }
_variant_t& _variant_t::operator=(bool boolSrc) { return *this = _variant_t(boolSrc); }
_variant_t& _variant_t::operator=(IUnknown* pSrc) { return *this = _variant_t(pSrc); }
_variant_t& _variant_t::operator=(BYTE bSrc) { return *this = _variant_t(bSrc); }
_variant_t& _variant_t::operator=(long long i8Src) { return *this = _variant_t(i8Src); }

// Compares without converting: a VT_I2 of 1 and a VT_I4 of 1 are unequal.
bool _variant_t::operator==(const VARIANT& other) const noexcept {
  if (vt != other.vt) return false;
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL: return true;
    case VT_BSTR: {
      // A null BSTR equals an empty one, and the n == 0 test keeps null pointers away from memcmp.
      // Otherwise the characters must match exactly, case and embedded zeros included.
      UINT n = SysStringLen(bstrVal);
      return n == SysStringLen(other.bstrVal) && (n == 0 || std::memcmp(bstrVal, other.bstrVal, n * sizeof(WCHAR)) == 0);
    }
    case VT_R4: return fltVal == other.fltVal;
    case VT_R8:
    case VT_DATE: return dblVal == other.dblVal;
    // Any two nonzero flags are equal, so 1 matches -1.
    case VT_BOOL: return (boolVal != VARIANT_FALSE) == (other.boolVal != VARIANT_FALSE);
    case VT_I2:
    // The types are already equal, so comparing the same bits as signed numbers gives the right
    // answer for unsigned ones too.
    case VT_UI2: return iVal == other.iVal;
    case VT_I1:
    case VT_UI1: return bVal == other.bVal;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR: return lVal == other.lVal;
    case VT_I8:
    case VT_UI8:
    case VT_CY: return llVal == other.llVal;
    case VT_DISPATCH:
    // Compares the pointers themselves; the objects are not asked whether they are the same.
    case VT_UNKNOWN: return punkVal == other.punkVal;
    // Compares the representation, so equal numbers stored with different scales, such as 1.0 and
    // 1.00, differ.
    case VT_DECIMAL: return std::memcmp(&decVal, &other.decVal, sizeof(DECIMAL)) == 0;
    default: return false;  // arrays and references are not compared
  }
}

void _variant_t::Clear() { Check(::VariantClear(this)); }

void _variant_t::Attach(VARIANT& varSrc) {
  // Throws before varSrc is touched if the old value cannot be freed, so the caller still owns it
  // then.
  Clear();
  *static_cast<VARIANT*>(this) = varSrc;
  ::VariantInit(&varSrc);
}

// The caller now owns the content and must clear it; the destructor of this object will find it
// empty.
VARIANT _variant_t::Detach() noexcept {
  VARIANT value = *this;
  ::VariantInit(this);
  return value;
}

VARIANT* _variant_t::GetAddress() {
  // Emptied first because a function that fills the VARIANT through this pointer may overwrite it
  // without freeing anything.
  Clear();
  return this;
}

void _variant_t::ChangeType(VARTYPE vartype, const _variant_t* pSrc) {
  // Without a source the object converts its own value in place.
  const VARIANT* source = pSrc ? static_cast<const VARIANT*>(pSrc) : this;
  if (source->vt == vartype && source == this) return;
  _variant_t result;
  // Converted into a separate object, so a failure throws with the present value intact.
  Check(::VariantChangeType(&result, source, 0, vartype));
  *this = std::move(result);
}

// Expects UTF-8, like the constructor it uses; a null pointer stores an empty string.
void _variant_t::SetString(const char* pSrc) { *this = _variant_t(pSrc); }
