// The transparent command 'XL: what the person does in the stand-in Excel while a
// command waits or a dialog is open (the language of gm::xl::CExcelUser::RunCommand).
#pragma once

namespace gm::cadshell {

void RegisterExcelCommands();
void UnregisterExcelCommands();

}  // namespace gm::cadshell
