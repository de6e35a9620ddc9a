// SAFEARRAY: a descriptor with reversed bounds, column-major data, and element
// ownership for BSTR, VARIANT and interface elements.
#include "VariantTypes.h"

#include <cstdlib>
#include <cstring>

namespace {

// 16 bytes before the descriptor hold the element IID, or the VARTYPE in the last four.
constexpr size_t kPrefix = 16;

// SAFEARRAY already contains one bound, so cDims - 1 more are added: three dimensions need the
// struct plus two bounds. cDims must be at least 1, or the unsigned subtraction wraps.
size_t DescriptorSize(UINT cDims) { return sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND); }

// Callers hold a pointer kPrefix bytes into the calloc block, so std::free needs this step back to
// the real start.
BYTE* BlockOf(SAFEARRAY* psa) { return reinterpret_cast<BYTE*>(psa) - kPrefix; }

// Zero marks a type that cannot be an element; SafeArrayCreate turns it into a null result.
ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
      return 8;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
      return sizeof(void*);
    case VT_VARIANT:
      return sizeof(VARIANT);
    case VT_DECIMAL:
      return sizeof(DECIMAL);
    default:
      return 0;
  }
}

// Element count of all dimensions; false on overflow.
bool CountElements(const SAFEARRAY* psa, size_t& count) {
  count = 1;
  for (USHORT d = 0; d < psa->cDims; ++d) {
    size_t n = psa->rgsabound[d].cElements;
    // Dividing first keeps the product from wrapping. A zero-length dimension skips the division
    // and makes count 0, which it then stays.
    if (n != 0 && count > SIZE_MAX / n) return false;
    count *= n;
  }
  return true;
}

SAFEARRAY* AllocateDescriptor(UINT cDims) {
  auto* block = static_cast<BYTE*>(std::calloc(1, kPrefix + DescriptorSize(cDims)));
  if (!block) return nullptr;
  auto* psa = reinterpret_cast<SAFEARRAY*>(block + kPrefix);
  psa->cDims = static_cast<USHORT>(cDims);
  return psa;
}

void FreeDescriptor(SAFEARRAY* psa) { std::free(BlockOf(psa)); }

void SetVartype(SAFEARRAY* psa, VARTYPE vt) {
  // Widened to a DWORD, the type fills prefix bytes 12 to 15, where SafeArrayGetVartype reads it
  // back. An IID needs all 16 bytes, so a prefix holds one or the other.
  DWORD value = vt;
  std::memcpy(reinterpret_cast<BYTE*>(psa) - sizeof(DWORD), &value, sizeof value);
}

void SetIid(SAFEARRAY* psa, REFIID iid) { std::memcpy(BlockOf(psa), &iid, sizeof(IID)); }

// Releases what the elements own and zeroes them.
void ClearElements(SAFEARRAY* psa, size_t count) {
  BYTE* data = static_cast<BYTE*>(psa->pvData);
  if (!data) return;
  for (size_t i = 0; i < count; ++i) {
    void* element = data + i * psa->cbElements;
    // The feature bits decide ownership here and in CopyElement; without one of them an element is
    // plain bytes.
    if (psa->fFeatures & FADF_BSTR) {
      SysFreeString(*static_cast<BSTR*>(element));
    } else if (psa->fFeatures & FADF_VARIANT) {
      VariantClear(static_cast<VARIANT*>(element));
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
      IUnknown* unknown = *static_cast<IUnknown**>(element);
      if (unknown) unknown->Release();
    }
  }
  std::memset(data, 0, count * psa->cbElements);
}

// Copies one element into zeroed storage the way the element type owns it.
HRESULT CopyElement(const SAFEARRAY* psa, const void* source, void* target) {
  if (psa->fFeatures & FADF_BSTR) {
    BSTR text = *static_cast<const BSTR*>(source);
    BSTR copy = nullptr;
    if (text) {
      // Copying by byte length keeps embedded nulls and an odd trailing byte.
      copy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(text), SysStringByteLen(text));
      if (!copy) return E_OUTOFMEMORY;
    }
    *static_cast<BSTR*>(target) = copy;
  } else if (psa->fFeatures & FADF_VARIANT) {
    // VariantCopy clears its destination first, so the target must be a valid VARIANT.
    // SafeArrayGetElement passes the caller's buffer here, and whatever it held is overwritten
    // without being released.
    VariantInit(static_cast<VARIANT*>(target));
    return VariantCopy(static_cast<VARIANT*>(target), static_cast<const VARIANT*>(source));
  } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    IUnknown* unknown = *static_cast<IUnknown* const*>(source);
    if (unknown) unknown->AddRef();
    *static_cast<IUnknown**>(target) = unknown;
  } else {
    std::memcpy(target, source, psa->cbElements);
  }
  return S_OK;
}

