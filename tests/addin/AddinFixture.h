// The stand-in Excel started in this process and the add-in object connected to it as
// Excel connects it at start-up. At the end the add-in is disconnected as Excel does
// before it lets an add-in go (it removes its bars and sinks), and Excel quits without
// asking about unsaved workbooks.
#pragma once
#include <gm/xl/ExcelServer.h>
#include <gm/xl/ExcelUser.h>
#include <gmtest/Registry.h>
#include <gtest/gtest.h>

#include "CXGMAddin.h"

#include <string>

namespace addintest {

class ConnectedAddinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    gm::xl::CExcelUser::ClearAnswers();
  }
  void TearDown() override {
    if (m_addin) {
      if (m_connected) m_addin->OnDisconnection(AddInDesignerObjects::ext_dm_HostShutdown, nullptr);
      m_addin->Release();
      m_addin = nullptr;
    }
    if (m_excel) {
      m_excel->PutDisplayAlerts(0, VARIANT_FALSE);
      m_excel->Quit();
      m_excel = nullptr;
    }
    CoUninitialize();
  }

  // Excel, reporting the version given (null: the version its settings already hold).
  HRESULT StartExcel(const char16_t* version = nullptr) {
    if (version && !gmtest::SetRegistryText(HKEY_CURRENT_USER, gm::xl::kExcelSettingsKey, u"Version", version))
      return E_FAIL;
    IDispatch* app = nullptr;
    HRESULT hr = CoCreateInstance(gm::xl::kExcelApplicationClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                  reinterpret_cast<void**>(&app));
    if (FAILED(hr)) return hr;
    m_excel = Excel::_ApplicationPtr(app);
    app->Release();
    return S_OK;
  }

  // A new add-in object connected to that Excel; what OnConnection answered.
  HRESULT ConnectAddin() {
    EXPECT_EQ(CComObject<CXGMAddin>::CreateInstance(&m_addin), S_OK);
    m_addin->AddRef();
    const HRESULT hr = m_addin->OnConnection(m_excel, AddInDesignerObjects::ext_cm_Startup, nullptr, nullptr);
    m_connected = SUCCEEDED(hr);
    return hr;
  }

  Excel::_ApplicationPtr m_excel;
  CComObject<CXGMAddin>* m_addin = nullptr;

 private:
  bool m_connected = false;
};

}  // namespace addintest
