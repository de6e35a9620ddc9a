/*
 * Copying a row replaces the target's cells with copies of the source's cells.
 */
#include "CGridmereRow.h"

IMPLEMENT_SERIAL(CGridmereRow, CObject, 1)

CGridmereRow::CGridmereRow(const CGridmereRow& src) : CObject() { m_cells.Copy(src.m_cells); }

CGridmereRow& CGridmereRow::operator=(const CGridmereRow& src) {
  m_cells.Copy(src.m_cells);
  return *this;
}
