// ArxUtils: values as texts, conversions and text helpers.
#include "ArxUtilsFormat.h"

#include <acdocman.h>
#include <acedads.h>
#include <acutads.h>
#include <dbhandle.h>
#include <tchar.h>
#include <winuser.h>

#include <regex>
#include <utility>

#include "ArxUtils.h"
#include "CStringTokenizer.h"
#include "UtiFunc.h"

namespace {

// Copies the text into the caller's string and returns a pointer into that string. The formatting
// functions below hand back their results in this way, so a returned pointer holds only until the
// string is changed or destroyed. A null text leaves the string empty.
LPCTSTR Set(CString& str, LPCTSTR pszText) {
  str = pszText;
  return str;
}

// How a value without a text of its own is written.
enum class Fallback { kUnknown, kUnknownNumber, kNumber };

// One row of a value table. The text is a pointer to a literal and is not owned, so the tables can
// be static constants inside the functions that use them.
struct Name {
  int value;
  LPCTSTR text;
};

// Searches the table from the top; the first row with the value wins, and gaps in the numbering
// need no filler rows. A value without a row goes by the fallback: 42 becomes "*Unknown*" with
// kUnknown, "*Unknown* (42)" with kUnknownNumber and "42" with kNumber.
template <size_t N>
LPCTSTR Lookup(const Name (&names)[N], int value, Fallback fallback, CString& str) {
  for (const Name& name : names)
    if (name.value == value) return Set(str, name.text);
  if (fallback == Fallback::kUnknown)
    str = _T("*Unknown*");
  else
    str.Format(fallback == Fallback::kNumber ? _T("%d") : _T("*Unknown* (%d)"), value);
  return str;
}

// The names of the set flags joined by " | ".
template <size_t N>
LPCTSTR Flags(const Name (&names)[N], int flags, CString& str) {
  // The names are appended below, so text left from an earlier call must go first. It also makes
  // flags of 0 give an empty string; bits without a row in the table are left out silently.
  str.Empty();
  for (const Name& name : names) {
    if (!(flags & name.value)) continue;
    // The separator goes before each name but the first, so none is left over at the end.
    if (!str.IsEmpty()) str += _T(" | ");
    str += name.text;
  }
  return str;
}

// The host's conversion into a buffer of 100 characters; empty when it fails.
CString HostReal(double value, int unit, int prec) {
  ACHAR buffer[100] = {0};
  // The buffer is emptied again on failure, so whatever the host may have written before failing
  // does not reach the result.
  if (acdbRToS(value, unit, prec, buffer) != RTNORM) buffer[0] = 0;
  return CString(buffer);
}

// Accepts ASCII digits and letters only. ReplaceEscapes relies on this, because its digit
// arithmetic gives a meaningful number for these characters alone.
bool IsHexDigit(WCHAR ch) {
  return (ch >= _T('0') && ch <= _T('9')) || (ch >= _T('a') && ch <= _T('f')) || (ch >= _T('A') && ch <= _T('F'));
}

// Every "\u+XXXX" (with the given letter) of the source replaced in the result.
void ReplaceEscapes(const CString& source, CString& result, TCHAR chLetter) {
  // The escape's fixed part, three characters and the terminator. With four digits after it an
  // escape is seven characters long, which is where the 3, 4 and 7 below come from.
  const TCHAR prefix[] = {_T('\\'), chLetter, _T('+'), 0};
  // The search runs over the source while the replacements go into the result, so the positions
  // stay valid although the result gets shorter. Source and result must therefore be two different
  // strings.
  for (int nAt = source.Find(prefix); nAt >= 0; nAt = source.Find(prefix, nAt + 1)) {
    // Too few characters remain for four digits. A later match would lie even nearer the end, so
    // the loop stops instead of going on.
    if (source.GetLength() - nAt < 7) break;
    const CString digits = source.Mid(nAt + 3, 4);
    bool bHex = true;
    unsigned int nCode = 0;
    for (int i = 0; i < 4 && bHex; ++i) {
      const TCHAR d = digits[i];
      bHex = IsHexDigit(d);
      // Setting bit 0x20 turns an upper-case letter into its lower-case form, so one formula
      // serves both. For the digits "00B0" the code grows as 0, 0, 11, 176, that is 0xB0, the
      // degree sign. A character that is no hexadecimal digit also gets a number here, but bHex
      // then discards the whole code.
      nCode = nCode * 16 + (d <= _T('9') ? d - _T('0') : (d | 0x20) - _T('a') + 10);
    }
    // A malformed escape stays in the text as it was written, and the search goes on behind it.
    if (!bHex) continue;
    const TCHAR ch = static_cast<TCHAR>(nCode);
    // Replaces each occurrence of this same escape at once. When the loop comes to a repeated one
    // in the source, the result no longer holds it and the call changes nothing.
    result.Replace(source.Mid(nAt, 7), CString(ch, 1));
  }
}

// Refuses the listed punctuation and accepts everything else, blanks included. An empty name
// passes because it holds no refused character, so a caller that needs a name must test for that
// itself.
bool HasSymbolCharactersOnly(LPCTSTR pszName) {
  static const TCHAR kRefused[] = _T("\\<>/?\":;*|,=`");
  for (LPCTSTR p = pszName; *p; ++p)
    if (wcschr(kRefused, *p)) return false;
  return true;
}

// The standard library's regular expressions have no UTF-16 traits: the pattern and
// the text are matched as UTF-32 code points.
std::wstring ToCodePoints(LPCTSTR pszText) {
  std::wstring text;
  for (LPCTSTR p = pszText; *p; ++p) {
    char32_t ch = *p;
    // A high surrogate is joined only with a low one directly behind it; a lone surrogate is
    // passed on as it is. Looking at p[1] stays inside the text, because behind the last character
    // it finds the terminator, which is no low surrogate.
    if (ch >= 0xD800 && ch < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
      // Each surrogate carries ten bits. For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600. The extra step of the pointer then skips the second half of the pair.
      ch = 0x10000 + ((ch - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    }
    text.push_back(static_cast<wchar_t>(ch));
  }
  return text;
}

// The reverse of ToCodePoints, for handing matched texts back to the caller.
CString FromCodePoints(const std::wstring& text) {
  CString result;
  for (wchar_t wch : text) {
    char32_t ch = static_cast<char32_t>(wch);
    if (ch >= 0x10000) {
      // Splits the code point into two halves of ten bits: 0x1F600 less 0x10000 is 0xF600, which
      // gives 0xD800 + 0x3D and 0xDC00 + 0x200, the pair D83D DE00.
      ch -= 0x10000;
      result += static_cast<TCHAR>(0xD800 + (ch >> 10));
      result += static_cast<TCHAR>(0xDC00 + (ch & 0x3FF));
    } else {
      result += static_cast<TCHAR>(ch);
    }
  }
  return result;
}

}  // namespace

LPCTSTR boolToText(bool value, CString& str) { return Set(str, value ? _T("True") : _T("False")); }

LPCTSTR intToText(int value, CString& str) {
  str.Format(_T("%d"), value);
  return str;
}

LPCTSTR pointerToText(const void* address, CString& str) {
  str.Format(_T("%p"), address);
  return str;
}

// The factor is pi / 180, so 90 degrees give about 1.5708. The value is not brought into a single
// turn: 720 degrees give about 12.566.
double degreesToRadians(double degrees) { return degrees * 0.017453292519943295; }

// The factor is 180 / pi, the inverse of the one in degreesToRadians; the sign and whole turns are
// kept.
double radiansToDegrees(double radians) { return radians * 57.29577951308232; }

// The temporary string from HostReal lives until the end of the statement, and Set copies its text
// before that. A failed conversion gives an empty text.
LPCTSTR realToText(double value, int unit, int prec, CString& str) { return Set(str, HostReal(value, unit, prec)); }

// The angle is in radians, as the host's function expects it. A failed conversion gives an empty
// text, as in HostReal.
LPCTSTR angleToText(double angle, int unit, int prec, CString& str) {
  ACHAR buffer[100] = {0};
  if (acdbAngToS(angle, unit, prec, buffer) != RTNORM) buffer[0] = 0;
  return Set(str, buffer);
}

// Reads the text in the given unit mode and returns radians. A null text is handed to the host as
// an empty one. Since 0 is also a proper angle, the returned number alone does not tell a failure
// from a zero; the printed line does.
double textToAngle(LPCTSTR pszText, int unit) {
  ads_real angle = 0.0;
  const int nResult = acdbAngToF(pszText ? pszText : _T(""), unit, &angle);
  if (nResult != RTNORM) {
    acutPrintf(_T("Failed to convert the angle: %d"), nResult);
    return 0.0;
  }
  return angle;
}

// Works like textToAngle, with the host's distance formats: null is read as an empty text, and a
// failure prints its code and returns 0.
double textToDistance(LPCTSTR pszText, int unit) {
  ads_real distance = 0.0;
  const int nResult = acdbDisToF(pszText ? pszText : _T(""), unit, &distance);
  if (nResult != RTNORM) {
    acutPrintf(_T("Failed to convert the distance: %d"), nResult);
    return 0.0;
  }
  return distance;
}

// Up to 15 significant digits without trailing zeros, independent of the drawing's units: 2.5 and
// 10 give "(2.5, 10)".
LPCTSTR pointToText(const AcGePoint2d& point, CString& str) {
  str.Format(_T("(%.15g, %.15g)"), point.x, point.y);
  return str;
}

LPCTSTR pointToText(const AcGePoint3d& point, CString& str) {
  str.Format(_T("(%.15g, %.15g, %.15g)"), point.x, point.y, point.z);
  return str;
}

// Each coordinate goes through the host's conversion on its own, so one that fails leaves its
// place empty while the brackets and the comma remain.
LPCTSTR pointToText(const AcGePoint2d& point, int unit, int prec, CString& str) {
  str.Format(_T("(%s, %s)"), HostReal(point.x, unit, prec), HostReal(point.y, unit, prec));
  return str;
}

LPCTSTR pointToText(const AcGePoint3d& point, int unit, int prec, CString& str) {
  str.Format(_T("(%s, %s, %s)"), HostReal(point.x, unit, prec), HostReal(point.y, unit, prec),
             HostReal(point.z, unit, prec));
  return str;
}

// Writes no brackets, and no blank beyond what the separator holds. A null separator counts as
// empty, so the coordinates then follow each other directly.
LPCTSTR pointToText(const AcGePoint2d& point, LPCTSTR pszSeparator, int unit, int prec, CString& str) {
  const LPCTSTR pszSep = pszSeparator ? pszSeparator : _T("");
  str.Format(_T("%s%s%s"), HostReal(point.x, unit, prec), pszSep, HostReal(point.y, unit, prec));
  return str;
}

LPCTSTR pointToText(const AcGePoint3d& point, LPCTSTR pszSeparator, int unit, int prec, CString& str) {
  const LPCTSTR pszSep = pszSeparator ? pszSeparator : _T("");
  str.Format(_T("%s%s%s%s%s"), HostReal(point.x, unit, prec), pszSep, HostReal(point.y, unit, prec), pszSep,
             HostReal(point.z, unit, prec));
  return str;
}

LPCTSTR pointToText(const AcGePoint3d& point, LPCTSTR pszSeparator, bool bX, bool bY, bool bZ, int unit, int prec,
                    CString& str) {
  // The separator is copied before the result is emptied, so it may point into the caller's own
  // string.
  const CString strSep(pszSeparator ? pszSeparator : _T(""));
  str.Empty();
  if (bX) str += HostReal(point.x, unit, prec) + strSep;
  if (bY) str += HostReal(point.y, unit, prec) + strSep;
  if (bZ) str += HostReal(point.z, unit, prec);
  // Each chosen x or y is followed by a separator, even when nothing comes after it: with x = 1, y
  // = 2, a "," and no z the text is "1,2," and trimming makes it "1,2". Trim takes its argument as
  // a set of characters, so the separator must not hold characters a number can begin or end with,
  // such as digits or a minus sign.
  const CString strTrim = _T(" ") + strSep;
  str.Trim(strTrim);
  return str;
}

bool textToPoint(LPCTSTR pszText, AcGePoint3d& point) { return textToPoint(pszText, point, _T(",")); }

// Strips the brackets, splits the rest and fills x, y and z in this order. For "(5, 7)" x becomes
// 5, y becomes 7 and z keeps its value. A null text reads as empty and a null separator list
// leaves the blank as the only separator.
bool textToPoint(LPCTSTR pszText, AcGePoint3d& point, LPCTSTR pszSeparators) {
  CString strText(pszText ? pszText : _T(""));
  // The bracket goes first and then the blanks inside it, so "( 1, 2 )" becomes "1, 2". The order
  // matters: a bracket is only removed when it is the outermost character at its end.
  strText.TrimLeft(_T('('));
  strText.TrimLeft(_T(' '));
  strText.TrimRight(_T(')'));
  strText.TrimRight(_T(' '));
  CString strSeparators(pszSeparators ? pszSeparators : _T(""));
  strSeparators += _T(' ');
  CStringTokenizer tokenizer(strText, strSeparators);
  // Pointers into the caller's point let the loop store by position. Each coordinate is
  // overwritten as soon as its token is read. A token that is not a number is stored as 0 by _wtof
  // and still counts as read.
  double* coordinates[] = {&point.x, &point.y, &point.z};
  int nRead = 0;
  CString strToken;
  while (nRead < 3 && tokenizer.NextToken(strToken)) *coordinates[nRead++] = _wtof(strToken);
  return nRead > 0;
}

// Opens the object only to ask for its handle and closes it again before returning. An invalid id
// or an object that cannot be opened gives an empty text.
LPCTSTR idToHandleText(AcDbObjectId objectId, CString& str) {
  str.Empty();
  if (!objectId.isValid()) return str;
  AcDbObject* pObject = nullptr;
  // The last argument admits erased objects too, so their handles can still be shown. idToText
  // opens without it and gives the error text for an erased object.
  if (acdbOpenObject(pObject, objectId, AcDb::kForRead, true) != Acad::eOk) return str;
  handleText(pObject, str);
  // The object must be closed on this path, since one left open for reading would block a later
  // opening for writing.
  pObject->close();
  return str;
}

LPCTSTR handleText(const AcDbObject* pObject, CString& str) {
  str.Empty();
  if (!pObject) return str;
  AcDbHandle handle;
  pObject->getAcDbHandle(handle);
  // A handle has 64 bits, at most 16 hexadecimal digits, so 20 characters hold it with its
  // terminator.
  ACHAR buffer[20] = {0};
  handle.getIntoAsciiBuffer(buffer, 20);
  return Set(str, buffer);
}

LPCTSTR objectToText(const AcDbObject* pObject, CString& str) {
  // Class and handle need a string each: both returned pointers must still be valid when Format
  // reads them. The two fields are padded on the right to 20 and 4 characters, and longer texts
  // are not cut. A null object shows "*Unknown*" and an empty handle.
  CString strClass, strHandle;
  str.Format(_T("<%-20s %-4s>"), className(pObject, strClass), handleText(pObject, strHandle));
  return str;
}

// Gives a text in each case: a fixed one for a null id, the error status when the object does not
// open, else class and handle. The object is open for reading only while objectToText runs.
LPCTSTR idToText(AcDbObjectId objectId, CString& str) {
  if (objectId.isNull()) return Set(str, _T("AcDbObjectId::kNull"));
  AcDbObject* pObject = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pObject, objectId, AcDb::kForRead);
  if (es != Acad::eOk) return Set(str, errorStatusText(es));
  objectToText(pObject, str);
  pObject->close();
  return str;
}

LPCTSTR className(const AcRxObject* pObject, CString& str) {
  const AcRxClass* pClass = pObject ? pObject->isA() : nullptr;
  if (!pClass) {
    // A null object has no class either; only a real object without one is reported.
    if (pObject) showError(_T("AcRxObject class has not called rxInit()!"));
    return Set(str, _T("*Unknown*"));
  }
  return Set(str, pClass->name());
}

LPCTSTR adsNameToText(const AcDbObject* pObject, CString& str) {
  ads_name entityName = {0, 0};
  // For a null object the name keeps its initial zeros and the text is "0".
  if (pObject) acdbGetAdsName(entityName, pObject->objectId());
  str.Format(_T("%lx"), static_cast<unsigned long>(entityName[0]));
  return str;
}

LPCTSTR timeToText(const AcDbDate& date, CString& str) {
  // Writes the time of day only; the calendar part of the date does not appear.
  str.Format(_T("%d Hr., %d Min., %d Sec, %d Msec"), date.hour(), date.minute(), date.second(), date.millisecond());
  return str;
}

// The address comes first in each text for a database, so two databases with the same file name
// can be told apart. The sources are tried in order: the database's own file name, then the name
// of the document that shows it, then the bare address or the error status.
LPCTSTR databaseToText(AcDbDatabase* pDb, CString& str) {
  if (!pDb) return Set(str, _T("NULL"));
  const ACHAR* pszFile = nullptr;
  const Acad::ErrorStatus es = pDb->getFilename(pszFile);
  if (es == Acad::eOk && pszFile && *pszFile) {
    str.Format(_T("%p  \"%s\""), static_cast<const void*>(pDb), pszFile);
  } else if (AcApDocument* pDoc = acDocManager->document(pDb)) {
    str.Format(_T("%p  \"%s\""), static_cast<const void*>(pDb), pDoc->fileName());
  } else if (es == Acad::eOk || es == Acad::eNotApplicable) {
    // No file and no document: this host answers a new drawing with an empty name.
    str.Format(_T("%p"), static_cast<const void*>(pDb));
  } else {
    str.Format(_T("%p  %s"), static_cast<const void*>(pDb), errorStatusText(es));
  }
  return str;
}

LPCTSTR colorIndexToText(int index, bool bNames, CString& str) {
  static const Name kNames[] = {{1, _T("1-Red")},  {2, _T("2-Yellow")},  {3, _T("3-Green")}, {4, _T("4-Cyan")},
                                {5, _T("5-Blue")}, {6, _T("6-Magenta")}, {7, _T("7-White")}};
  // The sign is dropped before the tests, so -3 reads as 3 and -256 as "ByLayer".
  const int nIndex = index < 0 ? -index : index;
  if (nIndex == 0) return Set(str, _T("ByBlock"));
  if (nIndex == 256) return Set(str, _T("ByLayer"));
  if (!bNames) return intToText(nIndex, str);
  // Only 1 to 7 have names. With names wanted, 3 gives "3-Green" and 30 gives "30"; without them
  // both come out as plain numbers.
  return Lookup(kNames, nIndex, Fallback::kNumber, str);
}

// Weights are hundredths of a millimetre: 25 gives "0.25 mm". Only the listed values pass as
// weights, so 26 gives "*Unknown*". The negative settings have names instead of a width and are
// looked up afterwards.
LPCTSTR lineWeightToText(int weight, CString& str) {
  static const int kWeights[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (int nWeight : kWeights) {
    if (nWeight != weight) continue;
    str.Format(_T("%.2f mm"), weight / 100.0);
    return str;
  }
  static const Name kNames[] = {{-1, _T("ByLayer")}, {-2, _T("ByBlock")}, {-3, _T("ByLwDefault")}};
  return Lookup(kNames, weight, Fallback::kUnknown, str);
}

LPCTSTR dwgVersionToText(int version, CString& str) {
  static const Name kNames[] = {
      {0, _T("kDHL_MC0_0")},  {1, _T("kDHL_AC1_2")},  {2, _T("kDHL_AC1_40")},
      {3, _T("kDHL_AC1_50")}, {4, _T("kDHL_AC2_20")}, {5, _T("kDHL_AC2_10")},
      {6, _T("kDHL_AC2_21")}, {7, _T("kDHL_AC2_22")}, {8, _T("kDHL_1001")},
      {9, _T("kDHL_1002  (AutoCAD 2.5)")},         {10, _T("kDHL_1003  (AutoCAD 2.6)")},
      {11, _T("kDHL_1004  (Release 9)")},          {12, _T("kDHL_1005")},
      {13, _T("kDHL_1006  (Release 10)")},         {14, _T("kDHL_1007")},
      {15, _T("kDHL_1008")},                       {16, _T("kDHL_1009  (R11 and R12)")},
      {17, _T("kDHL_1010")},                       {18, _T("kDHL_1011")},
      {19, _T("kDHL_1012  (Release 13)")},         {20, _T("kDHL_1013  (R14 Mid Version)")},
      {21, _T("kDHL_1014  (R14 Final Version)")},  {22, _T("kDHL_1500  (R2000 Development)")},
      {23, _T("kDHL_1015  (R2000 Final Version)")}};
  // The name goes into a string of its own, because str is rewritten by the Format below. An
  // unlisted number stays visible: 24 gives "24 = *Unknown*".
  CString strName;
  Lookup(kNames, version, Fallback::kUnknown, strName);
  str.Format(_T("%d = %s"), version, static_cast<LPCTSTR>(strName));
  return str;
}

// An unlisted type keeps its number in the text, as in "*Unknown* (10)".
LPCTSTR filerTypeToText(int type, CString& str) {
  static const Name kNames[] = {{0, _T("File")}, {1, _T("Copy")},      {2, _T("Undo")}, {3, _T("Bag")},
                                {4, _T("IdXlate")}, {5, _T("Page")}, {6, _T("DeepClone")}, {7, _T("Id")},
                                {8, _T("Purge")}, {9, _T("WblockClone")}};
  return Lookup(kNames, type, Fallback::kUnknownNumber, str);
}

// The table has no row for 5, so that value gives "*Unknown*", as do numbers above 11.
LPCTSTR deepCloneTypeToText(int type, CString& str) {
  static const Name kNames[] = {{0, _T("Copy")},   {1, _T("Explode")},     {2, _T("Block")},
                                {3, _T("Xref Bind")}, {4, _T("Sym Tbl Merge")}, {6, _T("Insert")},
                                {7, _T("Wblock")}, {8, _T("Objects")},     {9, _T("XRef Insert")},
                                {10, _T("Insert Copy")}, {11, _T("Wblock Objects")}};
  return Lookup(kNames, type, Fallback::kUnknown, str);
}

LPCTSTR lockModeToText(int flags, CString& str) {
  static const Name kNames[] = {{0x1, _T("Auto Write")}, {0x2, _T("Not Locked")}, {0x4, _T("Write")},
                                {0x14, _T("Protected Auto Write")}, {0x20, _T("Read")}, {0x40, _T("X Write")}};
  return Flags(kNames, flags, str);
}

// The flags are independent bits whose names are joined in table order: 0x3 gives "NoNull |
// NoZero", and 0 gives an empty text.
LPCTSTR inputFlagsToText(int flags, CString& str) {
  static const Name kNames[] = {{0x1, _T("NoNull")}, {0x2, _T("NoZero")},  {0x4, _T("NoNeg")},
                                {0x8, _T("NoLim")},  {0x10, _T("GetZ")},   {0x20, _T("Dash")},
                                {0x40, _T("2D")},    {0x80, _T("Other")},  {0x100, _T("DdDistFirst")}};
  return Flags(kNames, flags, str);
}

LPCTSTR lineSpacingStyleToText(int style, CString& str) {
  static const Name kNames[] = {{1, _T("At Least")}, {2, _T("Exactly")}};
  return Lookup(kNames, style, Fallback::kUnknown, str);
}

LPCTSTR cloneRelationToText(int relation, CString& str) {
  static const Name kNames[] = {{0, _T("Same Database")}, {1, _T("Xref Database")}, {2, _T("Unrelated Database")}};
  return Lookup(kNames, relation, Fallback::kUnknown, str);
}

LPCTSTR measurementToText(int measurement, CString& str) {
  static const Name kNames[] = {{0, _T("English")}, {1, _T("Metric")}};
  return Lookup(kNames, measurement, Fallback::kUnknown, str);
}

LPCTSTR duplicateRecordCloningToText(int cloning, CString& str) {
  static const Name kNames[] = {{0, _T("Not Applicable")},   {1, _T("Ignore")},      {2, _T("Replace")},
                                {3, _T("Xref Mangle Name")}, {4, _T("Mangle Name")}, {5, _T("Unmangle Name")}};
  return Lookup(kNames, cloning, Fallback::kUnknownNumber, str);
}

// The nine positions run row by row from the top, left to right within a row; 0 is not among them
// and gives "*Unknown*".
LPCTSTR attachmentToText(int attachment, CString& str) {
  static const Name kNames[] = {{1, _T("Top Left")},    {2, _T("Top Center")},    {3, _T("Top Right")},
                                {4, _T("Middle Left")}, {5, _T("Middle Center")}, {6, _T("Middle Right")},
                                {7, _T("Bottom Left")}, {8, _T("Bottom Center")}, {9, _T("Bottom Right")}};
  return Lookup(kNames, attachment, Fallback::kUnknown, str);
}

LPCTSTR flowDirectionToText(int direction, CString& str) {
  static const Name kNames[] = {{1, _T("Left to Right")}, {2, _T("Right to Left")}, {3, _T("Top to Bottom")},
                                {4, _T("Bottom to Top")}, {5, _T("By Style")}};
  return Lookup(kNames, direction, Fallback::kUnknown, str);
}

// The whole value is compared, not its single bits. A combination such as 3 has no row and is
// written as the number "3".
LPCTSTR loopTypeToText(int type, CString& str) {
  static const Name kNames[] = {{0, _T("Default")},  {1, _T("External")},  {2, _T("Polyline")},
                                {4, _T("Derived")},  {8, _T("Textbox")},   {16, _T("Outermost")},
                                {32, _T("Not Closed")}, {64, _T("Self Intersecting")}};
  return Lookup(kNames, type, Fallback::kNumber, str);
}

LPCTSTR hatchStyleToText(int style, CString& str) {
  static const Name kNames[] = {{0, _T("Normal")}, {1, _T("Outer")}, {2, _T("Ignore")}};
  return Lookup(kNames, style, Fallback::kNumber, str);
}

LPCTSTR hatchPatternTypeToText(int type, CString& str) {
  static const Name kNames[] = {{0, _T("User Defined")}, {1, _T("Pre Defined")}, {2, _T("Custom Defined")}};
  return Lookup(kNames, type, Fallback::kNumber, str);
}

LPCTSTR orthoViewToText(int view, CString& str) {
  static const Name kNames[] = {{0, _T("Non Ortho")}, {1, _T("Top")},  {2, _T("Bottom")}, {3, _T("Front")},
                                {4, _T("Back")},      {5, _T("Left")}, {6, _T("Right")}};
  return Lookup(kNames, view, Fallback::kUnknown, str);
}

// The table has no row for 6, which gives "*Unknown* (6)".
LPCTSTR osnapModeToText(int mode, CString& str) {
  static const Name kNames[] = {{1, _T("End")}, {2, _T("Mid")},  {3, _T("Cen")}, {4, _T("Node")}, {5, _T("Quad")},
                                {7, _T("Ins")}, {8, _T("Perp")}, {9, _T("Tan")}, {10, _T("Near")}};
  return Lookup(kNames, mode, Fallback::kUnknownNumber, str);
}

// The keys are the result codes of the host's input functions, for example 5100 for RTNORM and
// -5002 for RTCAN. An unlisted code keeps its number in the text.
LPCTSTR promptStatusToText(int status, CString& str) {
  static const Name kNames[] = {{5000, _T("None")},      {5100, _T("Normal")}, {-5001, _T("Error")},
                                {-5002, _T("Cancel")},   {-5003, _T("Rejected")}, {-5004, _T("Failed")},
                                {-5005, _T("Keyword")}, {-5999, _T("Direct")}};
  return Lookup(kNames, status, Fallback::kUnknownNumber, str);
}

LPCTSTR proxyGraphicsToText(int graphics, CString& str) {
  static const Name kNames[] = {{0, _T("No Metafile")}, {1, _T("Bounding Box")}, {2, _T("Full Graphics")}};
  return Lookup(kNames, graphics, Fallback::kNumber, str);
}

LPCTSTR saveFormatToText(int format, CString& str) {
  static const Name kNames[] = {{1, _T("AutoCAD R12/LT2 DXF (*.dxf)")},       {4, _T("AutoCAD R13/LT95 Drawing (*.dwg)")},
                                {5, _T("AutoCAD R13/LT95 DXF (*.dxf)")},      {8, _T("AutoCAD R14/LT97 Drawing (*.dwg)")},
                                {9, _T("AutoCAD R14/LT97 DXF (*.dxf)")},      {-1, _T("Invalid")}};
  return Lookup(kNames, format, Fallback::kUnknown, str);
}

// The numbering has gaps at 5 and 31, which give "*Unknown*". The texts are for display only; no
// scale factor is calculated from them.
LPCTSTR plotScaleToText(int scale, CString& str) {
  static const Name kNames[] = {
      {0, _T("Scaled To Fit")},    {1, _T("Custom Scale")},     {2, _T("1:1")},          {3, _T("1:2")},
      {4, _T("1:4")},              {6, _T("1:8")},              {7, _T("1:10")},         {8, _T("1:16")},
      {9, _T("1:20")},             {10, _T("1:30")},            {11, _T("1:40")},        {12, _T("1:50")},
      {13, _T("1:100")},           {14, _T("2:1")},             {15, _T("4:1")},         {16, _T("8:1")},
      {17, _T("10:1")},            {18, _T("100:1")},           {19, _T("1/128\"= 1'")}, {20, _T("1/64\"= 1'")},
      {21, _T("1/32\"= 1'")},      {22, _T("1/16\"= 1'")},      {23, _T("3/32\"= 1'")},  {24, _T("1/8\" = 1'")},
      {25, _T("3/16\"= 1'")},      {26, _T("1/4\" = 1'")},      {27, _T("3/8\" = 1'")},  {28, _T("1/2\" = 1'")},
      {29, _T("3/4\" = 1'")},      {30, _T("1\"= 1'")},         {32, _T("3\"= 1'")},     {33, _T("6\"= 1'")},
      {34, _T("1'= 1'")}};
  return Lookup(kNames, scale, Fallback::kUnknown, str);
}

LPCTSTR horizontalModeToText(int mode, CString& str) {
  static const Name kNames[] = {{0, _T("Left")}, {1, _T("Center")}, {2, _T("Right")},
                                {3, _T("Align")}, {4, _T("Mid")},   {5, _T("Fit")}};
  return Lookup(kNames, mode, Fallback::kUnknown, str);
}

LPCTSTR verticalModeToText(int mode, CString& str) {
  static const Name kNames[] = {{0, _T("Baseline")}, {1, _T("Bottom")}, {2, _T("Vertical Mid")}, {3, _T("Top")}};
  return Lookup(kNames, mode, Fallback::kUnknown, str);
}

LPCTSTR unitsToText(int units, CString& str) {
  static const Name kNames[] = {
      {0, _T("Undefined")},    {1, _T("Inches")},       {2, _T("Feet")},         {3, _T("Miles")},
      {4, _T("Millimeters")},  {5, _T("Centimeters")},  {6, _T("Meters")},       {7, _T("Kilometers")},
      {8, _T("Microinches")},  {9, _T("Mils")},         {10, _T("Yards")},       {11, _T("Angstroms")},
      {12, _T("Nanometers")},  {13, _T("Microns")},     {14, _T("Decimeters")},  {15, _T("Dekameters")},
      {16, _T("Hectometers")}, {17, _T("Gigameters")},  {18, _T("Astronomical")}, {19, _T("Light Years")},
      {20, _T("Parsecs")}};
  return Lookup(kNames, units, Fallback::kUnknown, str);
}

LPCTSTR vertexTypeToText(int type, CString& str) {
  static const Name kNames[] = {{0, _T("3D Vertex")}, {1, _T("3D Control Vertex")}, {2, _T("3D Fit Vertex")}};
  return Lookup(kNames, type, Fallback::kUnknown, str);
}

LPCTSTR xrefStatusToText(int status, CString& str) {
  static const Name kNames[] = {{0, _T("Not An Xref")},       {1, _T("Xref Resolved")},
                                {2, _T("Xref Unloaded")},     {3, _T("Xref Unreferenced")},
                                {4, _T("Xref File Not Found")}, {5, _T("Xref Unresolved")}};
  return Lookup(kNames, status, Fallback::kUnknown, str);
}

// A true colour is packed from its parts: red 255, green 128 and blue 0 give 0xFF8000. A palette
// colour is looked up by the host. Other colours give 0, the same value as true black.
Adesk::UInt32 colorToRgb(const AcCmColor& color) {
  if (color.isByColor())
    return (static_cast<Adesk::UInt32>(color.red()) << 16) | (static_cast<Adesk::UInt32>(color.green()) << 8) | color.blue();
  if (color.isByACI()) return acedGetRGB(color.colorIndex());
  return 0;
}

int rgbToColorIndex(Adesk::UInt32 rgb) {
  // Black is decided before the search and gets index 7, the palette's black-or-white entry.
  if (rgb == 0) return 7;
  // Takes the three components apart and ignores the top byte, so any extra information there does
  // not affect the distance.
  auto parts = [](Adesk::UInt32 value, int (&c)[3]) {
    c[0] = (value >> 16) & 0xFF;
    c[1] = (value >> 8) & 0xFF;
    c[2] = value & 0xFF;
  };
  int wanted[3];
  parts(rgb, wanted);
  const bool bGrey = wanted[0] == wanted[1] && wanted[1] == wanted[2];
  int nBest = 7;
  // -1 means that no candidate has been found yet; a real distance is never negative. If no entry
  // qualified, the result would stay 7.
  long long nBestDistance = -1;
  for (int index = 1; index <= 255; ++index) {
    int entry[3];
    parts(AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index)), entry);
    const bool bEntryGrey = entry[0] == entry[1] && entry[1] == entry[2];
    // A grey wish is compared with grey entries only, and a coloured one with coloured entries
    // only. A nearly grey colour therefore keeps a tint, even if a pure grey lies closer.
    if (bEntryGrey != bGrey) continue;
    long long nDistance = 0;
    for (int i = 0; i < 3; ++i) nDistance += static_cast<long long>(entry[i] - wanted[i]) * (entry[i] - wanted[i]);
    // Distances are sums of squared differences, which order the entries as true distances would,
    // without a root. The strict comparison keeps the lowest index on a tie: pure red matches both
    // 1 and 10, and 1 is returned.
    if (nBestDistance < 0 || nDistance < nBestDistance) {
      nBest = index;
      nBestDistance = nDistance;
    }
  }
  return nBest;
}

