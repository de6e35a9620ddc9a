// The drawing utility library: free functions over the host's database and user
// interface. Each opens what it needs and closes it before it returns.
//
// Objects come in three forms: open (the caller's pointer), by id, and by entity name.
// The extended-data functions take the application name second and answer 1 (done)
// or 0; a null or empty application name is nothing to do. Failing host calls are
// reported as "\nARX ERROR: %s. %s: %d"; message boxes are captioned "Gridmere".
#pragma once
#include <afx.h>
#include <afxcoll.h>
#include <acadstrc.h>
#include <adsdef.h>
#include <dbmain.h>

// Equal when the difference is at most 1e-6 (the bound included); a difference that is
// not a number is unequal.
bool isEqual(double a, double b);

// Removes all extended data of the application. The open object must be open for write.
int deleteXdata(AcDbObjectId objectId, LPCTSTR pszApp);
int deleteXdata(const ads_name entityName, LPCTSTR pszApp);
int deleteXdata(AcDbObject* pObject, LPCTSTR pszApp);
// Removes the first string item equal to the text (ignoring case).
int deleteXdata(AcDbObjectId objectId, LPCTSTR pszApp, LPCTSTR pszText);
int deleteXdata(const ads_name entityName, LPCTSTR pszApp, LPCTSTR pszText);
int deleteXdata(AcDbObject* pObject, LPCTSTR pszApp, LPCTSTR pszText);

// The string items outside nested lists: the first one, or all of them appended to the
// array (the result then says whether the array holds any). Without data of the
// application the single text is emptied.
int getXdata(const AcDbObject* pObject, LPCTSTR pszApp, CString& strText);
int getXdata(const AcDbObject* pObject, LPCTSTR pszApp, CStringArray& texts);
int getXdata(AcDbObjectId objectId, LPCTSTR pszApp, CString& strText);
int getXdata(AcDbObjectId objectId, LPCTSTR pszApp, CStringArray& texts);
int getXdata(const ads_name entityName, LPCTSTR pszApp, CString& strText);
int getXdata(const ads_name entityName, LPCTSTR pszApp, CStringArray& texts);

// Replaces every string item equal to the old text (ignoring case) by the new text;
// 1 when something was replaced and written.
int setXdata(AcDbObject* pObject, LPCTSTR pszApp, LPCTSTR pszOldText, LPCTSTR pszNewText);
int setXdata(AcDbObjectId objectId, LPCTSTR pszApp, LPCTSTR pszOldText, LPCTSTR pszNewText);
int setXdata(const ads_name entityName, LPCTSTR pszApp, LPCTSTR pszOldText, LPCTSTR pszNewText);
// Adds a string item: after the application's data when keepExisting is set (nothing is
// written when the text is there already), else in place of it. 1 when the data hold
// the text afterwards.
int setXdata(AcDbObject* pObject, LPCTSTR pszApp, LPCTSTR pszText, bool keepExisting);
int setXdata(AcDbObjectId objectId, LPCTSTR pszApp, LPCTSTR pszText, bool keepExisting);
int setXdata(const ads_name entityName, LPCTSTR pszApp, LPCTSTR pszText, bool keepExisting);

// Reporting. The status forms do nothing for eOk.
void printArxError(Acad::ErrorStatus es, LPCTSTR pszFile, int nLine);
void showArxError(Acad::ErrorStatus es, LPCTSTR pszFile, int nLine);
const ACHAR* errorStatusText(Acad::ErrorStatus es);
void showWarning(LPCTSTR pszText);
void showInformation(LPCTSTR pszText);
void showError(LPCTSTR pszText);
// The default answer (IDYES, IDNO, else Cancel) picks the default button; the result
// is the button pressed.
int askYesNo(LPCTSTR pszText, int nDefault);
int askYesNoCancel(LPCTSTR pszText, int nDefault);
void showNotImplemented(LPCTSTR pszName);
void printNotImplemented(LPCTSTR pszName);
#include "ArxUtilsFormat.h"
#include "ArxUtilsDictionary.h"
#include "ArxUtilsEditor.h"
#include "ArxUtilsBlocks.h"
