/*
 * Checks COleDispatchDriver by pointing it at CRecorder, an in-process IDispatch that keeps what
 * it receives. A call goes in through InvokeHelper, GetProperty or SetProperty, is packed
 * according to the parameter type bytes, and arrives in CRecorder::Invoke, which stores the id,
 * flags and arguments and returns the prepared answer or failure. The driver then converts the
 * answer to the requested type or throws a COleException or COleDispatchException, which the
 * catcher must Delete. Reference counts are plain numbers that the tests read, since neither
 * CRecorder nor CFactory ever deletes itself.
 */
#include <afxdisp.h>
#include <gm/ComClasses.h>
#include <gm/Utf.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Records the last call and answers with a prepared result or failure.
class CRecorder final : public IDispatch {
 public:
  // The first reference stands for whoever declared the object. Reaching zero frees nothing, so a
  // recorder can live on the stack or inside CFactory.
  ULONG refs = 1;
  DISPID id = 0;
  WORD flags = 0;
  std::vector<VARIANT> args;  // in call order, copied
  // A property put is recognised by DISPID_PROPERTYPUT in this list.
  std::vector<DISPID> named;
  VARIANT answer{};
  // A failing code makes Invoke return it without a result; DISP_E_EXCEPTION also fills in the
  // EXCEPINFO.
  HRESULT failure = S_OK;

  ~CRecorder() { Forget(); }
  // The next answer (the previous one is let go).
  void Answer(VARIANT value) {
    // The value is taken over bit by bit, with no copy of its string or added reference. The
    // caller must therefore pass a VARIANT it no longer owns, such as one from Detach.
    VariantClear(&answer);
    answer = value;
  }
  // VARIANT has no destructor, so strings and object references have to be let go by hand before
  // the storage is dropped.
  void Forget() {
    for (VARIANT& v : args) VariantClear(&v);
    args.clear();
    VariantClear(&answer);
  }
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *ppv = static_cast<IDispatch*>(this);
      ++refs;
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  // Reports that there is no type information, in step with GetTypeInfo below.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD wFlags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                      UINT*) override {
    // The call is recorded before a failure is considered, so a refused call leaves its traces
    // too.
    id = dispid;
    flags = wFlags;
    // The assign below overwrites the old elements without freeing what they hold, so they are
    // cleared first.
    for (VARIANT& v : args) VariantClear(&v);
    args.assign(params->cArgs, VARIANT{});
    // COM passes arguments last first, so the index is turned round: with six arguments, rgvarg[0]
    // goes to args[5]. The copies are deep because the caller's VARIANTs need not outlive the
    // call.
    for (UINT i = 0; i < params->cArgs; ++i) VariantCopy(&args[params->cArgs - 1 - i], &params->rgvarg[i]);
    named.assign(params->rgdispidNamedArgs, params->rgdispidNamedArgs + params->cNamedArgs);
    if (failure == DISP_E_EXCEPTION) {
      // EXCEPINFO carries its error either in wCode or in scode; zero here says that scode holds
      // it.
      info->wCode = 0;
      info->scode = static_cast<SCODE>(0x800A03EC);
      // By COM's rules these strings now belong to the caller, who frees them.
      info->bstrSource = SysAllocString(u"Microsoft Excel");
      info->bstrDescription = SysAllocString(u"Method 'Open' of object 'Workbooks' failed");
      return DISP_E_EXCEPTION;
    }
    if (FAILED(failure)) return failure;
    // A caller that wants no result may pass null. The copy leaves the prepared answer in place
    // for another call and gives the caller its own string or reference.
    if (result) VariantCopy(result, &answer);
    return S_OK;
  }
};

