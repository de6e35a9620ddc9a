// Dialog classes the tests drive.
#pragma once
#include <afxcmn.h>
#include <afxdlgs.h>
#include <afxwin.h>

#include "resource.h"

#include <string>
#include <vector>

// Every kind of control, with data exchange and a log of the notifications.
class CEverythingDialog : public CDialog {
 public:
  CEverythingDialog() : CDialog(IDD_EVERYTHING) {}

  CString m_name = _T("initial");
  int m_check = 0;
  // Index within the radio group that starts at IDC_RADIO_A, counted from 0; -1 means none is
  // chosen.
  int m_radio = 0;
  CString m_style;
  CString m_combo;
  int m_count = 3;
  // This and the next three members have no window until DDX_Control attaches them during the
  // first data exchange.
  CListCtrl m_table;
  CListBox m_listBox;
  CSpinButtonCtrl m_spin;
  CProgressCtrl m_progress;
  std::vector<std::u16string> m_log;
  // "on" and "off" for each WM_ACTIVATE, with the name in the edit at that moment.
  std::vector<std::u16string> m_activations;

  BOOL OnInitDialog() override {
    // Must come first: the base class runs the first data exchange, which attaches m_table,
    // m_listBox, m_spin and m_progress. The calls on them below need those windows.
    CDialog::OnInitDialog();
    CComboBox* list = static_cast<CComboBox*>(GetDlgItem(IDC_LIST));
    list->AddString(_T("Standard"));
    list->AddString(_T("*Active Text Style*"));
    list->AddString(_T("Notes"));
    // Choosing an entry from code sends no CBN_SELCHANGE, so m_log gets nothing from this. m_style
    // keeps its old value until the next exchange that saves.
    list->SetCurSel(0);
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO));
    combo->AddString(_T("zeta"));
    combo->AddString(_T("Alpha"));
    m_table.InsertColumn(0, _T("Workbook"), LVCFMT_LEFT, 80);
    m_table.InsertColumn(1, _T("Sheet"), LVCFMT_LEFT, 60);
    for (int i = 0; i < 3; ++i) {
      CString text;
      text.Format(_T("book%d.xlsx"), i);
      // Creates the row with its first column; the row has to exist before SetItemText can fill
      // column 1.
      m_table.InsertItem(i, text);
      text.Format(_T("Sheet%d"), i);
      m_table.SetItemText(i, 1, text);
    }
    m_listBox.AddString(_T("pear"));
    m_listBox.AddString(_T("apple"));
    m_spin.SetRange32(0, 10);
    m_progress.SetRange32(0, 50);
    m_progress.SetPos(20);
    // TRUE leaves it to the dialog manager to set the first focus.
    return TRUE;
  }

  // Runs in both directions, as pDX says. When saving, a failed conversion or check throws, so the
  // lines after it do not run and their members keep their old values. Each DDV call has to follow
  // the DDX call of its own control, because a failure returns the focus to the control exchanged
  // last.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_NAME, m_name);
    DDV_MaxChars(pDX, m_name, 12);
    DDX_Check(pDX, IDC_CHECK, m_check);
    DDX_Radio(pDX, IDC_RADIO_A, m_radio);
    DDX_CBString(pDX, IDC_LIST, m_style);
    DDX_CBString(pDX, IDC_COMBO, m_combo);
    DDX_Control(pDX, IDC_TABLE, m_table);
    DDX_Control(pDX, IDC_LISTBOX, m_listBox);
    DDX_Control(pDX, IDC_SPIN, m_spin);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_COUNT, m_count);
    // The check comes after the member is stored: entering 11 fails, yet m_count already holds 11.
    DDV_MinMaxInt(pDX, m_count, 0, 10);
  }

 protected:
  void OnNameChange() { m_log.push_back(u"EN_CHANGE"); }
  void OnCheck() { m_log.push_back(u"BN_CLICKED check"); }
  void OnStyleChange() { m_log.push_back(u"CBN_SELCHANGE"); }
  void OnTableChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // The notification also comes for other state changes, such as focus. The exclusive or keeps
    // only the bits that differ: from none to focused and selected is logged as "on", while
    // gaining focus on a row already selected logs nothing.
    if ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED)
      m_log.push_back(std::u16string(u"LVN_ITEMCHANGED ") + static_cast<char16_t>(u'0' + nm->iItem) +
                      ((nm->uNewState & LVIS_SELECTED) ? u" on" : u" off"));
    *pResult = 0;
  }
  void OnTableDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    // Row and column are written as one digit each, enough for the three rows and two columns
    // OnInitDialog adds.
    m_log.push_back(std::u16string(u"NM_DBLCLK ") + static_cast<char16_t>(u'0' + nm->iItem) + u" " +
                    static_cast<char16_t>(u'0' + nm->iSubItem));
    *pResult = 0;
  }
  void OnActivate(UINT nState, CWnd*, BOOL) {
    CString name;
    // Read from the control and not from m_name, which changes only when data is exchanged.
    GetDlgItemText(IDC_NAME, name);
    m_activations.push_back((nState == WA_INACTIVE ? u"off " : u"on ") + std::u16string(name.GetString()));
  }

  DECLARE_MESSAGE_MAP()
};

