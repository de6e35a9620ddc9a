/*
 * Runs one console CAD session from start to end. ParseArguments turns the program's arguments
 * into Options; Run then sets up windows, commands, menus, drawing and modules, and reads commands
 * until QUIT or the end of the prompt loop. The commands sit in one static table whose functions
 * get the session's Impl, so the drawing and the quit flag are the state they share. Their
 * questions are answered from the input source that Run installs. Teardown closes the drawing
 * while the modules are still loaded, so that they hear of it.
 */
#include <gm/CadShell.h>

#include <acedads.h>
#include <gm/HostFace.h>
#include <gm/UiDriver.h>
#include <gm/Metafile.h>
#include <gm/Plot.h>
#include <gm/Utf.h>
#include <gm/xl/ExcelUser.h>
#include <objbase.h>
#include <rxregsvc.h>
#include <shlwapi.h>
#include <windows.h>

#include "ExcelCommands.h"
#include "HostDrawings.h"

#include <sstream>

namespace gm::cadshell {
namespace {

// Both windows use this one class, so it is registered once before them and unregistered once
// after them.
constexpr const WCHAR* kWindowClass = u"cadshell";

// The host's own pull-downs, in the host's menu file format.
const char* const kBaseMenu = R"(menugroup CADSHELL
popup file "&File"
item "&New" "^C^CNEW"
item "&Open..." "^C^COPEN"
item "&Save" "^C^CSAVE"
item "Save &As..." "^C^CSAVEAS"
separator
item "&Quit" "^C^CQUIT"
end
popup tools "&Tools"
item "Load &Application..." "^C^CAPPLOAD"
item "Load &Menu..." "^C^CMENULOAD"
end
)";

// Names padded to one column.
std::u16string Padded(const std::u16string& name, size_t width) {
  // A name that fills the column still gets one blank, so the text after it never touches it: at
  // width 12, OPEN gets 8 blanks and a name of 12 letters gets 1.
  return name + std::u16string(name.size() < width ? width - name.size() : 1, u' ');
}

// Both windows leave their messages to the default handling; the session is driven by the input
// source, not by window input.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A text answer that may hold blanks; empty after Esc or an empty answer.
std::u16string AskText(const ACHAR* prompt) {
  ACHAR answer[1024];
  // The 1 lets blanks into the answer; without it the first blank would end a path such as my
  // plan.dxf.
  const int rc = acedGetString(1, prompt, answer);
  if (rc == RTINPUTTRUNCATED) gm::cad::WriteCommandLine(u"\nThe answer is too long.");
  // An answer that was too long is dropped as a whole, so a caller sees it as empty and never
  // works with a cut name.
  return rc == RTNORM ? std::u16string(answer) : std::u16string();
}

// A file name as typed: blanks around it and the quotes around a name with blanks go.
std::u16string TypedPath(std::u16string path) {
  while (!path.empty() && (path.front() == u' ' || path.front() == u'\t')) path.erase(0, 1);
  while (!path.empty() && (path.back() == u' ' || path.back() == u'\t')) path.pop_back();
  // The size check keeps a lone quote, which is both first and last character, from counting as a
  // pair. Blanks inside the quotes stay, as the trimming is already done.
  if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"') path = path.substr(1, path.size() - 2);
  return path;
}

// The drawing's file: a name without an extension gets ".dxf".
std::u16string DrawingPath(const std::u16string& typed) {
  std::u16string path = TypedPath(typed);
  const size_t name = path.find_last_of(u"/\\");
  const size_t dot = path.rfind(u'.');
  // A dot counts as an extension only after the last slash: in /a.b/plan the dot is at 2 and the
  // slash at 4, so .dxf is added, while /a.b/plan.dwg stays as it is. An empty name stays empty.
  if (!path.empty() && (dot == std::u16string::npos || (name != std::u16string::npos && dot < name))) path += u".dxf";
  return path;
}

// A Yes/No question; only Yes (or the default when it is Yes and Enter is pressed) says yes.
int AskKeyword(const std::u16string& prompt, const ACHAR* keywords, std::u16string& answer) {
  // The flags are 0, so a bare Enter is accepted and comes back as RTNONE; each caller decides
  // what its default means. The keywords hold for the next prompt only, so this call must come
  // directly before it.
  acedInitGet(0, keywords);
  // Starts empty, so the answer is defined even when the prompt ends without a keyword.
  ACHAR reply[64] = {};
  const int rc = acedGetKword(prompt.c_str(), reply);
  answer = reply;
  return rc;
}

}  // namespace

