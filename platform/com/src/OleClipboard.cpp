// The OLE clipboard: a data object that reads the clipboard whenever it is asked.
#include <ole2.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <vector>

extern "C" {
// Presents the Windows clipboard as an OLE data object. The object keeps no clipboard data:
// GetData and EnumFormatEtc each open the clipboard, take what they need and close it again, so
// results follow its current content. GetData returns copies that belong to the caller, who gives
// them back through ReleaseStgMedium. The enumerator works on a list of formats taken when it was
// made.
const IID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
}

namespace {

// Supplies IUnknown for an object with one interface, which the derived class names through Iid.
// The count starts at one, so a new object can be handed straight to the caller. The destructor is
// virtual because Release deletes through this base, and protected so that others have to use
// Release.
template <class Interface>
class CUnknownBase : public Interface {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != Iid()) return E_NOINTERFACE;
    *ppv = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG refs = --m_refs;
    if (refs == 0) delete this;
    return refs;
  }

 protected:
  virtual ~CUnknownBase() = default;
  virtual const IID& Iid() const = 0;

 private:
  std::atomic<ULONG> m_refs{1};
};

// Metafile pictures travel as TYMED_MFPICT and the rest as TYMED_HGLOBAL, the same rule by which
// GetData picks its medium.
FORMATETC FormatOf(UINT format) {
  return FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1,
                   format == CF_METAFILEPICT ? static_cast<DWORD>(TYMED_MFPICT) : static_cast<DWORD>(TYMED_HGLOBAL)};
}

class CFormatEnumerator final : public CUnknownBase<IEnumFORMATETC> {
 public:
  // The starting position is a parameter so that Clone can carry on from where the original
  // stands.
  CFormatEnumerator(std::vector<FORMATETC> formats, size_t next) : m_formats(std::move(formats)), m_next(next) {}
  STDMETHODIMP Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) override {
    // The count may be left out only when at most one element is requested, since the return value
    // then tells whether it was delivered.
    if (!rgelt || (celt > 1 && !pceltFetched)) return E_POINTER;
    ULONG fetched = 0;
    while (fetched < celt && m_next < m_formats.size()) rgelt[fetched++] = m_formats[m_next++];
    if (pceltFetched) *pceltFetched = fetched;
    // With three formats and the position at 2, a request for five delivers one and returns
    // S_FALSE.
    return fetched == celt ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG celt) override {
    m_next += celt;
    if (m_next <= m_formats.size()) return S_OK;
    // With three formats and the position at 2, skipping four reaches 6 and is pulled back to 3.
    // Landing exactly on the end still counts as success.
    m_next = m_formats.size();
    return S_FALSE;
  }
  STDMETHODIMP Reset() override {
    m_next = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnumFORMATETC** ppenum) override {
    if (!ppenum) return E_POINTER;
    *ppenum = new CFormatEnumerator(m_formats, m_next);
    return S_OK;
  }

 protected:
  const IID& Iid() const override { return IID_IEnumFORMATETC; }

 private:
  std::vector<FORMATETC> m_formats;
  size_t m_next;
};

// A copy of a global block, or null.
HGLOBAL CopyBlock(HANDLE source) {
  const SIZE_T size = GlobalSize(source);
  const void* from = GlobalLock(source);
  if (!from) return nullptr;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  void* to = copy ? GlobalLock(copy) : nullptr;
  if (to) {
    std::memcpy(to, from, size);
    GlobalUnlock(copy);
  } else if (copy) {
    // A block that cannot be locked cannot be filled, so it is given up and the caller sees null.
    GlobalFree(copy);
    copy = nullptr;
  }
  // The source is only unlocked, never freed; it still belongs to whoever supplied it.
  GlobalUnlock(source);
  return copy;
}