TEST(DispatchDriver, ArgumentsTravelAsTheirTypeCodesSay) {
  CRecorder recorder;
  // FALSE turns off the automatic release, so the driver leaves the recorder's count alone.
  COleDispatchDriver driver(&recorder, FALSE);
  // An error VARIANT with DISP_E_PARAMNOTFOUND is Automation's way to mark an omitted optional
  // argument.
  COleVariant missing(static_cast<LONG>(DISP_E_PARAMNOTFOUND), VT_ERROR);
  CString text(_T("Book.xlsx"));
  // The VTS_ macros are string literals that join into one array, a byte for each parameter. Their
  // order must match the arguments of the call.
  static const BYTE params[] = VTS_BSTR VTS_I4 VTS_BOOL VTS_R8 VTS_VARIANT VTS_I2;
  recorder.answer.vt = VT_DISPATCH;
  recorder.answer.pdispVal = &recorder;
  // The prepared answer owns a reference, which Forget gives back when it clears the VARIANT.
  recorder.AddRef();
  LPDISPATCH result = nullptr;
  driver.InvokeHelper(0x2AA, DISPATCH_METHOD, VT_DISPATCH, &result, params, text, 1, TRUE, 2.5, &missing, short{7});
  EXPECT_EQ(result, &recorder);
  // The reference that came with the returned pointer is the caller's to release.
  result->Release();
  ASSERT_EQ(recorder.args.size(), 6u);
  EXPECT_EQ(recorder.id, 0x2AA);
  EXPECT_EQ(recorder.args[0].vt, VT_BSTR);
  EXPECT_EQ(gm::ToUtf8(recorder.args[0].bstrVal), "Book.xlsx");
  EXPECT_EQ(recorder.args[1].vt, VT_I4);
  EXPECT_EQ(recorder.args[2].vt, VT_BOOL);
  // TRUE is 1 but VARIANT_TRUE is -1, so the driver has to translate the value rather than copy
  // it.
  EXPECT_EQ(recorder.args[2].boolVal, VARIANT_TRUE);
  EXPECT_EQ(recorder.args[3].dblVal, 2.5);
  // A VTS_VARIANT argument arrives with its own type code, not wrapped in another VARIANT.
  EXPECT_EQ(recorder.args[4].vt, VT_ERROR);
  EXPECT_EQ(recorder.args[5].vt, VT_I2);
  EXPECT_TRUE(recorder.named.empty());
}

// Every form of text the class library takes for VTS_BSTR (LPCTSTR, so also a literal or
// a character buffer) travels as a BSTR of that text; a null pointer as a null BSTR.
TEST(DispatchDriver, TextsOfEveryFormPassAsBstr) {
  CRecorder recorder;
  COleDispatchDriver driver(&recorder, FALSE);
  static const BYTE oneText[] = VTS_BSTR;
  WCHAR buffer[16] = u"buffer";
  const LPCTSTR pointer = _T("pointer");
  struct Case {
    const char* name;
    // Each call sits in its own lambda so that the argument reaches InvokeHelper with its original
    // type. Stored in a common LPCTSTR field, literal, buffer and CString would all look alike.
    std::function<void()> call;
    const char16_t* expected;  // null: a null BSTR
  } cases[] = {
      {"a literal", [&] { driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, oneText, _T("literal")); }, u"literal"},
      {"an empty literal", [&] { driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, oneText, _T("")); }, u""},
      {"a character buffer", [&] { driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, oneText, buffer); }, u"buffer"},
      {"an LPCTSTR", [&] { driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, oneText, pointer); }, u"pointer"},
      {"a CString", [&] { driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, oneText, CString(_T("cstring"))); }, u"cstring"},
      {"a null pointer", [&] { driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, oneText, nullptr); }, nullptr},
      {"a literal put as a property", [&] { driver.SetProperty(2, VT_BSTR, _T("caption")); }, u"caption"},
  };
  for (const Case& c : cases) {
    // Without this, a call that never reached Invoke would be judged by the arguments of the case
    // before it.
    recorder.Forget();
    try {
      c.call();
    } catch (COleException* e) {
      ADD_FAILURE() << c.name << ": refused with 0x" << std::hex << e->m_sc;
      e->Delete();
      continue;
    }
    ASSERT_EQ(recorder.args.size(), 1u) << c.name;
    EXPECT_EQ(recorder.args[0].vt, VT_BSTR) << c.name;
    // A null BSTR and an empty one are told apart: the null pointer must give the first, the empty
    // literal the second.
    if (!c.expected) EXPECT_EQ(recorder.args[0].bstrVal, nullptr) << c.name;
    else if (!recorder.args[0].bstrVal) ADD_FAILURE() << c.name << ": a null BSTR";
    else EXPECT_EQ(std::u16string(recorder.args[0].bstrVal), c.expected) << c.name;
  }
}