// The registered commands hold this object's address, so it must stay alive and in place until
// UnregisterCommands has run.
struct CadShell::Impl {
  HostDrawings drawings;
  HWND frame = nullptr;
  HWND view = nullptr;
  // Set by QUIT and looked at by Run between commands, so the command that sets it still finishes.
  bool quit = false;

  bool SaveAs();
  bool ConfirmReplace(const std::u16string& path);
  bool SaveChangesFirst();
  void CreateWindows();
  void DestroyWindows();
  void RegisterCommands();
  void UnregisterCommands();

  // The host's own commands: the name, what HELP says it does, and what it does.
  struct Command {
    const char16_t* name;
    const char16_t* does;
    // A plain function pointer: the table's lambdas can capture nothing and reach the session only
    // through shell.
    void (*run)(Impl& shell);
  };
  // The size comes from the definition further down, so functions that loop over the table have to
  // be defined after it.
  static const Command kCommands[];
  static std::u16string CommandListing();
};

// Asks for a file and saves the drawing there; an existing file is replaced only when
// the user says so.
bool CadShell::Impl::SaveAs() {
  const std::u16string typed = AskText(u"\nSave drawing as: ");
  // False means that nothing was saved, whatever the cause; SaveChangesFirst relies on this to
  // keep the drawing open.
  if (TypedPath(typed).empty()) return false;
  // The question about replacing is asked for the completed name: typing plan checks plan.dxf, the
  // file that would be written.
  const std::u16string path = DrawingPath(typed);
  if (PathFileExistsW(path.c_str()) && !ConfirmReplace(path)) return false;
  return drawings.Save(path);
}

bool CadShell::Impl::ConfirmReplace(const std::u16string& path) {
  std::u16string answer;
  const int rc = AskKeyword(u"\n" + path + u" already exists. Do you want to replace it? [Yes/No] <No>: ", u"Yes No", answer);
  // Enter (RTNONE) and Esc (RTCAN) are refused along with No, so a file is replaced only after an
  // explicit Yes.
  if (rc == RTNORM && answer == u"Yes") return true;
  gm::cad::WriteCommandLine(u"\nThe drawing was not saved.");
  return false;
}

// Before the drawing is closed for another: a changed drawing is saved when the user
// says so; false when the user cancels (Esc, or a save that did not happen).
bool CadShell::Impl::SaveChangesFirst() {
  if (!drawings.Modified()) return true;
  const std::u16string name = drawings.FileName().empty() ? u"the new drawing" : drawings.FileName();
  std::u16string answer;
  const int rc = AskKeyword(u"\nSave changes to " + name + u"? [Yes/No/Cancel] <Yes>: ", u"Yes No Cancel", answer);
  // Enter counts as the Yes shown as the default. The result of the save is the answer here, so a
  // failed save also stops NEW and OPEN from dropping the changes.
  if (rc == RTNONE || (rc == RTNORM && answer == u"Yes"))
    return drawings.FileName().empty() ? SaveAs() : drawings.Save(u"");
  // Only an explicit No gives the changes up; Cancel and Esc both end in false.
  return rc == RTNORM && answer == u"No";
}

void CadShell::Impl::CreateWindows() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = FrameProc;
  wc.lpszClassName = kWindowClass;
  // The class has to exist before either window can be created from it.
  RegisterClassW(&wc);
  frame = CreateWindowExW(0, kWindowClass, u"cadshell", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 1024, 768,
                          nullptr, nullptr, nullptr, nullptr);
  // As a child of the frame, this window is destroyed together with it.
  view = CreateWindowExW(0, kWindowClass, u"Drawing", WS_CHILD, 0, 0, 1024, 700, frame, nullptr, nullptr, nullptr);
  gm::cad::SetHostWindows(frame, view);
}

void CadShell::Impl::DestroyWindows() {
  // The host forgets the handles first, so it does not give out windows that are about to go.
  gm::cad::SetHostWindows(nullptr, nullptr);
  if (frame) DestroyWindow(frame);
  frame = view = nullptr;
  // A class can be unregistered only when none of its windows is left, hence after DestroyWindow.
  UnregisterClassW(kWindowClass, nullptr);
}

