// The drawing utility library, part four: coordinate systems, picking and dragging
// entities, file names, pauses and queued commands, support files and paths, installed
// fonts, and combo and list boxes. Without a database argument the working database
// serves; a drawing without UCS has the world as its UCS.
#pragma once
#include <afx.h>
#include <acadstrc.h>
#include <adsdef.h>
#include <dbmain.h>
#include <gemat3d.h>
#include <geplane.h>
#include <gepnt2d.h>
#include <gepnt3d.h>
#include <gept3dar.h>
#include <gevec3d.h>

class CComboBox;
class CListBox;

AcGePoint3d ucsToWcs(const AcGePoint3d& point);
AcGeVector3d ucsToWcs(const AcGeVector3d& vector);
void ucsToWcs(AcGePoint3dArray& points);
AcGePoint3d wcsToUcs(const AcGePoint3d& point);
AcGeVector3d wcsToUcs(const AcGeVector3d& vector);
void wcsToUcs(AcGePoint3dArray& points);
Acad::ErrorStatus transformUcsToWcs(AcDbEntity* pEntity, AcDbDatabase* pDb);
Acad::ErrorStatus transformWcsToUcs(AcDbEntity* pEntity, AcDbDatabase* pDb);
AcGePoint3d dcsToUcs(const AcGePoint2d& point);
AcGePoint2d ucsToDcs(const AcGePoint3d& point);
void getUcsMatrix(AcGeMatrix3d& matrix, AcDbDatabase* pDb);
void getWcsToUcsMatrix(AcGeMatrix3d& matrix, AcDbDatabase* pDb);
// Carries a frame of the UCS axes at the UCS origin moved by the point onto the world
// frame.
void getUcsToWcsMatrix(AcGeMatrix3d& matrix, const AcGePoint3d& point, AcDbDatabase* pDb);
void getUcsXAxis(AcGeVector3d& axis, AcDbDatabase* pDb);
void getUcsYAxis(AcGeVector3d& axis, AcDbDatabase* pDb);
void getUcsZAxis(AcGeVector3d& axis, AcDbDatabase* pDb);
void getUcsPlane(AcGePlane& plane, AcDbDatabase* pDb);
// The entity coordinate system of a normal (the arbitrary-axis rule) placed at the point.
void getEcsMatrix(const AcGePoint3d& origin, const AcGeVector3d& normal, AcGeMatrix3d& matrix);
void getEcsPlane(const AcGePoint3d& point, const AcGeVector3d& normal, AcGePlane& plane, AcGeVector3d& xAxis);
void getEcsPlane(const AcGeVector3d& normal, AcGePlane& plane);
void getEcsXAxis(const AcGeVector3d& normal, AcGeVector3d& xAxis);
AcGePoint3d ecsToWcs(const AcGePoint3d& point, const AcGeVector3d& normal);
AcGeVector3d ecsToWcs(const AcGeVector3d& vector, const AcGeVector3d& normal);
AcGePoint3d midpoint(const AcGePoint3d& a, const AcGePoint3d& b);
// Temporary vectors from point to point (and back to the first when closed); colour 6
// with the flag, else 7.
void drawPolyline(const AcGePoint3dArray& points, bool bClosed, bool bHighlightColor);

// The picked entity opened in the mode; null when nothing was picked or it cannot be
// opened.
AcDbEntity* selectEntity(LPCTSTR pszPrompt, AcDb::OpenMode mode);
bool selectEntityId(LPCTSTR pszPrompt, AcDbObjectId& entityId);
// Drags the entity (or the set, which is freed) and moves it by the picked point
// minus the base point; a cancelled drag deletes it. The editor's result.
int dragEntity(AcDbObjectId entityId, LPCTSTR pszPrompt, const AcGePoint3d& basePoint);
int dragSelection(ads_name selection, LPCTSTR pszPrompt, const AcGePoint3d& basePoint);
int dragTranslation(ads_point cursor, ads_matrix matrix);

// The host's file dialog; 0 with the chosen name, else 3.
int getFileName(bool bSave, LPCTSTR pszTitle, LPCTSTR pszDefault, LPCTSTR pszExtension, CString& strResult,
                bool bFlagA, bool bFlagB);
int getOpenFileName(LPCTSTR pszTitle, LPCTSTR pszDefault, LPCTSTR pszExtension, CString& strResult, bool bFlagA,
                    bool bFlagB);
int getSaveFileName(LPCTSTR pszTitle, LPCTSTR pszDefault, LPCTSTR pszExtension, CString& strResult, bool bFlagA,
                    bool bFlagB);
int pauseForReturn(LPCTSTR pszPrompt = nullptr);
// Queues two Esc items for the current document: the running command (and its
// nesting) ends once the caller returns.
void cancelCommand();
void sendCommand(LPCTSTR pszCommand);
// 0 with the full path; 3 after the box "Could not find standard AutoCAD file ...".
int findSupportFile(LPCTSTR pszName, CString& strPath);
CString getFullPath(LPCTSTR pszPath);
// Always 1; 0 and 34 for a face that is not installed.
int getFontInfo(LPCTSTR pszFaceName, int& nCharset, int& nPitchAndFamily);
int getFontPitchAndFamily(LPCTSTR pszFaceName, int nCharset);
void fitComboDropWidth(CComboBox* pCombo);
int findComboItemData(CComboBox* pCombo, DWORD_PTR value);
int findListItemData(CListBox* pList, DWORD_PTR value);