TEST(DispatchDriver, PropertiesGetAndPut) {
  CRecorder recorder;
  COleDispatchDriver driver(&recorder, FALSE);
  // Detach gives up the string, so that it is not freed both by the temporary and by the recorder.
  recorder.Answer(COleVariant(_T("16.0")).Detach());
  CString version;
  driver.GetProperty(0x188, VT_BSTR, &version);
  EXPECT_EQ(version, _T("16.0"));
  EXPECT_EQ(recorder.flags, DISPATCH_PROPERTYGET);
  // A number converts to what the caller asked for; a long gets all of its width.
  recorder.Answer(COleVariant(_T("42")).Detach());
  // Every bit of -1 is set, so a write of four bytes into an eight-byte long would show: the
  // result would be -4294967254 instead of 42.
  long count = -1;
  driver.InvokeHelper(0x76, DISPATCH_PROPERTYGET, VT_I4, &count, nullptr);
  EXPECT_EQ(count, 42);
  driver.SetProperty(0x22E, VT_BOOL, TRUE);
  EXPECT_EQ(recorder.flags, DISPATCH_PROPERTYPUT);
  // In a property put the new value travels as a named argument with this reserved id.
  ASSERT_EQ(recorder.named.size(), 1u);
  EXPECT_EQ(recorder.named[0], DISPID_PROPERTYPUT);
  EXPECT_EQ(recorder.args[0].boolVal, VARIANT_TRUE);
  // A text that is no number: the conversion's failure.
  recorder.Answer(COleVariant(_T("abc")).Detach());
  try {
    // Invoke itself succeeds here; the exception comes from converting "abc" afterwards.
    driver.InvokeHelper(0x76, DISPATCH_PROPERTYGET, VT_I4, &count, nullptr);
    FAIL() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
    e->Delete();
  }
}

TEST(DispatchDriver, FailuresThrowAsTheClassLibraryDoes) {
  CRecorder recorder;
  COleDispatchDriver driver(&recorder, FALSE);
  recorder.failure = DISP_E_EXCEPTION;
  try {
    driver.InvokeHelper(0x2AA, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    FAIL() << "no exception";
  } catch (COleDispatchException* e) {
    EXPECT_EQ(e->m_scError, static_cast<SCODE>(0x800A03EC));
    EXPECT_EQ(e->m_strDescription, _T("Method 'Open' of object 'Workbooks' failed"));
    EXPECT_EQ(e->m_strSource, _T("Microsoft Excel"));
    // COleDispatchException does not derive from COleException, so Process falls back to its
    // general code, and a handler for COleException alone would not catch this failure.
    EXPECT_EQ(COleException::Process(e), E_UNEXPECTED) << "not an OLE status exception";
    e->Delete();
  }
  // Other failure codes bring no EXCEPINFO, so they surface as a plain COleException holding the
  // code itself.
  recorder.failure = DISP_E_BADINDEX;
  try {
    driver.InvokeHelper(0xAA, DISPATCH_PROPERTYGET, VT_EMPTY, nullptr, nullptr);
    FAIL() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_BADINDEX);
    e->Delete();
  }
}

TEST(DispatchDriver, OleExceptionsSayTheSystemsText) {
  WCHAR text[256];
  // The system's text keeps its closing line break, unlike the dispatch exception's own
  // description below.
  ASSERT_TRUE(COleException(E_NOINTERFACE).GetErrorMessage(text, 256));
  EXPECT_EQ(gm::ToUtf8(text), "No such interface supported\r\n");
  EXPECT_FALSE(COleException(static_cast<SCODE>(0x800A03EC)).GetErrorMessage(text, 256)) << "Excel's code has no system text";
  COleDispatchException dispatch(_T("Method 'Range' of object '_Worksheet' failed"), 0, 0);
  ASSERT_TRUE(dispatch.GetErrorMessage(text, 256));
  EXPECT_EQ(gm::ToUtf8(text), "Method 'Range' of object '_Worksheet' failed");
}

TEST(DispatchDriver, ArgumentsThatDoNotFitAreRefused) {
  CRecorder recorder;
  COleDispatchDriver driver(&recorder, FALSE);
  static const BYTE oneText[] = VTS_BSTR;
  struct Case {
    const char* name;
    std::function<void()> call;
    // The recorder would answer S_OK to anything, so an exception must come from the driver's own
    // checks.
    SCODE status;
  } cases[] = {
      {"a number for a text", [&] { driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, oneText, 5); }, DISP_E_TYPEMISMATCH},
      {"too few arguments", [&] { driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, oneText); }, E_INVALIDARG},
      {"too many arguments", [&] { driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, oneText, _T("a"), _T("b")); }, E_INVALIDARG},
      {"a result pointer of another type", [&] {
         CString text;
         // The pointer's type is compared with VT_I4 before use; a number written over a CString
         // would destroy it.
         driver.InvokeHelper(1, DISPATCH_PROPERTYGET, VT_I4, &text, nullptr);
       }, DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.name << ": no exception";
    } catch (COleException* e) {
      EXPECT_EQ(e->m_sc, c.status) << c.name;
      e->Delete();
    }
  }
}