// A new row is enough to have a command registered, unregistered and listed by HELP, as those loop
// over this table. HelpText has its own written list and must be changed with it.
const CadShell::Impl::Command CadShell::Impl::kCommands[] = {
    {u"NEW", u"starts a new drawing (offers to save a changed one first)",
     [](Impl& shell) {
       // The question has to come first, because New closes the current drawing.
       if (shell.SaveChangesFirst()) shell.drawings.New();
     }},
    {u"OPEN", u"opens a drawing (DXF; offers to save a changed one first)",
     [](Impl& shell) {
       if (!shell.SaveChangesFirst()) return;
       std::u16string path = TypedPath(AskText(u"\nDrawing to open: "));
       if (path.empty()) return;
       // The name as typed wins; .dxf is tried only when no such file exists. For plan that means
       // plan first, then plan.dxf. When neither exists the typed name is kept, and Open reports
       // it as the user wrote it.
       if (!PathFileExistsW(path.c_str()) && PathFileExistsW(DrawingPath(path).c_str())) path = DrawingPath(path);
       shell.drawings.Open(path);
     }},
    {u"SAVE", u"saves the drawing to its file (asks for one the first time)",
     [](Impl& shell) {
       // With an empty path Save writes to the drawing's own file without a question about
       // replacing it.
       if (!shell.drawings.FileName().empty())
         shell.drawings.Save(u"");
       else
         shell.SaveAs();
     }},
    {u"SAVEAS", u"saves the drawing as a DXF file (asks before replacing one)", [](Impl& shell) { shell.SaveAs(); }},
    {u"QUIT", u"ends the session without saving", [](Impl& shell) { shell.quit = true; }},
    {u"APPLOAD", u"loads a module",
     [](Impl&) {
       const std::u16string path = AskText(u"\nModule to load: ");
       if (!path.empty()) acrxLoadModule(path.c_str(), true);
     }},
    {u"MENULOAD", u"loads a menu file; the profile remembers its group",
     [](Impl&) {
       const std::u16string path = AskText(u"\nMenu file to load: ");
       if (!path.empty()) gm::cad::LoadMenuGroup(path);
     }},
    {u"MENUUNLOAD", u"unloads a menu group and forgets it",
     [](Impl&) {
       const std::u16string name = AskText(u"\nMenu group to unload: ");
       if (name.empty()) return;
       if (gm::cad::UnloadMenuGroup(name))
         gm::cad::WriteCommandLine(u"\nMenu group " + name + u" unloaded.");
       else
         gm::cad::WriteCommandLine(u"\nNo menu group " + name + u" is loaded.");
     }},
    {u"MENUBAR", u"lists the pull-downs of the menu bar",
     [](Impl&) {
       std::u16string line = u"\nMenu bar:";
       // Only tells the first title from the later ones: titles A and B give "Menu bar: A | B".
       int position = 0;
       for (const std::u16string& title : gm::cad::MenuBarTitles())
         line += (position++ ? u" | " : u" ") + title;
       gm::cad::WriteCommandLine(line);
     }},
    {u"MENUPICK", u"runs a menu item, given as PULLDOWN.ITEM (from 1)",
     [](Impl&) {
       const std::u16string item = AskText(u"\nMenu item (pull-down.item): ");
       const size_t dot = item.find(u'.');
       // 1.2 gives pull-down 1 and item 2. Without a dot both numbers are 0, which lies outside
       // the counting from 1; _wtoi also gives 0 for text that is no number.
       const int pullDown = dot == std::u16string::npos ? 0 : _wtoi(item.substr(0, dot).c_str());
       const int entry = dot == std::u16string::npos ? 0 : _wtoi(item.substr(dot + 1).c_str());
       // The empty test comes first, so after Esc nothing is picked and no message appears.
       if (!item.empty() && !gm::cad::PickMenuItem(pullDown, entry))
         gm::cad::WriteCommandLine(u"\nThe menu bar has no item " + item + u".");
     }},
    {u"WMFIN", u"imports a Windows metafile as a block and inserts it", [](Impl&) { gm::cad::wmf::MetafileImportCommand(); }},
    {u"PLOT", u"draws the drawing as on white paper into a PNG or PDF file", [](Impl&) { gm::cad::plot::PlotCommand(); }},
    {u"HELP", u"lists the commands and what they do", [](Impl&) { gm::cad::WriteCommandLine(CommandListing()); }},
    {u"?", u"the same as HELP", [](Impl&) { gm::cad::WriteCommandLine(CommandListing()); }},
};

