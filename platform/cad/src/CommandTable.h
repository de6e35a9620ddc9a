// The registered commands, in groups; the most recently added group is searched
// first.
#pragma once
#include <accmd.h>

#include <memory>
#include <string>
#include <vector>

namespace gm::cad {

class CommandTable {
 public:
  static CommandTable& Instance();

  Acad::ErrorStatus Add(const ACHAR* group, const ACHAR* globalName, const ACHAR* localName, Adesk::Int32 flags,
                        AcRxFunctionPtr function, AcEdCommand** ppCommand);
  Acad::ErrorStatus Remove(const ACHAR* group, const ACHAR* globalName);
  Acad::ErrorStatus RemoveGroup(const ACHAR* group);
  AcEdCommand* Find(const ACHAR* name, bool global) const;
  // Removes every command whose function lies in the module (it is being unloaded).
  void RemoveCommandsOfModule(const void* moduleBase);

  // The local names of every group's commands, groups in registration order.
  std::vector<std::pair<std::u16string, std::vector<std::u16string>>> Listing() const;

  // A registered global name without its leading underscore.
  static std::u16string BareGlobalName(const std::u16string& name);

 private:
  struct Group {
    std::u16string name;
    std::vector<std::unique_ptr<AcEdCommand>> commands;
  };
  Group* FindGroup(const ACHAR* name);
  std::vector<Group> m_groups;
};

}  // namespace gm::cad