// Offset in elements of an index vector; rgIndices[0] is the first (fastest) dimension.
HRESULT ElementOffset(const SAFEARRAY* psa, const LONG* rgIndices, size_t& offset) {
  offset = 0;
  size_t stride = 1;
  for (USHORT i = 0; i < psa->cDims; ++i) {
    // Bounds are stored last dimension first. For a 3 by 4 array with lower bounds 0, the indices
    // {2, 1} give 2 + 1 * 3 = 5.
    const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - 1 - i];
    // The subtraction needs 64 bits: index 2147483647 with lower bound -1 is position 2147483648,
    // which a LONG cannot hold.
    long long position = static_cast<long long>(rgIndices[i]) - bound.lLbound;
    if (position < 0 || position >= static_cast<long long>(bound.cElements)) return DISP_E_BADINDEX;
    offset += static_cast<size_t>(position) * stride;
    stride *= bound.cElements;
  }
  return S_OK;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
  ULONG size = ElementSize(vt);
  // cDims is stored in a USHORT, hence the upper limit.
  if (size == 0 || cDims == 0 || cDims > 0xFFFF || !rgsabound) return nullptr;
  SAFEARRAY* psa = AllocateDescriptor(cDims);
  if (!psa) return nullptr;
  psa->cbElements = size;
  switch (vt) {
    case VT_BSTR:
      psa->fFeatures = FADF_BSTR | FADF_HAVEVARTYPE;
      break;
    case VT_VARIANT:
      psa->fFeatures = FADF_VARIANT | FADF_HAVEVARTYPE;
      break;
    case VT_UNKNOWN:
      psa->fFeatures = FADF_UNKNOWN | FADF_HAVEIID;
      break;
    case VT_DISPATCH:
      psa->fFeatures = FADF_DISPATCH | FADF_HAVEIID;
      break;
    default:
      psa->fFeatures = FADF_HAVEVARTYPE;
  }
  // The flag and the prefix content must agree, because SafeArrayGetVartype picks its source by
  // the flag.
  if (psa->fFeatures & FADF_HAVEIID)
    SetIid(psa, vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown);
  else
    SetVartype(psa, vt);
  for (UINT d = 0; d < cDims; ++d) psa->rgsabound[cDims - 1 - d] = rgsabound[d];
  size_t count = 0;
  // The second test bounds the size in bytes, so the later products of element index and
  // cbElements cannot wrap either.
  if (!CountElements(psa, count) || (count != 0 && count > SIZE_MAX / size)) {
    FreeDescriptor(psa);
    return nullptr;
  }
  // An array without elements is valid and keeps a null pvData.
  if (count != 0) {
    psa->pvData = std::calloc(count, size);
    if (!psa->pvData) {
      FreeDescriptor(psa);
      return nullptr;
    }
  }
  return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  SAFEARRAYBOUND bound = {cElements, lLbound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (!psa) return S_OK;
  // A lock means that someone may still hold the raw pointer from SafeArrayAccessData.
  if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  size_t count = 0;
  CountElements(psa, count);
  ClearElements(psa, count);
  std::free(psa->pvData);
  FreeDescriptor(psa);
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  if (!psa || !plLbound) return E_INVALIDARG;
  // Dimensions count from 1 and the bounds are reversed: with three dimensions, nDim 1 reads
  // rgsabound[2].
  if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
  *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  if (!psa || !plUbound) return E_INVALIDARG;
  if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
  // The upper bound is inclusive: lower bound 1 with 5 elements gives 5, and an empty dimension
  // gives its lower bound minus 1.
  const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - nDim];
  *plUbound = static_cast<LONG>(static_cast<long long>(bound.lLbound) + bound.cElements - 1);
  return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (!psa || !pvt) return E_INVALIDARG;
  if (psa->fFeatures & FADF_HAVEIID) {
    *pvt = (psa->fFeatures & FADF_DISPATCH) ? VT_DISPATCH : VT_UNKNOWN;
  } else if (psa->fFeatures & FADF_HAVEVARTYPE) {
    DWORD value = 0;
    std::memcpy(&value, reinterpret_cast<BYTE*>(psa) - sizeof(DWORD), sizeof value);
    *pvt = static_cast<VARTYPE>(value);
  } else if (psa->fFeatures & FADF_BSTR) {
    *pvt = VT_BSTR;
  } else if (psa->fFeatures & FADF_VARIANT) {
    *pvt = VT_VARIANT;
  } else {
    return E_INVALIDARG;
  }
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks >= 0xFFFF) return E_UNEXPECTED;
  ++psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (!psa || !ppvData) return E_INVALIDARG;
  // The lock comes before the pointer is handed out. Each successful call needs one
  // SafeArrayUnaccessData, or SafeArrayDestroy keeps refusing.
  HRESULT hr = SafeArrayLock(psa);
  if (FAILED(hr)) return hr;
  *ppvData = psa->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