// What HELP shows: the commands there are now, then how prompts, dialogs and Excel
// are answered.
std::u16string CadShell::Impl::CommandListing() {
  std::u16string text = u"\nHost commands:";
  // The names come from the host's registry and the descriptions from the table, so a registered
  // name without a row is still listed, just without a text.
  for (const std::u16string& name : gm::cad::HostCommandNames()) {
    // The longest name in the table, MENUUNLOAD, has 10 letters, so 12 columns keep the
    // descriptions aligned.
    text += u"\n  " + Padded(name, 12);
    for (const Command& command : kCommands)
      if (name == command.name) text += command.does;
  }
  const auto modules = gm::cad::ModuleCommandNames();
  text += modules.empty() ? u"\nNo module commands (no module is loaded)."
                          : u"\nCommands of the loaded modules, with the menu item that runs each:";
  for (const auto& [group, names] : modules) {
    text += u"\n  " + group + u":";
    for (const std::u16string& name : names) {
      const std::u16string item = gm::cad::MenuItemOfCommand(name);
      text += u"\n    " + Padded(name, 34) + (item.empty() ? u"(no menu item)" : item);
    }
  }
  text += u"\nTransparent commands, also while a prompt waits (what the person does in Excel):\n";
  // HelpText ends with the same two texts but leaves them in UTF-8; here they are converted for
  // the command line.
  text += gm::FromUtf8(gm::xl::CExcelUser::CommandHelp());
  text += gm::FromUtf8(gm::ui::ActionLanguageHelp());
  return text;
}

void CadShell::Impl::RegisterCommands() {
  // The reference stays good after the loop because it refers to the static table's row, not to a
  // loop copy.
  for (const Command& command : kCommands) gm::cad::RegisterHostCommand(command.name, [this, &command] { command.run(*this); });
}

void CadShell::Impl::UnregisterCommands() {
  // Replaces every handler, each of which holds this, so that no command can reach the Impl
  // afterwards.
  for (const Command& command : kCommands) gm::cad::RegisterHostCommand(command.name, nullptr);
}

CadShell::CadShell() : m_pImpl(std::make_unique<Impl>()) {}

// Defined here because deleting m_pImpl needs the complete Impl.
CadShell::~CadShell() = default;

int CadShell::Run(const Options& options, gm::cad::InputSource& input) {
  Impl& impl = *m_pImpl;
  // Reset so that a QUIT in an earlier Run does not end this one before its first prompt.
  impl.quit = false;
  // The host's thread is an OLE apartment, as the real host's is: modules reach Excel from it.
  CoInitialize(nullptr);
  // Windows, commands and menus come before the drawing and the modules, so a module finds them in
  // place when it loads.
  impl.CreateWindows();
  impl.RegisterCommands();
  RegisterExcelCommands();
  std::string error;
  gm::cad::SetBaseMenu(kBaseMenu, error);
  gm::cad::RestoreMenuGroups();
  // What the command line names and cannot be loaded fails the run, after the script.
  bool failed = false;
  if (!options.drawing.empty() && !impl.drawings.Open(gm::FromUtf8(options.drawing))) failed = true;
  // Covers both cases, no drawing named and one that could not be opened, so the modules load with
  // a drawing present.
  if (!impl.drawings.IsOpen()) impl.drawings.New();
  for (const std::string& module : options.modules)
    if (!acrxLoadModule(gm::FromUtf8(module).c_str(), false)) failed = true;

  gm::cad::SetInputSource(&input);
  // Each round handles one command prompt; the loop ends after QUIT or when the prompt reports
  // false.
  while (!impl.quit && gm::cad::RunCommandPrompt()) {
  }
  // The input belongs to the caller, so the host must not keep its address after Run.
  gm::cad::SetInputSource(nullptr);

  // Has to come before UnloadAllModules, or the modules would miss the message that the drawing is
  // closed.
  impl.drawings.Close();
  gm::cad::UnloadAllModules();
  impl.UnregisterCommands();
  UnregisterExcelCommands();
  impl.DestroyWindows();
  gm::cad::WriteCommandLine(u"\n");
  // Pairs with CoInitialize and comes after the modules are unloaded, since they may use COM until
  // then.
  CoUninitialize();
  return failed ? 1 : 0;
}

