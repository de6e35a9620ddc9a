#include <oleauto.h>

#include "ComTestSupport.h"
#include "CountingObject.h"

#include <gtest/gtest.h>

namespace {

const CLSID kApp = {0x33333333, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST(RunningObjects, RegisteredInstancesAreFoundUntilRevoked) {
  IUnknown* found = nullptr;
  EXPECT_EQ(GetActiveObject(kApp, nullptr, &found), CO_E_NOTINITIALIZED);
  comtest::CComScope com;
  EXPECT_EQ(GetActiveObject(kApp, nullptr, &found), MK_E_UNAVAILABLE);
  EXPECT_EQ(found, nullptr);
  CountingObject first, second, weak;
  DWORD firstCookie = 0, secondCookie = 0, weakCookie = 0;
  ASSERT_EQ(RegisterActiveObject(&first, kApp, ACTIVEOBJECT_STRONG, &firstCookie), S_OK);
  ASSERT_EQ(RegisterActiveObject(&second, kApp, ACTIVEOBJECT_STRONG, &secondCookie), S_OK);
  ASSERT_EQ(RegisterActiveObject(&weak, kApp, ACTIVEOBJECT_WEAK, &weakCookie), S_OK);
  EXPECT_NE(firstCookie, secondCookie);
  EXPECT_EQ(first.refs, 2u) << "a strong registration holds a reference";
  EXPECT_EQ(weak.refs, 1u) << "a weak one does not";
  ASSERT_EQ(GetActiveObject(kApp, nullptr, &found), S_OK);
  EXPECT_EQ(found, static_cast<IUnknown*>(&first)) << "the first registered instance";
  found->Release();
  EXPECT_EQ(RevokeActiveObject(firstCookie, nullptr), S_OK);
  EXPECT_EQ(first.refs, 1u);
  EXPECT_EQ(RevokeActiveObject(firstCookie, nullptr), E_INVALIDARG);
  ASSERT_EQ(GetActiveObject(kApp, nullptr, &found), S_OK);
  EXPECT_EQ(found, static_cast<IUnknown*>(&second));
  found->Release();
  EXPECT_EQ(RevokeActiveObject(secondCookie, nullptr), S_OK);
  EXPECT_EQ(RevokeActiveObject(weakCookie, nullptr), S_OK);
  EXPECT_EQ(GetActiveObject(kApp, nullptr, &found), MK_E_UNAVAILABLE);
}

}  // namespace
