// A data object's formats and data, as MFC's COleDataObject gives them: attached to the
// clipboard (OleGetClipboard) or to any IDataObject; data taken is the caller's.
#pragma once
#include <ole2.h>
#include <windows.h>

class COleDataObject {
 public:
  COleDataObject() = default;
  ~COleDataObject();
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  BOOL AttachClipboard();
  void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
  LPDATAOBJECT Detach();
  void Release();

  void BeginEnumFormats();
  BOOL GetNextFormat(LPFORMATETC lpFormatEtc);
  BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
  // The data as a global block the caller frees; null when it is not there.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);

 private:
  LPDATAOBJECT m_lpDataObject = nullptr;
  IEnumFORMATETC* m_lpEnumerator = nullptr;
  BOOL m_bAutoRelease = TRUE;
};
