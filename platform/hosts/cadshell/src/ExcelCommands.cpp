/*
 * Makes XL answer both at a waiting prompt and in an open dialog by registering one handler in two
 * places.
 */
#include "ExcelCommands.h"

#include <gm/CadHost.h>
#include <gm/HostFace.h>
#include <gm/UiDriver.h>
#include <gm/xl/ExcelUser.h>

namespace gm::cadshell {

namespace {

void RunExcelCommand(const std::u16string& arguments) {
  gm::xl::CUserResult result = gm::xl::CExcelUser::RunCommand(arguments);
  // Success shows the bare message, failure puts "Excel: " before it; an empty message prints
  // nothing.
  if (!result.message.empty()) gm::cad::WriteCommandLine((result.ok ? u"\n" : u"\nExcel: ") + result.message);
}

}  // namespace

void RegisterExcelCommands() {
  gm::cad::RegisterTransparentCommand(u"XL", RunExcelCommand);
  gm::ui::RegisterApplication(u"XL", RunExcelCommand);
}

void UnregisterExcelCommands() {
  gm::cad::RegisterTransparentCommand(u"XL", nullptr);
  gm::ui::RegisterApplication(u"XL", nullptr);
}

}  // namespace gm::cadshell
