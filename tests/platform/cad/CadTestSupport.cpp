/*
 * Builds drawings for the database tests, fills them and turns them into text that can be
 * compared. The helpers that change a drawing open what they need and close it again before they
 * return, so callers hold ids and not open objects. Failures are reported through gtest inside the
 * helpers. To compare two drawings, DxfText saves each to a scratch file and reads it back, and
 * CanonicalGroups then evens out the spelling of its numbers.
 */
#include "CadTestSupport.h"

#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace cadtest {

WorkingDrawing::WorkingDrawing() : m_pDb(std::make_unique<AcDbDatabase>()) {
  acdbHostApplicationServices()->setWorkingDatabase(m_pDb.get());
}

// The body runs before m_pDb is destroyed, so the host does not keep a pointer to a deleted
// database. It sets null and not the earlier database, so two of these should not overlap.
WorkingDrawing::~WorkingDrawing() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }

AcDbObjectId AddToModelSpace(AcDbDatabase* pDb, AcDbEntity* pEntity) {
  AcDbBlockTableRecord* pSpace = nullptr;
  EXPECT_EQ(acdbOpenObject(pSpace, pDb->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(pSpace->appendAcDbEntity(id, pEntity), Acad::eOk);
  pEntity->close();
  pSpace->close();
  return id;
}

void RegisterApp(AcDbDatabase* pDb, const ACHAR* name) {
  AcDbRegAppTable* pTable = nullptr;
  ASSERT_EQ(pDb->getRegAppTable(pTable, AcDb::kForWrite), Acad::eOk);
  // Makes a second registration of the same name do nothing.
  if (!pTable->has(name)) {
    auto* pRecord = new AcDbRegAppTableRecord;
    pRecord->setName(name);
    ASSERT_EQ(pTable->add(pRecord), Acad::eOk);
    pRecord->close();
  }
  pTable->close();
}

void AddXDataAndChunkRecord(AcDbObjectId id, const resbuf* pXData, const ACHAR* recordName, const std::string& bytes) {
  AcDbObject* pObject = nullptr;
  ASSERT_EQ(acdbOpenObject(pObject, id, AcDb::kForWrite), Acad::eOk);
  pObject->setXData(pXData);
  pObject->createExtensionDictionary();
  AcDbDictionary* pDict = nullptr;
  EXPECT_EQ(acdbOpenObject(pDict, pObject->extensionDictionary(), AcDb::kForWrite), Acad::eOk);
  auto* pRecord = new AcDbXrecord;
  AcDbObjectId recordId;
  pDict->setAt(recordName, pRecord, recordId);
  resbuf* pChunk = acutNewRb(310);
  // The length is a short and there is a single chunk, so bytes may hold at most 32767 bytes.
  pChunk->resval.rbinary.clen = static_cast<short>(bytes.size());
  pChunk->resval.rbinary.buf = static_cast<char*>(malloc(bytes.size()));
  memcpy(pChunk->resval.rbinary.buf, bytes.data(), bytes.size());
  pRecord->setFromRbChain(*pChunk);
  acutRelRb(pChunk);
  pRecord->close();
  pDict->close();
  pObject->close();
}

std::string DxfText(AcDbDatabase* pDb) {
  const std::string path = gmtest::ScratchFolder() + "/text.dxf";
  EXPECT_EQ(pDb->dxfOut(U16(path).c_str()), Acad::eOk) << gm::ToUtf8(pDb->dxfErrorText());
  return gmtest::ReadFileBytes(path);
}

std::string CanonicalGroups(const std::string& dxf) {
  std::istringstream in(dxf);
  std::string code, value, out;
  // A group is two lines, the code and then the value; a last code without a value is dropped.
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!code.empty() && code.back() == '\r') code.pop_back();
    if (!value.empty() && value.back() == '\r') value.pop_back();
    // Leading spaces, with which DXF pads its codes, are skipped here, so "  0" becomes "0".
    const int c = std::stoi(code);
    double d = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), d);
    // Only codes that hold reals are rewritten. A handle such as 1E5 under code 5 also parses as a
    // number and has to stay as it is.
    const bool real = (c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) ||
                      (c >= 460 && c <= 469) || (c >= 1010 && c <= 1059);
    if (real && ec == std::errc() && end == value.data() + value.size()) {
      // Reals compare to 12 significant digits (vectors stored per pixel lose the last bits).
      char buf[40];
      // "10.0" becomes "10" and 0.30000000000000004 becomes "0.3". Negative zero and tiny
      // remainders become plain 0, as they would otherwise print differently.
      std::snprintf(buf, sizeof buf, "%.12g", std::fabs(d) < 1e-300 ? 0.0 : d);
      value = buf;
    }
    out += std::to_string(c) + "|" + value + "\n";
  }
  return out;
}

std::u16string U16(const std::string& s) { return gm::FromUtf8(s); }

void ForEachModelSpaceEntity(AcDbDatabase* pDb, const std::function<void(AcDbEntity*)>& visit) {
  AcDbBlockTableRecord* pSpace = nullptr;
  ASSERT_EQ(acdbOpenObject(pSpace, pDb->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* pIterator = nullptr;
  pSpace->newIterator(pIterator);
  for (; !pIterator->done(); pIterator->step()) {
    AcDbEntity* pEntity = nullptr;
    if (pIterator->getEntity(pEntity) != Acad::eOk) continue;
    // The entity is closed right after the call, so visit must neither close it nor keep the
    // pointer.
    visit(pEntity);
    pEntity->close();
  }
  delete pIterator;
  pSpace->close();
}

std::vector<std::string> ScriptLines(const std::string& script, const std::vector<std::string>& args) {
  // Starts as a failure, so a run that never sets it does not pass.
  int exitCode = -1;
  const std::string output = gmtest::RunTestScript(script, args, exitCode);
  EXPECT_EQ(exitCode, 0) << output;
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace cadtest