TEST(DispatchDriver, TheClassLibrarysUntypedForms) {
  CRecorder recorder;
  COleDispatchDriver driver(&recorder, FALSE);
  driver.InvokeHelper(0x12E, DISPATCH_METHOD, VT_EMPTY, NULL, VTS_NONE);
  EXPECT_EQ(recorder.id, 0x12E);
  recorder.Answer(COleVariant(static_cast<LONG>(7)).Detach());
  LONG count = 0;
  // The cast hides the type of the target, so VT_I4 alone tells the driver what to write there.
  driver.InvokeHelper(0x76, DISPATCH_PROPERTYGET, VT_I4, (void*)&count, NULL);
  EXPECT_EQ(count, 7);
  recorder.Answer(COleVariant(_T("text")).Detach());
  COleVariant value;
  // VT_VARIANT asks for the answer unconverted, so the text keeps its type.
  driver.InvokeHelper(0x6, DISPATCH_PROPERTYGET, VT_VARIANT, (void*)&value, VTS_NONE);
  EXPECT_EQ(value.vt, VT_BSTR);
}

TEST(DispatchDriver, WithoutAnObjectCallsDoNothing) {
  // A default driver holds no object. The call returns without throwing and leaves the output
  // variable as it was.
  COleDispatchDriver driver;
  CString version(_T("unchanged"));
  driver.GetProperty(0x188, VT_BSTR, &version);
  EXPECT_EQ(version, _T("unchanged"));
}

// A class the platform serves, to create through its ProgID.
class CFactory final : public IClassFactory {
 public:
  // Adds no reference, because the factory's lifetime is that of the test's local variable.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    *ppv = riid == IID_IUnknown || riid == IID_IClassFactory ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  // Hands out the same recorder for each creation, with its count raised, so the test can compare
  // the pointer and follow the references.
  STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** ppv) override { return recorder.QueryInterface(riid, ppv); }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
  CRecorder recorder;
};

TEST(DispatchDriver, CreateAttachDetachAndCopy) {
  CoInitialize(nullptr);
  const CLSID clsid = {0x44444444, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
  CFactory factory;
  // The registration refers to a factory on the stack, so it has to be revoked before this
  // function returns.
  ASSERT_EQ(gm::RegisterBuiltinClass(clsid, u"Driver.Test", CLSCTX_LOCAL_SERVER, &factory), S_OK);
  COleException error;
  COleDispatchDriver driver;
  // Given an exception object, CreateDispatch reports the cause in it and returns false instead of
  // throwing.
  EXPECT_FALSE(driver.CreateDispatch(_T("No.Such.Class"), &error));
  EXPECT_EQ(error.m_sc, CO_E_CLASSSTRING);
  ASSERT_TRUE(driver.CreateDispatch(_T("Driver.Test"), &error));
  EXPECT_EQ(driver.m_lpDispatch, &factory.recorder);
  EXPECT_TRUE(driver.m_bAutoRelease);
  {
    // The copy takes its own reference: one for the recorder itself, one for the driver and one
    // for the copy make 3. The end of the block brings the count back to 2.
    COleDispatchDriver copy(driver);
    EXPECT_EQ(factory.recorder.refs, 3u);
  }
  EXPECT_EQ(factory.recorder.refs, 2u);
  // Detaching passes the reference on without releasing it. AttachDispatch takes it over, and
  // ReleaseDispatch then brings the count from 2 to 1.
  LPDISPATCH detached = driver.DetachDispatch();
  EXPECT_EQ(driver.m_lpDispatch, nullptr);
  driver.AttachDispatch(detached);
  driver.ReleaseDispatch();
  EXPECT_EQ(factory.recorder.refs, 1u);
  gm::RevokeBuiltinClass(clsid);
  CoUninitialize();
}

}  // namespace
