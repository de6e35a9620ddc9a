// The resource handle a dialog runs with, and the class of the commands' source.
#include <acdocman.h>
#include <afxwin.h>
#include <gm/CadHost.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include "AcadFunc.h"
#include "CGridmereArxApp.h"
#include "CResourceHandleScope.h"

namespace {

HINSTANCE Handle(std::uintptr_t n) { return reinterpret_cast<HINSTANCE>(n); }

TEST(ResourceHandle, RestorePopsOnlyTheLastPushedHandle) {
  acDocManager->pushResourceHandle(Handle(0x1000));
  acDocManager->pushResourceHandle(Handle(0x2000));
  RestoreResourceHandle();
  EXPECT_EQ(Handle(0x1000), gm::cad::CurrentResourceHandle());
  RestoreResourceHandle();
  EXPECT_EQ(nullptr, gm::cad::CurrentResourceHandle());
}

TEST(ResourceHandle, ScopeRestoresTheCallersHandleAlsoWhenAnExceptionPasses) {
  acDocManager->pushResourceHandle(Handle(0x1000));
  {
    const CResourceHandleScope resources;
    // The module's handle, or the class library's own while the module has none.
    CGridmereArxApp* pApp = CGridmereArxApp::GetArxApp();
    const HINSTANCE expected = pApp && pApp->GetModuleInstance() ? pApp->GetModuleInstance() : AfxGetInstanceHandle();
    EXPECT_EQ(expected, gm::cad::CurrentResourceHandle());
  }
  EXPECT_EQ(Handle(0x1000), gm::cad::CurrentResourceHandle());
  EXPECT_THROW(
      {
        const CResourceHandleScope resources;
        throw std::runtime_error("dialog failed");
      },
      std::runtime_error);
  EXPECT_EQ(Handle(0x1000), gm::cad::CurrentResourceHandle());
  RestoreResourceHandle();
  EXPECT_EQ(nullptr, gm::cad::CurrentResourceHandle());
}

// The convention of the sources whose work is done by free functions: a class with a
// virtual destructor and nothing else, which no one constructs.
static_assert(std::has_virtual_destructor_v<CAcadFunc>);
static_assert(sizeof(CAcadFunc) == sizeof(void*), "CAcadFunc holds no data besides its table of virtuals");
static_assert(std::is_polymorphic_v<CAcadFunc>);

}  // namespace
