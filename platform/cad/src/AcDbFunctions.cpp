/*
 * Registers application names in the working database and converts between object ids and ads_name
 * pairs.
 */
#include <dbapserv.h>
#include <dbsymtb.h>

#include "DatabaseAccess.h"

int acdbRegApp(const ACHAR* appName) {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  if (!pDb || !appName || !*appName) return RTERROR;
  AcDbRegAppTable* pTable = nullptr;
  if (pDb->getRegAppTable(pTable, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  int result = RTERROR;
  // A name already in the table also ends in RTERROR, with the table unchanged.
  if (!pTable->has(appName)) {
    auto* pRecord = new AcDbRegAppTableRecord;
    if (pRecord->setName(appName) == Acad::eOk && pTable->add(pRecord) == Acad::eOk) {
      pRecord->close();
      result = RTNORM;
    } else {
      // The table did not take the record, so it is still owned here.
      delete pRecord;
    }
  }
  pTable->close();
  return result;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId) {
  if (objId.isNull()) return Acad::eNullObjectId;
  objName[0] = objId.asOldId();
  // The id fits in the first element; acdbGetObjectId reads only that one.
  objName[1] = 0;
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName) {
  AcDbObjectId id;
  id.setFromOldId(objName[0]);
  if (id.isNull()) return Acad::eNullObjectId;
  if (!id.isValid()) return Acad::eInvalidAdsName;
  // Assigned after both checks, so a failed call leaves the caller's id as it was.
  objId = id;
  return Acad::eOk;
}