// Numbers of several types, for the data exchange's refusals.
class CNumbersDialog : public CDialog {
 public:
  CNumbersDialog() : CDialog(IDD_NUMBERS) {}
  double m_real = 0.5;
  int m_int = 7;
  short m_short = 2;
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_REAL, m_real);
    DDV_MinMaxDouble(pDX, m_real, -100.0, 1000.0);
    // No range check follows for this or the short, so the conversion to the member's type sets
    // the only limit.
    DDX_Text(pDX, IDC_INT, m_int);
    DDX_Text(pDX, IDC_SHORT, m_short);
  }
};

// A page that records what the sheet asked of it.
class CLoggingPage : public CPropertyPage {
 public:
  // The log is not owned and must outlive the page. Pages given the same vector write to it in
  // turn, so it shows the order of calls across them.
  CLoggingPage(UINT nIDTemplate, UINT nIDCaption, std::vector<std::u16string>* log, std::u16string name)
      : CPropertyPage(nIDTemplate, nIDCaption), m_pLog(log), m_strName(std::move(name)) {}
  BOOL OnSetActive() override {
    m_pLog->push_back(m_strName + u" active");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    // Logged before the base class saves the page's data, so "leave" appears even when invalid
    // input then keeps the page active.
    m_pLog->push_back(m_strName + u" leave");
    return CPropertyPage::OnKillActive();
  }
  void OnOK() override {
    m_pLog->push_back(m_strName + u" apply");
    CPropertyPage::OnOK();
  }
  void OnCancel() override { m_pLog->push_back(m_strName + u" cancel"); }

 protected:
  std::vector<std::u16string>* m_pLog;
  std::u16string m_strName;
};

class CNamePage : public CLoggingPage {
 public:
  // A caption id of 0 keeps the caption from the dialog template; CIntegerPage passes a string id
  // instead.
  explicit CNamePage(std::vector<std::u16string>* log) : CLoggingPage(IDD_PAGE_ONE, 0, log, u"one") {}
  CString m_name = _T("first");
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, m_name); }

 protected:
  // Showing the first value changes the text too; only the person's changes count.
  void OnChange() {
    if (IsWindowVisible()) SetModified();
  }
  DECLARE_MESSAGE_MAP()
};

class CIntegerPage : public CLoggingPage {
 public:
  explicit CIntegerPage(std::vector<std::u16string>* log)
      : CLoggingPage(IDD_PAGE_TWO, IDS_PAGE_TWO_CAPTION, log, u"two") {}
  int m_value = 5;
  // Runs when the page is left as well, so text that is not an integer keeps the sheet on this
  // page.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_INT, m_value); }
};
