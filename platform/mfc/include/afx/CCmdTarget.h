// CCmdTarget: an object that handles commands and messages through a message map.
#pragma once
#include <afx/AfxMsgMap.h>
#include <afx/CObject.h>

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;

  // Runs the handler of a command (nCode CN_COMMAND) or control notification whose
  // id lies in an entry's range; TRUE when one took it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // The first entry, most derived map first, for the message with that code and id.
  const AFX_MSGMAP_ENTRY* FindEntry(UINT nMessage, UINT nCode, UINT nID) const;
};
