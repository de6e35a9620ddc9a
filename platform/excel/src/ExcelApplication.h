// The stand-in Excel's Application object: the running instance, its workbooks, its
// main window, its settings, its add-ins and command bars.
#pragma once
#include "ExcelObjects.h"

#include <windows.h>

#include <memory>

namespace gm::xl {

// Registers one of Excel's window classes (once per process).
bool RegisterExcelWindowClass(const char16_t* name, WNDPROC procedure);

class CExcelApplication final : public CAutomationObject<Excel::_Application> {
 public:
  // The main window: the owner of what Excel puts on the clipboard.
  HWND Window() const { return m_window; }
  // Starts a new Excel: main window, add-ins, running object table.
  static Ref<CExcelApplication> Start();
  // The Excel a person works in: the newest running instance; null when none runs.
  static Ref<CExcelApplication> Front();

  bool IsRunning() const { return !m_quit; }
  int Version() const { return m_version; }
  const std::u16string& VersionText() const { return m_versionText; }
  bool AlertsShown() const { return m_displayAlerts; }

  // Open workbooks, in the order they were opened.
  const std::vector<Ref<CWorkbookObject>>& OpenWorkbooks() const { return m_workbooks; }
  CWorkbookObject* ActiveWorkbook() const;
  void ActivateWorkbook(CWorkbookObject* workbook);
  // Opens a file (or activates it when it is open already); an Excel error on failure.
  HRESULT OpenWorkbook(const std::u16string& path, bool readOnly, Ref<CWorkbookObject>& workbook);
  HRESULT AddWorkbook(Ref<CWorkbookObject>& workbook);
  // A closed workbook leaves the list; the previous one becomes active.
  void WorkbookClosed(CWorkbookObject* workbook);

  // Excel's own questions: the user's queued answer, else a message box.
  int Ask(const std::u16string& text, UINT type);
  // The file a person picks in the Save As dialog; empty when cancelled.
  std::u16string AskSaveAsFile(const std::u16string& suggestion);

  // The parent of the workbooks' windows; null when the main window could not be made.
  HWND DeskWindow() const { return m_desk; }

  CAddInHost& AddIns() { return *m_addIns; }
  CCommandBarsObject* CommandBars();
  // Something changed that command bars may reflect (OnUpdate).
  void StateChanged();

  // _Application
  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(Excel::_Application** RHS) override;
  STDMETHODIMP get_ActiveCell(Excel::Range** RHS) override;
  STDMETHODIMP get_ActiveSheet(IDispatch** RHS) override;
  STDMETHODIMP get_ActiveWindow(Excel::Window** RHS) override;
  STDMETHODIMP get_ActiveWorkbook(Excel::_Workbook** RHS) override;
  STDMETHODIMP get_Caption(BSTR* RHS) override;
  STDMETHODIMP put_Caption(BSTR RHS) override;
  STDMETHODIMP get_Cells(Excel::Range** RHS) override;
  STDMETHODIMP get_COMAddIns(Office::COMAddIns** RHS) override;
  STDMETHODIMP get_CommandBars(Office::_CommandBars** RHS) override;
  STDMETHODIMP get_DisplayAlerts(long lcid, VARIANT_BOOL* RHS) override;
  STDMETHODIMP put_DisplayAlerts(long lcid, VARIANT_BOOL RHS) override;
  STDMETHODIMP raw_Evaluate(VARIANT Name, long lcid, VARIANT* RHS) override;
  STDMETHODIMP get_EditDirectlyInCell(long lcid, VARIANT_BOOL* RHS) override;
  STDMETHODIMP put_EditDirectlyInCell(long lcid, VARIANT_BOOL RHS) override;
  STDMETHODIMP get_Hwnd(long* RHS) override;
  STDMETHODIMP get_Name(BSTR* RHS) override;
  STDMETHODIMP raw_Quit() override;
  STDMETHODIMP get_Range(VARIANT Cell1, VARIANT Cell2, Excel::Range** RHS) override;
  STDMETHODIMP get_ScreenUpdating(long lcid, VARIANT_BOOL* RHS) override;
  STDMETHODIMP put_ScreenUpdating(long lcid, VARIANT_BOOL RHS) override;
  STDMETHODIMP get_Selection(long lcid, IDispatch** RHS) override;
  STDMETHODIMP get_Sheets(Excel::Sheets** RHS) override;
  STDMETHODIMP get_UserControl(VARIANT_BOOL* RHS) override;
  STDMETHODIMP put_UserControl(VARIANT_BOOL RHS) override;
  STDMETHODIMP get_Version(long lcid, BSTR* RHS) override;
  STDMETHODIMP get_Visible(long lcid, VARIANT_BOOL* RHS) override;
  STDMETHODIMP put_Visible(long lcid, VARIANT_BOOL RHS) override;
  STDMETHODIMP get_Workbooks(Excel::Workbooks** RHS) override;

 protected:
  const char* ObjectName() const override { return "Application"; }

 private:
  CExcelApplication();
  ~CExcelApplication() override;
  void Run();
  std::u16string DefaultCaption() const;

  int m_version = 16;
  std::u16string m_versionText;
  bool m_quit = false;
  bool m_visible = false;
  bool m_userControl = false;
  bool m_displayAlerts = true;
  bool m_screenUpdating = true;
  bool m_editDirectlyInCell = true;
  std::u16string m_caption;
  HWND m_window = nullptr;
  HWND m_desk = nullptr;
  DWORD m_runningCookie = 0;
  int m_nextBook = 1;
  std::vector<Ref<CWorkbookObject>> m_workbooks;
  std::vector<CWorkbookObject*> m_activation;  // most recently active last
  std::unique_ptr<CAddInHost> m_addIns;
  Ref<CCommandBarsObject> m_commandBars;
};

}  // namespace gm::xl
