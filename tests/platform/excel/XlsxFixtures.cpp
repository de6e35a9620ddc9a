#include "XlsxFixtures.h"

#include <gm/Utf.h>
#include <gm/xl/XlError.h>
#include <gmtest/Fixture.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace xltest {
namespace {

std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run: " + command);
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  int status = pclose(pipe);
  if (status != 0) throw std::runtime_error("'" + command + "' failed:\n" + output);
  return output;
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string Fixture(const std::string& name) {
  // Written on first use into a folder that lives until the test program ends.
  static const std::string folder = gmtest::ScratchFolder() + "/xlsx";
  std::string path = folder + "/" + name;
  if (!std::filesystem::exists(path))
    Shell("/usr/bin/python3 " + Quoted(gmtest::FixturePath("xlsx/make_fixtures.py")) + " " + Quoted(folder) + " " + Quoted(name) + " 2>&1");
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

std::string OpenError(const std::string& path) {
  try {
    gm::xl::CWorkbook::Open(Wide(path));
  } catch (const gm::xl::CXlError& error) {
    return error.what();
  }
  return {};
}

std::string RunPython(const std::string& code, const std::string& path) {
  return Shell("/usr/bin/python3 -c " + Quoted(code) + " " + Quoted(path) + " 2>&1");
}

}  // namespace xltest
