/*
 * Produces the workbook files that the Excel tests read, and wraps the steps they repeat: copying
 * a fixture, opening it, catching its open error and running Python on it. A fixture is generated
 * by a Python script the first time its name is asked for and reused from the same folder
 * afterwards. Python runs go through Shell, which turns a failing command into an exception.
 */
#include "XlsxFixtures.h"

#include <gm/Utf.h>
#include <gm/xl/XlError.h>
#include <gmtest/Fixture.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace xltest {
namespace {

// The exit code starts at -1, so a command that never reports one counts as failed. The exception
// carries the command's output.
std::string Shell(const std::string& command) {
  int exitCode = -1;
  std::string output = gmtest::RunCommand(command, exitCode);
  if (exitCode != 0) throw std::runtime_error("'" + command + "' failed:\n" + output);
  return output;
}

}  // namespace

std::string Fixture(const std::string& name) {
  // Written on first use into a folder that lives until the test program ends.
  static const std::string folder = gmtest::ScratchFolder() + "/xlsx";
  std::string path = folder + "/" + name;
  if (!std::filesystem::exists(path))
    Shell("/usr/bin/python3 " + gmtest::ShellQuoted(gmtest::FixturePath("xlsx/make_fixtures.py")) + " " + gmtest::ShellQuoted(folder) + " " + gmtest::ShellQuoted(name));
  // Catches a script that ends without error but writes no file of that name.
  if (!std::filesystem::exists(path)) throw std::runtime_error("no fixture " + name);
  return path;
}

std::string CopyOfFixture(const std::string& name) {
  std::string copy = gmtest::ScratchFolder() + "/" + name;
  std::filesystem::copy_file(Fixture(name), copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

std::u16string Wide(const std::string& path) { return gm::FromUtf8(path); }

std::unique_ptr<gm::xl::CWorkbook> OpenFixture(const std::string& name) { return gm::xl::CWorkbook::Open(Wide(Fixture(name))); }

// Catches CXlError alone; an exception of another type passes through and fails the calling test.
std::string OpenError(const std::string& path) {
  try {
    gm::xl::CWorkbook::Open(Wide(path));
  } catch (const gm::xl::CXlError& error) {
    return error.what();
  }
  return {};
}

std::string RunPython(const std::string& code, const std::string& path) {
  return Shell("/usr/bin/python3 -c " + gmtest::ShellQuoted(code) + " " + gmtest::ShellQuoted(path));
}

}  // namespace xltest
