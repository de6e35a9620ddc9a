#include "ExcelCommands.h"

#include <gm/CadHost.h>
#include <gm/HostFace.h>
#include <gm/xl/ExcelUser.h>

namespace gm::cadshell {

void RegisterExcelCommands() {
  gm::cad::RegisterTransparentCommand(u"XL", [](const std::u16string& arguments) {
    gm::xl::CUserResult result = gm::xl::CExcelUser::RunCommand(arguments);
    if (!result.message.empty()) gm::cad::WriteCommandLine((result.ok ? u"\n" : u"\nExcel: ") + result.message);
  });
}

void UnregisterExcelCommands() { gm::cad::RegisterTransparentCommand(u"XL", nullptr); }

}  // namespace gm::cadshell
