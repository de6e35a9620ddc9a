// A fresh default drawing as the working database, with the command line and the
// message boxes captured.
#pragma once
#include <dbapserv.h>
#include <dbmain.h>
#include <gm/HostFace.h>
#include <gm/MessageBoxHook.h>
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>
#include <winuser.h>

#include <memory>
#include <string>
#include <vector>

namespace supporttest {

struct ShownBox {
  std::string text;
  std::string caption;
  UINT type;
};

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CommandLine().clear();
    Boxes().clear();
    m_previousLine = gm::cad::SetCommandLineHandler(&CaptureLine);
    m_previousBox = gm::SetMessageBoxHandler(&CaptureBox);
    m_db = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    m_db.reset();
    gm::cad::SetCommandLineHandler(m_previousLine);
    gm::SetMessageBoxHandler(m_previousBox);
  }

  AcDbDatabase* Db() const { return m_db.get(); }
  // Saves the drawing, checks the file, and makes the drawing read back from it the
  // working database in place of the one saved.
  void SaveAndReopen(const std::string& name) {
    const std::string dxf = gmtest::ScratchFolder() + "/" + name;
    ASSERT_EQ(m_db->dxfOut(gm::FromUtf8(dxf).c_str()), Acad::eOk) << gm::ToUtf8(m_db->dxfErrorText());
    EXPECT_EQ(gmtest::CheckDxf(dxf), "");
    auto read = std::make_unique<AcDbDatabase>(false, true);
    ASSERT_EQ(read->readDwgFile(gm::FromUtf8(dxf).c_str()), Acad::eOk) << gm::ToUtf8(read->dxfErrorText());
    acdbHostApplicationServices()->setWorkingDatabase(read.get());
    m_db = std::move(read);
  }
  // Everything printed on the command line since the test began, as UTF-8.
  static std::string& CommandLine() {
    static std::string text;
    return text;
  }
  static std::vector<ShownBox>& Boxes() {
    static std::vector<ShownBox> boxes;
    return boxes;
  }
  // The answer every captured message box gives.
  static int& BoxAnswer() {
    static int answer = IDOK;
    return answer;
  }

 private:
  static void CaptureLine(const std::u16string& text) { CommandLine() += gm::ToUtf8(text); }
  static int CaptureBox(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    Boxes().push_back({gm::ToUtf8(text), gm::ToUtf8(caption), type});
    return BoxAnswer();
  }

  std::unique_ptr<AcDbDatabase> m_db;
  gm::cad::CommandLineHandler m_previousLine = nullptr;
  gm::MessageBoxHandler m_previousBox = nullptr;
};

}  // namespace supporttest
