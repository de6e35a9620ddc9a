/*
 * Checks the comdef.h wrappers for errors, variants, strings and interface pointers: what they
 * convert, what they own and when they throw. CFailing leaves an error object on the thread, and
 * _com_issue_errorex takes it up only if the object vouches for the interface that failed. For the
 * smart pointers, the public count of CountingObject shows that references taken are given back.
 */
#include <comdef.h>
#include <gm/Utf.h>

#include "CountingObject.h"

#include <gtest/gtest.h>

namespace {

std::string Utf8(const WCHAR* text) { return gm::ToUtf8(text); }

// An object that reports its failures through the thread's error object.
class CFailing final : public ISupportErrorInfo {
 public:
  // Takes no reference, since the object sits on the stack and AddRef and Release return fixed
  // numbers.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_ISupportErrorInfo) {
      *ppv = this;
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  // IDispatch alone is vouched for, so a test picks between a used and an ignored error object by
  // the IID it passes.
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override { return riid == IID_IDispatch ? S_OK : S_FALSE; }

  HRESULT Fail(const char16_t* description) {
    ICreateErrorInfo* create = nullptr;
    CreateErrorInfo(&create);
    create->SetDescription(const_cast<LPOLESTR>(description));
    create->SetSource(const_cast<LPOLESTR>(u"Test"));
    IErrorInfo* info = nullptr;
    // ICreateErrorInfo fills the object and IErrorInfo is the view that SetErrorInfo takes.
    create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
    SetErrorInfo(0, info);
    // The thread keeps its own reference, so both local ones can go.
    info->Release();
    create->Release();
    return static_cast<HRESULT>(0x800A03EC);
  }
};

TEST(ComSupport, ComErrorMessages) {
  struct Case {
    HRESULT hr;
    const char* message;
  } cases[] = {
      {E_NOINTERFACE, "No such interface supported"},
      {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified."},
      {static_cast<HRESULT>(0x800A03EC), "Unknown error 0x800A03EC"},
      {_com_error::WCodeToHRESULT(42), "IDispatch error #42"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(_com_error(c.hr).ErrorMessage()), c.message);
  // The 16-bit code survives the trip through an HRESULT, while E_FAIL lies outside that range and
  // gives 0.
  EXPECT_EQ(_com_error::HRESULTToWCode(_com_error::WCodeToHRESULT(42)), 42);
  EXPECT_EQ(_com_error(E_FAIL).WCode(), 0);
}

TEST(ComSupport, IssueErrorExCarriesTheErrorObject) {
  CFailing object;
  HRESULT hr = object.Fail(u"Method 'Range' failed");
  try {
    _com_issue_errorex(hr, &object, IID_IDispatch);
    FAIL() << "no exception";
  } catch (const _com_error& error) {
    EXPECT_EQ(error.Error(), hr);
    EXPECT_EQ(std::string(static_cast<const char*>(error.Description())), "Method 'Range' failed");
    EXPECT_EQ(std::string(static_cast<const char*>(error.Source())), "Test");
  }
  // An interface that sets no error object: the thread's stale error is not taken.
  object.Fail(u"stale");
  try {
    // InterfaceSupportsErrorInfo answers S_FALSE for IUnknown, so the exception carries no
    // description although one is waiting on the thread.
    _com_issue_errorex(E_FAIL, &object, IID_IUnknown);
  } catch (const _com_error& error) {
    EXPECT_FALSE(error.Description());
  }
  IErrorInfo* stale = nullptr;
  // The ignored error is still there. Reading it clears the thread's slot, so the second read
  // finds nothing.
  EXPECT_EQ(GetErrorInfo(0, &stale), S_OK);
  stale->Release();
  EXPECT_EQ(GetErrorInfo(0, &stale), S_FALSE) << "taken once";
}

TEST(ComSupport, VariantConversions) {
  _variant_t number(12L);
  EXPECT_EQ(number.vt, VT_I4);
  EXPECT_EQ(static_cast<double>(number), 12.0);
  EXPECT_EQ(std::string(static_cast<const char*>(static_cast<_bstr_t>(number))), "12");
  _variant_t text(u"3.5");
  EXPECT_EQ(static_cast<double>(text), 3.5);
  // Text that is no number throws instead of turning into 0.
  EXPECT_THROW((void)static_cast<LONG>(_variant_t(u"abc")), _com_error);
  EXPECT_EQ(_variant_t(true).boolVal, VARIANT_TRUE);
  EXPECT_EQ(vtMissing.vt, VT_ERROR);
  EXPECT_EQ(vtMissing.scode, DISP_E_PARAMNOTFOUND);
  // The value needs more than the 32 bits of VT_I4, so the constructor throws rather than cut it
  // off.
  EXPECT_THROW(_variant_t(static_cast<long>(1) << 40), _com_error);
  _variant_t copy = text;
  EXPECT_TRUE(copy == text);
  copy.Clear();
  EXPECT_EQ(copy.vt, VT_EMPTY);
  // Detach hands the string over to raw and leaves text empty, so raw must be cleared by hand.
  VARIANT raw = text.Detach();
  EXPECT_EQ(text.vt, VT_EMPTY);
  VariantClear(&raw);
}

TEST(ComSupport, BstrIsSharedAndComparedAsText) {
  _bstr_t a(u"abc");
  _bstr_t b = a;
  EXPECT_EQ(static_cast<const WCHAR*>(a), static_cast<const WCHAR*>(b)) << "copies share the string";
  // Appending gives b a string of its own; a keeps its 3 characters.
  b += u"d";
  EXPECT_EQ(a.length(), 3u);
  EXPECT_EQ(b.length(), 4u);
  // A null string equals an empty one in comparison, yet the null one still tests as false.
  EXPECT_TRUE(_bstr_t() == _bstr_t(u""));
  EXPECT_TRUE(!_bstr_t());
  EXPECT_EQ(std::string(static_cast<const char*>(_bstr_t("Ø and é"))), "Ø and é");
  // The copy belongs to the caller, not to b.
  BSTR owned = b.copy();
  EXPECT_EQ(SysStringLen(owned), 4u);
  SysFreeString(owned);
}

TEST(ComSupport, SmartPointerAsksForItsInterface) {
  CountingObject object;
  {
    // The count goes from 1 to 2 here and to 3 with the IDispatch pointer below.
    IUnknownPtr unknown(static_cast<IUnknown*>(&object));
    EXPECT_EQ(object.refs, 2u);
    IDispatchPtr dispatch(unknown);
    EXPECT_TRUE(dispatch);
    EXPECT_EQ(object.refs, 3u);
    // The failed query leaves a null pointer without throwing; the throw comes when it is used.
    IClassFactoryPtr factory(unknown);
    EXPECT_FALSE(factory) << "no such interface: a null pointer";
    EXPECT_THROW(factory->LockServer(TRUE), _com_error);
    // The variant and the pointer taken from it hold references too, and the end of the block must
    // release them along with the rest.
    _variant_t value(static_cast<IDispatch*>(&object));
    IDispatchPtr fromVariant(value);
    EXPECT_TRUE(fromVariant == dispatch);
  }
  EXPECT_EQ(object.refs, 1u) << "every reference let go";
}

}  // namespace
