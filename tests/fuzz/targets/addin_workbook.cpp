// The add-in's readers of what a workbook holds: a conditional format's formula moved
// from the rule's top-left cell to the cell being read (with that cell and the rule's
// ranges, as Excel gives them), the cell-in-range test, a cell's text escaped into the
// record's text field and written into a field, and the file name a drawing object's
// picture gets from the object's and the workbook's names (which must stay a name in
// the pictures folder). The input is the formula, the cell, the ranges, the object's
// name and the workbook's name, one a line; the whole input is also the cell's text.
#include "FuzzTarget.h"

#include "CXGMAddin.h"
#include "ConditionPass.h"
#include "XlsRecords.h"

#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>

#include <cstdlib>
#include <tchar.h>
#include <vector>

namespace {

// One Excel with the add-in connected serves every input, as in one import.
CXGMAddin& Addin() {
  static CComObject<CXGMAddin>* addin = [] {
    // An Excel from 12 on, which moves the references (the library registers its class once used).
    if (FAILED(CoInitialize(nullptr)) || std::atof(gm::ToUtf8(gm::xl::ExcelVersionSetting()).c_str()) < 12) std::abort();
    IDispatch* app = nullptr;
    if (FAILED(CoCreateInstance(gm::xl::kExcelApplicationClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&app))))
      std::abort();
    Excel::_ApplicationPtr excel(app);
    app->Release();
    CComObject<CXGMAddin>* made = nullptr;
    if (FAILED(CComObject<CXGMAddin>::CreateInstance(&made))) std::abort();
    made->AddRef();
    if (made->OnConnection(excel, AddInDesignerObjects::ext_cm_Startup, nullptr, nullptr) != S_OK) std::abort();
    return made;
  }();
  return *addin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = gm::FromUtf8(gmfuzz::Text(data, size));
  std::u16string fields[5];
  size_t field = 0;
  for (char16_t c : text) {
    if (c == u'\n' && field < 4) ++field;
    else fields[field] += c;
  }
  CXGMAddin& addin = Addin();
  // In the condition pass, as in an import: a reference moved off the sheet is traced, not shown.
  CConditionPass pass;
  CConditionPassScope scope(pass);
  addin.ShiftFormulaReferences(fields[0].c_str(), fields[1].c_str(), fields[2].c_str());
  addin.IsCellInRange(fields[1].c_str(), fields[2].c_str());
  // The text field exactly, so that a write past it is caught.
  std::vector<WCHAR> escaped(sizeof(xlscellinfo::Text) / sizeof(WCHAR));
  CXGMAddin::EscapeMText(text.c_str(), escaped.data());
  if (wcslen(escaped.data()) >= escaped.size()) std::abort();
  CXlsRecordText::Write(escaped.data(), escaped.size(), text.c_str());
  for (int type : {13, 3, 1}) {  // a picture, a chart, another object
    for (const char16_t* workbookPath : {u"", u"/work/"}) {
      CString name;
      const CString path = addin.MakePictureFileName(fields[3].c_str(), workbookPath, fields[4].c_str(), name, type, 1.5, -2, 3e9, 0);
      if (path.GetLength() < name.GetLength() || path.Right(name.GetLength()) != name || name == _T(".") || name == _T("..") ||
          name.FindOneOf(_T("\\/")) >= 0)
        std::abort();  // the name left the pictures folder
    }
  }
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.Add("value", "A2*2\n$B$5\n$B$2:$B$10\nPicture 3\nPrices.xlsx");
  seeds.Add("mixed", "=$A1>0+A$1+'Q1'!A1&\"A1\"\n$C$1\n$A$1:$D$1,$F$3\nChart 1\nQ1 sales.xlsm");
  seeds.Add("columns", "SUM(A1:XFC1)+Q1Sales\n$XFD$1048576\n$A$1\n..\\up/and:out\n.hidden");
  seeds.Add("escapes", "{\\a}\\P %%u \xF0\x9F\x98\x80 \xE6\x97\xA5\n\n\nFlowchart: Connector 7\n");
}
