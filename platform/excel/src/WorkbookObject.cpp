/*
 * Lets COM callers drive one open workbook: getters first check IsOpen, then answer from the name
 * fields or the model, or hand out a fresh collection object. The model pointer doubles as the
 * open flag, so once Discard resets it the getters report a disconnected object to anyone still
 * holding a reference. Saving and closing with a save funnel into SaveTo, which renames the
 * workbook, marks it saved and registers its new path. Sheet objects are cached by position as
 * plain pointers without a reference, so whatever shifts sheets must renumber both maps, and an
 * entry must leave through Forget.
 */
#include "WorkbookObject.h"

#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <gm/xl/XlError.h>
#include <oleacc.h>
#include <tchar.h>
#include <winbase.h>
#include <winuser.h>

#include "DocumentPropertiesObject.h"
#include "ExcelApplication.h"
#include "NamesObject.h"
#include "SheetsObject.h"
#include "WindowObject.h"
#include "WorksheetObject.h"

#include <filesystem>

namespace gm::xl {
namespace {

// The UTF-16 path goes through UTF-8 and back, because std::filesystem is used here with narrow
// strings. "/work/Book.xlsx" gives "Book.xlsx".
std::u16string FileNameOf(const std::u16string& path) {
  return FromUtf8(std::filesystem::path(ToUtf8(path)).filename().string());
}

// Gives the folder without a closing separator: "/work/Book.xlsx" gives "/work", and a bare file
// name gives an empty text.
std::u16string FolderOf(const std::u16string& path) {
  return FromUtf8(std::filesystem::path(ToUtf8(path)).parent_path().string());
}

DATE Now() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  st.wMilliseconds = 0;
  DATE date = 0;
  SystemTimeToVariantTime(&st, &date);
  return date;
}

constexpr const char16_t* kWorkbookWindowClass = u"EXCEL7";

// A workbook window answers accessibility's request for its native object with its
// Window object.
LRESULT CALLBACK WorkbookWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // OBJID_NATIVEOM is a negative 32-bit value. Comparing at LONG width matches it whether or not
  // the sender extended the sign into a 64-bit lParam.
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_NATIVEOM) {
    auto* book = reinterpret_cast<CWorkbookObject*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The book is null for messages that arrive while CreateWindowExW is still running, before the
    // constructor has stored the pointer. Returning 0 tells the client there is no object.
    if (!book || !book->IsOpen()) return 0;
    Ref<CWindowObject> window = MakeRef<CWindowObject>(book);
    // LresultFromObject keeps what the client needs to reach the object, so the local reference
    // may be dropped on return.
    return LresultFromObject(IID_IDispatch, wParam, static_cast<Excel::Window*>(window.Get()));
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The caller must set its cookie to 0 afterwards if the object lives on, or the same cookie would
// be revoked a second time.
void RevokeRunningFile(DWORD cookie) {
  IRunningObjectTable* table = nullptr;
  if (FAILED(GetRunningObjectTable(0, &table))) return;
  table->Revoke(cookie);
  table->Release();
}

}  // namespace

