/*
 * Carries out late-bound calls on the automation objects. GetIDsOfNames turns names into ids;
 * Invoke picks the table entry for an id and call kind, has Bind sort the arguments by parameter,
 * and runs the entry's thunk. The thunk fetches its values through At and converts them with
 * Coerce. When the call fails, Invoke turns the thread's error object into the caller's EXCEPINFO.
 */
#include "DispatchBinder.h"

#include <gm/Utf.h>
#include <tchar.h>

#include <cstdio>

namespace gm::xl {

// The slots point into the caller's rgvarg instead of copying it, so the DISPPARAMS must outlive
// this object's use.
HRESULT CDispCall::Bind(const DISPPARAMS& params, UINT* argErr) {
  m_slots.assign(m_paramCount, nullptr);
  m_slotArg.assign(m_paramCount, 0);
  // Parameters that take arguments, in order (the locale is not one).
  std::vector<size_t> positions;
  // Argument numbers count just these parameters. For a list of A, a locale and B the positions
  // are 0 and 2, so argument number 1 lands in slot 2.
  for (size_t i = 0; i < m_paramCount; ++i)
    if (!(m_params[i].flags & (ParamInfo::kLocale | ParamInfo::kHidden))) positions.push_back(i);
  UINT named = params.cNamedArgs;
  if (named && !params.rgdispidNamedArgs) return E_INVALIDARG;
  if (params.cArgs && !params.rgvarg) return E_INVALIDARG;
  for (UINT i = 0; i < named; ++i) {
    DISPID id = params.rgdispidNamedArgs[i];
    // The new value of a property put comes as a named argument with this reserved id and belongs
    // to no listed parameter, so it is kept apart from the slots.
    if (id == DISPID_PROPERTYPUT && (m_flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))) {
      m_putValue = &params.rgvarg[i];
      m_putArg = i;
      continue;
    }
    if (id < 0 || static_cast<size_t>(id) >= positions.size()) {
      if (argErr) *argErr = i;
      return DISP_E_PARAMNOTFOUND;
    }
    m_slots[positions[id]] = &params.rgvarg[i];
    m_slotArg[positions[id]] = i;
  }
  UINT positional = params.cArgs - named;
  // A put without the named value takes its last argument as the value.
  if ((m_flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !m_putValue && positional > 0) {
    // rgvarg holds the named arguments first and then the positional ones, last first, so the
    // entry at index named is the last positional argument.
    m_putValue = &params.rgvarg[named];
    m_putArg = named;
    --positional;
  }
  if (positional > positions.size()) return DISP_E_BADPARAMCOUNT;
  for (UINT k = 0; k < positional; ++k) {
    // Walks from the back to undo the reversed order: with three arguments, one of them named, k =
    // 0 reads index 2 and k = 1 reads index 1.
    UINT arg = params.cArgs - 1 - k;
    size_t slot = positions[k];
    if (m_slots[slot]) return DISP_E_BADPARAMCOUNT;  // also given by name
    const VARIANT& value = params.rgvarg[arg];
    // A left-out optional argument comes as DISP_E_PARAMNOTFOUND.
    if (value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND) continue;
    m_slots[slot] = &value;
    m_slotArg[slot] = arg;
  }
  if ((m_flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !m_putValue) return DISP_E_PARAMNOTOPTIONAL;
  return S_OK;
}

// An index equal to m_paramCount stands for the value of a property put. It has no ParamInfo, so
// info stays null there and callers must test it.
CDispCall::Source CDispCall::At(size_t index, const VARIANT*& value, const ParamInfo*& info) const {
  value = nullptr;
  info = nullptr;
  if (index < m_paramCount) {
    info = &m_params[index];
    if (info->flags & ParamInfo::kLocale) return Source::Locale;
    value = m_slots[index];
  } else if (index == m_paramCount && m_putValue) {
    value = m_putValue;
  }
  return value ? Source::Value : Source::Missing;
}

// Notes which argument failed, for Invoke to pass on as argErr, and reduces each failure but an
// overflow to a type mismatch.
HRESULT CDispCall::Mismatch(size_t index, HRESULT hr) {
  m_argError = index < m_paramCount ? m_slotArg[index] : m_putArg;
  return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
}

// out must be an initialised VARIANT, because it is cleared before it is filled.
HRESULT bind::Coerce(const VARIANT& value, VARTYPE vt, VARIANT& out) {
  VariantClear(&out);
  if (vt == VT_DISPATCH) {
    VARIANT plain;
    VariantInit(&plain);
    // Follows a by-reference value and takes a reference of its own. Assigning plain to out below
    // hands that reference over, so plain is not cleared on that path.
    HRESULT hr = VariantCopyInd(&plain, &value);
    if (FAILED(hr)) return hr;
    if (plain.vt == VT_DISPATCH || (plain.vt == VT_UNKNOWN && !plain.punkVal)) {
      out = plain;
      out.vt = VT_DISPATCH;
      return S_OK;
    }
    if (plain.vt == VT_UNKNOWN) {
      IDispatch* dispatch = nullptr;
      hr = plain.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
      VariantClear(&plain);
      if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
      out.vt = VT_DISPATCH;
      out.pdispVal = dispatch;
      return S_OK;
    }
    VariantClear(&plain);
    return plain.vt == VT_EMPTY ? (out.vt = VT_DISPATCH, out.pdispVal = nullptr, S_OK) : DISP_E_TYPEMISMATCH;
  }
  return VariantChangeType(&out, &value, 0, vt);
}

HRESULT DispatchTable::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  const DispatchEntry* member = nullptr;
  // A matching put is just remembered while the search goes on, so a get or method of the same
  // name wins wherever it stands. A property with a put alone still resolves to it.
  for (const DispatchEntry& entry : m_entries)
    if (names[0] && _wcsicmp(entry.name, names[0]) == 0) {
      member = &entry;
      // The entry with the most parameters names them all (a get and its put share them).
      if (entry.kind != DISPATCH_PROPERTYPUT) break;
    }
  if (!member) return DISP_E_UNKNOWNNAME;
  ids[0] = member->id;
  HRESULT hr = S_OK;
  for (UINT i = 1; i < count; ++i) {
    DISPID position = 0;
    bool found = false;
    for (size_t p = 0; p < member->paramCount; ++p) {
      if (member->params[p].flags & (ParamInfo::kLocale | ParamInfo::kHidden)) continue;
      if (names[i] && _wcsicmp(member->params[p].name, names[i]) == 0) {
        ids[i] = position;
        found = true;
        break;
      }
      // Locale and hidden parameters are skipped without being counted, which keeps this number
      // equal to the one Bind looks up in its positions.
      ++position;
    }
    // One unknown name does not end the search: the others still get their ids, and this one keeps
    // DISPID_UNKNOWN.
    if (!found) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

// known tells an id that is not in the table from a member that lacks the requested kind; Invoke
// logs just the first case. When both the get and method flags are set, a get is preferred.
const DispatchEntry* DispatchTable::Find(DISPID id, WORD flags, bool& known) const {
  const DispatchEntry* get = nullptr;
  const DispatchEntry* put = nullptr;
  const DispatchEntry* method = nullptr;
  for (const DispatchEntry& entry : m_entries) {
    if (entry.id != id) continue;
    if (entry.kind == DISPATCH_PROPERTYGET && !get) get = &entry;
    else if (entry.kind == DISPATCH_PROPERTYPUT && !put) put = &entry;
    else if (entry.kind == DISPATCH_METHOD && !method) method = &entry;
  }
  known = get || put || method;
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return put;
  // Late-bound callers often call a property as a method and the other way round.
  if (flags & DISPATCH_PROPERTYGET) return get ? get : method;
  if (flags & DISPATCH_METHOD) return method ? method : get;
  return nullptr;
}

HRESULT DispatchTable::Invoke(IDispatch* self, const char* objectName, DISPID id, WORD flags, LCID lcid,
                              DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) const {
  bool known = false;
  const DispatchEntry* entry = Find(id, flags, known);
  if (!entry) {
    if (!known) std::fprintf(stderr, "gridmere excel: %s has no member with DISPID 0x%X\n", objectName, static_cast<unsigned>(id));
    return DISP_E_MEMBERNOTFOUND;
  }
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  CDispCall call(lcid, flags, entry->params, entry->paramCount, result);
  if (result) VariantInit(result);
  HRESULT hr = call.Bind(params ? *params : none, argErr);
  if (FAILED(hr)) return hr;
  // Clears the thread's error object so that an error left by an earlier call is not reported as
  // this one's.
  SetErrorInfo(0, nullptr);
  hr = entry->thunk(self, call);
  if (SUCCEEDED(hr)) return hr;
  if (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW) {
    if (argErr) *argErr = call.ArgError();
  }
  IErrorInfo* info = nullptr;
  // Without an error object there are no texts to hand over, and the plain code is returned.
  if (GetErrorInfo(0, &info) != S_OK || !info) return hr;
  if (excepInfo) {
    *excepInfo = EXCEPINFO{};
    info->GetSource(&excepInfo->bstrSource);
    info->GetDescription(&excepInfo->bstrDescription);
    info->GetHelpFile(&excepInfo->bstrHelpFile);
    info->GetHelpContext(&excepInfo->dwHelpContext);
    excepInfo->scode = hr;
  }
  info->Release();
  // DISP_E_EXCEPTION tells the caller to look in excepInfo, where scode holds the real code.
  // Without that structure the code itself is returned, so it is not lost.
  return excepInfo ? DISP_E_EXCEPTION : hr;
}

}  // namespace gm::xl
