/*
 * Checks the SAFEARRAY calls: bounds, memory layout, locking and who owns the elements. MakeGrid
 * supplies a small two-dimensional array whose lower bounds differ, so that mixed-up dimensions
 * show. The tests on strings, variants and interfaces follow each element's copy or reference from
 * the put to the final destroy. An array has to be unlocked before it can be destroyed, so access
 * to the raw data is closed first.
 */
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>

#include "CountingObject.h"

namespace {

// Three rows (1..3) by two columns (0..1), as Excel hands out a range's values.
SAFEARRAY* MakeGrid(VARTYPE vt) {
  // A bound is {count, lower}, so the upper bound is lower + count - 1: 1 + 3 - 1 = 3 for the rows
  // and 0 + 2 - 1 = 1 for the columns.
  SAFEARRAYBOUND bounds[2] = {{3, 1}, {2, 0}};
  return SafeArrayCreate(vt, 2, bounds);
}

TEST(SafeArray, BoundsPerDimension) {
  SAFEARRAY* psa = MakeGrid(VT_I4);
  ASSERT_NE(psa, nullptr);
  EXPECT_EQ(SafeArrayGetDim(psa), 2u);
  EXPECT_EQ(SafeArrayGetElemsize(psa), 4u);
  struct Case {
    UINT dim;
    HRESULT hr;
    LONG lower, upper;
  };
  // Dimensions are numbered from 1, which puts both 0 and 3 outside a grid of two.
  const Case cases[] = {{1, S_OK, 1, 3}, {2, S_OK, 0, 1}, {0, DISP_E_BADINDEX, 0, 0}, {3, DISP_E_BADINDEX, 0, 0}};
  for (const Case& c : cases) {
    LONG lower = -99, upper = -99;
    EXPECT_EQ(SafeArrayGetLBound(psa, c.dim, &lower), c.hr) << c.dim;
    EXPECT_EQ(SafeArrayGetUBound(psa, c.dim, &upper), c.hr) << c.dim;
    if (c.hr == S_OK) {
      EXPECT_EQ(lower, c.lower);
      EXPECT_EQ(upper, c.upper);
    }
  }
  // The descriptor keeps the bounds in reverse order, as on Windows.
  EXPECT_EQ(psa->rgsabound[0].cElements, 2u);
  EXPECT_EQ(psa->rgsabound[1].cElements, 3u);
  VARTYPE vt = VT_EMPTY;
  EXPECT_EQ(SafeArrayGetVartype(psa, &vt), S_OK);
  EXPECT_EQ(vt, VT_I4);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, ElementsAreStoredWithTheFirstDimensionFastest) {
  SAFEARRAY* psa = MakeGrid(VT_I4);
  for (LONG row = 1; row <= 3; ++row) {
    for (LONG col = 0; col <= 1; ++col) {
      LONG index[2] = {row, col};
      // The value spells out its place: row 2, column 1 holds 21.
      LONG value = row * 10 + col;
      ASSERT_EQ(SafeArrayPutElement(psa, index, &value), S_OK);
    }
  }
  LONG* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(psa, reinterpret_cast<void**>(&data)), S_OK);
  // The offset is (row - 1) + 3 * col, so the 21 of row 2, column 1 lies at 1 + 3 = 4.
  const LONG expected[6] = {10, 20, 30, 11, 21, 31};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(data[i], expected[i]) << i;
  // Gives back the lock taken by SafeArrayAccessData; without this the destroy would be refused.
  EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, IndexOutsideTheBoundsIsRefused) {
  SAFEARRAY* psa = MakeGrid(VT_I4);
  LONG value = 5;
  // One step outside each bound, and the smallest LONG, for which subtracting the lower bound of 1
  // would overflow 32 bits.
  const LONG bad[][2] = {{0, 0}, {4, 0}, {1, -1}, {1, 2}, {-2147483647 - 1, 0}};
  for (const auto& index : bad) {
    LONG copy[2] = {index[0], index[1]};
    EXPECT_EQ(SafeArrayPutElement(psa, copy, &value), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetElement(psa, copy, &value), DISP_E_BADINDEX);
  }
  SafeArrayDestroy(psa);
}

