// Who acts on the user interface. A modal dialog, a message box, a file, folder or
// colour dialog or a popup menu hands itself to the active UI driver, which acts on it
// as a person would: it types into controls, ticks boxes, picks entries and rows,
// clicks and double-clicks, presses keys and closes, through the same window
// messages that Windows sends for a person's input. A driver reads its actions as
// lines of a small language (ActionLanguageHelp); the console driver takes them from the host's
// input and prints what it shows, the tests' scripted driver takes them from queues.
// Where no action comes, what waits is cancelled, so nothing ever hangs.
//
// The action language, one action per line, is described by ActionLanguageHelp().
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace gm::ui {

// How dialogs, message boxes, file and folder dialogs and popup menus are answered:
// the action language, as the console host shows it.
const char* ActionLanguageHelp();

// What waits for the person.
struct Prompt {
  enum Kind { kDialog, kMessageBox, kOpenFile, kSaveFile, kFolder, kMenu, kColour };
  Kind kind = kDialog;
  HWND window = nullptr;   // the dialog; the owner of the others
  std::u16string caption;  // window caption, box caption, dialog title
  std::u16string text;     // the message of a box; the description of what is shown
};

// How input reaches a modal dialog: the owner of its message loop passes each input
// message through its pre-translation first (false: dispatch it).
using PreTranslate = bool (*)(MSG* pMsg);

struct Action;  // one line of the action language (UiAction.h)

class Driver {
 public:
  virtual ~Driver() = default;

  // A modal dialog waits: performs the person's next action; false when the person
  // has none (the dialog is then cancelled by its owner).
  bool ActOnDialog(HWND hDlg, PreTranslate preTranslate);
  int MessageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type);
  // An open or save dialog: the chosen path, or false when cancelled.
  bool ChooseFile(Prompt::Kind kind, HWND owner, const std::u16string& title, std::u16string& path);
  bool ChooseFolder(HWND owner, const std::u16string& title, std::u16string& path);
  // The colour dialog, showing the colour it starts at: the chosen one, or false when
  // cancelled.
  bool ChooseColour(HWND owner, const std::u16string& title, COLORREF initial, COLORREF& chosen);
  // A popup menu: the chosen command, 0 for none.
  UINT ChooseMenuItem(HWND owner, HMENU menu);

 protected:
  // The next action line for what waits; false when there is none.
  virtual bool NextAction(const Prompt& prompt, std::u16string& line) = 0;
  // Shows what waits (a dialog as it stands, a box's message and buttons).
  virtual void Show(const Prompt& prompt, const std::u16string& text) = 0;
  // An action that could not be done, and why; the next action is asked for.
  virtual void Refuse(const Prompt& prompt, const std::u16string& line, const std::u16string& reason) = 0;

 private:
  // Reads the person's lines for a file, folder or colour dialog until take accepts
  // one (true); a cancel or the end of the lines gives false, other lines are refused.
  bool AnswerCommonDialog(const Prompt& prompt, const std::u16string& refusal,
                          const std::function<bool(const Action&)>& take);

  std::vector<HWND> m_described;
};

// Another application the person switches to while a dialog waits. The action 'NAME
// command (as 'XL SELECT B3) deactivates the dialog, hands the command to the
// application registered under NAME (without regard to case), and activates the
// dialog again, as a person's switch to another window and back does. An empty
// function removes the application.
using Application = std::function<void(const std::u16string& command)>;
void RegisterApplication(const std::u16string& name, Application run);

// Installs the active driver (not owned; null: none) and returns the previous one.
// While a driver is installed it also answers MessageBoxW.
Driver* SetDriver(Driver* driver);
Driver* ActiveDriver();

// A dialog as a person sees it: caption, then each visible control with its id,
// kind, label and value, one per line.
std::u16string DescribeDialog(HWND hDlg);

// Delivers one input message as the person's action: keyboard and pointer state
// are set for it, the modal loop's pre-translation sees it first, and the messages
// it posts are handled before the next input.
void DeliverInput(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, PreTranslate preTranslate);

// The console driver: prints to write and reads action lines from readLine.
class ConsoleDriver : public Driver {
 public:
  // Reads the next line after showing the prompt; false at the end of input.
  using ReadLine = bool (*)(void* context, const std::u16string& prompt, std::u16string& line);
  using Write = void (*)(void* context, const std::u16string& text);
  ConsoleDriver(ReadLine readLine, Write write, void* context)
      : m_readLine(readLine), m_write(write), m_context(context) {}

 protected:
  bool NextAction(const Prompt& prompt, std::u16string& line) override;
  void Show(const Prompt& prompt, const std::u16string& text) override;
  void Refuse(const Prompt& prompt, const std::u16string& line, const std::u16string& reason) override;

 private:
  ReadLine m_readLine;
  Write m_write;
  void* m_context;
};

}  // namespace gm::ui