// Yields a pointer into the array's own storage and takes no lock, so it is valid while the array
// lives.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData) {
  if (!psa || !rgIndices || !ppvData) return E_INVALIDARG;
  size_t offset = 0;
  HRESULT hr = ElementOffset(psa, rgIndices, offset);
  if (FAILED(hr)) return hr;
  *ppvData = static_cast<BYTE*>(psa->pvData) + offset * psa->cbElements;
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (!pv) return E_INVALIDARG;
  void* element = nullptr;
  HRESULT hr = SafeArrayPtrOfIndex(psa, rgIndices, &element);
  if (FAILED(hr)) return hr;
  // The caller gets its own string, VARIANT or reference and has to release it.
  return CopyElement(psa, element, pv);
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  void* element = nullptr;
  HRESULT hr = SafeArrayPtrOfIndex(psa, rgIndices, &element);
  if (FAILED(hr)) return hr;
  if (psa->fFeatures & FADF_VARIANT) {
    if (!pv) return E_INVALIDARG;
    return VariantCopy(static_cast<VARIANT*>(element), static_cast<const VARIANT*>(pv));
  }
  if (psa->fFeatures & FADF_BSTR) {
    // The caller passes the BSTR itself; a null BSTR is stored as null.
    BSTR text = static_cast<BSTR>(pv);
    BSTR copy = nullptr;
    if (text) {
      // The copy is made before the old string is freed, so a failed allocation leaves the element
      // unchanged and an element's own string can be stored back into it.
      copy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(text), SysStringByteLen(text));
      if (!copy) return E_OUTOFMEMORY;
    }
    SysFreeString(*static_cast<BSTR*>(element));
    *static_cast<BSTR*>(element) = copy;
    return S_OK;
  }
  if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    // The caller passes the interface pointer itself.
    IUnknown* unknown = static_cast<IUnknown*>(pv);
    // AddRef precedes Release, because storing the same pointer again could otherwise destroy the
    // object in between.
    if (unknown) unknown->AddRef();
    IUnknown*& slot = *static_cast<IUnknown**>(element);
    if (slot) slot->Release();
    slot = unknown;
    return S_OK;
  }
  // Plain types are passed by address, unlike the BSTR and interface cases above, so null has no
  // meaning here.
  if (!pv) return E_INVALIDARG;
  std::memcpy(element, pv, psa->cbElements);
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (!ppsaOut) return E_INVALIDARG;
  *ppsaOut = nullptr;
  if (!psa) return S_OK;
  SAFEARRAY* copy = AllocateDescriptor(psa->cDims);
  if (!copy) return E_OUTOFMEMORY;
  // Brings over the bounds, the element size and the prefix with its IID or VARTYPE; the fields
  // that belong to the source alone are reset below.
  std::memcpy(BlockOf(copy), BlockOf(psa), kPrefix + DescriptorSize(psa->cDims));
  // These flags say where the source's storage lives; the copy is on the heap whatever the source
  // was.
  copy->fFeatures = psa->fFeatures & ~(FADF_AUTO | FADF_STATIC | FADF_EMBEDDED);
  copy->cLocks = 0;
  copy->pvData = nullptr;
  size_t count = 0;
  CountElements(psa, count);
  if (count != 0) {
    copy->pvData = std::calloc(count, psa->cbElements);
    if (!copy->pvData) {
      FreeDescriptor(copy);
      return E_OUTOFMEMORY;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const void* source = static_cast<const BYTE*>(psa->pvData) + i * psa->cbElements;
    void* target = static_cast<BYTE*>(copy->pvData) + i * psa->cbElements;
    HRESULT hr = CopyElement(psa, source, target);
    if (FAILED(hr)) {
      // Elements not reached yet are still zero from calloc, so destroying a partly filled copy
      // releases just what was copied.
      SafeArrayDestroy(copy);
      return hr;
    }
  }
  *ppsaOut = copy;
  return S_OK;
}