// The window is a convenience: without a desk window, or when the class cannot be registered,
// m_window stays null and the workbook works without it. The body reads m_name because the name
// parameter has already been moved from. Nothing is put in the running object table here; that
// takes a call to Announce.
CWorkbookObject::CWorkbookObject(CExcelApplication* app, std::unique_ptr<CWorkbook> model, std::u16string name,
                                 std::u16string fullName, bool readOnly)
    : m_app(app), m_model(std::move(model)), m_name(std::move(name)), m_fullName(std::move(fullName)), m_readOnly(readOnly) {
  if (app->DeskWindow() && RegisterExcelWindowClass(kWorkbookWindowClass, WorkbookWindowProc)) {
    m_window = CreateWindowExW(0, kWorkbookWindowClass, m_name.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, app->DeskWindow(),
                               nullptr, nullptr, nullptr);
    // The window keeps an uncounted pointer to this object, so it has to be destroyed before the
    // object is.
    if (m_window) SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
}

// Cleans up a workbook released without Discard; after Discard the cookie is 0 and the window
// null, so nothing is undone twice. IsWindow covers a child window that went down with its parent.
CWorkbookObject::~CWorkbookObject() {
  if (m_runningCookie) RevokeRunningFile(m_runningCookie);
  if (m_window && IsWindow(m_window)) DestroyWindow(m_window);
}

// The old entry is revoked first, so a workbook saved under a new name does not stay listed under
// the old one. A closed or never saved workbook ends up with no entry.
void CWorkbookObject::Announce() {
  if (m_runningCookie) RevokeRunningFile(m_runningCookie);
  m_runningCookie = 0;
  IRunningObjectTable* table = nullptr;
  IMoniker* moniker = nullptr;
  // The steps short-circuit, so a failure may leave the table, the moniker or both null; the
  // releases below test each. Flags of 0 ask for a weak registration: the table does not keep the
  // workbook alive, which is why the entry must be revoked before the object dies.
  if (IsOpen() && !m_fullName.empty() && SUCCEEDED(GetRunningObjectTable(0, &table)) &&
      SUCCEEDED(CreateFileMoniker(m_fullName.c_str(), &moniker)) &&
      FAILED(table->Register(0, static_cast<Excel::_Workbook*>(this), moniker, &m_runningCookie)))
    m_runningCookie = 0;
  if (moniker) moniker->Release();
  if (table) table->Release();
}

void CWorkbookObject::Changed() {
  m_saved = false;
  if (IsOpen()) m_app->StateChanged();
}

// The map entry holds no reference, so caching does not keep a sheet object alive; the returned
// Ref does. A sheet asked for twice while its entry stands yields the same object.
Ref<CWorksheetObject> CWorkbookObject::Worksheet(size_t index) {
  if (auto it = m_worksheets.find(index); it != m_worksheets.end()) return Ref<CWorksheetObject>(it->second);
  Ref<CWorksheetObject> sheet = MakeRef<CWorksheetObject>(this, index);
  m_worksheets[index] = sheet.Get();
  return sheet;
}

Ref<CChartObject> CWorkbookObject::Chart(size_t index) {
  if (auto it = m_charts.find(index); it != m_charts.end()) return Ref<CChartObject>(it->second);
  Ref<CChartObject> chart = MakeRef<CChartObject>(this, index);
  m_charts[index] = chart.Get();
  return chart;
}

IDispatch* CWorkbookObject::SheetObject(size_t index) {
  IDispatch* object = nullptr;
  // The index counts all sheets, chart sheets included. The model decides the kind, since the maps
  // hold just the sheets whose objects were already asked for.
  if (m_model->Sheet(index).IsWorksheet()) Worksheet(index).CopyTo(&object);
  else Chart(index).CopyTo(&object);
  return object;
}

// Erases by the sheet's own index, which works because Renumber keeps that index equal to the map
// key.
void CWorkbookObject::Forget(CWorksheetObject* sheet) { m_worksheets.erase(sheet->Index()); }

namespace {

// The sheet objects from the position on stand one place further.
template <class T>
void Renumber(std::map<size_t, T*>& objects, size_t position) {
  // Built as a second map because keys cannot be changed in place and a shifted entry could land
  // on a neighbour not yet moved. With position 1, keys 0, 1, 2 become 0, 2, 3.
  std::map<size_t, T*> renumbered;
  for (auto [index, object] : objects) {
    size_t moved = index >= position ? index + 1 : index;
    object->Renumber(moved);
    renumbered[moved] = object;
  }
  objects = std::move(renumbered);
}

}  // namespace

// The order matters: the model gets the sheet first, then both maps shift, since worksheets and
// chart sheets share one numbering. Calling Worksheet(position) before the shift could return the
// object of the sheet that used to stand there.
Ref<CWorksheetObject> CWorkbookObject::AddWorksheet(size_t position, std::u16string name) {
  m_model->AddSheet(position, std::move(name));
  Renumber(m_worksheets, position);
  Renumber(m_charts, position);
  Changed();
  Activate(position);
  return Worksheet(position);
}

void CWorkbookObject::Forget(CChartObject* chart) {
  // Searches by pointer, so it does not depend on the chart's index; an unknown chart is ignored.
  for (auto it = m_charts.begin(); it != m_charts.end(); ++it)
    if (it->second == chart) {
      m_charts.erase(it);
      return;
    }
}

std::optional<size_t> CWorkbookObject::FindSheet(const VARIANT& index, bool worksheetsOnly) const {
  VARIANT plain = MakeEmpty();
  // VariantCopyInd follows a by-reference argument to its value and makes a copy this method owns,
  // cleared once name and number have been taken from it.
  if (FAILED(VariantCopyInd(&plain, &index))) return std::nullopt;
  std::u16string name;
  std::optional<long> number;
  // Text is a name even when it consists of digits: "2" looks for a sheet called 2, while the
  // number 2 looks for the second sheet.
  bool byName = plain.vt == VT_BSTR && VariantText(plain, name);
  bool byNumber = !byName && OptionalLong(plain, number) && number;
  VariantClear(&plain);
  // Counts from 1 over the sheets under consideration, while the result is the zero-based index
  // among all sheets. With Sheet1, Chart1, Sheet2, the number 2 gives index 2 for worksheets only
  // and index 1 otherwise. Zero, negative and too large numbers match nothing.
  long position = 0;
  for (size_t i = 0; i < m_model->SheetCount(); ++i) {
    const CWorksheet& sheet = m_model->Sheet(i);
    if (worksheetsOnly && !sheet.IsWorksheet()) continue;
    ++position;
    if ((byName && SameName(sheet.Name(), name)) || (byNumber && position == *number)) return i;
  }
  return std::nullopt;
}

// The model's active sheet is set before the application hears of it, so both are current when
// StateChanged runs. m_saved is left alone: activating does not itself count as a change.
void CWorkbookObject::Activate(size_t sheet) {
  m_model->SetActiveSheet(sheet);
  m_app->ActivateWorkbook(this);
  m_app->StateChanged();
}

void CWorkbookObject::Discard() {
  if (!IsOpen()) return;
  Ref<CWorkbookObject> self(this);  // the Excel's list may hold the last reference
  CExcelApplication* app = m_app;
  // The registration and the window go before the model, so neither leads a client to a workbook
  // that is already closed. The application is told last, when IsOpen is false; a second Discard
  // returns at the top.
  if (m_runningCookie) RevokeRunningFile(m_runningCookie);
  m_runningCookie = 0;
  if (m_window && IsWindow(m_window)) DestroyWindow(m_window);
  m_window = nullptr;
  m_model.reset();
  app->WorkbookClosed(this);
}

// An empty result means no usable name was given, and callers differ in what they do then:
// raw_SaveAs asks, raw_SaveCopyAs fails, CloseAsking falls back to the workbook's own path.
// Normalizing is purely textual, so the file need not exist: "sub/../a.xlsx" in "/work" becomes
// "/work/a.xlsx".
std::u16string CWorkbookObject::ResolveFileName(const VARIANT& fileName) const {
  std::u16string name;
  if (IsMissing(fileName) || !VariantText(fileName, name) || name.empty()) return {};
  std::filesystem::path path(NativePath(name));
  if (path.is_relative()) path = std::filesystem::current_path() / path;
  return FromUtf8(path.lexically_normal().string());
}

HRESULT CWorkbookObject::SaveTo(const std::u16string& path, bool copy) {
  std::u16string target = path;
  // Read-only blocks a save back to the workbook's own file. Another name is accepted and clears
  // the flag below, and copies skip the test.
  if (!copy && !m_fullName.empty() && SameName(target, m_fullName) && m_readOnly)
    return Fail(kExcelError, u"'" + m_name + u"' is read-only. To save a copy, give the workbook a new name.");
  try {
    if (copy) {
      // A copy returns at once, so name, saved state and registration still belong to the original
      // file.
      m_model->SaveCopyAs(target);
      return S_OK;
    }
    // The model reports failure by throwing. The catch turns that into an HRESULT, since a C++
    // exception must not cross a COM call, and the fields below keep their old values.
    if (!m_fullName.empty() && target == m_fullName) m_model->Save();
    else m_model->SaveAs(target);
  } catch (const CXlError& error) {
    return Fail(kExcelError, error.Message());
  }
  m_fullName = target;
  m_name = FileNameOf(target);
  m_readOnly = false;
  m_saved = true;
  m_savedAt = Now();
  // Has to follow the assignment of m_fullName, from which the moniker is made.
  Announce();
  m_app->StateChanged();
  return S_OK;
}

// S_OK with closed still false means the user cancelled. When saveChanges is not given and alerts
// are off, the workbook closes and its changes are lost.
HRESULT CWorkbookObject::CloseAsking(std::optional<bool> saveChanges, const std::u16string& fileName, bool& closed) {
  closed = false;
  if (!IsOpen()) return FailDisconnected();
  bool save = false;
  if (saveChanges) {
    // Even an explicit request to save writes nothing when there are no unsaved changes.
    save = *saveChanges && !m_saved;
  } else if (!m_saved && m_app->AlertsShown()) {
    int answer = m_app->Ask(u"Want to save your changes to '" + m_name + u"'?", MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) return S_OK;
    save = answer == IDYES;
  }
  if (save) {
    // A name passed by the caller wins over the workbook's own path. A new workbook has neither,
    // so the dialog opens with a suggestion such as "Book1.xlsx".
    std::u16string target = !fileName.empty() ? fileName : m_fullName;
    if (target.empty()) target = m_app->AskSaveAsFile(m_name + u".xlsx");
    if (target.empty()) return S_OK;  // the Save As dialog was cancelled
    // Returns before Discard, so a failed save leaves the workbook open with its changes.
    if (HRESULT hr = SaveTo(target, false); FAILED(hr)) return hr;
  }
  Discard();
  closed = true;
  return S_OK;
}

STDMETHODIMP CWorkbookObject::get_Application(Excel::_Application** RHS) {
  if (!IsOpen()) return FailDisconnected();
  return Give<Excel::_Application>(m_app, RHS);
}

STDMETHODIMP CWorkbookObject::get_Parent(IDispatch** RHS) {
  if (!IsOpen()) return FailDisconnected();
  return Give<IDispatch>(m_app, RHS);
}

STDMETHODIMP CWorkbookObject::raw_Activate(long) {
  if (!IsOpen()) return FailDisconnected();
  // Passes the sheet that is already active, so the call brings the workbook forward without
  // switching sheets.
  Activate(m_model->ActiveSheet());
  return S_OK;
}

STDMETHODIMP CWorkbookObject::get_ActiveSheet(IDispatch** RHS) {
  if (!RHS) return E_POINTER;
  if (!IsOpen()) return FailDisconnected();
  *RHS = SheetObject(m_model->ActiveSheet());
  return S_OK;
}

STDMETHODIMP CWorkbookObject::get_BuiltinDocumentProperties(IDispatch** RHS) {
  if (!IsOpen()) return FailDisconnected();
  return MakeRef<CDocumentPropertiesObject>(this).CopyTo(RHS);
}

STDMETHODIMP CWorkbookObject::raw_Close(VARIANT SaveChanges, VARIANT Filename, VARIANT RouteWorkbook, long) {
  (void)RouteWorkbook;  // there is no routing slip to send
  if (!IsOpen()) return FailDisconnected();
  std::optional<bool> save;
  // A missing argument leaves the choice unset, which is what permits CloseAsking to put the
  // question.
  if (!IsMissing(SaveChanges)) save = OptionalBool(SaveChanges, false);
  bool closed = false;
  return CloseAsking(save, ResolveFileName(Filename), closed);
}

STDMETHODIMP CWorkbookObject::get_Colors(VARIANT Index, long, VARIANT* RHS) {
  if (!RHS) return E_POINTER;
  if (!IsOpen()) return FailDisconnected();
  const CColorResolver& colors = m_model->Styles().Colors();
  std::optional<long> index;
  // OptionalLong fails for a value it cannot take as a number; success with no number means the
  // index was omitted and the whole palette is wanted.
  if (!OptionalLong(Index, index)) return FailProperty(u"get", u"Colors", u"Workbook");
  if (index) {
    if (*index < 1 || *index > 56) return FailProperty(u"get", u"Colors", u"Workbook");
    return Put(MakeLong(static_cast<long>(colors.ColorOfIndex(static_cast<int>(*index)))), RHS);
  }
  // 56 elements with lower bound 1, so an array index equals the palette index that the
  // single-colour form takes.
  SAFEARRAYBOUND bound{56, 1};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 1, &bound);
  if (!array) return E_OUTOFMEMORY;
  for (LONG i = 1; i <= 56; ++i) {
    VARIANT v = MakeLong(static_cast<long>(colors.ColorOfIndex(i)));
    SafeArrayPutElement(array, &i, &v);
  }
  VARIANT result = MakeEmpty();
  result.vt = VT_ARRAY | VT_VARIANT;
  result.parray = array;
  return Put(result, RHS);
}

