// The command stack: commands that modules register in named groups. A command
// has a global name (typed with a leading underscore it is found in any language)
// and a local name; both are compared without regard to case, and a leading
// underscore of a registered global name is not part of the name.
#pragma once
#include <acadstrc.h>
#include <windef.h>

#include <string>

// Command flags: a modal command runs only at the command prompt; a transparent one
// may also run while another command waits for input ('NAME).
#define ACRX_CMD_MODAL 0x00000000
#define ACRX_CMD_TRANSPARENT 0x00000001

typedef void (*AcRxFunctionPtr)();

// A command's context menu; this host shows none, so none can be given.
class AcEdUIContext;

namespace gm::cad {
class CommandTable;
}

class AcEdCommand {
 public:
  AcEdCommand(const AcEdCommand&) = delete;
  AcEdCommand& operator=(const AcEdCommand&) = delete;

  const ACHAR* globalName() const { return m_globalName.c_str(); }
  const ACHAR* localName() const { return m_localName.c_str(); }
  const ACHAR* groupName() const { return m_groupName.c_str(); }
  Adesk::Int32 commandFlags() const { return m_flags; }
  AcRxFunctionPtr functionAddr() const { return m_function; }

 private:
  friend class gm::cad::CommandTable;
  AcEdCommand() = default;
  std::u16string m_groupName;
  std::u16string m_globalName;
  std::u16string m_localName;
  Adesk::Int32 m_flags = 0;
  AcRxFunctionPtr m_function = nullptr;
};

class AcEdCommandStack {
 public:
  // eInvalidInput for a missing or blank name or function; eDuplicateKey when the
  // group already has a command of that global or local name; eNotImplemented
  // (with a line on stderr) for a context menu or a flag this host does not offer.
  Acad::ErrorStatus addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName, const ACHAR* cmdLocalName,
                               Adesk::Int32 commandFlags, AcRxFunctionPtr functionAddr,
                               AcEdUIContext* UIContext = nullptr, int fcode = -1,
                               HINSTANCE hResourceHandle = nullptr, AcEdCommand** cmdPtrRet = nullptr);
  // eKeyNotFound when the group or the command is not there.
  Acad::ErrorStatus removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName);
  Acad::ErrorStatus removeGroup(const ACHAR* groupName);

  // The command of that name in the most recently added group that has one; null
  // when there is none. A typed leading underscore is ignored by the global lookup.
  AcEdCommand* lookupGlobalCmd(const ACHAR* cmdName);
  AcEdCommand* lookupLocalCmd(const ACHAR* cmdName);
  AcEdCommand* lookupCmd(const ACHAR* cmdName, bool globalFlag);
};

AcEdCommandStack* acedRegCmdsPtr();
#define acedRegCmds acedRegCmdsPtr()
