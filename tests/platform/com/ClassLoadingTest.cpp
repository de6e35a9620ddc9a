/*
 * Follows the path from a ProgID or CLSID to a live object: registry lookup, module loading,
 * unloading when idle, and classes registered inside the process. Register fills the registry by
 * running the registration tool, WriteText forges single keys by hand, and the COM calls are then
 * held to exact result codes. Two tests begin by expecting the counter class to be unknown, so
 * they depend on starting with a registry that lacks it. Creating an object also needs a live
 * CComScope; before one exists the call gives CO_E_NOTINITIALIZED.
 */
#include <gm/ComClasses.h>
#include <gm/Utf.h>
#include <oleauto.h>
#include <windows.h>

#include "ComTestSupport.h"

#include <gtest/gtest.h>

namespace {

using comtest::CComScope;
using comtest::kCounterClsid;

// A failed assertion here leaves only this helper, so the calling test runs on and fails again at
// its own checks. The single quotes keep a path with spaces as one argument.
void Register() {
  comtest::RegsvrRun run = comtest::RunRegsvr(std::string("/s '") + GM_TEST_SERVER + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

std::u16string ClsidText(REFCLSID clsid) {
  // The braced form is 38 characters, and the terminator makes 39.
  WCHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return text;
}

// A null name writes the key's default value, which is where the CLSID, CurVer and InprocServer32
// keys hold their data.
void WriteText(const std::u16string& key, const char16_t* name, const std::u16string& value) {
  HKEY handle = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr), ERROR_SUCCESS);
  // The size is in bytes and counts the terminator: a value of 3 characters gives (3 + 1) * 2 = 8.
  RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(handle);
}

LONG AddThroughDispatch(IDispatch* object, LONG a, LONG b) {
  LPOLESTR name = const_cast<LPOLESTR>(u"add");
  DISPID id = 0;
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  // Automation passes arguments last first, so a goes into args[1] and b into args[0].
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  args[1].vt = VT_I4;
  args[1].lVal = a;
  args[0].vt = VT_I4;
  args[0].lVal = b;
  DISPPARAMS params{args, nullptr, 2, 0};
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
  return result.lVal;
}

TEST(ClassLoading, ProgIdsResolveThroughTheRegistry) {
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(u"GridmereTest.Counter", &clsid), CO_E_CLASSSTRING) << "nothing registered yet";
  Register();
  // The name without a version, the versioned name and a lower-case spelling must lead to the same
  // class.
  for (const char16_t* progId : {u"GridmereTest.Counter", u"GridmereTest.Counter.1", u"gridmeretest.counter"}) {
    // Cleared on each round, so a lookup that writes nothing cannot pass with the previous result.
    clsid = GUID_NULL;
    EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK) << gm::ToUtf8(progId);
    EXPECT_EQ(clsid, kCounterClsid);
  }
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(kCounterClsid, &progId), S_OK);
  // The way back gives the versioned name, in task memory that the caller frees.
  EXPECT_EQ(std::u16string(progId), u"GridmereTest.Counter.1");
  CoTaskMemFree(progId);
  EXPECT_EQ(CLSIDFromString(u"GridmereTest.Counter", &clsid), S_OK) << "CLSIDFromString takes a ProgID too";
  EXPECT_EQ(clsid, kCounterClsid);
  EXPECT_EQ(CLSIDFromString(u"No.Such.Class", &clsid), CO_E_CLASSSTRING);
  // The last group has 11 digits instead of 12, so the text is no GUID, and no ProgID of that name
  // exists either.
  EXPECT_EQ(CLSIDFromString(u"{6A0C5E51-2D4B-4B7E-9C61-3A7D2B1C0F1}", &clsid), CO_E_CLASSSTRING);
}

TEST(ClassLoading, CurVerNamesTheCurrentVersion) {
  // {11111111-2222-3333-4444-555555555555} for version 2, reached through CurVer only.
  const std::u16string newer = u"{11111111-2222-3333-4444-555555555555}";
  WriteText(u"Sample.Thing\\CLSID", nullptr, ClsidText(kCounterClsid));
  WriteText(u"Sample.Thing\\CurVer", nullptr, u"Sample.Thing.2");
  WriteText(u"Sample.Thing.2\\CLSID", nullptr, newer);
  CLSID clsid;
  // Sample.Thing has a CLSID of its own, the counter's, yet the one found through CurVer wins.
  ASSERT_EQ(CLSIDFromProgID(u"Sample.Thing", &clsid), S_OK);
  EXPECT_EQ(ClsidText(clsid), newer);
  // A CurVer that leads nowhere leaves the ProgID's own CLSID.
  WriteText(u"Other.Thing\\CLSID", nullptr, ClsidText(kCounterClsid));
  WriteText(u"Other.Thing\\CurVer", nullptr, u"Other.Thing.9");
  ASSERT_EQ(CLSIDFromProgID(u"Other.Thing", &clsid), S_OK);
  EXPECT_EQ(clsid, kCounterClsid);
}

