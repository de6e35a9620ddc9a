/*
 * Closes a sequence of entities and adds no fields, leaving DXF reading and writing to AcDbEntity.
 */
#include <dbents.h>
#include <dbfiler.h>

#include "RxDefine.h"

GM_RX_DEFINE(AcDbSequenceEnd, AcDbEntity, u"SEQEND")

AcDbSequenceEnd::AcDbSequenceEnd() = default;

Acad::ErrorStatus AcDbSequenceEnd::dxfOutFields(AcDbDxfFiler* f) const { return AcDbEntity::dxfOutFields(f); }

Acad::ErrorStatus AcDbSequenceEnd::dxfInFields(AcDbDxfFiler* f) { return AcDbEntity::dxfInFields(f); }
