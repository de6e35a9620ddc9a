/*
 * Puts a scratch folder on PATH, where a small shell script appends each target to a record file
 * that Targets polls and splits. PATH belongs to the whole process, so the constructor saves it
 * and the destructor restores it.
 */
#include <gmtest/FakeOpener.h>
#include <gmtest/Fixture.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace gmtest {

FakeOpener::FakeOpener(Mode mode) {
  m_folder = ScratchFolder();
  m_record = m_folder + "/opened";
  if (mode == kRecording) {
    // Each target ends with a NUL, so targets with any other character stay whole.
    const std::string script = m_folder + "/xdg-open";
    WriteFileBytes(script, "#!/bin/sh\nprintf '%s\\000' \"$1\" >> '" + m_record + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  const char* path = std::getenv("PATH");
  // Tells an unset PATH from an empty one, so the destructor can bring back either.
  m_hadPath = path != nullptr;
  if (path) m_savedPath = path;
  const std::string newPath = mode == kRecording && path ? m_folder + ":" + path : m_folder;
  setenv("PATH", newPath.c_str(), 1);
}

FakeOpener::~FakeOpener() {
  if (m_hadPath)
    setenv("PATH", m_savedPath.c_str(), 1);
  else
    unsetenv("PATH");
}

std::vector<std::string> FakeOpener::Targets(size_t count) const {
  std::vector<std::string> targets;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    targets.clear();
    const std::string bytes = ReadFileBytes(m_record);
    size_t start = 0;
    // Bytes after the last NUL are a target still being written and wait for the next round.
    for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
      targets.push_back(bytes.substr(start, end - start));
    // A count of 0 returns after the first read, without waiting.
    if (targets.size() >= count || std::chrono::steady_clock::now() > deadline) {
      std::sort(targets.begin(), targets.end());
      return targets;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace gmtest
