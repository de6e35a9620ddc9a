/*
 * Gives each test a new drawing as the current document, feeds prompts from m_input and gathers
 * command line text in g_output. SetUp installs the capture before it opens the document, so text
 * written while opening is kept too. TearDown ends the input and closes the document before it
 * frees the database, which the document was given as a raw pointer.
 */
#include "EditorFixture.h"

#include <gm/HostFace.h>
#include <gm/Utf.h>

namespace edtest {
namespace {

std::u16string g_output;

void Capture(const std::u16string& text) { g_output += text; }

}  // namespace

void EditorTest::SetUp() {
  g_output.clear();
  gm::cad::SetCommandLineHandler(Capture);
  m_pDb = std::make_unique<AcDbDatabase>(true, false);
  m_pDoc = gm::cad::OpenDocument(m_pDb.get());
  gm::cad::SetInputSource(&m_input);
}

void EditorTest::TearDown() {
  gmtest::EndScriptedInput(m_input);
  gm::cad::CloseDocument(m_pDoc);
  m_pDb.reset();
  gm::cad::SetCommandLineHandler(nullptr);
}

void EditorTest::Answer(std::initializer_list<const char16_t*> lines) { m_input.Answer(lines); }

std::u16string EditorTest::TakeOutput() {
  // Swapping hands the text over and leaves the capture empty for the next call.
  std::u16string out;
  out.swap(g_output);
  return out;
}

// Takes a new entity. Once appended it belongs to the database, so it is closed here and never
// deleted.
AcDbObjectId EditorTest::AddEntity(AcDbEntity* pEntity) {
  AcDbBlockTableRecord* pSpace = nullptr;
  EXPECT_EQ(Acad::eOk, acdbOpenObject(pSpace, m_pDb->modelSpaceId(), AcDb::kForWrite));
  AcDbObjectId id;
  EXPECT_EQ(Acad::eOk, pSpace->appendAcDbEntity(id, pEntity));
  pEntity->close();
  pSpace->close();
  return id;
}

std::u16string EditorTest::HandleOf(AcDbObjectId id) {
  ACHAR buffer[20] = {};
  id.handle().getIntoAsciiBuffer(buffer, 20);
  return buffer;
}

std::string Narrow(const std::u16string& text) { return gm::ToUtf8(text); }

}  // namespace edtest
