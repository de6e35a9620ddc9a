/*
 * Reads data offered through an OLE data object, taken from the clipboard or attached by the
 * caller. It may hold one reference to the data object, released according to m_bAutoRelease, and
 * one to a format enumerator, which it always owns. Formats are listed by calling BeginEnumFormats
 * and then GetNextFormat until it returns FALSE.
 */
#include <afx/COleDataObject.h>

#include <cstring>

COleDataObject::~COleDataObject() { Release(); }

BOOL COleDataObject::AttachClipboard() {
  Release();
  LPDATAOBJECT dataObject = nullptr;
  if (FAILED(OleGetClipboard(&dataObject)) || !dataObject) return FALSE;
  // OleGetClipboard returns a reference that is ours, so it is attached for automatic release.
  Attach(dataObject, TRUE);
  return TRUE;
}

// Adds no reference: TRUE takes over the caller's, while FALSE borrows the pointer, which must
// then outlive its use here.
void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease) {
  Release();
  m_lpDataObject = lpDataObject;
  m_bAutoRelease = bAutoRelease;
}

// The data object is not released, so a reference held here passes to the caller.
LPDATAOBJECT COleDataObject::Detach() {
  if (m_lpEnumerator) m_lpEnumerator->Release(), m_lpEnumerator = nullptr;
  LPDATAOBJECT dataObject = m_lpDataObject;
  m_lpDataObject = nullptr;
  return dataObject;
}

void COleDataObject::Release() {
  if (m_lpEnumerator) m_lpEnumerator->Release(), m_lpEnumerator = nullptr;
  if (m_lpDataObject && m_bAutoRelease) m_lpDataObject->Release();
  m_lpDataObject = nullptr;
}

// Dropping the old enumerator makes a repeated call start again from the first format.
void COleDataObject::BeginEnumFormats() {
  if (m_lpEnumerator) m_lpEnumerator->Release(), m_lpEnumerator = nullptr;
  if (m_lpDataObject && FAILED(m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator))) m_lpEnumerator = nullptr;
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc) {
  if (!m_lpEnumerator || !lpFormatEtc) return FALSE;
  ULONG fetched = 0;
  // At the end Next returns S_FALSE, which is a success code, hence the exact test for S_OK.
  return m_lpEnumerator->Next(1, lpFormatEtc, &fetched) == S_OK && fetched == 1;
}

namespace {
FORMATETC FormatFor(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  // A given description replaces the default entirely, including cfFormat.
  if (lpFormatEtc) return *lpFormatEtc;
  return FORMATETC{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_MFPICT};
}
}  // namespace

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  if (!m_lpDataObject) return FALSE;
  FORMATETC format = FormatFor(cfFormat, lpFormatEtc);
  return m_lpDataObject->QueryGetData(&format) == S_OK;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  if (!m_lpDataObject) return nullptr;
  FORMATETC format = FormatFor(cfFormat, lpFormatEtc);
  // The result is a global handle, so other media in the caller's description are not requested.
  format.tymed &= TYMED_HGLOBAL | TYMED_MFPICT;
  STGMEDIUM medium{};
  if (FAILED(m_lpDataObject->GetData(&format, &medium))) return nullptr;
  if (medium.tymed != TYMED_HGLOBAL && medium.tymed != TYMED_MFPICT) {
    ReleaseStgMedium(&medium);
    return nullptr;
  }
  // A block someone else keeps is copied; the copy is the caller's.
  if (medium.pUnkForRelease) {
    HGLOBAL copy = nullptr;
    const SIZE_T size = GlobalSize(medium.hGlobal);
    if (const void* from = GlobalLock(medium.hGlobal)) {
      copy = GlobalAlloc(GMEM_MOVEABLE, size);
      if (void* to = copy ? GlobalLock(copy) : nullptr) {
        std::memcpy(to, from, size);
        GlobalUnlock(copy);
      }
      GlobalUnlock(medium.hGlobal);
    }
    // Releases the provider's block once it is copied; if copying could not start, copy is still
    // null.
    ReleaseStgMedium(&medium);
    return copy;
  }
  // Without pUnkForRelease the receiver owns the block, so the caller must free it.
  return medium.hGlobal;
}
