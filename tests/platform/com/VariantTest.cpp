/*
 * Checks the memory layout of VARIANT and the ownership rules of VariantClear, VariantCopy and
 * VariantCopyInd. Ownership is made visible through the reference count of a CountingObject on the
 * stack, which starts at 1, and through string and array pointers that must differ after a copy. A
 * variant with VT_BYREF borrows what it points to: clearing it frees nothing, and VariantCopyInd
 * turns it into an independent value.
 */
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>

#include "CountingObject.h"

namespace {

TEST(Variant, LayoutIsThatOfWindows) {
  VARIANT v;
  EXPECT_EQ(reinterpret_cast<char*>(&v.lVal) - reinterpret_cast<char*>(&v), 8);
  // The decimal overlays the whole variant, type field included, while other payloads start at
  // offset 8. The size of 24 holds with 8-byte pointers.
  EXPECT_EQ(reinterpret_cast<char*>(&v.decVal) - reinterpret_cast<char*>(&v), 0);
  EXPECT_EQ(sizeof(VARIANT), 24u);
  CY cy;
  // The low 32 bits are 2 and the high 32 bits are 1, so swapped halves would show.
  cy.int64 = 0x0000000100000002LL;
  EXPECT_EQ(cy.Lo, 2u);
  EXPECT_EQ(cy.Hi, 1);
  EXPECT_EQ(VARIANT_TRUE, -1);
}

TEST(Variant, ClearReleasesObjectsAndStrings) {
  CountingObject object;
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_UNKNOWN;
  V_UNKNOWN(&v) = &object;
  // The variant needs its own reference, because VariantClear releases one.
  object.AddRef();
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(object.refs, 1u);
  EXPECT_EQ(V_VT(&v), VT_EMPTY);

  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = SysAllocString(u"freed by clear");
  EXPECT_EQ(VariantClear(&v), S_OK);

  // A reference owns nothing.
  V_VT(&v) = VT_UNKNOWN | VT_BYREF;
  IUnknown* pointer = &object;
  V_UNKNOWNREF(&v) = &pointer;
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(object.refs, 1u);

  V_VT(&v) = 0x7FF;
  EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
}

TEST(Variant, CopyDuplicatesWhatItOwns) {
  CountingObject object;
  VARIANT source;
  VariantInit(&source);
  V_VT(&source) = VT_DISPATCH;
  // Borrowed without AddRef, so the type and pointer can be overwritten below without a
  // VariantClear.
  V_DISPATCH(&source) = &object;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  EXPECT_EQ(object.refs, 2u);
  VariantClear(&copy);
  EXPECT_EQ(object.refs, 1u);

  // The string has three characters with a NUL in the middle. A copy that stopped at the NUL would
  // have length 1, so the comparison uses SysStringLen.
  const char16_t withNul[] = u"a\0b";
  V_VT(&source) = VT_BSTR;
  V_BSTR(&source) = SysAllocStringLen(withNul, 3);
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  EXPECT_NE(V_BSTR(&copy), V_BSTR(&source));
  EXPECT_EQ(std::u16string(V_BSTR(&copy), SysStringLen(V_BSTR(&copy))), std::u16string(withNul, 3));
  VariantClear(&copy);
  VariantClear(&source);
}

TEST(Variant, CopyIndResolvesReferences) {
  BSTR text = SysAllocString(u"referenced");
  VARIANT ref;
  VariantInit(&ref);
  V_VT(&ref) = VT_BSTR | VT_BYREF;
  V_BSTRREF(&ref) = &text;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopyInd(&copy, &ref), S_OK);
  EXPECT_EQ(V_VT(&copy), VT_BSTR);
  // The copy has its own string, so both it and text are freed.
  EXPECT_NE(V_BSTR(&copy), text);
  EXPECT_EQ(std::u16string(V_BSTR(&copy)), u"referenced");
  VariantClear(&copy);
  SysFreeString(text);

  VARIANT inner;
  VariantInit(&inner);
  V_VT(&inner) = VT_R8;
  V_R8(&inner) = 2.5;
  V_VT(&ref) = VT_VARIANT | VT_BYREF;
  V_VARIANTREF(&ref) = &inner;
  // Source and destination are the same variant, so the pointer to inner has to be read before the
  // value replaces it.
  ASSERT_EQ(VariantCopyInd(&ref, &ref), S_OK) << "in place";
  EXPECT_EQ(V_VT(&ref), VT_R8);
  EXPECT_EQ(V_R8(&ref), 2.5);
}

TEST(Variant, ClearDestroysArrays) {
  SAFEARRAY* psa = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  VARIANT element;
  VariantInit(&element);
  V_VT(&element) = VT_BSTR;
  V_BSTR(&element) = SysAllocString(u"inside");
  LONG index = 0;
  SafeArrayPutElement(psa, &index, &element);
  // SafeArrayPutElement stored a copy of the element, so the original string still has to be freed
  // here.
  VariantClear(&element);
  VARIANT holder;
  VariantInit(&holder);
  V_VT(&holder) = VT_ARRAY | VT_VARIANT;
  // holder now owns the array, and clearing it destroys the array with the string inside. The copy
  // has an array of its own and is cleared separately.
  V_ARRAY(&holder) = psa;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &holder), S_OK);
  EXPECT_NE(V_ARRAY(&copy), psa);
  EXPECT_EQ(VariantClear(&holder), S_OK);
  EXPECT_EQ(VariantClear(&copy), S_OK);
}

}  // namespace
