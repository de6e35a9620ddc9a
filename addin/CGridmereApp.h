// The add-in module's application object: it starts the ATL module with the object
// map and the type library's LIBID, and ends it.
#pragma once
#include <afxwin.h>

class CGridmereApp : public CWinApp {
 public:
  BOOL InitInstance() override;
  int ExitInstance() override;

 protected:
  DECLARE_MESSAGE_MAP()
};
