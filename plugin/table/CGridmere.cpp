#include "CGridmere.h"

IMPLEMENT_SERIAL(CGridmere, CObject, 1)

CGridmere::CGridmere() { CurrentSetup = &m_setup; }

CGridmere::~CGridmere() {
  // Only this table's settings die here: another live table's stay current, so
  // its link is still written with them.
  if (CurrentSetup == &m_setup) CurrentSetup = nullptr;
  DeleteShapes();
}

void CGridmere::RemoveAll() {
  m_rows.RemoveAll();
  DeleteShapes();
  m_freeCells.RemoveAll();
}

INT_PTR CGridmere::GetColumnCount() const { return m_rows.IsEmpty() ? 0 : m_rows[0].GetCount(); }

void CGridmere::AddShape(CGridShape* pShape) {
  try {
    m_shapes.Add(pShape);
  } catch (...) {
    delete pShape;
    throw;
  }
}

void CGridmere::DeleteShapes() {
  for (INT_PTR i = 0; i < m_shapes.GetSize(); ++i) delete m_shapes[i];
  m_shapes.RemoveAll();
}
