// One imported worksheet area: its rows, the drawing objects over it, their
// texts (free cells) and the table's settings. Constructing a table makes its
// settings the current ones.
#pragma once
#include "CGridShape.h"
#include "CGridmereRow.h"
#include "GridmereSetup.h"

#include <afxtempl.h>

class CGridmere : public CObject {
  DECLARE_SERIAL(CGridmere)
 public:
  CGridmere();
  ~CGridmere() override;

  // Empties rows, drawing objects and free cells; names and settings stay.
  void RemoveAll();

  INT_PTR GetRowCount() const { return m_rows.GetSize(); }
  // Cells of the first row; 0 without rows.
  INT_PTR GetColumnCount() const;

  // Takes ownership of the object, also when adding it fails.
  void AddShape(CGridShape* pShape);

  const CString& GetAreaAddress() const { return m_strAreaAddress; }
  const CString& GetSheetName() const { return m_strSheetName; }
  void SetAreaAddress(LPCTSTR psz) { m_strAreaAddress = psz; }
  void SetSheetName(LPCTSTR psz) { m_strSheetName = psz; }

  CArray<CGridmereRow, const CGridmereRow&>& GetRows() { return m_rows; }
  const CArray<CGridmereRow, const CGridmereRow&>& GetRows() const { return m_rows; }
  CTypedPtrArray<CObArray, CGridShape*>& GetShapes() { return m_shapes; }
  const CTypedPtrArray<CObArray, CGridShape*>& GetShapes() const { return m_shapes; }
  CArray<CGridCell, const CGridCell&>& GetFreeCells() { return m_freeCells; }
  const CArray<CGridCell, const CGridCell&>& GetFreeCells() const { return m_freeCells; }
  GridmereSetup& GetSetup() { return m_setup; }
  const GridmereSetup& GetSetup() const { return m_setup; }

 private:
  void DeleteShapes();

  // Address or range name as the add-in sent it; empty for a whole sheet.
  CString m_strAreaAddress;
  CString m_strSheetName;
  CArray<CGridmereRow, const CGridmereRow&> m_rows;
  CTypedPtrArray<CObArray, CGridShape*> m_shapes;
  CArray<CGridCell, const CGridCell&> m_freeCells;
  GridmereSetup m_setup;
};
