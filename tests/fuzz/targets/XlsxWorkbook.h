// What the xlsx targets share: a workbook read from a package, every cell shown as the
// spreadsheet's range import asks for it, and the seed workbooks of the fixture script.
#pragma once
#include "FuzzTarget.h"

#include <gm/xl/Package.h>

#include <string>
#include <utility>
#include <vector>

namespace gmfuzz {

// Reads the package as a workbook and asks every cell (up to a bound) for its text,
// value, runs and format; a refusal (CXlError) ends it quietly.
void ReadWorkbook(gm::xl::CPackage package);
// The fixture script's workbooks (name, path), written into the seeds' scratch folder.
std::vector<std::pair<std::string, std::string>> FixtureWorkbooks(Seeds& seeds);

}  // namespace gmfuzz
