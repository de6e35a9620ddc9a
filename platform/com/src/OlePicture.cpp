// OLE pictures over Windows bitmap files: OleLoadPicture and the picture object with
// its IPicture and IPictureDisp faces. The picture keeps the file's bytes (it is
// saved as it was read) and its size; drawing it is not offered here.
#include <gm/BitmapFile.h>
#include <olectl.h>
#include <oleauto.h>
#include <tchar.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <vector>

namespace gm::com {
namespace {

// Loads an uncompressed Windows bitmap from a stream and wraps it in a picture object.
// OleLoadPicture gathers the bytes, ReadBitmapFile checks the headers and extracts the dimensions,
// and only then is the object created with both. After that the bytes and dimensions do not
// change. Properties are reachable directly or by DISPID, saving writes the stored bytes back, and
// requests that need drawing report E_NOTIMPL.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// Returns false with a reason in error at the first check that fails. Some fields of info may be
// filled by then, so use it only after success.
bool ReadBitmapFile(const uint8_t* data, size_t size, BitmapFileInfo& info, std::string& error) {
  constexpr size_t kFileHeader = 14;
  // The smallest valid file has 14 + 12 = 26 bytes, which also covers the four header size bytes
  // read next.
  if (!data || size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M') {
    error = "not a bitmap file";
    return false;
  }
  uint32_t headerSize = U32(data + kFileHeader);
  // The core header (12 bytes) and the info headers (40 bytes and the longer versions).
  if (headerSize != 12 && (headerSize < 40 || headerSize > 124)) {
    error = std::string("unknown bitmap header size ") + std::to_string(headerSize);
    return false;
  }
  // Checked again with the real header size, before the fields behind it are read.
  if (size < kFileHeader + headerSize) {
    error = "the bitmap header is cut short";
    return false;
  }
  const uint8_t* h = data + kFileHeader;
  // Wide enough that negating the smallest 32-bit height, -2147483648, does not overflow.
  int64_t width, height;
  uint16_t planes;
  // The core header has 16-bit dimensions and no compression field, so compression is set to zero.
  if (headerSize == 12) {
    width = U16(h + 4);
    height = static_cast<int16_t>(U16(h + 6));
    planes = U16(h + 8);
    info.bitCount = U16(h + 10);
    info.compression = 0;
  } else {
    width = static_cast<int32_t>(U32(h + 4));
    height = static_cast<int32_t>(U32(h + 8));
    planes = U16(h + 12);
    info.bitCount = U16(h + 14);
    info.compression = U32(h + 16);
  }
  // A negative height marks rows stored from the top down. The sign is recorded before it is
  // removed.
  info.topDown = height < 0;
  if (height < 0) height = -height;
  const uint16_t bits = info.bitCount;
  if (planes != 1 || !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
    error = "unsupported bitmap format";
    return false;
  }
  // BI_RGB and BI_BITFIELDS (16 and 32 bits) only.
  if (info.compression != 0 && !(info.compression == 3 && (bits == 16 || bits == 32))) {
    error = "compressed bitmaps are not supported";
    return false;
  }
  // The upper limit of 32767 also keeps the size calculation below far from overflowing 64 bits.
  if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) {
    error = "the bitmap has no usable size";
    return false;
  }
  info.width = static_cast<int32_t>(width);
  info.height = static_cast<int32_t>(height);
  info.pixelOffset = U32(data + 10);
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
  // = 4 words, so 16 bytes.
  const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  const uint64_t pixels = stride * static_cast<uint64_t>(height);
  // The offset is compared with the size before the subtraction, which would otherwise wrap
  // around. A 70-byte file with offset 54 has 16 bytes left, just enough for one such row.
  if (info.pixelOffset < kFileHeader + headerSize || info.pixelOffset > size || size - info.pixelOffset < pixels) {
    error = "the bitmap's pixels lie beyond its end";
    return false;
  }
  return true;
}

namespace {


// One object with two interface bases and a single reference count. The private destructor leaves
// Release as the way to destroy it.
class CPicture final : public IPicture, public IPictureDisp {
 public:
  CPicture(std::vector<uint8_t> bytes, const BitmapFileInfo& info) : m_bytes(std::move(bytes)), m_info(info) {}

