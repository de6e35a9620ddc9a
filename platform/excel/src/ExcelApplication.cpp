/*
 * Implements the Excel application object: its start and shutdown, its list of workbooks and the
 * properties that lead to the active one. Run builds the window, command bars and add-ins and then
 * registers the object, and raw_Quit takes these down again. Workbooks are owned by one list,
 * while a second list orders them by activation, its last entry being the active workbook. Many
 * members look up that entry and pass the call to the workbook, its window or its sheet. After
 * raw_Quit sets m_quit, members that need a running application answer with a disconnected
 * failure.
 */
#include "ExcelApplication.h"

#include <gm/ConsoleLines.h>
#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>
#include <gm/xl/ExcelUser.h>
#include <gm/xl/XlError.h>
#include <tchar.h>
#include <windows.h>

#include "AddInHost.h"
#include "CommandBarsObject.h"
#include "SheetsObject.h"
#include "WindowObject.h"
#include "WorkbookObject.h"
#include "WorkbooksObject.h"
#include "WorksheetObject.h"
#include "RangeAddress.h"
#include "RangeObject.h"

#include <algorithm>
#include <filesystem>

namespace gm::xl {
namespace {

constexpr const char16_t* kMainWindowClass = u"XLMAIN";
constexpr const char16_t* kDeskWindowClass = u"XLDESK";

// The Excel instances that run, oldest first.
std::vector<CExcelApplication*>& Instances() {
  // Allocated once and never freed, so the list still exists if an application is destroyed during
  // static destruction and removes itself.
  static auto* instances = new std::vector<CExcelApplication*>;
  return *instances;
}

// Normalises by text alone, so the file need not exist and links are not followed. With /work as
// the current directory, "in/../a.xlsx" becomes "/work/a.xlsx". OpenWorkbook relies on this to
// recognise the same file under two spellings.
std::u16string AbsolutePath(const std::u16string& path) {
  std::filesystem::path native(NativePath(path));
  if (native.is_relative()) native = std::filesystem::current_path() / native;
  return FromUtf8(native.lexically_normal().string());
}

}  // namespace

bool RegisterExcelWindowClass(const char16_t* name, WNDPROC procedure) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = procedure;
  cls.lpszClassName = name;
  // A class that is already registered counts as success, so that a second instance in the process
  // can use it too.
  return RegisterClassW(&cls) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

CExcelApplication::CExcelApplication() = default;

CExcelApplication::~CExcelApplication() {
  // Both steps matter only for an instance that never quit. After raw_Quit the list no longer
  // holds it and m_window is null.
  std::erase(Instances(), this);
  if (m_window) DestroyWindow(m_window);
}

Ref<CExcelApplication> CExcelApplication::Start() {
  Ref<CExcelApplication> app = Ref<CExcelApplication>::Adopt(new CExcelApplication);
  // Run comes after the Ref has taken ownership, because it hands the object to the command bars,
  // the add-in host and the running object table.
  app->Run();
  return app;
}

// The instance started last among those still running, or an empty Ref when there is none.
Ref<CExcelApplication> CExcelApplication::Front() {
  const std::vector<CExcelApplication*>& instances = Instances();
  return instances.empty() ? Ref<CExcelApplication>() : Ref<CExcelApplication>(instances.back());
}

std::u16string CExcelApplication::DefaultCaption() const { return m_version >= 15 ? u"Excel" : u"Microsoft Excel"; }

// The order matters. The version decides the caption, the command bars and the add-in host must
// exist before add-ins load, and registration comes last so that a client finds an application
// that is ready. A window that cannot be created does not stop the start.
void CExcelApplication::Run() {
  m_versionText = ExcelVersionSetting();
  // Only the leading digits are read: "16.0" gives 16. Text without a number gives 0, which is
  // raised to 1.
  m_version = std::max(1, _wtoi(m_versionText.c_str()));
  m_caption = DefaultCaption();
  if (RegisterExcelWindowClass(kMainWindowClass, DefWindowProcW))
    m_window = CreateWindowExW(0, kMainWindowClass, m_caption.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  // The workbooks' windows live in the desk area of the main window, as in Excel.
  if (m_window && RegisterExcelWindowClass(kDeskWindowClass, DefWindowProcW))
    m_desk = CreateWindowExW(0, kDeskWindowClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_window, nullptr, nullptr, nullptr);
  // Done before the add-ins load, so Front already finds this instance while they start.
  Instances().push_back(this);
  m_commandBars = MakeRef<CCommandBarsObject>(this);
  m_addIns = std::make_unique<CAddInHost>(this);
  m_addIns->LoadAtStartup();
  // Excel announces itself so that GetActiveObject finds it.
  if (FAILED(RegisterActiveObject(static_cast<Excel::_Application*>(this), kExcelApplicationClsid, ACTIVEOBJECT_STRONG,
                                  &m_runningCookie)))
    m_runningCookie = 0;
}

CCommandBarsObject* CExcelApplication::CommandBars() { return m_commandBars.Get(); }

void CExcelApplication::StateChanged() {
  // Does nothing before the command bars exist or after quitting, so callers need not check
  // either.
  if (m_commandBars && !m_quit) m_commandBars->FireOnUpdate();
}

CWorkbookObject* CExcelApplication::ActiveWorkbook() const {
  return m_activation.empty() ? nullptr : m_activation.back();
}

// Removing before appending keeps each workbook in the list once. With A, B, C in the list,
// activating A gives B, C, A; if A then closes, C is active again.
void CExcelApplication::ActivateWorkbook(CWorkbookObject* workbook) {
  std::erase(m_activation, workbook);
  m_activation.push_back(workbook);
}

void CExcelApplication::WorkbookClosed(CWorkbookObject* workbook) {
  // The activation list holds plain pointers, so the workbook must leave it before the owning
  // reference below is dropped.
  std::erase(m_activation, workbook);
  auto it = std::find_if(m_workbooks.begin(), m_workbooks.end(), [&](const Ref<CWorkbookObject>& book) { return book.Get() == workbook; });
  if (it != m_workbooks.end()) {
    Ref<CWorkbookObject> closing = *it;  // released after the list is consistent
    m_workbooks.erase(it);
  }
  StateChanged();
}

// Gives back the workbook already open from that path, or loads the file and activates it. Errors
// return before the list changes, so a failed open leaves the other workbooks as they were.
HRESULT CExcelApplication::OpenWorkbook(const std::u16string& path, bool readOnly, Ref<CWorkbookObject>& workbook) {
  if (path.empty()) return FailMethod(u"Open", u"Workbooks");
  std::u16string fullName = AbsolutePath(path);
  std::u16string name = FromUtf8(std::filesystem::path(ToUtf8(fullName)).filename().string());
  for (const Ref<CWorkbookObject>& open : m_workbooks) {
    // Compared before the bare name, since the same path implies the same name and would otherwise
    // be refused as a clash.
    if (SameName(open->FullNameText(), fullName)) {
      // The same file again: Excel switches to it.
      open->Activate(open->Model().ActiveSheet());
      workbook = open;
      return S_OK;
    }
    // Here the paths differ but the file names match, as with /a/Sales.xlsx and /b/Sales.xlsx.
    if (SameName(open->Name(), name))
      return Fail(kExcelError, u"A workbook named '" + name +
                                   u"' is open already. Excel cannot open two workbooks of the same name; close the "
                                   u"open one or rename one of them first.");
  }
  std::error_code error;
  // The overload with an error code does not throw; a path that cannot be examined is reported as
  // not found.
  if (!std::filesystem::exists(NativePath(fullName), error))
    return Fail(kExcelError, u"We looked everywhere but could not find '" + fullName +
                                 u"'. Was it moved, renamed or deleted?");
  std::unique_ptr<CWorkbook> model;
  try {
    model = CWorkbook::Open(fullName);
  } catch (const CXlError& fault) {
    return Fail(kExcelError, fault.Message());
  }
  workbook = MakeRef<CWorkbookObject>(this, std::move(model), name, fullName, readOnly);
  workbook->Announce();
  m_workbooks.push_back(workbook);
  // Comes after the workbook has joined m_workbooks, so that it is owned by the list when it
  // becomes active.
  workbook->Activate(workbook->Model().ActiveSheet());
  return S_OK;
}

// The counter moves on with each call, so closing a workbook does not free its number here. The
// full name stays empty because there is no file yet.
HRESULT CExcelApplication::AddWorkbook(Ref<CWorkbookObject>& workbook) {
  std::u16string name = u"Book" + FromUtf8(std::to_string(m_nextBook++));
  workbook = MakeRef<CWorkbookObject>(this, CWorkbook::New(), name, std::u16string(), false);
  m_workbooks.push_back(workbook);
  workbook->Activate(0);
  return S_OK;
}

int CExcelApplication::Ask(const std::u16string& text, UINT type) {
  int answer = 0;
  // An answer supplied through CExcelUser replaces the message box, so nothing blocks when one is
  // waiting.
  if (CExcelUser::TakeAnswer(answer)) return answer;
  return MessageBoxW(m_window, text.c_str(), u"Microsoft Excel", type);
}

// Shows no dialog. The path comes from CExcelUser, and an empty result means that the user
// cancelled.
std::u16string CExcelApplication::AskSaveAsFile(const std::u16string& suggestion) {
  std::u16string path;
  if (!CExcelUser::TakeFileName(path)) {
    WriteErrorLine(std::string("[Microsoft Excel] Save As '") + ToUtf8(suggestion) + "': no file was given, the dialog is cancelled");
    return {};
  }
  return AbsolutePath(path);
}

STDMETHODIMP CExcelApplication::get_Application(Excel::_Application** RHS) { return Give<Excel::_Application>(this, RHS); }
STDMETHODIMP CExcelApplication::get_Parent(Excel::_Application** RHS) { return Give<Excel::_Application>(this, RHS); }

STDMETHODIMP CExcelApplication::get_ActiveCell(Excel::Range** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (m_quit) return FailDisconnected();
  CWorkbookObject* book = ActiveWorkbook();
  // No open workbook is not an error here: the caller gets success and a null range. get_Cells and
  // get_Range fail in the same situation.
  if (!book) return S_OK;
  return MakeRef<CWindowObject>(book)->get_ActiveCell(RHS);
}

STDMETHODIMP CExcelApplication::get_ActiveSheet(IDispatch** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (m_quit) return FailDisconnected();
  CWorkbookObject* book = ActiveWorkbook();
  return book ? book->get_ActiveSheet(RHS) : S_OK;
}

STDMETHODIMP CExcelApplication::get_ActiveWindow(Excel::Window** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (m_quit) return FailDisconnected();
  CWorkbookObject* book = ActiveWorkbook();
  return book ? MakeRef<CWindowObject>(book).CopyTo(RHS) : S_OK;
}

STDMETHODIMP CExcelApplication::get_ActiveWorkbook(Excel::_Workbook** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (m_quit) return FailDisconnected();
  return Give<Excel::_Workbook>(ActiveWorkbook(), RHS);
}

STDMETHODIMP CExcelApplication::get_Caption(BSTR* RHS) { return PutText(m_caption, RHS); }

STDMETHODIMP CExcelApplication::put_Caption(BSTR RHS) {
  if (m_quit) return FailDisconnected();
  // A null BSTR has length 0 and so counts as empty text. Taking the length from the BSTR keeps
  // embedded null characters.
  m_caption.assign(RHS ? RHS : u"", SysStringLen(RHS));
  if (m_caption.empty()) m_caption = DefaultCaption();  // an empty caption restores Excel's own
  if (m_window) SetWindowTextW(m_window, m_caption.c_str());
  return S_OK;
}

// Fails instead of returning null when no worksheet is in front, because cells exist only on a
// worksheet.
STDMETHODIMP CExcelApplication::get_Cells(Excel::Range** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (m_quit) return FailDisconnected();
  CWorkbookObject* book = ActiveWorkbook();
  if (!book || !book->Model().Sheet(book->Model().ActiveSheet()).IsWorksheet()) return FailMethod(u"Cells", u"_Global");
  return book->Worksheet(book->Model().ActiveSheet())->get_Cells(RHS);
}

STDMETHODIMP CExcelApplication::get_COMAddIns(Office::COMAddIns** RHS) {
  if (m_quit) return FailDisconnected();
  // For versions below 9 the member is reported as unknown, as if the interface did not have it.
  if (m_version < 9) return DISP_E_MEMBERNOTFOUND;
  return m_addIns->Collection(RHS);
}

STDMETHODIMP CExcelApplication::get_CommandBars(Office::_CommandBars** RHS) {
  if (m_quit) return FailDisconnected();
  return m_commandBars.CopyTo(RHS);
}

// Still readable after quitting, whereas the setter then fails.
STDMETHODIMP CExcelApplication::get_DisplayAlerts(long, VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_displayAlerts ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CExcelApplication::put_DisplayAlerts(long, VARIANT_BOOL RHS) {
  if (m_quit) return FailDisconnected();
  m_displayAlerts = RHS != VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CExcelApplication::get_EditDirectlyInCell(long, VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  if (m_quit) return FailDisconnected();
  *RHS = m_editDirectlyInCell ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CExcelApplication::put_EditDirectlyInCell(long, VARIANT_BOOL RHS) {
  if (m_quit) return FailDisconnected();
  m_editDirectlyInCell = RHS != VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CExcelApplication::get_Hwnd(long* RHS) {
  if (!RHS) return E_POINTER;
  if (m_quit) return FailDisconnected();
  if (m_version < 10) return DISP_E_MEMBERNOTFOUND;  // Excel 2002 brought Hwnd
  *RHS = static_cast<long>(reinterpret_cast<uintptr_t>(m_window));
  return S_OK;
}

STDMETHODIMP CExcelApplication::get_Name(BSTR* RHS) { return PutText(u"Microsoft Excel", RHS); }

// Runs in two phases. First each changed workbook is asked about, and a cancel can still stop
// everything; then the shutdown goes through without further questions. A second call succeeds and
// does nothing.
STDMETHODIMP CExcelApplication::raw_Quit() {
  if (m_quit) return S_OK;
  // Holds the object to the end of the call, since revoking the registration or releasing
  // workbooks could drop the last other reference.
  Ref<CExcelApplication> self(this);
  // Changed workbooks: Excel asks about each; a cancel keeps it running.
  std::vector<Ref<CWorkbookObject>> books = m_workbooks;
  // Walks a copy, because a workbook that closes is removed from m_workbooks by WorkbookClosed.
  for (const Ref<CWorkbookObject>& book : books) {
    // With alerts off nothing is asked, and unsaved changes are dropped by the Discard below.
    if (book->IsSaved() || !m_displayAlerts) continue;
    bool closed = false;
    HRESULT hr = book->CloseAsking(std::nullopt, {}, closed);
    // A cancel returns the successful result of CloseAsking with Excel still running. Workbooks
    // closed earlier in the loop stay closed.
    if (FAILED(hr) || !closed) return hr;
  }
  // Add-ins hear of the shutdown while the workbooks are still there and are disconnected only
  // after these have been discarded.
  m_addIns->BeginShutdown();
  // Copied afresh, since the questions above may have closed some of the workbooks.
  books = m_workbooks;
  for (const Ref<CWorkbookObject>& book : books) book->Discard();
  m_addIns->DisconnectAll();
  m_commandBars->Shutdown();
  // Set only now, so that members guarded by m_quit still work while workbooks are discarded and
  // add-ins disconnect.
  m_quit = true;
  std::erase(Instances(), this);
  if (m_window) {
    DestroyWindow(m_window);
    m_window = nullptr;
  }
  // A cookie of 0 means that the registration did not succeed or has been revoked. Revoking gives
  // up the strong reference held by the running object table.
  if (m_runningCookie) RevokeActiveObject(m_runningCookie, nullptr);
  m_runningCookie = 0;
  // Lets COM unload libraries that are no longer in use, which is why it follows the disconnecting
  // of the add-ins.
  CoFreeUnusedLibraries();
  return S_OK;
}

STDMETHODIMP CExcelApplication::get_Range(VARIANT Cell1, VARIANT Cell2, Excel::Range** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (m_quit) return FailDisconnected();
  CWorkbookObject* book = ActiveWorkbook();
  if (!book) return FailMethod(u"Range", u"_Global");
  // A reference that names a sheet ("Lists!A1:A5") is that sheet's range, as long as
  // the sheet is in the active workbook; any other is the active sheet's.
  size_t index = book->Model().ActiveSheet();
  std::u16string text, sheetName;
  std::u16string_view rest;
  // Only a Cell1 that is text can name a sheet. The prefix picks the sheet, but Cell1 is passed on
  // unchanged, with the prefix still in it.
  if (Cell1.vt == VT_BSTR && VariantText(Cell1, text) && SplitSheet(text, sheetName, rest) && !sheetName.empty()) {
    VARIANT name = MakeText(sheetName);
    const std::optional<size_t> named = book->FindSheet(name, false);
    VariantClear(&name);
    if (!named) return CWorksheetObject::FailRange(u"_Global");
    index = *named;
  }
  if (!book->Model().Sheet(index).IsWorksheet()) return FailMethod(u"Range", u"_Global");
  Ref<CWorksheetObject> sheet = book->Worksheet(index);
  HRESULT hr = sheet->get_Range(Cell1, Cell2, RHS);
  // Replaces the worksheet's own error, so the caller sees a failure of the global Range it
  // called.
  if (FAILED(hr)) return CWorksheetObject::FailRange(u"_Global");
  return hr;
}

STDMETHODIMP CExcelApplication::get_ScreenUpdating(long, VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_screenUpdating ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CExcelApplication::put_ScreenUpdating(long, VARIANT_BOOL RHS) {
  // Only the flag is kept; nothing in this setter touches the window, and it also works after
  // quitting.
  m_screenUpdating = RHS != VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CExcelApplication::get_Selection(long, IDispatch** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (m_quit) return FailDisconnected();
  CWorkbookObject* book = ActiveWorkbook();
  // Without an open workbook the selection is null and the call succeeds.
  return book ? CWindowObject::SelectionOf(*book).CopyTo(RHS) : S_OK;
}

STDMETHODIMP CExcelApplication::get_Sheets(Excel::Sheets** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (m_quit) return FailDisconnected();
  CWorkbookObject* book = ActiveWorkbook();
  if (!book) return FailMethod(u"Sheets", u"_Global");
  return book->get_Sheets(RHS);
}

STDMETHODIMP CExcelApplication::get_UserControl(VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_userControl ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CExcelApplication::put_UserControl(VARIANT_BOOL RHS) {
  m_userControl = RHS != VARIANT_FALSE;
  return S_OK;
}

// Returns the setting's text as it was read, not the number parsed from it, so "16.0" keeps its
// decimal part.
STDMETHODIMP CExcelApplication::get_Version(long, BSTR* RHS) { return PutText(m_versionText, RHS); }

STDMETHODIMP CExcelApplication::get_Visible(long, VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  if (m_quit) return FailDisconnected();
  *RHS = m_visible ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// Showing the window also sets m_userControl, and hiding it does not take that back: after True
// and then False, UserControl still reads True.
STDMETHODIMP CExcelApplication::put_Visible(long, VARIANT_BOOL RHS) {
  if (m_quit) return FailDisconnected();
  m_visible = RHS != VARIANT_FALSE;
  // A visible Excel is the user's: it stays when its automation client lets go.
  if (m_visible) m_userControl = true;
  if (m_window) ShowWindow(m_window, m_visible ? SW_SHOW : SW_HIDE);
  return S_OK;
}

STDMETHODIMP CExcelApplication::get_Workbooks(Excel::Workbooks** RHS) {
  if (m_quit) return FailDisconnected();
  // A new collection object is made for each call, so two reads need not give the same pointer.
  return MakeRef<CWorkbooksObject>(this).CopyTo(RHS);
}

}  // namespace gm::xl
