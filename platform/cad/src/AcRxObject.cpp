/*
 * Gives objects a run-time class descriptor linked to its parent's, and answers kind-of questions
 * by walking that chain.
 */
#include <rxclass.h>

AcRxClass* AcRxObject::desc() {
  static AcRxClass s_class(u"AcRxObject", nullptr, u"", nullptr);
  return &s_class;
}

AcRxClass* AcRxObject::isA() const { return desc(); }

bool AcRxObject::isKindOf(const AcRxClass* pClass) const { return isA()->isDerivedFrom(pClass); }

AcRxClass::AcRxClass(const ACHAR* name, AcRxClass* pParent, const ACHAR* dxfName, Constructor create)
    : m_name(name), m_pParent(pParent), m_dxfName(dxfName), m_create(create) {}

bool AcRxClass::isDerivedFrom(const AcRxClass* pOther) const {
  // The walk starts at this class, so a class counts as derived from itself.
  for (const AcRxClass* p = this; p; p = p->m_pParent)
    if (p == pOther) return true;
  return false;
}