STDMETHODIMP CWorkbookObject::put_Colors(VARIANT, long, VARIANT) {
  std::fprintf(stderr, "gridmere excel: changing a workbook's palette is not implemented\n");
  return Fail(E_NOTIMPL, u"The palette cannot be changed here.");
}

STDMETHODIMP CWorkbookObject::get_FullName(long, BSTR* RHS) {
  if (!IsOpen()) return FailDisconnected();
  return PutText(m_fullName.empty() ? m_name : m_fullName, RHS);
}

STDMETHODIMP CWorkbookObject::get_Name(BSTR* RHS) {
  if (!IsOpen()) return FailDisconnected();
  return PutText(m_name, RHS);
}

STDMETHODIMP CWorkbookObject::get_Names(Excel::Names** RHS) {
  if (!IsOpen()) return FailDisconnected();
  return MakeRef<CNamesObject>(this, this, std::nullopt).CopyTo(RHS);
}

STDMETHODIMP CWorkbookObject::get_Path(long, BSTR* RHS) {
  if (!IsOpen()) return FailDisconnected();
  return PutText(m_fullName.empty() ? std::u16string() : FolderOf(m_fullName), RHS);
}

STDMETHODIMP CWorkbookObject::get_ReadOnly(long, VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  if (!IsOpen()) return FailDisconnected();
  *RHS = m_readOnly ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CWorkbookObject::raw_Save(long) {
  if (!IsOpen()) return FailDisconnected();
  // There is no test of m_saved: an explicit Save writes the file even when nothing changed.
  std::u16string target = m_fullName;
  if (target.empty()) {
    // A new workbook: the Save As dialog, or without alerts Excel's default folder.
    target = m_app->AlertsShown() ? m_app->AskSaveAsFile(m_name + u".xlsx")
                                  : FromUtf8((std::filesystem::current_path() / ToUtf8(m_name + u".xlsx")).string());
    if (target.empty()) return S_OK;
  }
  return SaveTo(target, false);
}

STDMETHODIMP CWorkbookObject::raw_SaveAs(VARIANT Filename, VARIANT FileFormat, VARIANT, VARIANT, VARIANT, VARIANT,
                                         VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, long) {
  if (!IsOpen()) return FailDisconnected();
  std::optional<long> format;
  if (!OptionalLong(FileFormat, format)) return FailMethod(u"SaveAs", u"_Workbook");
  // An omitted format is accepted along with the two Open XML ones; any other is refused before a
  // dialog opens or a file is touched.
  if (format && *format != Excel::xlOpenXMLWorkbook && *format != Excel::xlOpenXMLWorkbookMacroEnabled) {
    std::fprintf(stderr, "gridmere excel: saving in file format %ld is not implemented\n", *format);
    return Fail(E_NOTIMPL, u"Only workbooks (.xlsx) can be saved here.");
  }
  std::u16string target = ResolveFileName(Filename);
  if (target.empty()) target = m_app->AskSaveAsFile(m_name);
  if (target.empty()) return S_OK;
  // Writing over the workbook's own file is not a replacement and raises no question. With alerts
  // off another existing file is replaced silently.
  bool replacing = std::filesystem::exists(NativePath(target)) && !(target == m_fullName);
  if (replacing && m_app->AlertsShown()) {
    int answer = m_app->Ask(u"A file named '" + target + u"' already exists in this location. Do you want to replace it?",
                            MB_YESNO | MB_ICONEXCLAMATION);
    // Declining to replace is reported as a failed SaveAs, while cancelling the file dialog above
    // returns S_OK.
    if (answer != IDYES) return FailMethod(u"SaveAs", u"_Workbook");
  }
  return SaveTo(target, false);
}

STDMETHODIMP CWorkbookObject::raw_SaveCopyAs(VARIANT Filename, long) {
  if (!IsOpen()) return FailDisconnected();
  std::u16string target = ResolveFileName(Filename);
  if (target.empty()) return FailMethod(u"SaveCopyAs", u"_Workbook");
  return SaveTo(target, true);
}

STDMETHODIMP CWorkbookObject::get_Saved(long, VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  if (!IsOpen()) return FailDisconnected();
  *RHS = m_saved ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CWorkbookObject::put_Saved(long, VARIANT_BOOL RHS) {
  if (!IsOpen()) return FailDisconnected();
  // Setting this to true writes nothing; it makes a later close skip the question and drop the
  // changes.
  m_saved = RHS != VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CWorkbookObject::get_Sheets(Excel::Sheets** RHS) {
  if (!IsOpen()) return FailDisconnected();
  return MakeRef<CSheetsObject>(this, false).CopyTo(RHS);
}

STDMETHODIMP CWorkbookObject::get_Windows(Excel::Windows** RHS) {
  if (!IsOpen()) return FailDisconnected();
  return MakeRef<CWindowsObject>(this).CopyTo(RHS);
}

STDMETHODIMP CWorkbookObject::get_Worksheets(Excel::Sheets** RHS) {
  if (!IsOpen()) return FailDisconnected();
  return MakeRef<CSheetsObject>(this, true).CopyTo(RHS);
}

}  // namespace gm::xl
