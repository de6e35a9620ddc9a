// One row of a table: its cells from left to right.
#pragma once
#include "CGridCell.h"

#include <afxtempl.h>

class CGridmereRow : public CObject {
  DECLARE_SERIAL(CGridmereRow)
 public:
  CGridmereRow() = default;
  CGridmereRow(const CGridmereRow& src);
  CGridmereRow& operator=(const CGridmereRow& src);
  // A table's rows grow and are handed on without copying their cells.
  CGridmereRow(CGridmereRow&& src) noexcept : CObject(), m_cells(std::move(src.m_cells)) {}
  CGridmereRow& operator=(CGridmereRow&& src) noexcept {
    m_cells = std::move(src.m_cells);
    return *this;
  }

  CArray<CGridCell, const CGridCell&>& GetCells() { return m_cells; }
  const CArray<CGridCell, const CGridCell&>& GetCells() const { return m_cells; }
  INT_PTR GetCount() const { return m_cells.GetSize(); }
  // An index outside the row throws CInvalidArgException.
  CGridCell& GetAt(INT_PTR nIndex) { return m_cells.GetAt(nIndex); }
  const CGridCell& GetAt(INT_PTR nIndex) const { return m_cells.GetAt(nIndex); }
  INT_PTR Add(const CGridCell& cell) { return m_cells.Add(cell); }
  INT_PTR Add(CGridCell&& cell) { return m_cells.Add(std::move(cell)); }
  void RemoveAll() { m_cells.RemoveAll(); }

 private:
  CArray<CGridCell, const CGridCell&> m_cells;
};
