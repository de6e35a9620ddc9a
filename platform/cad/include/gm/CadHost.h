// What a host program drives in the editor: where input comes from, its own
// commands, the command prompt, loaded modules, menus, the status bar and the
// main frame. The console host (cadshell) and the tests use it.
//
// Input is read one item at a time. An item is a line of the input source, a
// string sent with sendStringToExecute (split at its line ends), or an answer given
// to acedCommandS. A prompt that ends input at a blank (every prompt except a text
// prompt that allows spaces) takes the item up to its first blank and leaves the
// rest as the next item. The item "^C" (or an ESC or ETX character alone) is Esc.
// An item that starts with "'" runs a transparent command and does not answer the
// prompt. While a prompt waits, posted window messages are pumped before each item
// is taken, so a posted message can answer it (see gm/MessagePump.h).
#pragma once
#include <dbid.h>
#include <rxdefs.h>
#include <windef.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CWnd;
class AcDbDatabase;

namespace gm::cad {

inline constexpr const char16_t* kEscapeItem = u"^C";

// What reading the drawing's file had to say besides errors (an older format that will
// be saved in the host's own, a repair), one line each; empty when nothing.
std::u16string DrawingReadNotice(const AcDbDatabase* pDb);
// Whether the drawing changed since it was made, opened or last saved.
bool DrawingModified(const AcDbDatabase* pDb);
// The entities of the drawing shown highlighted, in the drawing's order.
std::vector<AcDbObjectId> HighlightedEntities(const AcDbDatabase* pDb);

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The next line without its line end; false at the end of input.
  virtual bool ReadLine(std::u16string& line) = 0;
  // True when whoever types already sees the line (a terminal): it is not echoed.
  virtual bool ShowsInput() const = 0;
};

// The source the prompts read from (not owned; null: none). Once it is exhausted,
// every prompt is cancelled (RTCAN) and the command prompt reports the end of input.
void SetInputSource(InputSource* source);
// True after the input source has run out.
bool InputEnded();

// Shows the prompt and reads the next item whole, as a text prompt that allows
// blanks does (for a user-interface driver that takes its actions from the host's
// input); RTNORM, or RTCAN for Esc and the end of input. A transparent command
// ('XL ...) is not run but given to the driver, which switches to its application.
int ReadHostInput(const std::u16string& prompt, std::u16string& text);

// A transparent command: runs while a prompt waits ('NAME arguments) and gets the
// text after its name. An empty function removes the command.
using TransparentCommand = std::function<void(const std::u16string& arguments)>;
void RegisterTransparentCommand(const std::u16string& name, TransparentCommand command);

// The host's own commands (NEW, OPEN, ...): found before any module's command, also
// by acedCommandS. An empty function removes the command.
using HostCommand = std::function<void()>;
void RegisterHostCommand(const std::u16string& name, HostCommand command);
// The host's own commands, sorted; the loaded modules' commands (local names) by group.
std::vector<std::u16string> HostCommandNames();
std::vector<std::pair<std::u16string, std::vector<std::u16string>>> ModuleCommandNames();

// Called by a host command that fails: the answers given with it (acedCommandS)
// are dropped instead of being run as commands, as an error ends a script or a
// menu macro in the host.
void CancelCommandInput();

// Dispatches the timers that are due (gm/MessagePump.h), runs the expressions queued
// with ads_queueexpr, then asks "Command: " and runs the command typed. False when
// the input has ended.
bool RunCommandPrompt();
// Runs a command by name as typed at the command prompt ("." and "_" prefixes
// included). Modules' modal commands run inside an automatic lock of the current
// document. False, with the host's line, when there is no such command.
bool RunCommand(const std::u16string& typedName);

// Sends an application message to every loaded module, in load order.
void SendAppMessage(AcRx::AppMsgCode msg, void* pkt);
// Unloads every module, the last loaded first.
void UnloadAllModules();
std::vector<std::u16string> LoadedModules();

// Menus (the format of menu files is described with cadshell --help). The menu bar
// holds the pull-downs of the host's base menu, then what menu commands insert;
// menu groups that the user loads are remembered in the profile, so the next run
// loads them again (RestoreMenuGroups).
bool SetBaseMenu(const std::string& menuText, std::string& error);
std::vector<std::u16string> MenuBarTitles();
// Loads a menu file; false, with one line on the command line, when it cannot be read
// or its group is loaded already.
bool LoadMenuGroup(const std::u16string& path);
// Unloads a group: its pull-downs leave the menu bar and the profile forgets it;
// false when no such group is loaded.
bool UnloadMenuGroup(const std::u16string& name);
// Loads the groups the profile remembers (a file that can no longer be read is
// reported and forgotten) and puts the menu bar back as the workspace kept it.
void RestoreMenuGroups();
// "Pull-down > Item" of the first menu item (of the base menu, then of the loaded
// groups) whose macro runs the command of that local name; empty when none does.
std::u16string MenuItemOfCommand(const std::u16string& localName);
// Runs the macro of an item (both counted from 1) of a pull-down of the menu bar, as
// typed input; false when there is no such item.
bool PickMenuItem(int barPosition, int itemPosition);

struct ProgressMeter {
  bool shown = false;
  std::u16string label;
  int minPos = 0;
  int maxPos = 0;
  int pos = 0;
};
ProgressMeter CurrentProgressMeter();

// The class-library object of the main frame window, for acedGetAcadFrame.
void SetAcadFrame(CWnd* pFrame);

// The module handle last pushed with pushResourceHandle; null when none is pushed.
HINSTANCE CurrentResourceHandle();

}  // namespace gm::cad
