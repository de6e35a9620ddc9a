// Running commands: the command prompt, the host's own commands, modules'
// commands, commands run by a module (acedCommandS), and what waits for the host to
// be idle between commands: timers that are due and queued expressions (ads_queueexpr).
#include <acdocman.h>
#include <acedCmdNF.h>
#include <acedads.h>
#include <dbmain.h>
#include <gm/CadHost.h>
#include <gm/CompilerWarnings.h>
#include <gm/HostFace.h>
#include <gm/MessagePump.h>
#include <gm/Utf.h>
#include <gm/WideFormat.h>

#include "CommandTable.h"
#include "EditorInput.h"
#include "EditorText.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>

namespace gm::cad {
namespace {

// Keys are upper case, so every lookup has to go through Upper. The map is built on first use,
// which lets a command be registered during static initialization.
std::map<std::u16string, HostCommand>& HostCommands() {
  static std::map<std::u16string, HostCommand> commands;
  return commands;
}

// Each entry is one parsed expression: the command name first, then its answers.
std::deque<std::vector<std::u16string>>& QueuedExpressions() {
  static std::deque<std::vector<std::u16string>> queue;
  return queue;
}

// Runs the commands of an argument frame: an answer that no prompt took starts the
// next command.
int RunFrame(std::vector<std::u16string> items) {
  // While a command runs, its prompts take their answers from this same frame. With "A", "1", "B",
  // if A asks once it takes "1" and the loop then starts B; if A asks nothing, "1" is tried as a
  // command.
  ArgumentFrame frame(std::move(items));
  std::u16string name;
  while (frame.Take(name)) {
    if (!EchoSuppressed()) WriteCommandLine(u"\nCommand: " + name);
    // Stopping at an unknown name keeps its answers from being run as commands one after the
    // other.
    if (!RunCommand(name)) return RTERROR;
    if (frame.Cancelled()) return RTCAN;
  }
  return RTNORM;
}

void RunModuleCommand(AcRxFunctionPtr function, const std::u16string& name) {
  AcApDocument* pDoc = acDocManager->curDocument();
  // The document is remembered, as the command may make another one current, and it is unlocked
  // only if this lock succeeded. Catching every exception makes sure the unlock is reached.
  const bool locked = pDoc && acDocManager->lockDocument(pDoc, AcAp::kAutoWrite) == Acad::eOk;
  try {
    function();
  } catch (...) {
    WriteCommandLine(u"\nThe command " + Upper(name) + u" ended with an unexpected error.");
  }
  if (locked) acDocManager->unlockDocument(pDoc);
}

// Turns an entity name into its handle in text form, or into an empty answer when there is no such
// entity. A 64-bit handle has at most 16 hexadecimal digits, so 20 characters hold it with its
// terminator.
std::u16string EntityText(const Adesk::IntPtr* name) {
  AcDbObjectId id;
  ads_name ename = {name ? name[0] : 0, name ? name[1] : 0};
  ACHAR buffer[20] = {};
  if (acdbGetObjectId(id, ename) != Acad::eOk || !id.handle().getIntoAsciiBuffer(buffer, 20)) return u"";
  return buffer;
}

int RunArguments(int rtype, va_list ap) {
  std::vector<std::u16string> items;
  // The list ends at RTNONE or 0, and callers must supply one of them. Each value must be read
  // with exactly the type that was passed, or all later ones are misread.
  for (int type = rtype; type != RTNONE && type != 0; type = va_arg(ap, int)) {
    switch (type) {
      case RTSTR: {
        const ACHAR* text = va_arg(ap, const ACHAR*);
        items.emplace_back(text ? text : u"");
        break;
      }
      case RTSHORT:
      // A short is promoted to int when passed through an ellipsis, so both types are read as int.
      case RTLONG: items.push_back(FormatWide(u"%d", va_arg(ap, int))); break;
      case RTREAL: items.push_back(NumberText(va_arg(ap, double))); break;
      case RTPOINT:
      case RT3DPOINT: {
        const double* p = va_arg(ap, const double*);
        if (!p) return RTERROR;
        std::u16string text = NumberText(p[0]) + u"," + NumberText(p[1]);
        GM_BEGIN_GCC12_STRING_CONCAT
        if (type == RT3DPOINT) text += u"," + NumberText(p[2]);
        GM_END_GCC12_STRING_CONCAT
        items.push_back(text);
        break;
      }
      case RTENAME: items.push_back(EntityText(va_arg(ap, const Adesk::IntPtr*))); break;
      default:
        // The size of an unknown argument is not known either, so reading cannot go on past it.
        // Nothing has run yet at this point.
        std::fprintf(stderr, "acedCommandS: answers of type %d are not implemented by this host\n", type);
        return RTERROR;
    }
  }
  return items.empty() ? RTNORM : RunFrame(std::move(items));
}

// Reads the strings of (command "NAME" "answer" ...).
bool ParseCommandExpression(const std::u16string& expr, std::vector<std::u16string>& items) {
  // (command "LINE" "0,0") gives the items LINE and 0,0. Only string literals are accepted; on a
  // false result items may be partly filled and must not be used.
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < expr.size() && (IsBlank(expr[i]) || expr[i] == u'\n' || expr[i] == u'\r')) ++i;
  };
  skipBlanks();
  if (i >= expr.size() || expr[i] != u'(') return false;
  ++i;
  skipBlanks();
  const std::u16string word = u"command";
  if (!SameText(expr.substr(i, word.size()), word)) return false;
  i += word.size();
  for (;;) {
    const size_t before = i;
    skipBlanks();
    if (i >= expr.size()) return false;
    if (expr[i] == u')') break;
    // Comparing i with before demands a blank ahead of each string, so (command"LINE") is refused.
    if (expr[i] != u'"' || i == before) return false;
    std::u16string text;
    for (++i; i < expr.size() && expr[i] != u'"'; ++i) {
      // A backslash makes the next character literal: \" gives a quote, and \n gives the letter n,
      // not a line break.
      if (expr[i] == u'\\' && i + 1 < expr.size()) ++i;
      text += expr[i];
    }
    if (i >= expr.size()) return false;
    ++i;
    items.push_back(text);
  }
  ++i;
  skipBlanks();
  // Text after the closing parenthesis is refused, and so is (command) with no strings.
  return i == expr.size() && !items.empty();
}

}  // namespace

