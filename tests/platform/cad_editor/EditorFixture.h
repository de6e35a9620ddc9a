// An editor with a new drawing as its current document, answers given in the
// test, and the command line captured.
#pragma once
#include <arxHeaders.h>
#include <gm/CadHost.h>
#include <gmtest/ScriptedInput.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace edtest {

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The answers for the next prompts, one per item.
  void Answer(std::initializer_list<const char16_t*> lines);
  // What the command line received since the last call.
  std::u16string TakeOutput();
  AcDbDatabase* db() const { return m_pDb.get(); }
  AcDbObjectId AddEntity(AcDbEntity* pEntity);
  std::u16string HandleOf(AcDbObjectId id);

  gmtest::ScriptedInput m_input;

 private:
  std::unique_ptr<AcDbDatabase> m_pDb;
  AcApDocument* m_pDoc = nullptr;
};

std::string Narrow(const std::u16string& text);

}  // namespace edtest
