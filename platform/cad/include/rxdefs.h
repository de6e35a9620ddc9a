// Application messages the host sends a loaded module through its entry point,
// and what the entry point answers.
#pragma once

namespace AcRx {

enum AppMsgCode {
  kNullMsg = 0,
  kInitAppMsg = 1,    // the module was loaded (the data: its module object)
  kUnloadAppMsg = 2,  // the module is about to be unloaded (the data: its module object)
  kLoadDwgMsg = 3,    // a drawing was opened or created (the data: its AcApDocument)
  kUnloadDwgMsg = 4,  // a drawing is about to be closed (the data: its AcApDocument)
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
  kDependencyMsg = 10,
  kNoDependencyMsg = 11,
  kOleUnloadAppMsg = 12,
  kPreQuitMsg = 13,
  kInitDialogMsg = 14,
  kEndDialogMsg = 15,
  kSuspendMsg = 16
};

// kRetError from kInitAppMsg refuses the load.
enum AppRetCode { kRetOK = 0, kRetError = 3 };

}  // namespace AcRx