  // IUnknown (IPictureDisp's copy forwards here).
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown always comes from the IPicture side, so the object has one identity; IDispatch
    // comes from the IPictureDisp side.
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IPicture)) *ppv = static_cast<IPicture*>(this);
    else if (IsEqualGUID(riid, IID_IDispatch) || IsEqualGUID(riid, IID_IPictureDisp)) *ppv = static_cast<IPictureDisp*>(this);
    if (!*ppv) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG refs = --m_refs;
    if (!refs) delete this;
    return refs;
  }

  // IPicture.
  STDMETHODIMP get_Handle(OLE_HANDLE* pHandle) override { return Missing("Handle", pHandle); }
  STDMETHODIMP get_hPal(OLE_HANDLE* phPal) override {
    if (!phPal) return E_POINTER;
    *phPal = 0;
    return S_OK;
  }
  STDMETHODIMP get_Type(SHORT* pType) override {
    if (!pType) return E_POINTER;
    *pType = PICTYPE_BITMAP;
    return S_OK;
  }
  STDMETHODIMP get_Width(OLE_XSIZE_HIMETRIC* pWidth) override {
    if (!pWidth) return E_POINTER;
    *pWidth = Himetric(m_info.width);
    return S_OK;
  }
  STDMETHODIMP get_Height(OLE_YSIZE_HIMETRIC* pHeight) override {
    if (!pHeight) return E_POINTER;
    *pHeight = Himetric(m_info.height);
    return S_OK;
  }
  STDMETHODIMP Render(HDC, LONG, LONG, LONG, LONG, OLE_XPOS_HIMETRIC, OLE_YPOS_HIMETRIC, OLE_XSIZE_HIMETRIC,
                      OLE_YSIZE_HIMETRIC, LPCRECT) override {
    return Missing("Render", static_cast<int*>(nullptr));
  }
  STDMETHODIMP set_hPal(OLE_HANDLE) override { return Missing("set_hPal", static_cast<int*>(nullptr)); }
  STDMETHODIMP get_CurDC(HDC* phDC) override {
    if (!phDC) return E_POINTER;
    *phDC = nullptr;
    return S_OK;
  }
  STDMETHODIMP SelectPicture(HDC, HDC* phDCOut, OLE_HANDLE* phBmpOut) override {
    if (phDCOut) *phDCOut = nullptr;
    return Missing("SelectPicture", phBmpOut);
  }
  STDMETHODIMP get_KeepOriginalFormat(BOOL* pKeep) override {
    if (!pKeep) return E_POINTER;
    *pKeep = TRUE;
    return S_OK;
  }
  // Accepted without effect: the original bytes are always kept, as get_KeepOriginalFormat
  // reports.
  STDMETHODIMP put_KeepOriginalFormat(BOOL) override { return S_OK; }
  STDMETHODIMP PictureChanged() override { return S_OK; }
  STDMETHODIMP SaveAsFile(LPSTREAM pStream, BOOL, LONG* pCbSize) override {
    if (!pStream) return E_POINTER;
    ULONG written = 0;
    HRESULT hr = pStream->Write(m_bytes.data(), static_cast<ULONG>(m_bytes.size()), &written);
    // Set even when the write failed, so the caller learns how much the stream reported as
    // written.
    if (pCbSize) *pCbSize = static_cast<LONG>(written);
    return hr;
  }
  STDMETHODIMP get_Attributes(DWORD* pDwAttr) override {
    if (!pDwAttr) return E_POINTER;
    *pDwAttr = 0;
    return S_OK;
  }

  // IPictureDisp: the picture's properties by DISPID.
  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
    // No type information is offered: the count is zero and GetTypeInfo rejects every index.
    if (!pctinfo) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
    if (ppTInfo) *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override {
    static const std::pair<const char16_t*, DISPID> kNames[] = {{u"Handle", DISPID_PICT_HANDLE},
                                                                {u"hPal", DISPID_PICT_HPAL},
                                                                {u"Type", DISPID_PICT_TYPE},
                                                                {u"Width", DISPID_PICT_WIDTH},
                                                                {u"Height", DISPID_PICT_HEIGHT}};
    if (!rgszNames || !rgDispId || cNames == 0) return E_INVALIDARG;
    HRESULT hr = S_OK;
    // Only the first name can be a property. Further names would be argument names, which these
    // properties do not have, so they get DISPID_UNKNOWN and make the call fail.
    for (UINT i = 0; i < cNames; ++i) {
      rgDispId[i] = DISPID_UNKNOWN;
      for (const auto& [name, id] : kNames)
        if (i == 0 && rgszNames[0] && _wcsicmp(rgszNames[0], name) == 0) rgDispId[0] = id;
      if (rgDispId[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD wFlags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    // Properties are read-only here and take no arguments.
    if (!(wFlags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (params && params->cArgs) return DISP_E_BADPARAMCOUNT;
    LONG value = 0;
    switch (id) {
      case DISPID_PICT_HPAL: value = 0; break;
      case DISPID_PICT_TYPE: value = PICTYPE_BITMAP; break;
      case DISPID_PICT_WIDTH: value = Himetric(m_info.width); break;
      case DISPID_PICT_HEIGHT: value = Himetric(m_info.height); break;
      case DISPID_PICT_HANDLE: return Missing("Handle", static_cast<int*>(nullptr));
      default: return DISP_E_MEMBERNOTFOUND;
    }
    // A caller that passes no result still gets success. VariantInit does not free earlier
    // content, so the variant is treated as uninitialized.
    if (result) {
      VariantInit(result);
      result->vt = VT_I4;
      result->lVal = value;
    }
    return S_OK;
  }

 private:
  ~CPicture() = default;
  // Converts at 96 pixels and 2540 units to the inch, whatever resolution the file states. Adding
  // 48, half the divisor, rounds to the nearest unit: 96 pixels give 2540, and 10 give 25448 / 96
  // = 265.
  static LONG Himetric(int32_t pixels) { return static_cast<LONG>((static_cast<int64_t>(pixels) * 2540 + 48) / 96); }
  template <class T>
  static HRESULT Missing(const char* what, T* out) {
    // Cleared before failing, so the caller does not read an old value. Methods without an output
    // pass a typed null pointer, from which the template deduces its type.
    if (out) *out = 0;
    std::fprintf(stderr, "gridmere com: the picture's %s is not implemented (pictures are not drawn here)\n", what);
    return E_NOTIMPL;
  }

  std::atomic<ULONG> m_refs{1};
  std::vector<uint8_t> m_bytes;
  BitmapFileInfo m_info;
};

}  // namespace
}  // namespace gm::com

STDAPI OleLoadPicture(LPSTREAM lpstream, LONG lSize, BOOL, REFIID riid, LPVOID* lplpvObj) {
  if (!lplpvObj) return E_POINTER;
  *lplpvObj = nullptr;
  if (!lpstream || lSize < 0) return E_INVALIDARG;
  std::vector<uint8_t> bytes;
  for (;;) {
    uint8_t chunk[4096];
    ULONG want = sizeof chunk;
    // A size of zero means reading to the end of the stream; a positive size is a limit. For 5000
    // bytes, a stream that fills each request gives 4096, then 904, and the loop ends.
    if (lSize > 0) {
      if (bytes.size() >= static_cast<size_t>(lSize)) break;
      want = static_cast<ULONG>(std::min<size_t>(want, static_cast<size_t>(lSize) - bytes.size()));
    }
    ULONG got = 0;
    HRESULT hr = lpstream->Read(chunk, want, &got);
    if (FAILED(hr)) return hr;
    // The stream may end before lSize is reached; the bitmap checks below decide whether the bytes
    // suffice.
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  gm::com::BitmapFileInfo info;
  std::string error;
  if (!gm::com::ReadBitmapFile(bytes.data(), bytes.size(), info, error)) return CTL_E_INVALIDPICTURE;
  auto* picture = new gm::com::CPicture(std::move(bytes), info);
  // The query adds the caller's reference, and the Release below drops the one from creation. If
  // riid is not supported, that Release destroys the picture and the output stays null.
  HRESULT hr = static_cast<IPicture*>(picture)->QueryInterface(riid, lplpvObj);
  static_cast<IPicture*>(picture)->Release();
  return hr;
}
