// Type libraries made from an interface description: loading, registration, their
// type information, and IDispatch over them (ATL's IDispatchImpl).
#include <atlcom.h>
#include <gm/Utf.h>
#include <gtest/gtest.h>

#include <string>

#include "Calculator_i.h"

namespace {

// ATL_NO_VTABLE means the constructors here must not make virtual calls, and the class stays
// abstract until CComObject adds the IUnknown methods. The 1 and 2 given to IDispatchImpl are the
// library version. ATL looks the type information up through the registered library, so a test has
// to call RegisterTypeLib before it sends any call through IDispatch.
class ATL_NO_VTABLE CCalculator : public CComObjectRootEx<CComSingleThreadModel>,
                                  public IDispatchImpl<ICalculator, &IID_ICalculator, &LIBID_CalculatorLib, 1, 2> {
 public:
  // The first entry also answers for IUnknown, so the object's identity is its ICalculator
  // pointer.
  BEGIN_COM_MAP(CCalculator)
  COM_INTERFACE_ENTRY(ICalculator)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  virtual ~CCalculator() = default;
  STDMETHODIMP Add(LONG a, LONG b, LONG* sum) override {
    *sum = a + b;
    return S_OK;
  }
  // A null BSTR counts as an empty string, hence the test on name. For "sum", true and 2.5 the
  // parts are "sum", "!" and int(25.0), which gives "sum!25". The caller owns the returned string
  // and frees it.
  STDMETHODIMP Describe(BSTR name, VARIANT_BOOL loud, double scale, BSTR* text) override {
    std::u16string result = std::u16string(name ? name : u"") + (loud ? u"!" : u".") + gm::FromUtf8(std::to_string(int(scale * 10)));
    *text = SysAllocString(result.c_str());
    return S_OK;
  }
  // The failing HRESULT lets the tests see how Invoke reports an error that comes from the method
  // itself, not from the arguments.
  STDMETHODIMP Fail() override { return E_ACCESSDENIED; }
  // Takes no reference on object. It reports 1 or 0, so a test can tell that the interface pointer
  // arrived.
  STDMETHODIMP Keep(IDispatch* object, LONG* count) override {
    *count = object ? 1 : 0;
    return S_OK;
  }
};

// Calls a method the way a script host does: the name is turned into a DISPID, then invoked.
// Arguments are given in their natural order. A name that isn't found returns before Invoke, so
// that error code reaches the test unchanged.
HRESULT Call(IDispatch* target, const char16_t* name, std::vector<_variant_t> args, VARIANT* result, EXCEPINFO* info = nullptr) {
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = target->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  // DISPPARAMS holds the last argument first, so {2, "40"} is passed as {"40", 2}. The elements
  // are plain VARIANT copies of the _variant_t objects and own nothing: args keeps the strings and
  // references, and must outlive the Invoke call.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  EXCEPINFO ignored{};
  UINT argErr = 0;
  hr = target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, info ? info : &ignored, &argErr);
  // Without an info from the caller, the strings that a failing method put into the local
  // structure are freed here. With one, freeing them is left to the caller. SysFreeString accepts
  // null, so this also works after a success.
  if (!info) {
    SysFreeString(ignored.bstrSource);
    SysFreeString(ignored.bstrDescription);
  }
  return hr;
}

class TypeLibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, but TearDown still runs, which is why it checks
    // the pointer.
    ASSERT_EQ(LoadTypeLib(gm::FromUtf8(GM_TEST_TYPELIB).c_str(), &m_library), S_OK);
  }
  void TearDown() override {
    if (m_library) m_library->Release();
  }
  ITypeLib* m_library = nullptr;
};

}  // namespace