TEST(SafeArray, LockedArrayCannotBeDestroyed) {
  SAFEARRAY* psa = SafeArrayCreateVector(VT_R8, 0, 4);
  ASSERT_EQ(SafeArrayLock(psa), S_OK);
  EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
  VARIANT holder;
  VariantInit(&holder);
  holder.vt = VT_ARRAY | VT_R8;
  // The variant takes over the array, so the last VariantClear frees it and no SafeArrayDestroy
  // follows.
  holder.parray = psa;
  EXPECT_EQ(VariantClear(&holder), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(holder.vt, VT_ARRAY | VT_R8) << "the variant keeps its array";
  EXPECT_EQ(SafeArrayUnlock(psa), S_OK);
  // There was one lock, so a second unlock has nothing to undo.
  EXPECT_EQ(SafeArrayUnlock(psa), E_UNEXPECTED);
  EXPECT_EQ(VariantClear(&holder), S_OK);
}

TEST(SafeArray, StringElementsAreCopiedInAndOut) {
  SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 1, 2);
  BSTR text = SysAllocString(u"cell");
  LONG index = 1;
  // A string goes in as the BSTR itself, not as a pointer to it; reading one back takes a pointer
  // to a BSTR.
  ASSERT_EQ(SafeArrayPutElement(psa, &index, text), S_OK);
  SysFreeString(text);  // the array holds its own copy
  BSTR out = nullptr;
  ASSERT_EQ(SafeArrayGetElement(psa, &index, &out), S_OK);
  EXPECT_EQ(std::u16string(out), u"cell");
  BSTR* data = nullptr;
  SafeArrayAccessData(psa, reinterpret_cast<void**>(&data));
  // Index 1 is the lower bound and so lies at data[0]. A different pointer shows that the caller
  // got a copy; the element never set stays null.
  EXPECT_NE(out, data[0]);
  EXPECT_EQ(data[1], nullptr);
  SafeArrayUnaccessData(psa);
  SysFreeString(out);
  BSTR replacement = SysAllocString(u"other");
  ASSERT_EQ(SafeArrayPutElement(psa, &index, replacement), S_OK);  // frees the old copy
  SysFreeString(replacement);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, VariantAndInterfaceElementsOwnTheirContents) {
  CountingObject object;
  SAFEARRAY* objects = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
  LONG index = 0;
  // As with strings, the interface pointer is passed directly. The array adds a reference, making
  // 2.
  ASSERT_EQ(SafeArrayPutElement(objects, &index, static_cast<IUnknown*>(&object)), S_OK);
  EXPECT_EQ(object.refs, 2u);
  IUnknown* out = nullptr;
  ASSERT_EQ(SafeArrayGetElement(objects, &index, &out), S_OK);
  EXPECT_EQ(object.refs, 3u);
  out->Release();

  SAFEARRAY* values = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  // Stored without AddRef, so v owns nothing and is not cleared later.
  v.pdispVal = &object;
  ASSERT_EQ(SafeArrayPutElement(values, &index, &v), S_OK);
  // One reference for the test, one for each of the two arrays.
  EXPECT_EQ(object.refs, 3u);

  SAFEARRAY* copy = nullptr;
  // Copying the array copies its variant, which adds a fourth reference.
  ASSERT_EQ(SafeArrayCopy(values, &copy), S_OK);
  EXPECT_EQ(object.refs, 4u);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
  EXPECT_EQ(SafeArrayDestroy(values), S_OK);
  EXPECT_EQ(SafeArrayDestroy(objects), S_OK);
  // Destroying the three arrays gave back one reference each, from 4 down to the test's own.
  EXPECT_EQ(object.refs, 1u);
}

TEST(SafeArray, CopyIsDeep) {
  SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 0, 1);
  LONG index = 0;
  BSTR text = SysAllocString(u"deep");
  SafeArrayPutElement(psa, &index, text);
  SysFreeString(text);
  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(psa, &copy), S_OK);
  // The source goes first, so a copy that merely shared the string would be left with freed
  // memory.
  ASSERT_EQ(SafeArrayDestroy(psa), S_OK);
  BSTR out = nullptr;
  ASSERT_EQ(SafeArrayGetElement(copy, &index, &out), S_OK);
  EXPECT_EQ(std::u16string(out), u"deep");
  SysFreeString(out);
  VARTYPE vt = VT_EMPTY;
  EXPECT_EQ(SafeArrayGetVartype(copy, &vt), S_OK);
  EXPECT_EQ(vt, VT_BSTR);
  SafeArrayDestroy(copy);
}

TEST(SafeArray, CreateRefusesWhatCannotBeAnElement) {
  SAFEARRAYBOUND bound = {1, 0};
  // VT_EMPTY and VT_NULL describe no storage, and an array needs at least one dimension.
  EXPECT_EQ(SafeArrayCreate(VT_EMPTY, 1, &bound), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_NULL, 1, &bound), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_I4, 0, &bound), nullptr);
  // Having no elements is allowed, unlike having no dimensions; the upper bound is then 0 + 0 - 1
  // = -1, below the lower one.
  SAFEARRAY* empty = SafeArrayCreateVector(VT_I4, 0, 0);
  ASSERT_NE(empty, nullptr);
  LONG upper = 0;
  EXPECT_EQ(SafeArrayGetUBound(empty, 1, &upper), S_OK);
  EXPECT_EQ(upper, -1);
  SafeArrayDestroy(empty);
}

}  // namespace
