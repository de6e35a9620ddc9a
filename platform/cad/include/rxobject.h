// Run-time type information of the host's object model: every class has a
// descriptor (desc), objects report theirs (isA), and cast checks the kind.
#pragma once
#include <adesk.h>

class AcRxClass;

// Declares desc(), cast() and isA() for a class of the object model.
#define ACRX_DECLARE_MEMBERS(CLASS_NAME)                  \
 public:                                                  \
  static AcRxClass* desc();                               \
  static CLASS_NAME* cast(const AcRxObject* pObject);     \
  AcRxClass* isA() const override

class AcRxObject {
 public:
  AcRxObject() = default;
  virtual ~AcRxObject() = default;

  static AcRxClass* desc();
  static AcRxObject* cast(const AcRxObject* pObject) { return const_cast<AcRxObject*>(pObject); }
  virtual AcRxClass* isA() const;
  bool isKindOf(const AcRxClass* pClass) const;
};
