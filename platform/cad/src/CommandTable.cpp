/*
 * Keeps registered commands in groups and finds them by global or local name. The AcEdCommandStack
 * calls at the end pass to one shared CommandTable, which owns the commands; callers get bare
 * pointers that last until the command is removed. New groups go to the end of the list and lookup
 * starts from there, so the latest group wins over an older one with the same name. Groups left
 * empty are dropped, and names compare without regard to case.
 */
#include "CommandTable.h"

#include <gm/CadHost.h>
#include <gm/Utf.h>
#include <tchar.h>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>

namespace gm::cad {
namespace {

bool IsBlankName(const ACHAR* name) {
  if (!name || !*name) return true;
  for (const ACHAR* p = name; *p; ++p)
    if (iswspace16(*p)) return true;  // a blank would end the name at the prompt
  return false;
}

bool SameName(const std::u16string& a, const std::u16string& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

// Gives the load address of the library the function lives in. dladdr knows loaded libraries only,
// so ask while the module is still mapped; an unknown address gives null.
const void* ModuleOf(AcRxFunctionPtr function) {
  Dl_info info{};
  return dladdr(reinterpret_cast<const void*>(function), &info) ? info.dli_fbase : nullptr;
}

}  // namespace

CommandTable& CommandTable::Instance() {
  static CommandTable table;
  return table;
}

std::vector<std::pair<std::u16string, std::vector<std::u16string>>> CommandTable::Listing() const {
  std::vector<std::pair<std::u16string, std::vector<std::u16string>>> listing;
  for (const Group& group : m_groups) {
    std::vector<std::u16string> names;
    for (const auto& command : group.commands) names.emplace_back(command->localName());
    if (!names.empty()) listing.emplace_back(group.name, std::move(names));
  }
  return listing;
}

std::vector<std::pair<std::u16string, std::vector<std::u16string>>> ModuleCommandNames() {
  return CommandTable::Instance().Listing();
}

// Strips one underscore: _LINE gives LINE, and __LINE gives _LINE.
std::u16string CommandTable::BareGlobalName(const std::u16string& name) {
  return !name.empty() && name[0] == u'_' ? name.substr(1) : name;
}

// The pointer reaches into m_groups, so use it before groups are added or removed.
CommandTable::Group* CommandTable::FindGroup(const ACHAR* name) {
  auto it = std::find_if(m_groups.begin(), m_groups.end(), [name](const Group& g) { return SameName(g.name, name); });
  return it == m_groups.end() ? nullptr : &*it;
}

Acad::ErrorStatus CommandTable::Add(const ACHAR* group, const ACHAR* globalName, const ACHAR* localName,
                                    Adesk::Int32 flags, AcRxFunctionPtr function, AcEdCommand** ppCommand) {
  // The blank tests come first because they also catch null, from which no string could be built
  // for BareGlobalName. A global name of a lone underscore is refused as well.
  if (IsBlankName(group) || IsBlankName(globalName) || IsBlankName(localName) || !function ||
      BareGlobalName(globalName).empty())
    return Acad::eInvalidInput;
  Group* pGroup = FindGroup(group);
  if (pGroup) {
    // Duplicates are looked for within this group: _LINE clashes with line here, while another
    // group may hold the same name.
    for (const auto& command : pGroup->commands) {
      if (SameName(BareGlobalName(command->m_globalName), BareGlobalName(globalName)) ||
          SameName(command->m_localName, localName))
        return Acad::eDuplicateKey;
    }
  } else {
    m_groups.push_back(Group{group, {}});
    pGroup = &m_groups.back();
  }
  auto command = std::unique_ptr<AcEdCommand>(new AcEdCommand);
  command->m_groupName = pGroup->name;
  command->m_globalName = globalName;
  command->m_localName = localName;
  command->m_flags = flags;
  command->m_function = function;
  // The table keeps ownership; the address stays good after the move into the list.
  if (ppCommand) *ppCommand = command.get();
  pGroup->commands.push_back(std::move(command));
  return Acad::eOk;
}

Acad::ErrorStatus CommandTable::Remove(const ACHAR* group, const ACHAR* globalName) {
  Group* pGroup = group && globalName ? FindGroup(group) : nullptr;
  if (!pGroup) return Acad::eKeyNotFound;
  const size_t removed = std::erase_if(pGroup->commands, [globalName](const auto& command) {
    return SameName(BareGlobalName(command->m_globalName), BareGlobalName(globalName));
  });
  if (!removed) return Acad::eKeyNotFound;
  // The empty group goes too, so a later Add puts it at the end of the list, where lookup begins.
  if (pGroup->commands.empty()) std::erase_if(m_groups, [](const Group& g) { return g.commands.empty(); });
  return Acad::eOk;
}

Acad::ErrorStatus CommandTable::RemoveGroup(const ACHAR* group) {
  if (!group) return Acad::eKeyNotFound;
  const size_t removed = std::erase_if(m_groups, [group](const Group& g) { return SameName(g.name, group); });
  return removed ? Acad::eOk : Acad::eKeyNotFound;
}

// A global lookup ignores one leading underscore on both sides; a local lookup compares names as
// they stand, so _LINE does not find a local LINE.
AcEdCommand* CommandTable::Find(const ACHAR* name, bool global) const {
  if (!name || !*name) return nullptr;
  const std::u16string wanted = global ? BareGlobalName(name) : std::u16string(name);
  for (auto group = m_groups.rbegin(); group != m_groups.rend(); ++group) {
    for (const auto& command : group->commands) {
      const std::u16string candidate = global ? BareGlobalName(command->m_globalName) : command->m_localName;
      if (SameName(candidate, wanted)) return command.get();
    }
  }
  return nullptr;
}

// Removes the commands whose functions lie in the module at moduleBase, since their code cannot be
// called once it is unloaded. Run it while the module is still mapped, or ModuleOf cannot match
// the addresses.
void CommandTable::RemoveCommandsOfModule(const void* moduleBase) {
  for (Group& group : m_groups) {
    std::erase_if(group.commands, [moduleBase](const auto& command) {
      if (ModuleOf(command->m_function) != moduleBase) return false;
      std::fprintf(stderr, "cadshell: the unloaded module left the command %s registered; it is removed\n",
                   gm::ToUtf8(command->m_globalName).c_str());
      return true;
    });
  }
  std::erase_if(m_groups, [](const Group& g) { return g.commands.empty(); });
}

}  // namespace gm::cad

Acad::ErrorStatus AcEdCommandStack::addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName,
                                               const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                                               AcRxFunctionPtr functionAddr, AcEdUIContext* UIContext, int,
                                               HINSTANCE, AcEdCommand** cmdPtrRet) {
  // Any flag bit but ACRX_CMD_TRANSPARENT is refused here, before the table is changed; flags of 0
  // pass.
  if (UIContext || (commandFlags & ~static_cast<Adesk::Int32>(ACRX_CMD_TRANSPARENT))) {
    std::fprintf(stderr, "addCommand(%s): context menus and command flags 0x%x are not implemented by this host\n",
                 gm::ToUtf8(cmdGlobalName).c_str(), static_cast<unsigned>(commandFlags));
    return Acad::eNotImplemented;
  }
  return gm::cad::CommandTable::Instance().Add(cmdGroupName, cmdGlobalName, cmdLocalName, commandFlags, functionAddr,
                                               cmdPtrRet);
}

Acad::ErrorStatus AcEdCommandStack::removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName) {
  return gm::cad::CommandTable::Instance().Remove(cmdGroupName, cmdGlobalName);
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const ACHAR* groupName) {
  return gm::cad::CommandTable::Instance().RemoveGroup(groupName);
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const ACHAR* cmdName) {
  return gm::cad::CommandTable::Instance().Find(cmdName, true);
}

AcEdCommand* AcEdCommandStack::lookupLocalCmd(const ACHAR* cmdName) {
  return gm::cad::CommandTable::Instance().Find(cmdName, false);
}

AcEdCommand* AcEdCommandStack::lookupCmd(const ACHAR* cmdName, bool globalFlag) {
  return gm::cad::CommandTable::Instance().Find(cmdName, globalFlag);
}

AcEdCommandStack* acedRegCmdsPtr() {
  static AcEdCommandStack stack;
  return &stack;
}