CString convertUnicodeEscapes(LPCTSTR pszText) {
  const CString source(pszText ? pszText : _T(""));
  CString result = source;
  ReplaceEscapes(source, result, _T('u'));
  // The second pass needs a copy of the first result as its source, because ReplaceEscapes changes
  // the result while it searches the source.
  const CString afterLower = result;
  ReplaceEscapes(afterLower, result, _T('U'));
  return result;
}

// Returns 1 in each case, whether or not an escape was replaced. The source is read up to its
// first null character, so anything behind an embedded null is not carried over.
int convertUnicodeEscapes(const std::u16string& source, std::u16string& destination) {
  const CString result = convertUnicodeEscapes(source.c_str());
  destination.assign(static_cast<LPCTSTR>(result), static_cast<size_t>(result.GetLength()));
  return 1;
}

void replaceAll(CString& str, LPCTSTR pszSearch, LPCTSTR pszReplacement) {
  // An empty search text occurs nowhere; searching for it would never advance.
  if (!pszSearch || !*pszSearch) return;
  str.Replace(pszSearch, pszReplacement ? pszReplacement : _T(""));
}

int splitString(LPCTSTR pszText, TCHAR chSeparator, CStringArray& items) {
  // Makes a terminated text of the single character, since SplitString takes its separator as a
  // string.
  const TCHAR separator[] = {chSeparator, 0};
  return CUtiFunc::SplitString(pszText, separator, items) ? 1 : 0;
}

