// Shared helpers of the drawing-database tests.
#pragma once
#include <arxHeaders.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cadtest {

// A new drawing that is the working database for the life of the object.
class WorkingDrawing {
 public:
  WorkingDrawing();
  ~WorkingDrawing();
  AcDbDatabase* db() const { return m_pDb.get(); }

 private:
  std::unique_ptr<AcDbDatabase> m_pDb;
};

// Appends a new entity to model space and closes it; its id.
AcDbObjectId AddToModelSpace(AcDbDatabase* pDb, AcDbEntity* pEntity);
// Registers the application in the database's APPID table.
void RegisterApp(AcDbDatabase* pDb, const ACHAR* name);
// Gives the object the xdata and an extension dictionary holding the xrecord
// recordName with one binary chunk (group 310) of the bytes.
void AddXDataAndChunkRecord(AcDbObjectId id, const resbuf* pXData, const ACHAR* recordName, const std::string& bytes);
// The whole drawing as DXF text (through a file, as saving writes it).
std::string DxfText(AcDbDatabase* pDb);
// The groups of a DXF text as "code|value" lines, numbers normalised, for comparing
// two drawings object for object.
std::string CanonicalGroups(const std::string& dxf);
std::u16string U16(const std::string& s);
// Calls visit with each entity of model space in order, open for read.
void ForEachModelSpaceEntity(AcDbDatabase* pDb, const std::function<void(AcDbEntity*)>& visit);
// The non-empty lines a test script (tests/*.py) prints; a script that fails fails the test.
std::vector<std::string> ScriptLines(const std::string& script, const std::vector<std::string>& args);

}  // namespace cadtest
