// One line of the UI driver's action language, split into its verb and arguments.
#pragma once
#include <string>
#include <vector>

namespace gm::ui {

struct Action {
  std::u16string verb;                // upper case
  std::vector<std::u16string> words;  // the arguments, a quoted one without its quotes
  std::u16string rest;                // everything after the verb
  // The whole text after the verb, outer quotes removed.
  std::u16string Text() const;
  // The text after the first argument, outer quotes removed.
  std::u16string TextAfterFirst() const;
};

Action ParseAction(const std::u16string& line);
// The numbers of IDOK, IDCANCEL ...; -1 for another word.
int StandardId(const std::u16string& word);

}  // namespace gm::ui

#include <windows.h>
#include <gm/UiDriver.h>

namespace gm::ui {
// Performs a dialog action; empty on success, else the reason it could not be done.
std::u16string PerformDialogAction(HWND hDlg, const Action& action, PreTranslate preTranslate);
}  // namespace gm::ui