int matchRegex(LPCTSTR pszText, LPCTSTR pszPattern, CStringArray& groups) {
  // Without a text or a pattern the groups are left untouched. Past this point their old content
  // is dropped, so a failed search returns 0 with an empty array.
  if (!pszText || !*pszText || !pszPattern || !*pszPattern) return 0;
  groups.RemoveAll();
  try {
    const std::wregex pattern(ToCodePoints(pszPattern));
    const std::wstring text = ToCodePoints(pszText);
    std::wsmatch match;
    if (!std::regex_search(text, match, pattern)) return 0;
    // Match 0 is the whole match and is left out, so the first group lands at index 0: "DN(\d+)"
    // on "DN100" gives "100". A group that took no part adds an empty text, which keeps the
    // positions in step with the pattern. A pattern without groups returns 1 with an empty array.
    for (size_t i = 1; i < match.size(); ++i) groups.Add(FromCodePoints(match[i].str()));
    return 1;
  } catch (const std::regex_error&) {
    return 0;  // a malformed pattern matches nothing
  }
}

// Null and empty names are refused here, unlike in hasValidSymbolCharacters; otherwise both apply
// the same character test.
int isValidSymbolName(LPCTSTR pszName) { return pszName && *pszName && HasSymbolCharactersOnly(pszName) ? 1 : 0; }

// Asks only whether a refused character occurs, so a null or empty name gives 1.
int hasValidSymbolCharacters(LPCTSTR pszName) { return !pszName || HasSymbolCharactersOnly(pszName) ? 1 : 0; }

void swapValues(int& a, int& b) { std::swap(a, b); }
void swapValues(unsigned int& a, unsigned int& b) { std::swap(a, b); }
void swapValues(void*& a, void*& b) { std::swap(a, b); }
void swapValues(CString& a, CString& b) { std::swap(a, b); }
void swapValues(AcGePoint3d& a, AcGePoint3d& b) { CUtiFunc::SwapPoints(a, b); }

int identityCode(int value) { return value; }