bool ParseArguments(const std::vector<std::string>& arguments, Options& options, std::string& error) {
  // Nothing from an earlier call survives. After a false return options may be partly filled, and
  // only error matters.
  options = Options{};
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-h" || argument == "--help") {
      // Parsing goes on, so a wrong argument after --help still gives an error instead of the
      // help.
      options.help = true;
    } else if (argument == "--load" || argument == "--script") {
      // Checked before ++i takes the following argument as the value, whatever that looks like.
      if (i + 1 >= arguments.size()) {
        error = argument + " needs a file";
        return false;
      }
      // --load may be repeated, and Run loads the modules in the order given. A second --script is
      // noticed because the first left options.script filled.
      if (argument == "--load")
        options.modules.push_back(arguments[++i]);
      else if (options.script.empty())
        options.script = arguments[++i];
      else {
        error = "only one --script can be given";
        return false;
      }
    } else if (argument.rfind("-", 0) == 0) {
      // The search is held to position 0, so -x is refused here while plan-2.dxf passes on as a
      // drawing.
      error = "unknown option " + argument;
      return false;
    } else if (options.drawing.empty()) {
      options.drawing = argument;
    } else {
      error = "only one drawing can be given";
      return false;
    }
  }
  return true;
}

std::string HelpText() {
  return std::string(R"(usage: cadshell [--load MODULE]... [--script FILE] [DRAWING.dxf]

A console CAD host. It opens the drawing (or starts a new one), loads the modules
and then reads commands and answers, one per line, from the script and then from
the terminal (without --script: from standard input). A prompt that finds no more
input is cancelled; at the end of input the host quits.

Input
  One command or answer per line. At the command prompt a blank ends the command
  name; the rest of the line answers its first prompt. An empty line is Enter.
  ^C               Esc: cancels the prompt or the command.
  'NAME ARGUMENTS  a transparent command; it runs while a prompt waits and does not
                   answer it.
  _NAME            a command by its global name; .NAME a host command.
  Objects are picked by handle (hexadecimal, as in the drawing file) or L (last).
  "Select objects:" also takes ALL, P (previous), R (remove), A (add); an empty
  line ends the selection.
  Points: x,y[,z], @dx,dy[,dz] or @distance<degrees from the last point.

Exit status: 0; 1 when a module or the drawing named here could not be loaded (the
script still runs); 2 for arguments the host does not take; 3 when the platform folder
(GRIDMERE_PLATFORM_HOME) cannot be used, as the one line printed says.

Host commands (HELP or ? lists them with the loaded modules' commands)
  NEW, OPEN, SAVE, SAVEAS   drawings (DXF; other versions are read, saved as AutoCAD 2010).
                            SAVEAS asks before replacing a file; NEW and OPEN offer to
                            save a changed drawing first. A name without extension gets .dxf.
  APPLOAD                   loads a module
  MENULOAD                  loads a menu file; its group is remembered in the profile
  MENUUNLOAD                unloads a menu group and forgets it
  MENUBAR                   lists the pull-downs of the menu bar
  MENUPICK                  runs a menu item, given as PULLDOWN.ITEM (from 1)
  WMFIN                     imports a placeable Windows metafile as a block and
                            inserts it (point, X and Y scale, rotation)
  PLOT                      draws the drawing as on white paper into a PNG or PDF file
                            (by its extension), with the host's text layout and fonts;
                            the extents, or a window: PLOT out.png 0,0 100,50
  QUIT                      ends without saving

Menu files (UTF-8; "#" starts a comment line; texts with blanks in quotes)
  menugroup NAME
  popup ID "Title"
  item "Label" "macro"     (^C is Esc, ; is Enter; the macro ends with Enter)
  separator
  end

Excel (transparent, also while a command waits: what the person does in Excel)
)") + gm::xl::CExcelUser::CommandHelp() + "\n" + gm::ui::ActionLanguageHelp();
}

}  // namespace gm::cadshell
