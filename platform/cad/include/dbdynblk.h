// Dynamic blocks as references see them. A reference of a dynamic block whose
// parameters were changed names an anonymous block (its representation), which points
// back at the dynamic block's own record through the extended data of the application
// "AcDbBlockRepBTag" (a 1070 version, then a 1005 handle of the record).
#pragma once
#include <dbmain.h>

class AcDbBlockReference;

class AcDbDynBlockReference {
 public:
  explicit AcDbDynBlockReference(AcDbObjectId blockRefId);
  explicit AcDbDynBlockReference(AcDbBlockReference* pBlockRef);

  // Whether the block holds the definition of a dynamic block (an entry
  // "ACAD_ENHANCEDBLOCK" in its extension dictionary) or represents one.
  static bool isDynamicBlock(AcDbObjectId blockTableRecordId);
  bool isDynamicBlock() const;
  AcDbObjectId blockId() const { return m_blockRefId; }
  // The dynamic block the reference shows: the record its representation points back at,
  // else the block it names.
  AcDbObjectId dynamicBlockTableRecord() const;
  // The anonymous block the reference names, when it names one; null otherwise.
  AcDbObjectId anonymousBlockTableRecord() const;

 private:
  AcDbObjectId m_blockRefId;
  AcDbObjectId m_blockId;  // the block the reference names
};
