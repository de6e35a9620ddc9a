// A fresh drawing as the working database, the option store at the product's
// key, the command state as at load, and no current settings.
#pragma once
#include <CGridmere.h>
#include <CRegistry.h>
#include <GridmereKeys.h>
#include <GridmereState.h>
#include <dbapserv.h>
#include <dbmain.h>
#include <gm/Utf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tabletest {

// Texts compared as UTF-8, so that failures print readably.
inline std::string U8(LPCWSTR text) { return gm::ToUtf8(text ? text : u""); }
inline std::string U8(const CString& text) { return gm::ToUtf8(text.GetString()); }

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_db = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
    CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
    CGridmereState::Reset();
    CurrentSetup = nullptr;
  }
  void TearDown() override {
    CurrentSetup = nullptr;
    CGridmereState::Reset();
    CRegistry::SetRoot(nullptr, nullptr);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    m_db.reset();
  }

  AcDbDatabase* Db() const { return m_db.get(); }

 private:
  std::unique_ptr<AcDbDatabase> m_db;
};

// Runs the body and reports the cause of the CArchiveException it throws, or -1.
template <class Body>
int ArchiveFailure(Body body) {
  try {
    body();
  } catch (CArchiveException* e) {
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

// True when the body throws CInvalidArgException.
template <class Body>
bool ThrowsInvalidArg(Body body) {
  try {
    body();
  } catch (CInvalidArgException* e) {
    e->Delete();
    return true;
  }
  return false;
}

}  // namespace tabletest
