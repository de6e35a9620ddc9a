/*
 * Runs the registration tool as a separate process and checks its exit code, its output and the
 * keys it leaves in the registry. The exit code tells how far a run came: 1 for bad usage, 3 for a
 * module that does not load, 4 for a missing entry point and 5 for one that fails.
 */
#include <windows.h>

#include "ComTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Being able to open the key is proof enough; its value is not read.
bool CounterRegistered() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, u"GridmereTest.Counter\\CLSID", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

TEST(Regsvr, RegistersAndUnregistersAServer) {
  comtest::RegsvrRun run = comtest::RunRegsvr(std::string("'") + GM_TEST_SERVER + "'");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("DllRegisterServer in"), std::string::npos) << run.output;
  EXPECT_TRUE(CounterRegistered());
  // Needs the registration above, so that there is a key whose removal can be seen.
  run = comtest::RunRegsvr(std::string("/u /s '") + GM_TEST_SERVER + "'");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "") << "silent";
  EXPECT_FALSE(CounterRegistered());
}

struct FailureCase {
  const char* name;
  std::string arguments;
  int exitCode;
  const char* message;
};

TEST(Regsvr, FailuresAreReportedWithTheirExitCodes) {
  // The failing server serves two rows: with /u it lacks the entry point, giving 4, and without it
  // the entry point is found but fails, giving 5.
  const FailureCase cases[] = {
      {"no module", "", 1, "usage: regsvr"},
      {"unknown option", "/x module.dll", 1, "usage: regsvr"},
      {"missing module", "/no/such/module.dll", 3, "failed to load: The specified module could not be found."},
      {"not a module", std::string("'") + GRIDMERE_SOURCE_FILE + "'", 3, "failed to load"},
      {"no entry point", std::string("/u '") + GM_FAILING_SERVER + "'", 4, "entry point DllUnregisterServer was not found"},
      {"entry point fails", std::string("'") + GM_FAILING_SERVER + "'", 5, "DllRegisterServer in"},
  };
  for (const FailureCase& c : cases) {
    comtest::RegsvrRun run = comtest::RunRegsvr(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
  }
}

}  // namespace
