// Defines the members that ACRX_DECLARE_MEMBERS declares.
#pragma once
#include <rxclass.h>

// The class descriptor is a local static, built on the first call of desc(). Its arguments call
// the parent's desc(), so the parent's descriptor exists first, whatever the order of the source
// files. cast() gives null for a null object or one of another class, and takes the const off the
// pointer it returns.
#define GM_RX_DEFINE_COMMON(CLASS_NAME, PARENT, DXF_NAME, CREATE)                                   \
  AcRxClass* CLASS_NAME::desc() {                                                                \
    static AcRxClass s_class(u"" #CLASS_NAME, PARENT::desc(), DXF_NAME, CREATE);                  \
    return &s_class;                                                                             \
  }                                                                                              \
  CLASS_NAME* CLASS_NAME::cast(const AcRxObject* pObject) {                                      \
    return pObject && pObject->isKindOf(desc()) ? const_cast<CLASS_NAME*>(static_cast<const CLASS_NAME*>(pObject)) \
                                                : nullptr;                                       \
  }                                                                                              \
  AcRxClass* CLASS_NAME::isA() const { return desc(); }

// A class whose objects can be created by class (the drawing reader does so by record name).
#define GM_RX_DEFINE(CLASS_NAME, PARENT, DXF_NAME) \
  GM_RX_DEFINE_COMMON(CLASS_NAME, PARENT, DXF_NAME, []() -> AcRxObject* { return new CLASS_NAME; })

// The null creation function stands where GM_RX_DEFINE passes a lambda with new, which would not
// compile for an abstract class.
#define GM_RX_DEFINE_ABSTRACT(CLASS_NAME, PARENT) GM_RX_DEFINE_COMMON(CLASS_NAME, PARENT, u"", nullptr)
