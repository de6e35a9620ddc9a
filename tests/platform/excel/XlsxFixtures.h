// The workbook fixtures, written when first asked for by the independent writers of
// tests/fixtures/xlsx/make_fixtures.py.
#pragma once
#include <gm/xl/Workbook.h>

#include <memory>
#include <string>

namespace xltest {

// The path of a generated fixture (shared by the tests: never changed).
std::string Fixture(const std::string& name);
// A copy of a fixture in the running test's scratch folder, to change or save over.
std::string CopyOfFixture(const std::string& name);
std::unique_ptr<gm::xl::CWorkbook> OpenFixture(const std::string& name);
std::u16string Wide(const std::string& path);
// The message of the CXlError that opening the file throws; empty when it opens.
std::string OpenError(const std::string& path);
// Runs a Python snippet with the workbook's path as sys.argv[1]; returns its output.
std::string RunPython(const std::string& code, const std::string& path);

}  // namespace xltest