// An empty function removes the command; registering a name again replaces what it had.
void RegisterHostCommand(const std::u16string& name, HostCommand command) {
  if (command)
    HostCommands()[Upper(name)] = std::move(command);
  else
    HostCommands().erase(Upper(name));
}

std::vector<std::u16string> HostCommandNames() {
  std::vector<std::u16string> names;
  for (const auto& [name, command] : HostCommands()) names.push_back(name);
  return names;
}

bool RunCommand(const std::u16string& typedName) {
  std::u16string name = Trim(typedName);
  bool global = false;
  // Both prefixes are stripped in any order, but only the underscore asks for the global name:
  // "_.LINE" looks up LINE as global, ".LINE" tries the local name first.
  while (!name.empty() && (name[0] == u'.' || name[0] == u'_')) {
    if (name[0] == u'_') global = true;
    name.erase(0, 1);
  }
  if (!name.empty()) {
    auto host = HostCommands().find(Upper(name));
    if (host != HostCommands().end()) {
      // The copy keeps the function alive if the command replaces or unregisters itself while
      // running. Host commands are found first, so they win over a module's command of the same
      // name.
      HostCommand command = host->second;
      command();
      return true;
    }
    AcEdCommand* pCommand = global ? acedRegCmds->lookupGlobalCmd(name.c_str()) : nullptr;
    if (!global) {
      pCommand = acedRegCmds->lookupLocalCmd(name.c_str());
      if (!pCommand) pCommand = acedRegCmds->lookupGlobalCmd(name.c_str());
    }
    if (pCommand) {
      RunModuleCommand(pCommand->functionAddr(), name);
      return true;
    }
  }
  WriteCommandLine(u"\nUnknown command \"" + Upper(Trim(typedName)) + u"\".");
  return false;
}

// One round of the prompt; false means that input has ended and the caller should stop. A
// cancelled prompt or an unknown command still returns true.
bool RunCommandPrompt() {
  DispatchDueTimers();
  while (!QueuedExpressions().empty()) {
    // The entry leaves the queue before it runs, because its commands may queue more. Those are
    // run by this same loop, ahead of the prompt.
    std::vector<std::u16string> items = std::move(QueuedExpressions().front());
    QueuedExpressions().pop_front();
    RunFrame(std::move(items));
  }
  std::u16string text;
  if (ReadItem(u"\nCommand: ", InputRule::kCommandName, text) != RTNORM) return !InputEnded();
  if (!text.empty()) RunCommand(text);
  return true;
}

}  // namespace gm::cad

int acedCommandS(int rtype, ...) {
  va_list ap;
  va_start(ap, rtype);
  const int result = gm::cad::RunArguments(rtype, ap);
  va_end(ap);
  return result;
}

int acedCommand(int rtype, ...) {
  va_list ap;
  va_start(ap, rtype);
  const int result = gm::cad::RunArguments(rtype, ap);
  va_end(ap);
  return result;
}

// The expression is parsed at once, so a malformed one is reported to the caller, but it runs only
// when RunCommandPrompt next empties the queue. RTNORM therefore means queued, not carried out.
int ads_queueexpr(const ACHAR* expr) {
  std::vector<std::u16string> items;
  if (!expr || !gm::cad::ParseCommandExpression(expr, items)) {
    std::fprintf(stderr, "ads_queueexpr(%s): this host runs only (command \"NAME\" \"answer\" ...)\n",
                 gm::ToUtf8(expr).c_str());
    return RTERROR;
  }
  gm::cad::QueuedExpressions().push_back(std::move(items));
  return RTNORM;
}
