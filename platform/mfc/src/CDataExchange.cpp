// Dialog data exchange and validation.
#include <afxwin.h>
#include <gm/Utf.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// Looks up the control and remembers it as the last one. Fail and DDV_MaxChars act on that memory,
// so a validation call belongs directly after the exchange call for the same control.
HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  if (!hWndCtrl) {
    std::fprintf(stderr, "gridmere mfc: data exchange with control %d, which the dialog does not have\n", nIDC);
    AfxThrowNotSupportedException();
  }
  m_idLastControl = static_cast<UINT>(nIDC);
  // Cleared for each control; PrepareEditCtrl sets it again after this call, so the order there
  // matters.
  m_bEditLastControl = FALSE;
  return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hWndCtrl = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return hWndCtrl;
}

// Puts the focus back on the last control prepared, then throws. It does not return, so code after
// a call to it runs only when the value was accepted.
void CDataExchange::Fail() {
  if (m_idLastControl) {
    HWND hWndLast = ::GetDlgItem(m_pDlgWnd->m_hWnd, static_cast<int>(m_idLastControl));
    ::SendMessageW(m_pDlgWnd->m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hWndLast), TRUE);
    // The range 0 to -1 selects the whole text, ready to be typed over.
    if (m_bEditLastControl) ::SendMessageW(hWndLast, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

namespace {

CString Text(HWND hWnd) {
  CString text;
  CWnd::FromHandle(hWnd)->GetWindowText(text);
  return text;
}

bool Blank(WCHAR c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A whole number with optional sign and surrounding blanks, within [lo, hi].
bool ParseInteger(const CString& text, long long lo, long long hi, long long& value) {
  const std::u16string s(text.GetString());
  size_t i = 0;
  while (i < s.size() && Blank(s[i])) ++i;
  bool negative = false;
  // Either sign is consumed here, but only a minus sets the flag.
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  // Remembers where the digits start, so that an empty text or a lone "-" is refused below.
  const size_t digits = i;
  unsigned long long v = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    v = v * 10 + static_cast<unsigned>(s[i] - u'0');
    // This cap lies above the range of the integer types exchanged here and far below 64-bit
    // overflow: the largest v that passes can still be multiplied by 10. The exact limits are
    // tested at the end.
    if (v > 0xFFFFFFFFFFull) return false;
  }
  if (i == digits) return false;
  while (i < s.size() && Blank(s[i])) ++i;
  if (i != s.size()) return false;
  value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
  // For a BYTE, "300" parses to 300 and fails against 255; for a UINT, "-5" fails against 0. The
  // output is already written by then, so callers use it only on true.
  return value >= lo && value <= hi;
}

// A real with surrounding blanks and nothing else, as the C runtime reads one.
bool ParseReal(const CString& text, double& value) {
  const std::string s = gm::ToUtf8(text.GetString());
  const char* start = s.c_str();
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(start, &end);
  // No characters consumed means there was no number, as with an empty text.
  if (end == start) return false;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  // Leftover text such as the "kg" in "1.5 kg" is refused. So is "1e999", which overflows to
  // infinity, and "inf" or "nan", which strtod accepts.
  if (*end != 0 || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Saving parses into a local first, so a refused entry leaves the caller's variable as it was. The
// limits come from T, which lets one body serve the signed and unsigned types.
template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, const char16_t* format, const char16_t* refusal) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    long long parsed = 0;
    if (!ParseInteger(Text(hWndCtrl), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), parsed)) {
      AfxMessageBox(refusal, MB_ICONEXCLAMATION);
      pDX->Fail();
    }
    value = static_cast<T>(parsed);
  } else {
    CString text;
    text.Format(format, value);
    ::SetWindowTextW(hWndCtrl, text);
  }
}

constexpr const char16_t* kEnterInteger = u"Enter an integer.";
constexpr const char16_t* kEnterPositive = u"Enter a positive integer.";
constexpr const char16_t* kEnterNumber = u"Enter a number.";

// The digits argument counts significant digits and is used only when showing; saving takes
// whatever precision was typed.
void ExchangeReal(CDataExchange* pDX, int nIDC, double& value, int digits) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double parsed = 0;
    if (!ParseReal(Text(hWndCtrl), parsed)) {
      AfxMessageBox(kEnterNumber, MB_ICONEXCLAMATION);
      pDX->Fail();
    }
    value = parsed;
  } else {
    CString text;
    text.Format(_T("%.*g"), digits, value);
    ::SetWindowTextW(hWndCtrl, text);
  }
}

