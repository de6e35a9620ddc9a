/*
 * Checks the table of running objects through its two entrances: RegisterActiveObject, which goes
 * by class, and Register, which goes by moniker. Both fill the same table, as the list from
 * RunningNames shows. A registration returns a cookie that is good for one revocation, and the
 * objects' counts show which registrations hold a reference. The objects live on the stack, so the
 * tests revoke their registrations before they end.
 */
#include <objbase.h>
#include <oleauto.h>

#include <gm/Utf.h>

#include "ComTestSupport.h"
#include "CountingObject.h"

#include <gtest/gtest.h>

namespace {

// Listed by its moniker, this class reads !{33333333-0001-0002-0102-030405060708}: the short
// fields are padded to four digits.
const CLSID kApp = {0x33333333, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST(RunningObjects, RegisteredInstancesAreFoundUntilRevoked) {
  IUnknown* found = nullptr;
  // COM is not yet initialised on this thread, which is reported ahead of the missing object.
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
  // The lookup took a reference of its own; it must go before the count is checked for 1 below.
  found->Release();
  EXPECT_EQ(RevokeActiveObject(firstCookie, nullptr), S_OK);
  EXPECT_EQ(first.refs, 1u);
  // A cookie is spent once revoked.
  EXPECT_EQ(RevokeActiveObject(firstCookie, nullptr), E_INVALIDARG);
  // With the first gone, the next one in order of registration answers.
  ASSERT_EQ(GetActiveObject(kApp, nullptr, &found), S_OK);
  EXPECT_EQ(found, static_cast<IUnknown*>(&second));
  found->Release();
  EXPECT_EQ(RevokeActiveObject(secondCookie, nullptr), S_OK);
  // A weak entry has to be revoked as well, or the table would point to an object that no longer
  // exists.
  EXPECT_EQ(RevokeActiveObject(weakCookie, nullptr), S_OK);
  EXPECT_EQ(GetActiveObject(kApp, nullptr, &found), MK_E_UNAVAILABLE);
}

// The names of what runs, as a client lists them.
std::vector<std::string> RunningNames() {
  std::vector<std::string> names;
  IRunningObjectTable* table = nullptr;
  IEnumMoniker* monikers = nullptr;
  // A failure gives an empty list, so callers must have COM initialised for an empty result to
  // mean that nothing runs.
  if (FAILED(GetRunningObjectTable(0, &table)) || FAILED(table->EnumRunning(&monikers))) return names;
  IMoniker* moniker = nullptr;
  // Next hands over one moniker with a reference, which the end of the loop releases.
  while (monikers->Next(1, &moniker, nullptr) == S_OK) {
    LPOLESTR name = nullptr;
    if (SUCCEEDED(moniker->GetDisplayName(nullptr, nullptr, &name))) names.push_back(gm::ToUtf8(name));
    // The name is still null if GetDisplayName left it unset, and freeing null does nothing.
    CoTaskMemFree(name);
    moniker->Release();
  }
  monikers->Release();
  table->Release();
  return names;
}

TEST(RunningObjects, DocumentsAreRegisteredByMonikerAndListedWithTheApplications) {
  IRunningObjectTable* table = nullptr;
  EXPECT_EQ(GetRunningObjectTable(0, &table), CO_E_NOTINITIALIZED);
  comtest::CComScope com;
  // The argument is reserved, and a value other than 0 is refused, as for CreateBindCtx below.
  EXPECT_EQ(GetRunningObjectTable(1, &table), E_INVALIDARG);
  ASSERT_EQ(GetRunningObjectTable(0, &table), S_OK);
  IBindCtx* context = nullptr;
  EXPECT_EQ(CreateBindCtx(1, &context), E_INVALIDARG);
  ASSERT_EQ(CreateBindCtx(0, &context), S_OK);
  IRunningObjectTable* fromContext = nullptr;
  ASSERT_EQ(context->GetRunningObjectTable(&fromContext), S_OK);
  EXPECT_EQ(fromContext, table) << "one table per process";
  fromContext->Release();
  context->Release();

  IMoniker* moniker = nullptr;
  EXPECT_EQ(CreateFileMoniker(u"", &moniker), MK_E_SYNTAX);
  ASSERT_EQ(CreateFileMoniker(u"/data/Book.xlsx", &moniker), S_OK);
  IMoniker* sameName = nullptr;
  // Differs from the first moniker in case only, so the two can stand in for each other in the
  // lookups below.
  ASSERT_EQ(CreateFileMoniker(u"/DATA/book.xlsx", &sameName), S_OK);
  EXPECT_EQ(moniker->IsEqual(sameName), S_OK) << "file names compare without regard to case";

  CountingObject app, book, copy;
  DWORD appCookie = 0, bookCookie = 0, copyCookie = 0;
  ASSERT_EQ(RegisterActiveObject(&app, kApp, ACTIVEOBJECT_WEAK, &appCookie), S_OK);
  EXPECT_EQ(table->IsRunning(moniker), S_FALSE);
  ASSERT_EQ(table->Register(0, &book, moniker, &bookCookie), S_OK);
  EXPECT_EQ(book.refs, 1u) << "without ROTFLAGS_REGISTRATIONKEEPSALIVE the table holds no reference";
  // This is a success code: the second entry is kept beside the first, with its own cookie, and
  // must be revoked on its own.
  EXPECT_EQ(table->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, &copy, sameName, &copyCookie), MK_S_MONIKERALREADYREGISTERED);
  EXPECT_EQ(copy.refs, 2u);
  EXPECT_EQ(table->IsRunning(sameName), S_OK);
  IUnknown* found = nullptr;
  // Asked for by the second spelling, the table still returns the object that was registered
  // first.
  ASSERT_EQ(table->GetObject(sameName, &found), S_OK);
  EXPECT_EQ(found, static_cast<IUnknown*>(&book)) << "the first registration";
  found->Release();
  // The list is in order of registration, and each file keeps the spelling it was registered with,
  // although the two names count as equal.
  EXPECT_EQ(RunningNames(), (std::vector<std::string>{"!{33333333-0001-0002-0102-030405060708}", "/data/Book.xlsx", "/DATA/book.xlsx"}));

  EXPECT_EQ(table->Revoke(bookCookie), S_OK);
  EXPECT_EQ(table->Revoke(bookCookie), E_INVALIDARG);
  // Drops the reference that the keep-alive flag had the table hold, taking the count from 2 back
  // to 1.
  EXPECT_EQ(table->Revoke(copyCookie), S_OK);
  EXPECT_EQ(copy.refs, 1u);
  // Both equal names had to be revoked before this lookup could fail.
  EXPECT_EQ(table->GetObject(moniker, &found), MK_E_UNAVAILABLE);
  EXPECT_EQ(RevokeActiveObject(appCookie, nullptr), S_OK);
  EXPECT_TRUE(RunningNames().empty());
  sameName->Release();
  moniker->Release();
  table->Release();
}

}  // namespace
