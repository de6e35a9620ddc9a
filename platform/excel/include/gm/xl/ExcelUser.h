// What a person does in the stand-in Excel: open a workbook, select ranges, type into
// cells, click ribbon and command-bar buttons, and answer Excel's questions. The tests
// use it, and cadshell's transparent 'XL command runs RunCommand.
//
// The person works in the newest running Excel; opening a workbook starts a visible
// one when none runs. Every action returns whether it worked and what the person
// would see (Excel's message when it did not).
#pragma once
#include <windef.h>

#include <string>
#include <vector>

namespace gm::xl {

struct CUserResult {
  bool ok = true;
  std::u16string message;
};

class CExcelUser {
 public:
  virtual ~CExcelUser() = default;

  static CUserResult OpenWorkbook(const std::u16string& path);
  // "A1:C3,E5" on the active sheet, or "Sheet2!A1:C3,E5" (that sheet becomes active).
  static CUserResult Select(const std::u16string& reference);
  static CUserResult ActivateSheet(const std::u16string& name);
  // Types into a cell ("B2" or "Sheet1!B2") as at the keyboard: numbers, TRUE/FALSE,
  // formulas after "=", text (after "'" always text).
  static CUserResult TypeIntoCell(const std::u16string& cell, const std::u16string& text);
  // A ribbon button by its id, or a command-bar button by its caption or tag.
  static CUserResult Click(const std::u16string& button);
  static CUserResult SaveWorkbook();
  static CUserResult CloseWorkbook();
  static CUserResult QuitExcel();
  // What the Excel shows: workbooks, the active sheet and selection, the buttons.
  static std::u16string Describe();

  // Answers to Excel's next questions (IDYES, IDNO, IDOK, IDCANCEL ...), in order, and
  // the files to give its Save As dialogs. Questions without a queued answer go to
  // MessageBoxW; a Save As without a queued file is cancelled.
  static void QueueAnswer(int answer);
  static void QueueFileName(const std::u16string& path);
  static bool TakeAnswer(int& answer);
  static bool TakeFileName(std::u16string& path);
  static void ClearAnswers();

  // The command language of 'XL (one command per line, the words case-insensitive):
  //   OPEN path | SELECT reference | SHEET name | SET cell text | CLICK button
  //   ANSWER YES|NO|OK|CANCEL|ABORT|RETRY|IGNORE | FILE path | SAVE | CLOSE | QUIT | SHOW
  static CUserResult RunCommand(const std::u16string& line);
  static const char* CommandHelp();
};

}  // namespace gm::xl
