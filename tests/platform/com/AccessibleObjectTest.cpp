// A window hands its object to accessibility through WM_GETOBJECT.
#include <oleacc.h>
#include <tchar.h>

#include "ComTestSupport.h"
#include "CountingObject.h"

#include <gtest/gtest.h>

namespace {

// Lives as long as the process and begins with one reference of its own, so the counts below are 1
// plus whatever others hold.
CountingObject g_object;

LRESULT CALLBACK AnsweringProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The id is a negative 32-bit number. Casting lParam to LONG makes the comparison hold whether
  // or not the value was sign-extended to 64 bits.
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_NATIVEOM) return LresultFromObject(IID_IDispatch, wParam, &g_object);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(AccessibleObjects, AWindowHandsOverItsNativeObjectOnce) {
  comtest::CComScope com;
  WNDCLASSW cls{};
  cls.lpfnWndProc = AnsweringProc;
  cls.lpszClassName = _T("GmAnswering");
  ASSERT_TRUE(RegisterClassW(&cls));
  HWND answering = CreateWindowExW(0, _T("GmAnswering"), _T(""), WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  // The structure is reused for a second class whose windows leave WM_GETOBJECT to the default
  // procedure.
  cls.lpfnWndProc = DefWindowProcW;
  cls.lpszClassName = _T("GmSilent");
  ASSERT_TRUE(RegisterClassW(&cls));
  HWND silent = CreateWindowExW(0, _T("GmSilent"), _T(""), WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);

  IDispatch* object = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(answering, static_cast<DWORD>(OBJID_NATIVEOM), IID_IDispatch, reinterpret_cast<void**>(&object)), S_OK);
  EXPECT_EQ(object, static_cast<IDispatch*>(&g_object));
  // One reference is the object's own, one the caller's; those held while the answer was passed on
  // are gone.
  EXPECT_EQ(g_object.refs, 2u) << "the caller's reference only";
  object->Release();
  void* none = nullptr;
  // Each refusal has its own code: no answer from the window, an object id not supported, no
  // window, and an interface the object lacks.
  EXPECT_EQ(AccessibleObjectFromWindow(silent, static_cast<DWORD>(OBJID_NATIVEOM), IID_IDispatch, &none), E_FAIL);
  EXPECT_EQ(AccessibleObjectFromWindow(answering, 0xFFFFFFFC /* OBJID_CLIENT */, IID_IDispatch, &none), E_NOTIMPL);
  EXPECT_EQ(AccessibleObjectFromWindow(nullptr, static_cast<DWORD>(OBJID_NATIVEOM), IID_IDispatch, &none), E_INVALIDARG);
  EXPECT_EQ(AccessibleObjectFromWindow(answering, static_cast<DWORD>(OBJID_NATIVEOM), IID_IMalloc, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(g_object.refs, 1u) << "a refused answer keeps no reference";
  // Does by hand what AccessibleObjectFromWindow does: the object is wrapped in a message result,
  // and a positive value marks success.
  LRESULT result = LresultFromObject(IID_IDispatch, 0, &g_object);
  ASSERT_GT(result, 0);
  ASSERT_EQ(ObjectFromLresult(result, IID_IUnknown, 0, &none), S_OK);
  static_cast<IUnknown*>(none)->Release();
  // Taking the object uses the result up, so the same value is refused the second time.
  EXPECT_EQ(ObjectFromLresult(result, IID_IUnknown, 0, &none), E_INVALIDARG) << "an answer is taken once";
  // Both windows go before their classes, which cannot be unregistered while in use.
  DestroyWindow(answering);
  DestroyWindow(silent);
  UnregisterClassW(_T("GmAnswering"), nullptr);
  UnregisterClassW(_T("GmSilent"), nullptr);
}

}  // namespace