TEST(ClassLoading, RegisteredServerCreatesObjectsAndUnloadsWhenIdle) {
  Register();
  IDispatch* object = nullptr;
  // This runs before the CComScope below is built, which is the reason for the refusal; the class
  // itself is already registered.
  EXPECT_EQ(CoCreateInstance(kCounterClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object)),
            CO_E_NOTINITIALIZED);
  CComScope com;
  ASSERT_EQ(CoCreateInstance(kCounterClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object)), S_OK);
  EXPECT_EQ(AddThroughDispatch(object, 40, 2), 42);
  std::u16string module = gm::FromUtf8(GM_TEST_SERVER);
  // Must leave the module loaded, because the object's code is still needed for the Release below.
  CoFreeUnusedLibraries();
  EXPECT_NE(GetModuleHandleW(module.c_str()), nullptr) << "an object still lives";
  // The last reference has to go before the next CoFreeUnusedLibraries, or the module would not
  // count as idle.
  object->Release();
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandleW(module.c_str()), nullptr) << "unloaded once idle";
  // Loaded again on demand.
  ASSERT_EQ(CoCreateInstance(kCounterClsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&object)), S_OK);
  object->Release();
  CoFreeUnusedLibraries();
}

TEST(ClassLoading, FailuresNameTheirCause) {
  CComScope com;
  IUnknown* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kCounterClsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  const std::u16string key = u"CLSID\\" + ClsidText(kCounterClsid) + u"\\InprocServer32";
  // The key is written by hand so that the lookup succeeds and the load fails: first for a missing
  // file, then for a module that loads but gives no object.
  WriteText(key, nullptr, u"/no/such/module.dll");
  EXPECT_EQ(CoCreateInstance(kCounterClsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
  WriteText(key, nullptr, gm::FromUtf8(GM_FAILING_SERVER));
  EXPECT_EQ(CoCreateInstance(kCounterClsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)), CO_E_ERRORINDLL);
  // Registering replaces the failing path written above; the E_NOINTERFACE check further down
  // needs the working server.
  Register();
  EXPECT_EQ(CoCreateInstance(kCounterClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG) << "an in-process server is no local server";
  // Class and server are found this time, and it is the object that refuses the interface, so the
  // code differs from REGDB_E_CLASSNOTREG.
  EXPECT_EQ(CoCreateInstance(kCounterClsid, nullptr, CLSCTX_ALL, IID_IClassFactory, reinterpret_cast<void**>(&object)),
            E_NOINTERFACE);
  CoFreeUnusedLibraries();
}

// A built-in class served by the platform itself.
class CBuiltinFactory final : public IClassFactory {
 public:
  // Hands out a counted reference, as the table's later release must bring refs back to 0.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = this;
      ++refs;
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  // Deletes nothing, since the factory lives on the test's stack.
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  // Refuses every request but counts it, so a test can tell a call that reached the factory from
  // one that was stopped earlier.
  STDMETHODIMP CreateInstance(IUnknown*, REFIID, void** ppv) override {
    ++created;
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
  // Starts at 0 and not 1: the count holds just the references taken by others.
  int refs = 0;
  int created = 0;
};

TEST(ClassLoading, BuiltinClassesAreFoundBeforeTheRegistry) {
  CComScope com;
  const CLSID clsid = {0x22222222, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
  CBuiltinFactory factory;
  ASSERT_EQ(gm::RegisterBuiltinClass(clsid, u"Builtin.Sample", CLSCTX_LOCAL_SERVER, &factory), S_OK);
  // The CLSID is already taken, and a different ProgID does not make it a new class.
  EXPECT_EQ(gm::RegisterBuiltinClass(clsid, u"Another.Name", CLSCTX_LOCAL_SERVER, &factory), E_INVALIDARG);
  CLSID found;
  ASSERT_EQ(CLSIDFromProgID(u"builtin.sample", &found), S_OK);
  EXPECT_EQ(found, clsid);
  IUnknown* object = nullptr;
  // The class is registered for CLSCTX_LOCAL_SERVER alone, so an in-process request passes it by
  // and finds nothing in the registry.
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  // CLSCTX_ALL includes the local server, so this call reaches the factory and returns the
  // factory's own E_NOINTERFACE. It is the one call that created counts.
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)), E_NOINTERFACE);
  EXPECT_EQ(factory.created, 1);
  // Has to happen before the factory leaves the stack, or the table would keep a dangling pointer.
  EXPECT_EQ(gm::RevokeBuiltinClass(clsid), S_OK);
  EXPECT_EQ(factory.refs, 0) << "the factory was let go";
  // Revoking a class that is no longer there is a success code, not an error.
  EXPECT_EQ(gm::RevokeBuiltinClass(clsid), S_FALSE);
  EXPECT_EQ(CLSIDFromProgID(u"Builtin.Sample", &found), CO_E_CLASSSTRING);
}

}  // namespace
