// The drawing utility library, part two: values of the host's interface as texts for
// messages and inspection, number, angle, point and colour conversions, and text
// helpers. Each formatting function writes its text into the caller's string and
// returns that text.
#pragma once
#include <afx.h>
#include <afxcoll.h>
#include <acadstrc.h>
#include <adsdef.h>
#include <dbcolor.h>
#include <dbdate.h>
#include <dbmain.h>
#include <gepnt2d.h>
#include <gepnt3d.h>

#include <string>

LPCTSTR boolToText(bool value, CString& str);
LPCTSTR intToText(int value, CString& str);
LPCTSTR pointerToText(const void* address, CString& str);
double degreesToRadians(double degrees);
double radiansToDegrees(double radians);
// The host's texts (acdbRToS, acdbAngToS) in a unit mode and precision; -1 takes the
// drawing's setting.
LPCTSTR realToText(double value, int unit, int prec, CString& str);
LPCTSTR angleToText(double angle, int unit, int prec, CString& str);
// 0, after the line "Failed to convert the ...: %d", when the text does not read.
double textToAngle(LPCTSTR pszText, int unit);
double textToDistance(LPCTSTR pszText, int unit);

LPCTSTR pointToText(const AcGePoint2d& point, CString& str);
LPCTSTR pointToText(const AcGePoint3d& point, CString& str);
LPCTSTR pointToText(const AcGePoint2d& point, int unit, int prec, CString& str);
LPCTSTR pointToText(const AcGePoint3d& point, int unit, int prec, CString& str);
LPCTSTR pointToText(const AcGePoint2d& point, LPCTSTR pszSeparator, int unit, int prec, CString& str);
LPCTSTR pointToText(const AcGePoint3d& point, LPCTSTR pszSeparator, int unit, int prec, CString& str);
// Only the coordinates whose flags are set; blanks and separator characters are
// trimmed from both ends.
LPCTSTR pointToText(const AcGePoint3d& point, LPCTSTR pszSeparator, bool bX, bool bY, bool bZ, int unit, int prec,
                    CString& str);
// Up to three coordinates separated by "," or blanks (or the given characters and
// blanks), in optional parentheses; coordinates without a value keep theirs. True
// when at least one was read.
bool textToPoint(LPCTSTR pszText, AcGePoint3d& point);
bool textToPoint(LPCTSTR pszText, AcGePoint3d& point, LPCTSTR pszSeparators);

LPCTSTR idToHandleText(AcDbObjectId objectId, CString& str);
LPCTSTR handleText(const AcDbObject* pObject, CString& str);
LPCTSTR objectToText(const AcDbObject* pObject, CString& str);
LPCTSTR idToText(AcDbObjectId objectId, CString& str);
LPCTSTR className(const AcRxObject* pObject, CString& str);
LPCTSTR adsNameToText(const AcDbObject* pObject, CString& str);
LPCTSTR timeToText(const AcDbDate& date, CString& str);
LPCTSTR databaseToText(AcDbDatabase* pDb, CString& str);

// Enumerations of the host's interface.
LPCTSTR colorIndexToText(int index, bool bNames, CString& str);
LPCTSTR lineWeightToText(int weight, CString& str);
LPCTSTR dwgVersionToText(int version, CString& str);
LPCTSTR filerTypeToText(int type, CString& str);
LPCTSTR deepCloneTypeToText(int type, CString& str);
LPCTSTR lockModeToText(int flags, CString& str);
LPCTSTR inputFlagsToText(int flags, CString& str);
LPCTSTR lineSpacingStyleToText(int style, CString& str);
LPCTSTR cloneRelationToText(int relation, CString& str);
LPCTSTR measurementToText(int measurement, CString& str);
LPCTSTR duplicateRecordCloningToText(int cloning, CString& str);
LPCTSTR attachmentToText(int attachment, CString& str);
LPCTSTR flowDirectionToText(int direction, CString& str);
LPCTSTR loopTypeToText(int type, CString& str);
LPCTSTR hatchStyleToText(int style, CString& str);
LPCTSTR hatchPatternTypeToText(int type, CString& str);
LPCTSTR orthoViewToText(int view, CString& str);
LPCTSTR osnapModeToText(int mode, CString& str);
LPCTSTR promptStatusToText(int status, CString& str);
LPCTSTR proxyGraphicsToText(int graphics, CString& str);
LPCTSTR saveFormatToText(int format, CString& str);
LPCTSTR plotScaleToText(int scale, CString& str);
LPCTSTR horizontalModeToText(int mode, CString& str);
LPCTSTR verticalModeToText(int mode, CString& str);
LPCTSTR unitsToText(int units, CString& str);
LPCTSTR vertexTypeToText(int type, CString& str);
LPCTSTR xrefStatusToText(int status, CString& str);

// 0x00RRGGBB of a true or palette colour; 0 for ByLayer, ByBlock and the like.
Adesk::UInt32 colorToRgb(const AcCmColor& color);
// The nearest palette index, greys matched only to greys; 7 for 0.
int rgbToColorIndex(Adesk::UInt32 rgb);
// Replaces "\U+XXXX" and "\u+XXXX" (four hexadecimal digits) by the character.
CString convertUnicodeEscapes(LPCTSTR pszText);
int convertUnicodeEscapes(const std::u16string& source, std::u16string& destination);
void replaceAll(CString& str, LPCTSTR pszSearch, LPCTSTR pszReplacement);
// CUtiFunc::SplitString with a one-character separator: 0 when it does not occur.
int splitString(LPCTSTR pszText, TCHAR chSeparator, CStringArray& items);
// Case-sensitive search for the pattern in the text; the texts of its groups are
// appended on a match.
int matchRegex(LPCTSTR pszText, LPCTSTR pszPattern, CStringArray& groups);
int isValidSymbolName(LPCTSTR pszName);
int hasValidSymbolCharacters(LPCTSTR pszName);
void swapValues(int& a, int& b);
void swapValues(unsigned int& a, unsigned int& b);
void swapValues(void*& a, void*& b);
void swapValues(CString& a, CString& b);
void swapValues(AcGePoint3d& a, AcGePoint3d& b);
int identityCode(int value);
