// A workbook open in the stand-in Excel: the workbook model of its file, its name,
// its saved state and the objects of its sheets.
#pragma once
#include "ExcelObjects.h"

#include <map>
#include <memory>

namespace gm::xl {

class CChartObject;
class CConditionalFormats;

class CWorkbookObject final : public CAutomationObject<Excel::_Workbook> {
 public:
  // name is the file name ("Book.xlsx"), or "Book1" for a new workbook (fullName empty).
  CWorkbookObject(CExcelApplication* app, std::unique_ptr<CWorkbook> model, std::u16string name,
                  std::u16string fullName, bool readOnly);

  bool IsOpen() const { return m_model != nullptr; }
  // Valid while the workbook is open.
  CExcelApplication& App() const { return *m_app; }
  CWorkbook& Model() const { return *m_model; }
  const std::u16string& Name() const { return m_name; }
  const std::u16string& FullNameText() const { return m_fullName; }
  bool IsSaved() const { return m_saved; }
  // A change by the user or a program: the workbook needs saving.
  void Changed();

  // The object of a sheet (one object per sheet while anyone holds it).
  Ref<CWorksheetObject> Worksheet(size_t index);
  Ref<CChartObject> Chart(size_t index);
  // A worksheet or chart sheet object as IDispatch (with a reference for the caller).
  IDispatch* SheetObject(size_t index);
  void Forget(CWorksheetObject* sheet);
  void Forget(CChartObject* chart);
  // Adds a new worksheet at the position and activates it; the objects of the sheets
  // after it keep their sheets.
  Ref<CWorksheetObject> AddWorksheet(size_t position, std::u16string name);
  // The sheet's position among all sheets, or among the worksheets only.
  std::optional<size_t> FindSheet(const VARIANT& index, bool worksheetsOnly) const;

  // The conditional formats of a sheet, read when first asked for; null when its part
  // cannot be read (the reason is on stderr).
  std::shared_ptr<const CConditionalFormats> ConditionalFormats(size_t sheet);

  // Makes this the active workbook and the sheet its active sheet.
  void Activate(size_t sheet);
  // Closes without asking (changes are lost).
  void Discard();
  // Registers the workbook's file in the running object table, as Excel does for the
  // documents it has open (a workbook never saved has no file to name it).
  void Announce();
  // Closes, asking about unsaved changes when saveChanges is not given and alerts are
  // shown; false when the user cancelled.
  HRESULT CloseAsking(std::optional<bool> saveChanges, const std::u16string& fileName, bool& closed);

  // _Workbook
  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP raw_Activate(long lcid) override;
  STDMETHODIMP get_ActiveSheet(IDispatch** RHS) override;
  STDMETHODIMP get_BuiltinDocumentProperties(IDispatch** RHS) override;
  STDMETHODIMP raw_Close(VARIANT SaveChanges, VARIANT Filename, VARIANT RouteWorkbook, long lcid) override;
  STDMETHODIMP get_Colors(VARIANT Index, long lcid, VARIANT* RHS) override;
  STDMETHODIMP put_Colors(VARIANT Index, long lcid, VARIANT RHS) override;
  STDMETHODIMP get_FullName(long lcid, BSTR* RHS) override;
  STDMETHODIMP get_Name(BSTR* RHS) override;
  STDMETHODIMP get_Names(Excel::Names** RHS) override;
  STDMETHODIMP get_Path(long lcid, BSTR* RHS) override;
  STDMETHODIMP get_ReadOnly(long lcid, VARIANT_BOOL* RHS) override;
  STDMETHODIMP raw_Save(long lcid) override;
  STDMETHODIMP raw_SaveAs(VARIANT Filename, VARIANT FileFormat, VARIANT Password, VARIANT WriteResPassword,
                          VARIANT ReadOnlyRecommended, VARIANT CreateBackup, VARIANT AccessMode,
                          VARIANT ConflictResolution, VARIANT AddToMru, VARIANT TextCodepage,
                          VARIANT TextVisualLayout, VARIANT Local, long lcid) override;
  STDMETHODIMP raw_SaveCopyAs(VARIANT Filename, long lcid) override;
  STDMETHODIMP get_Saved(long lcid, VARIANT_BOOL* RHS) override;
  STDMETHODIMP put_Saved(long lcid, VARIANT_BOOL RHS) override;
  STDMETHODIMP get_Sheets(Excel::Sheets** RHS) override;
  STDMETHODIMP get_Windows(Excel::Windows** RHS) override;
  STDMETHODIMP get_Worksheets(Excel::Sheets** RHS) override;

  // The moment this Excel last saved the workbook (local time), if it did.
  std::optional<DATE> SavedThisSession() const { return m_savedAt; }

 protected:
  const char* ObjectName() const override { return "Workbook"; }

 private:
  ~CWorkbookObject() override;
  // Writes the workbook to a file; an Excel error when it cannot.
  HRESULT SaveTo(const std::u16string& path, bool copy);
  // The file name a SaveAs argument stands for (relative names in the current folder).
  std::u16string ResolveFileName(const VARIANT& fileName) const;

  CExcelApplication* m_app;
  std::unique_ptr<CWorkbook> m_model;
  std::u16string m_name;
  std::u16string m_fullName;
  bool m_readOnly;
  bool m_saved = true;
  std::optional<DATE> m_savedAt;
  DWORD m_runningCookie = 0;
  // The workbook's window ("EXCEL7"), which hands out its Window object to accessibility.
  HWND m_window = nullptr;
  std::map<size_t, CWorksheetObject*> m_worksheets;
  std::map<size_t, CChartObject*> m_charts;
  std::map<size_t, std::shared_ptr<const CConditionalFormats>> m_conditionalFormats;
};

}  // namespace gm::xl
