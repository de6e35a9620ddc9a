// Lookups in symbol tables without opening them.
#pragma once
#include <dbmain.h>

#include <string_view>

namespace gm::cad {

// The id of the live record of that name in the table, or the null id.
AcDbObjectId FindRecord(AcDbDatabase* pDb, AcDbObjectId tableId, std::u16string_view name);
// While a file is read: adds a layer or text style that an entity names but the table
// lacks, as the host does, and says so in the reading notice.
AcDbObjectId AddMissingLayer(AcDbDatabase* pDb, std::u16string_view name);
AcDbObjectId AddMissingTextStyle(AcDbDatabase* pDb, std::u16string_view name);
// The record's name ("" for ids that are no symbol table record).
std::u16string RecordName(AcDbObjectId recordId);

}  // namespace gm::cad

namespace gm::cad {
// Ties a space's block record to its layout.
void SetBlockLayout(AcDbObjectId blockId, AcDbObjectId layoutId);
}  // namespace gm::cad
