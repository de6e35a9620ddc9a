/*
 * Creates a block definition over two acdbEntMake calls. A BLOCK list is checked and remembered in
 * one static OpenBlock, and ENDBLK then writes the record to the working database's block table.
 * Just one definition can be pending at a time, and an unsupported entity type discards it.
 */
#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbsymtb.h>
#include <gm/Utf.h>

#include <cstdio>
#include <string>

#include "Prompts.h"

namespace {

// The block definition acdbEntMake has opened and not yet completed.
struct OpenBlock {
  bool open = false;
  std::u16string name;
  AcGePoint3d base;
  bool anonymous = false;
};

OpenBlock& Pending() {
  static OpenBlock block;
  return block;
}

const resbuf* Find(const resbuf* rb, int code) {
  // Group 0 may also arrive under the code RTDXF0, so a search for 0 accepts either.
  for (; rb; rb = rb->rbnext)
    if (rb->restype == code || (code == 0 && rb->restype == RTDXF0)) return rb;
  return nullptr;
}

int Begin(const resbuf* ent) {
  const resbuf* pName = Find(ent, 2);
  const resbuf* pFlags = Find(ent, 70);
  const resbuf* pBase = Find(ent, 10);
  if (Pending().open || !pName || !pName->resval.rstring || !*pName->resval.rstring) return RTERROR;
  OpenBlock block;
  block.open = true;
  block.name = pName->resval.rstring;
  // Bit 1 of group 70 or a leading star makes the block anonymous, which also skips the
  // duplicate-name check.
  block.anonymous = (pFlags && (pFlags->resval.rint & 1)) || block.name[0] == u'*';
  if (pBase) block.base.set(pBase->resval.rpoint[0], pBase->resval.rpoint[1], pBase->resval.rpoint[2]);
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* pTable = nullptr;
  if (!pDb || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return RTERROR;
  const bool inUse = !block.anonymous && pTable->has(block.name.c_str());
  pTable->close();
  if (inUse) return RTERROR;
  // Stored only after every check has passed, so a refused BLOCK leaves nothing pending.
  Pending() = block;
  return RTNORM;
}

int End() {
  OpenBlock block = Pending();
  // Cleared before any work, so a failed ENDBLK also ends the definition.
  Pending() = OpenBlock();
  if (!block.open) return RTERROR;
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* pTable = nullptr;
  if (!pDb || pDb->getBlockTable(pTable, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  auto* pRecord = new AcDbBlockTableRecord;
  Acad::ErrorStatus es = pRecord->setName(block.anonymous ? u"*U" : block.name.c_str());
  if (es == Acad::eOk) es = pRecord->setOrigin(block.base);
  if (es == Acad::eOk) es = pTable->add(pRecord);
  pTable->close();
  if (es != Acad::eOk) {
    // The table did not take the record, so it is still owned here.
    delete pRecord;
    return RTERROR;
  }
  const ACHAR* name = nullptr;
  pRecord->getName(name);
  const std::u16string given = name;
  pRecord->close();
  if (!block.anonymous) return RTNORM;
  // An anonymous block was added as *U, so the name read back from the record is left for
  // acedGetInput, and RTKWORD tells the caller to fetch it.
  gm::cad::SetInputKeyword(given);
  return RTKWORD;
}

}  // namespace

int acdbEntMake(const resbuf* ent) {
  const resbuf* pType = Find(ent, 0);
  if (!pType || !pType->resval.rstring) return RTERROR;
  const std::u16string type = pType->resval.rstring;
  if (type == u"BLOCK") return Begin(ent);
  if (type == u"ENDBLK") return End();
  std::fprintf(stderr, "acdbEntMake: making \"%s\" is not implemented\n", gm::ToUtf8(type).c_str());
  Pending() = OpenBlock();
  return RTERROR;
}

void acdbFail(const ACHAR* str) { acutPrintf(u"%s", str ? str : u""); }