// Common end of the range checks. When saving it shows the message and leaves by the exception
// from Fail; when showing, an out-of-range value passes without a word.
void RangeFailed(CDataExchange* pDX, const CString& message) {
  if (!pDX->m_bSaveAndValidate) return;  // values are checked only as they are taken
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  pDX->Fail();
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = Text(hWndCtrl);
  else
    ::SetWindowTextW(hWndCtrl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeInteger(pDX, nIDC, value, u"%d", kEnterInteger); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeInteger(pDX, nIDC, value, u"%u", kEnterPositive); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
  // The exchange goes through an int, so what is typed is held to the range of int.
  int v = static_cast<int>(value);
  ExchangeInteger(pDX, nIDC, v, u"%d", kEnterInteger);
  value = v;
}
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { ExchangeInteger(pDX, nIDC, value, u"%d", kEnterInteger); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { ExchangeInteger(pDX, nIDC, value, u"%u", kEnterPositive); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { ExchangeReal(pDX, nIDC, value, 15); }

// Six digits suit a float: 0.1f widened to double would show as 0.100000001490116 with the fifteen
// used for double.
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  double v = value;
  ExchangeReal(pDX, nIDC, v, 6);
  // Written back only when saving, so showing the dialog does not touch the caller's value.
  if (pDX->m_bSaveAndValidate) value = static_cast<float>(v);
}

// The value is the button's check state: 0 unchecked, 1 checked, 2 indeterminate for three-state
// buttons.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0));
  else
    ::SendMessageW(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// Maps a group of radio buttons to a zero-based index; nIDC must name the first button. With the
// second of three checked, saving gives 1. With none checked it gives -1, and showing -1 clears
// them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  // The group: this button and the ones after it up to the next WS_GROUP.
  for (HWND hWnd = hWndCtrl; hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
    // The first button normally carries WS_GROUP itself, so it is exempt; otherwise the loop would
    // stop before starting.
    if (hWnd != hWndCtrl && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_GROUP)) break;
    // A control that is not a radio button, such as a label inside the group, is passed over
    // without using up an index.
    if (!(::SendMessageW(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (pDX->m_bSaveAndValidate) {
      if (::SendMessageW(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessageW(hWnd, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

// An index of -1 stands for no selection in both directions.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessageW(hWndCtrl, CB_GETCURSEL, 0, 0));
  else
    ::SendMessageW(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {

void ExchangeComboString(CDataExchange* pDX, int nIDC, CString& value, UINT findMessage) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Window text comes first, so an entry typed into an editable combo box is taken even if it is
    // not in the list. The selected item is read only when that text is empty.
    if (::GetWindowTextLengthW(hWndCtrl) > 0) {
      value = Text(hWndCtrl);
      return;
    }
    const LRESULT index = ::SendMessageW(hWndCtrl, CB_GETCURSEL, 0, 0);
    // Emptied before the test below, so no selection yields an empty string rather than the old
    // value.
    value.Empty();
    if (index == CB_ERR) return;
    const LRESULT length = ::SendMessageW(hWndCtrl, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    ::SendMessageW(hWndCtrl, CB_GETLBTEXT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(value.GetBufferSetLength(static_cast<int>(length))));
    // Sets the string's length again from the terminating null that CB_GETLBTEXT wrote.
    value.ReleaseBuffer();
    return;
  }
  // Starting at -1 searches the list from its first item.
  const LRESULT index =
      ::SendMessageW(hWndCtrl, findMessage, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  if (index == CB_ERR) {
    ::SetWindowTextW(hWndCtrl, value);  // an editable combo box shows the text; a list ignores it
  } else {
    ::SendMessageW(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

}  // namespace

// Matches by prefix when showing, so "Re" can select "Red".
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  ExchangeComboString(pDX, nIDC, value, CB_FINDSTRING);
}

// The item must equal the whole text when showing, though letter case is ignored.
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  ExchangeComboString(pDX, nIDC, value, CB_FINDSTRINGEXACT);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessageW(hWndCtrl, LB_GETCURSEL, 0, 0));
  else
    ::SendMessageW(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Saving without a selection gives an empty string. Showing selects the first item that begins
// with the value.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    const LRESULT index = ::SendMessageW(hWndCtrl, LB_GETCURSEL, 0, 0);
    value.Empty();
    if (index == LB_ERR) return;
    const LRESULT length = ::SendMessageW(hWndCtrl, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    ::SendMessageW(hWndCtrl, LB_GETTEXT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(value.GetBufferSetLength(static_cast<int>(length))));
    value.ReleaseBuffer();
  } else {
    ::SendMessageW(hWndCtrl, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // Binding happens once, on whichever pass comes first. Later passes stop here, before
  // PrepareCtrl, and so leave the remembered last control unchanged.
  if (rControl.m_hWnd) return;
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(hWndCtrl)) {
    std::fprintf(stderr, "gridmere mfc: control %d is bound to another object already\n", nIDC);
    AfxThrowNotSupportedException();
  }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  // Both limits are allowed values.
  if (value >= minVal && value <= maxVal) return;
  CString message;
  message.Format(_T("Enter an integer between %d and %d."), minVal, maxVal);
  RangeFailed(pDX, message);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (value >= minVal && value <= maxVal) return;
  CString message;
  message.Format(_T("Enter an integer between %u and %u."), minVal, maxVal);
  RangeFailed(pDX, message);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  if (value >= minVal && value <= maxVal) return;
  CString message;
  // The casts make the arguments match the %d in the format.
  message.Format(_T("Enter an integer between %d and %d."), static_cast<int>(minVal), static_cast<int>(maxVal));
  RangeFailed(pDX, message);
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
  if (value >= minVal && value <= maxVal) return;
  CString message;
  message.Format(_T("Enter an integer between %u and %u."), minVal, maxVal);
  RangeFailed(pDX, message);
}

// A NaN fails both comparisons and is therefore reported as out of range.
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  if (value >= minVal && value <= maxVal) return;
  CString message;
  message.Format(_T("Enter a number between %.15g and %.15g."), minVal, maxVal);
  RangeFailed(pDX, message);
}

// Works in both directions: showing limits how much the edit control accepts, and saving checks
// the length. The limit goes to the last control prepared, so DDX_Text for that control must come
// first.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (!pDX->m_bSaveAndValidate) {
    if (pDX->m_idLastControl)
      ::SendDlgItemMessageW(pDX->m_pDlgWnd->m_hWnd, static_cast<int>(pDX->m_idLastControl), EM_LIMITTEXT,
                            static_cast<WPARAM>(nChars), 0);
    return;
  }
  // Exactly nChars is accepted. The count is in UTF-16 units, so a character outside the basic
  // plane counts as two.
  if (value.GetLength() <= nChars) return;
  CString message;
  message.Format(_T("Enter no more than %d characters."), nChars);
  RangeFailed(pDX, message);
}
