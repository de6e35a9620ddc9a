#pragma once
#include <rxobject.h>

class AcRxClass {
 public:
  typedef AcRxObject* (*Constructor)();

  AcRxClass(const ACHAR* name, AcRxClass* pParent, const ACHAR* dxfName, Constructor create);
  AcRxClass(const AcRxClass&) = delete;
  AcRxClass& operator=(const AcRxClass&) = delete;

  const ACHAR* name() const { return m_name; }
  // The record name of the class's objects in a drawing file (empty for abstract classes).
  const ACHAR* dxfName() const { return m_dxfName; }
  AcRxClass* myParent() const { return m_pParent; }
  bool isDerivedFrom(const AcRxClass* pOther) const;
  // A new object of the class, or null for an abstract class.
  AcRxObject* create() const { return m_create ? m_create() : nullptr; }

 private:
  const ACHAR* m_name;
  AcRxClass* m_pParent;
  const ACHAR* m_dxfName;
  Constructor m_create;
};
