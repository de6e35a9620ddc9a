// The person at the stand-in Excel, and the 'XL command language over it.
#include <gm/xl/ExcelUser.h>

#include <gm/Utf.h>
#include <tchar.h>
#include <winuser.h>

#include "AddInHost.h"
#include "CommandBarButtonObject.h"
#include "ExcelApplication.h"
#include "RangeAddress.h"
#include "TypedEntry.h"
#include "WorkbookObject.h"
#include "WorksheetObject.h"

#include <deque>
#include <mutex>

namespace gm::xl {
namespace {

// Answers and file names wait in separate first-in, first-out queues; the one mutex guards both.
struct Pending {
  std::mutex mutex;
  std::deque<int> answers;
  std::deque<std::u16string> files;
};

// Made on first use and never freed, so the queues stay usable while other static objects are
// being destroyed at exit.
Pending& Queue() {
  static auto* pending = new Pending;
  return *pending;
}

CUserResult Ok(std::u16string message = {}) { return {true, std::move(message)}; }
CUserResult Failed(std::u16string message) { return {false, std::move(message)}; }

// The text of the error a call left behind, or the HRESULT's.
std::u16string ErrorText(HRESULT hr) {
  // GetErrorInfo takes the error object off the thread, so the text can be had once per failure; a
  // second call would fall back to the HRESULT's message. It returns S_FALSE when there is none,
  // hence the test for S_OK.
  IErrorInfo* info = nullptr;
  std::u16string text;
  if (GetErrorInfo(0, &info) == S_OK && info) {
    BSTR description = nullptr;
    if (SUCCEEDED(info->GetDescription(&description)) && description) text.assign(description, SysStringLen(description));
    SysFreeString(description);
    info->Release();
  }
  return text.empty() ? std::u16string(_com_error(hr).ErrorMessage()) : text;
}

CUserResult NoExcel() { return Failed(u"Excel is not running."); }

// The active workbook of the front Excel, and its active worksheet.
bool ActiveSheet(Ref<CExcelApplication>& app, Ref<CWorksheetObject>& sheet, CUserResult& failure) {
  // The failure is written only when the result is false, and the sheet only when it is true; the
  // app may be set in either case.
  app = CExcelApplication::Front();
  if (!app) return failure = NoExcel(), false;
  CWorkbookObject* book = app->ActiveWorkbook();
  if (!book) return failure = Failed(u"No workbook is open."), false;
  size_t index = book->Model().ActiveSheet();
  // Tested before the worksheet object is asked for, because the active sheet may be of a kind
  // without cells.
  if (!book->Model().Sheet(index).IsWorksheet()) return failure = Failed(u"The active sheet has no cells."), false;
  sheet = book->Worksheet(index);
  return true;
}

// The sheet a reference names ("Sheet2!A1" activates Sheet2), and the rest of it.
bool SheetOf(const std::u16string& reference, Ref<CExcelApplication>& app, Ref<CWorksheetObject>& sheet,
             CUserResult& failure) {
  // Works by side effect: a named sheet becomes the active one, and then the active sheet is
  // returned. Without a sheet name the active sheet is used as it is. The cell part is not checked
  // here; callers pass the whole reference to ParseReference afterwards.
  std::u16string sheetName;
  std::u16string_view rest;
  if (!SplitSheet(reference, sheetName, rest)) return failure = Failed(u"'" + reference + u"' is not a reference."), false;
  if (!sheetName.empty()) {
    CUserResult activated = CExcelUser::ActivateSheet(sheetName);
    if (!activated.ok) return failure = activated, false;
  }
  return ActiveSheet(app, sheet, failure);
}

std::u16string Upper(std::u16string text) {
  for (char16_t& c : text) c = towupper16(c);
  return text;
}

// Returns a string of its own, so the result outlives the text the view points into; a text of
// blanks alone becomes empty.
std::u16string Trim(std::u16string_view text) {
  while (!text.empty() && iswspace16(text.front())) text.remove_prefix(1);
  while (!text.empty() && iswspace16(text.back())) text.remove_suffix(1);
  return std::u16string(text);
}

// A file name as typed: the quotes around a name with blanks go, as the host's own
// file prompts take them.
std::u16string Unquoted(const std::u16string& text) {
  // The length test keeps a lone quote from counting as both the opening and the closing one. A
  // pair with nothing between gives an empty name, which RunCommand rejects.
  return text.size() >= 2 && text.front() == u'"' && text.back() == u'"' ? text.substr(1, text.size() - 2) : text;
}

}  // namespace

CUserResult CExcelUser::OpenWorkbook(const std::u16string& path) {
  Ref<CExcelApplication> app = CExcelApplication::Front();
  if (!app) {
    // Opening a workbook from the desktop starts Excel for the person.
    app = CExcelApplication::Start();
    app->put_Visible(0, VARIANT_TRUE);
  }
  Ref<CWorkbookObject> book;
  HRESULT hr = app->OpenWorkbook(path, false, book);
  // The error text is fetched right after the failing call, before another call can replace the
  // thread's error object.
  if (FAILED(hr)) return Failed(ErrorText(hr));
  return Ok(u"Opened " + book->Name() + u".");
}

CUserResult CExcelUser::ActivateSheet(const std::u16string& name) {
  Ref<CExcelApplication> app = CExcelApplication::Front();
  if (!app) return NoExcel();
  CWorkbookObject* book = app->ActiveWorkbook();
  if (!book) return Failed(u"No workbook is open.");
  // The key owns a string allocated for this lookup, so it is cleared before any of the returns
  // below.
  VARIANT key = MakeText(name);
  std::optional<size_t> index = book->FindSheet(key, false);
  VariantClear(&key);
  if (!index) return Failed(u"There is no sheet '" + name + u"'.");
  // Refuses every state other than visible, so the active sheet is left alone for any kind of
  // hidden sheet.
  if (book->Model().Sheet(*index).Visibility() != xlSheetVisible) return Failed(u"The sheet '" + name + u"' is hidden.");
  book->Activate(*index);
  return Ok();
}

CUserResult CExcelUser::Select(const std::u16string& reference) {
  // A reference that names a sheet activates it before its cells are read; when they
  // are no reference the sheet that was active comes back, so that nothing a later
  // Range Import reads has changed (it read the other sheet's selection).
  Ref<CWorkbookObject> book;
  size_t wasActive = 0;
  // With no Excel or no workbook the book stays null, and SheetOf reports the reason below.
  if (Ref<CExcelApplication> front = CExcelApplication::Front(); front && front->ActiveWorkbook()) {
    book = Ref<CWorkbookObject>(front->ActiveWorkbook());
    wasActive = book->Model().ActiveSheet();
  }
  Ref<CExcelApplication> app;
  Ref<CWorksheetObject> sheet;
  CUserResult failure;
  if (!SheetOf(reference, app, sheet, failure)) return failure;
  std::vector<RangeRef> areas;
  if (!sheet->ParseReference(reference, areas)) {
    // Goes back only if the workbook is still open and the active sheet really moved, so a bad
    // reference without a sheet name activates nothing.
    if (book && book->IsOpen() && book->Model().ActiveSheet() != wasActive) book->Activate(wasActive);
    return Failed(u"'" + reference + u"' is not a reference.");
  }
  // The first cell of the first area goes along with the areas: A1 for A1:C3,E5. This relies on a
  // successful parse giving at least one area.
  sheet->SetSelection(areas, areas.front().first);
  return Ok();
}

// Writes the text into one cell, which must be a single area of a single cell: B2 is accepted,
// B2:B3 and B2,C4 are not. A sheet named in the reference stays active afterwards.
CUserResult CExcelUser::TypeIntoCell(const std::u16string& cell, const std::u16string& text) {
  Ref<CExcelApplication> app;
  Ref<CWorksheetObject> sheet;
  CUserResult failure;
  if (!SheetOf(cell, app, sheet, failure)) return failure;
  std::vector<RangeRef> areas;
  if (!sheet->ParseReference(cell, areas) || areas.size() != 1 || !(areas[0].first == areas[0].last))
    return Failed(u"'" + cell + u"' is not a cell.");
  EnterText(sheet->Model(), areas[0].first, text);
  // The entry went straight into the sheet's model, so the workbook object has to be told of the
  // change separately.
  sheet->Book().Changed();
  return Ok();
}

// Looks for the button among the ribbon ids first and on the command bars second, so a ribbon
// button wins when both match. The ribbon id must match exactly, including its case.
CUserResult CExcelUser::Click(const std::u16string& button) {
  Ref<CExcelApplication> app = CExcelApplication::Front();
  if (!app) return NoExcel();
  std::u16string error;
  // The click returns out of the loop at once, so the loop never goes on over a list that the
  // button's action may have changed.
  for (const CRibbonButton* ribbon : app->AddIns().RibbonButtons())
    if (ribbon->id == button) return app->AddIns().ClickRibbonButton(button, error) ? Ok() : Failed(error);
  // The reference held here keeps the button alive while its own click runs.
  if (Ref<CCommandBarButtonObject> control = app->CommandBars()->FindButton(button))
    return control->Click(error) ? Ok() : Failed(error);
  // A button missing because its add-in did not load says why.
  std::u16string why;
  // Each add-in that is not connected and has a recorded failure adds a sentence, named by its
  // description or, when that is empty, by its program id. Add-ins without a recorded failure are
  // passed over.
  for (const CAddInEntry& entry : app->AddIns().Entries())
    if (!entry.connected && !entry.failure.empty())
      why += u" The COM add-in '" + (entry.description.empty() ? entry.progId : entry.description) + u"' is not loaded. " +
             FromUtf8(entry.failure) + u".";
  return Failed(u"There is no button '" + button + u"'." + why);
}

CUserResult CExcelUser::SaveWorkbook() {
  Ref<CExcelApplication> app = CExcelApplication::Front();
  if (!app) return NoExcel();
  CWorkbookObject* book = app->ActiveWorkbook();
  if (!book) return Failed(u"No workbook is open.");
  // ActiveWorkbook gives a plain pointer; this reference keeps the workbook alive until the save
  // has returned.
  Ref<CWorkbookObject> keep(book);
  HRESULT hr = book->raw_Save(0);
  return FAILED(hr) ? Failed(ErrorText(hr)) : Ok();
}

// Three outcomes are told apart: an error from the call, a workbook that closed, and a call that
// succeeded while the workbook stayed open.
CUserResult CExcelUser::CloseWorkbook() {
  Ref<CExcelApplication> app = CExcelApplication::Front();
  if (!app) return NoExcel();
  CWorkbookObject* book = app->ActiveWorkbook();
  if (!book) return Failed(u"No workbook is open.");
  // A closed workbook leaves the application's list and with it the reference held there, so one
  // is kept here for the length of the call.
  Ref<CWorkbookObject> keep(book);
  bool closed = false;
  HRESULT hr = book->CloseAsking(std::nullopt, {}, closed);
  if (FAILED(hr)) return Failed(ErrorText(hr));
  return closed ? Ok() : Failed(u"The workbook stays open.");
}

CUserResult CExcelUser::QuitExcel() {
  Ref<CExcelApplication> app = CExcelApplication::Front();
  if (!app) return NoExcel();
  HRESULT hr = app->raw_Quit();
  if (FAILED(hr)) return Failed(ErrorText(hr));
  // A successful call does not prove that Excel has quit, so its state is asked for. The reference
  // in app keeps the object valid for that question even after it has quit.
  return app->IsRunning() ? Failed(u"Excel keeps running.") : Ok();
}

// Builds the text line by line: version, workbooks, ribbon buttons, then command-bar buttons. An
// unsaved active workbook reads like "Book1 (active) *: Sheet1!A1", where the star marks unsaved
// changes.
std::u16string CExcelUser::Describe() {
  Ref<CExcelApplication> app = CExcelApplication::Front();
  if (!app) return u"Excel is not running.";
  std::u16string text = u"Excel " + app->VersionText();
  CWorkbookObject* active = app->ActiveWorkbook();
  for (const Ref<CWorkbookObject>& book : app->OpenWorkbooks()) {
    text += u"\n  " + book->Name() + (book.Get() == active ? u" (active)" : u"") + (book->IsSaved() ? u"" : u" *");
    if (book.Get() == active) {
      const CWorksheet& sheet = book->Model().Sheet(book->Model().ActiveSheet());
      text += u": " + sheet.Name();
      if (sheet.IsWorksheet()) text += u"!" + FormatAreas(sheet.View().selection, {false, false});
    }
  }
  // Starts empty, while a key always holds the bar character, so the first button gets its heading
  // even when its tab and group are both empty.
  std::u16string place;
  for (const CRibbonButton* button : app->AddIns().RibbonButtons()) {
    // The tab and group a person sees the buttons under, once for each run of them.
    if (button->tab + u"|" + button->group != place) {
      place = button->tab + u"|" + button->group;
      text += u"\n  ribbon tab " + button->tab + u", group " + button->group;
    }
    // A picture of the button's own takes precedence; the image name is shown only without one.
    text += u"\n  ribbon button " + button->id + u" \"" + button->label + u"\"" +
            (button->hasPicture ? u" with its picture" : button->imageMso.empty() ? u"" : u" image " + button->imageMso) +
            (button->enabled ? u"" : u" (disabled)");
  }
  for (const Ref<CCommandBarObject>& bar : app->CommandBars()->Bars()) {
    // Lists only what add-ins or macros could have put in view: built-in and hidden bars are left
    // out.
    if (bar->IsBuiltIn() || !bar->IsVisible()) continue;
    for (const Ref<CCommandBarButtonObject>& button : bar->Controls())
      text += u"\n  command bar " + bar->Name() + u": button \"" + button->Caption() + u"\" tag \"" + button->Tag() + u"\"" +
              (button->Save().tooltip.empty() ? u"" : u" tooltip \"" + button->Save().tooltip + u"\"") +
              (button->IsEnabled() ? u"" : u" (disabled)");
  }
  return text;
}

// The answer waits until a question takes it or ClearAnswers drops it, so one queued too many is
// used by a later question.
void CExcelUser::QueueAnswer(int answer) {
  std::lock_guard lock(Queue().mutex);
  Queue().answers.push_back(answer);
}

void CExcelUser::QueueFileName(const std::u16string& path) {
  std::lock_guard lock(Queue().mutex);
  Queue().files.push_back(path);
}

// Never waits: with an empty queue it returns false and leaves the answer untouched, so the asker
// can show a message box instead. The test and the removal share one lock, so two callers cannot
// take the same answer.
bool CExcelUser::TakeAnswer(int& answer) {
  std::lock_guard lock(Queue().mutex);
  if (Queue().answers.empty()) return false;
  answer = Queue().answers.front();
  Queue().answers.pop_front();
  return true;
}

// File names are taken in their own order, independent of the answers; the path is untouched when
// none waits.
bool CExcelUser::TakeFileName(std::u16string& path) {
  std::lock_guard lock(Queue().mutex);
  if (Queue().files.empty()) return false;
  path = Queue().files.front();
  Queue().files.pop_front();
  return true;
}

// Empties both queues under one lock, so no other thread can see one cleared and the other still
// filled.
void CExcelUser::ClearAnswers() {
  std::lock_guard lock(Queue().mutex);
  Queue().answers.clear();
  Queue().files.clear();
}

// The text is a literal that callers must not free. RunCommand shows it for an unknown verb, so a
// verb added or changed there needs its line here.
const char* CExcelUser::CommandHelp() {
  return "  'XL OPEN path             open a workbook in Excel (starting a visible Excel if none runs);\n"
         "                            quotes around a path with blanks: 'XL OPEN \"my tables.xlsx\"\n"
         "  'XL SELECT reference      select cells: A1:C3,E5 on the active sheet, or Sheet2!A1:C3\n"
         "  'XL SHEET name            activate a worksheet\n"
         "  'XL SET cell text         type into a cell (B2 or Sheet1!B2): numbers, TRUE, =formulas, text\n"
         "  'XL CLICK button          click a ribbon button (by id) or a command-bar button (by caption or tag)\n"
         "  'XL ANSWER YES|NO|OK|CANCEL|ABORT|RETRY|IGNORE   answer Excel's next question before it is\n"
         "                            asked; a question asked with no answer given shows its message\n"
         "                            box, which is answered like any box: CLICK IDYES, KEY ESC ...\n"
         "  'XL FILE path             the file to give Excel's next Save As dialog (quotes as for OPEN)\n"
         "  'XL SAVE | CLOSE | QUIT   save or close the active workbook, quit Excel\n"
         "  'XL SHOW                  list the workbooks, the selection and the buttons\n";
}

// Splits the line at its first space into a verb, matched in any case, and a rest that keeps its
// case: " open  My.xlsx " becomes OPEN and My.xlsx. Only a space separates the two; a tab stays
// part of the verb.
CUserResult CExcelUser::RunCommand(const std::u16string& line) {
  std::u16string text = Trim(line);
  size_t space = text.find(u' ');
  // Without a space the position is npos and the whole line is the verb. An empty line gives an
  // empty verb, which ends in the list of commands.
  std::u16string verb = Upper(text.substr(0, space));
  std::u16string rest = space == std::u16string::npos ? std::u16string() : Trim(std::u16string_view(text).substr(space + 1));
  // Tested after the quotes are gone, so a pair of quotes with nothing inside counts as no file.
  if (verb == u"OPEN") return Unquoted(rest).empty() ? Failed(u"OPEN needs a file.") : OpenWorkbook(Unquoted(rest));
  if (verb == u"SELECT") return rest.empty() ? Failed(u"SELECT needs a reference.") : Select(rest);
  if (verb == u"SHEET") return rest.empty() ? Failed(u"SHEET needs a name.") : ActivateSheet(rest);
  if (verb == u"SET") {
    if (rest.empty()) return Failed(u"SET needs a cell.");
    // The cell ends at the first blank outside a quoted sheet name ('My Sheet'!B2).
    size_t gap = 0;
    // For 'My Sheet'!B2 hello the quotes at 0 and 9 protect the blank at 3, and the loop stops at
    // the blank at 13. A doubled quote inside a name flips the state twice and so leaves it
    // quoted.
    for (bool quoted = false; gap < rest.size() && (quoted || rest[gap] != u' '); ++gap)
      if (rest[gap] == u'\'') quoted = !quoted;
    // No separating blank was found, so the whole rest is the cell and the text typed is empty.
    if (gap == rest.size()) gap = std::u16string::npos;
    // The text keeps its inner blanks; only the one blank after the cell separates.
    std::u16string value = gap == std::u16string::npos ? std::u16string() : rest.substr(gap + 1);
    // Two blanks after B2 leave one at the start of the text; blanks at the end of the line are
    // already trimmed.
    return TypeIntoCell(rest.substr(0, gap), value);
  }
  if (verb == u"CLICK") return rest.empty() ? Failed(u"CLICK needs a button.") : Click(rest);
  if (verb == u"ANSWER") {
    static const std::pair<const char16_t*, int> kAnswers[] = {{u"YES", IDYES},     {u"NO", IDNO},       {u"OK", IDOK},
                                                               {u"CANCEL", IDCANCEL}, {u"ABORT", IDABORT}, {u"RETRY", IDRETRY},
                                                               {u"IGNORE", IDIGNORE}};
    // The whole rest must be one of the words, in any case: "yes" queues IDYES, while "yes no"
    // matches nothing and queues nothing.
    for (const auto& [word, answer] : kAnswers)
      if (Upper(rest) == word) {
        QueueAnswer(answer);
        return Ok();
      }
    return Failed(u"ANSWER takes YES, NO, OK, CANCEL, ABORT, RETRY or IGNORE.");
  }
  if (verb == u"FILE") {
    if (Unquoted(rest).empty()) return Failed(u"FILE needs a path.");
    QueueFileName(Unquoted(rest));
    return Ok();
  }
  if (verb == u"SAVE") return SaveWorkbook();
  if (verb == u"CLOSE") return CloseWorkbook();
  if (verb == u"QUIT") return QuitExcel();
  if (verb == u"SHOW") return Ok(Describe());
  return Failed(u"Unknown 'XL command '" + verb + u"'. The commands are:\n" + FromUtf8(CommandHelp()));
}

}  // namespace gm::xl