TEST_F(TypeLibTest, DescribesTheLibraryItsTypesAndMembers) {
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(m_library->GetLibAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualGUID(attr->guid, LIBID_CalculatorLib));
  EXPECT_EQ(attr->wMajorVerNum, 1);
  EXPECT_EQ(attr->wMinorVerNum, 2);
  m_library->ReleaseTLibAttr(attr);
  BSTR name = nullptr, help = nullptr;
  // Index -1 asks for the library's own documentation instead of that of one of its types.
  ASSERT_EQ(m_library->GetDocumentation(-1, &name, &help, nullptr, nullptr), S_OK);
  EXPECT_EQ(std::u16string(name), u"CalculatorLib");
  EXPECT_EQ(std::u16string(help), u"Calculator 1.2 Type Library");
  SysFreeString(name);
  SysFreeString(help);

  ITypeInfo* info = nullptr;
  ASSERT_EQ(m_library->GetTypeInfoOfGuid(IID_ICalculator, &info), S_OK);
  TYPEATTR* typeAttr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&typeAttr), S_OK);
  // The four are Add, Describe, Fail and Keep. The seven methods inherited from IUnknown and
  // IDispatch are not counted.
  EXPECT_EQ(typeAttr->cFuncs, 4);
  EXPECT_TRUE(typeAttr->wTypeFlags & TYPEFLAG_FDUAL);
  info->ReleaseTypeAttr(typeAttr);
  // MEMBERID_NIL asks for the documentation of the interface itself; 1 and 7 are DISPIDs of
  // methods.
  const struct {
    MEMBERID memid;
    const char16_t* name;
    const char16_t* help;
  } members[] = {{MEMBERID_NIL, u"ICalculator", u"ICalculator Interface"}, {1, u"Add", u"method Add"}, {7, u"Keep", u"method Keep"}};
  for (const auto& m : members) {
    ASSERT_EQ(info->GetDocumentation(m.memid, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(name), m.name);
    EXPECT_EQ(std::u16string(help), m.help);
    SysFreeString(name);
    SysFreeString(help);
  }
  EXPECT_EQ(info->GetDocumentation(99, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
  FUNCDESC* desc = nullptr;
  // GetFuncDesc takes a zero-based position, not a DISPID: Keep is the fourth method, at index 3,
  // while its memid is 7.
  ASSERT_EQ(info->GetFuncDesc(3, &desc), S_OK);
  EXPECT_EQ(desc->memid, 7);
  EXPECT_EQ(desc->cParams, 2);
  // Three IUnknown slots, four IDispatch slots and the three methods before Keep make ten, so the
  // offset is 80 bytes with 8-byte pointers.
  EXPECT_EQ(desc->oVft, static_cast<SHORT>(10 * sizeof(void*)));
  // The second parameter is LONG* count, described as a pointer to VT_I4. It is marked out but not
  // retval, so callers through IDispatch have to pass it as an argument.
  EXPECT_EQ(desc->lprgelemdescParam[1].tdesc.vt, VT_PTR);
  EXPECT_EQ(desc->lprgelemdescParam[1].tdesc.lptdesc->vt, VT_I4);
  EXPECT_EQ(desc->lprgelemdescParam[1].paramdesc.wParamFlags, PARAMFLAG_FOUT);
  info->ReleaseFuncDesc(desc);
  info->Release();
}

TEST_F(TypeLibTest, RegistrationIsWrittenReadAndRemoved) {
  ASSERT_EQ(RegisterTypeLib(m_library, gm::FromUtf8(GM_TEST_TYPELIB).c_str(), nullptr), S_OK);
  ITypeLib* registered = nullptr;
  // A request for 1.0 is met by the registered 1.2, since the major version matches and the minor
  // one is at least as high. The requests for 1.3 and 2.0 below fail on the minor and on the major
  // number.
  EXPECT_EQ(LoadRegTypeLib(LIBID_CalculatorLib, 1, 0, 0, &registered), S_OK);
  if (registered) registered->Release();
  EXPECT_EQ(LoadRegTypeLib(LIBID_CalculatorLib, 1, 3, 0, &registered), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(LoadRegTypeLib(LIBID_CalculatorLib, 2, 0, 0, &registered), TYPE_E_LIBNOTREGISTERED);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Interface\\{6D1F2C3A-9B4E-4F10-8A21-3C5D7E9F0B12}\\TypeLib", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  if (key) RegCloseKey(key);
  // Removal names the exact version, 1.2, unlike loading, which accepts a higher minor version.
  ASSERT_EQ(UnRegisterTypeLib(LIBID_CalculatorLib, 1, 2, 0, SYS_WIN64), S_OK);
  EXPECT_EQ(LoadRegTypeLib(LIBID_CalculatorLib, 1, 0, 0, &registered), TYPE_E_LIBNOTREGISTERED);
  EXPECT_NE(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"TypeLib\\{6D1F2C3A-9B4E-4F10-8A21-3C5D7E9F0B13}", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_NE(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Interface\\{6D1F2C3A-9B4E-4F10-8A21-3C5D7E9F0B12}", 0, KEY_READ, &key),
            ERROR_SUCCESS);
}

TEST_F(TypeLibTest, DispatchCallsTheMethodsByNameWithCoercedArguments) {
  ASSERT_EQ(RegisterTypeLib(m_library, gm::FromUtf8(GM_TEST_TYPELIB).c_str(), nullptr), S_OK);
  CComObject<CCalculator>* object = nullptr;
  ASSERT_EQ(CComObject<CCalculator>::CreateInstance(&object), S_OK);
  // CreateInstance returns an object with a reference count of zero. The smart pointer takes the
  // first reference, and its release destroys the object.
  IDispatchPtr target(static_cast<ICalculator*>(object));
  _variant_t result;
  // The lower-case name shows that lookup ignores case, and the text "40" is coerced to LONG, so
  // the sum is 42. The sum parameter is the return value and arrives in result.
  ASSERT_EQ(Call(target, u"add", {_variant_t(2L), _variant_t(u"40")}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 42);
  result.Clear();
  ASSERT_EQ(Call(target, u"Describe", {_variant_t(u"sum"), _variant_t(true), _variant_t(2.5)}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(result.bstrVal), u"sum!25");
  result.Clear();
  // Starting at -1 tells a written count apart from an untouched one. The by-reference variant
  // carries the address of count, and copying it into a _variant_t keeps that address, so Keep
  // writes here.
  LONG count = -1;
  VARIANT out;
  out.vt = VT_I4 | VT_BYREF;
  out.plVal = &count;
  ASSERT_EQ(Call(target, u"Keep", {_variant_t(static_cast<IDispatch*>(target)), _variant_t(out)}, nullptr), S_OK);
  EXPECT_EQ(count, 1);

  EXCEPINFO info{};
  // Invoke reports the method's own failure as DISP_E_EXCEPTION and puts the original HRESULT into
  // scode.
  EXPECT_EQ(Call(target, u"Fail", {}, nullptr, &info), DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, E_ACCESSDENIED);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  // Add needs two arguments through IDispatch, because its third parameter is the return value.
  EXPECT_EQ(Call(target, u"Add", {_variant_t(1L)}, nullptr), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(Call(target, u"Add", {_variant_t(1L), _variant_t(u"x")}, nullptr), DISP_E_TYPEMISMATCH);
  // A LONG passed by value can't stand in for the out parameter LONG*, which needs a VT_BYREF
  // variant.
  EXPECT_EQ(Call(target, u"Keep", {_variant_t(static_cast<IDispatch*>(target)), _variant_t(5L)}, nullptr), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(Call(target, u"Subtract", {}, nullptr), DISP_E_UNKNOWNNAME);
  UnRegisterTypeLib(LIBID_CalculatorLib, 1, 2, 0, SYS_WIN64);
}

TEST_F(TypeLibTest, DamagedLibrariesAreRefused) {
  ITypeLib* library = nullptr;
  std::string path = ::testing::TempDir() + "/damaged.tlb";
  // The explicit length 8 keeps the zero bytes; built from the literal alone, the string would end
  // at the first of them. The two files are 8 and 48 bytes long.
  for (const std::string& content : {std::string("GMTL\x01\x00\x00\x00", 8), std::string("GMTL\x02\x00\x00\x00", 8) + std::string(40, '\0')}) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    EXPECT_EQ(LoadTypeLib(gm::FromUtf8(path).c_str(), &library), TYPE_E_INVDATAREAD);
    EXPECT_EQ(library, nullptr);
  }
  // A file that can't be opened gives a different error from one whose content can't be read.
  EXPECT_EQ(LoadTypeLib(u"/no/such/library.tlb", &library), TYPE_E_CANTLOADLIBRARY);
}