// A metafile picture's block with a copy of its metafile.
HGLOBAL CopyMetafilePicture(HANDLE source) {
  // The block must be large enough for the structure before its metafile handle is read.
  if (GlobalSize(source) < sizeof(METAFILEPICT)) return nullptr;
  HGLOBAL copy = CopyBlock(source);
  auto* picture = copy ? static_cast<METAFILEPICT*>(GlobalLock(copy)) : nullptr;
  if (!picture) return copy;
  // The copied block still holds the source's metafile handle. It gets a metafile of its own, so
  // that releasing the copy later does not delete the clipboard's.
  picture->hMF = CopyMetaFileW(picture->hMF, nullptr);
  const bool ok = picture->hMF != nullptr;
  GlobalUnlock(copy);
  if (ok) return copy;
  GlobalFree(copy);
  return nullptr;
}

class CClipboardDataObject final : public CUnknownBase<IDataObject> {
 public:
  STDMETHODIMP GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override {
    if (!pformatetcIn || !pmedium) return E_INVALIDARG;
    *pmedium = STGMEDIUM{};
    const UINT format = pformatetcIn->cfFormat;
    const DWORD wanted = format == CF_METAFILEPICT ? TYMED_MFPICT : TYMED_HGLOBAL;
    // Bitmaps and enhanced metafiles are refused because their clipboard handles are not global
    // memory blocks, which CopyBlock requires.
    if (!(pformatetcIn->tymed & wanted) || format == CF_BITMAP || format == CF_ENHMETAFILE) return DV_E_TYMED;
    if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
    HANDLE data = GetClipboardData(format);
    // Copied while the clipboard is still open, because the handle belongs to the clipboard and
    // may become invalid after it is closed.
    HGLOBAL copy = data ? (format == CF_METAFILEPICT ? CopyMetafilePicture(data) : CopyBlock(data)) : nullptr;
    CloseClipboard();
    // After closing, data serves only to tell a missing format from a copy that failed.
    if (!data) return DV_E_FORMATETC;
    if (!copy) return E_OUTOFMEMORY;
    pmedium->tymed = wanted;
    // pUnkForRelease stays null from the reset above, so ReleaseStgMedium will free this block
    // itself.
    pmedium->hGlobal = copy;
    return S_OK;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* pformatetc) override {
    if (!pformatetc) return E_INVALIDARG;
    // This query does not need the clipboard to be open, so it cannot fail because another window
    // holds it.
    return IsClipboardFormatAvailable(pformatetc->cfFormat) ? S_OK : DV_E_FORMATETC;
  }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pformatetcOut) override {
    if (pformatetcOut) pformatetcOut->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override {
    if (!ppenumFormatEtc) return E_POINTER;
    *ppenumFormatEtc = nullptr;
    if (dwDirection != DATADIR_GET) return E_NOTIMPL;
    if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
    std::vector<FORMATETC> formats;
    // Zero asks for the first format, and each result is the key to the next one until zero comes
    // back. The clipboard must stay open throughout.
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) formats.push_back(FormatOf(format));
    CloseClipboard();
    *ppenumFormatEtc = new CFormatEnumerator(std::move(formats), 0);
    return S_OK;
  }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 protected:
  const IID& Iid() const override { return IID_IDataObject; }
};

}  // namespace

STDAPI OleGetClipboard(IDataObject** ppDataObj) {
  if (!ppDataObj) return E_INVALIDARG;
  *ppDataObj = new CClipboardDataObject;
  return S_OK;
}

STDAPI_(void) ReleaseStgMedium(LPSTGMEDIUM pmedium) {
  if (!pmedium) return;
  // When an owner object is given, releasing it is the whole duty here; the handle itself is left
  // to that owner.
  if (pmedium->pUnkForRelease) {
    pmedium->pUnkForRelease->Release();
  } else if (pmedium->tymed == TYMED_MFPICT && pmedium->hMetaFilePict) {
    if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(pmedium->hMetaFilePict))) {
      // The metafile goes first, because its handle is stored in the block freed below.
      DeleteMetaFile(picture->hMF);
      GlobalUnlock(pmedium->hMetaFilePict);
    }
    GlobalFree(pmedium->hMetaFilePict);
  } else if (pmedium->tymed == TYMED_HGLOBAL && pmedium->hGlobal) {
    GlobalFree(pmedium->hGlobal);
  }
  *pmedium = STGMEDIUM{};
}
