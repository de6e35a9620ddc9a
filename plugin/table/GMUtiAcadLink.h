// The link of a drawn table to its workbook, stored on the table's block table record
// (or on an annotation text): extended data under GUID-named applications for the
// marker, path, worksheet, range, workbook date and settings, and extension-dictionary
// records for the font map, an embedded workbook and the older tables' marker.
#pragma once
#include "GridmereSetup.h"
#include "xlslinkinfo.h"

#include <dbmain.h>
#include <dbsymtb.h>

// Extended-data applications of the link.
inline constexpr LPCTSTR kLinkMarkerApp = _T("71CA3A9A-8EB3-42f2-8D52-EF0595EE8FBE");
inline constexpr LPCTSTR kLinkRangeApp = _T("FF6BFAB2-D84D-4337-A4D2-3C724DB81C88");
inline constexpr LPCTSTR kLinkWorksheetApp = _T("C1B65E9C-DA4A-4adb-8FA1-67D5F4BDF787");
inline constexpr LPCTSTR kLinkDateApp = _T("C582D23E-3780-437c-BF70-4D33B9FABB24");
inline constexpr LPCTSTR kLinkPathApp = _T("5CC18C47-C36A-48b9-AD90-A0C5DACF6AFE");
inline constexpr LPCTSTR kLinkSettingsApp = _T("6F74A88F-3F1E-415a-862D-8C35F2E45F81");
// The extension-dictionary record that marks a table of the older format.
inline constexpr LPCTSTR kLegacyTableRecord = _T("CA781543-E3FA-4094-9E68-E2D28A43ED5A");
// The marker's text.
inline constexpr LPCTSTR kLinkMarkerText = _T("Gridmere");
// The settings record's version as written; newer ones are not read.
inline constexpr int kLinkSettingsVersion = 4;

// Writes marker, range, worksheet, date and path (in the form LinkPathType asks for,
// unchanged during an update), then the current settings and their font map. False
// without a carrier, with an empty path or worksheet, or with a path that ends with a
// backslash; in those cases nothing is written.
bool WriteTableLink(AcDbObject* pCarrier, const xlslinkinfo& link);
// Replaces the carrier's settings data with the record's (version 4).
bool WriteTableSettings(AcDbObject* pCarrier, const GridmereSetup* pSetup);
// Stores the record's font map image in the carrier's extension dictionary; false
// when either is missing or the record writes its fonts inline (UseFontOpt not 0).
bool StoreTableFontMap(AcDbObject* pCarrier, const GridmereSetup* pSetup);

// Path (cut at its first "|"), worksheet, range and date of the link. False without
// an object and when reading fails; a date that does not parse is null.
bool ReadTableLink(const AcDbObject* pObject, xlslinkinfo& link);
bool ReadTableLinkById(AcDbObjectId objectId, xlslinkinfo& link);
// Reads the settings record: the values kept per table from the carrier, the others
// from the option store. False without a carrier, for damaged settings (none stored, no
// items, an item of another kind, a value the options pages could not have stored) and
// for a record of a newer version; the record then keeps what it had but, for a newer
// version, its OptionsFormatVersion. A shorter record (an older writer) fills what it
// has. With pDamage the reason for damage goes there (empty for a newer version) and
// nothing is printed; without it the line is printed.
bool LoadTableSettings(const AcDbObject* pCarrier, GridmereSetup* pSetup, CString* pDamage = nullptr);
// Loads the stored font map into the record; true also when none is stored. A damaged
// image is reported and leaves the map as it was.
bool LoadTableFontMap(const AcDbObject* pCarrier, GridmereSetup* pSetup);

// What the link applications on a carrier say: no link (an ordinary block, or a table
// whose link was removed: none of marker, path, worksheet, range and date is left), a
// link, or a damaged link: marker missing or holding no text while other parts of the
// link are there, path missing, holding no item or no text, or empty. strWhy says
// what is damaged ("its workbook path is empty").
enum class LinkRecordState { kNone, kLinked, kDamaged };
LinkRecordState CheckLinkRecord(const AcDbObject* pCarrier, CString& strWhy);
LinkRecordState CheckLinkRecordById(AcDbObjectId carrierId, CString& strWhy);

bool HasLinkMarker(const AcDbObject* pObject);
bool HasLinkMarkerById(AcDbObjectId objectId);
// The extension-dictionary records of an older table's marker and of an embedded
// workbook; false without the object or when it cannot be opened or read.
bool HasLegacyMarker(const AcDbObject* pObject);
bool HasLegacyMarkerById(AcDbObjectId objectId);
bool HasEmbeddedWorkbook(const AcDbObject* pObject);
bool HasEmbeddedWorkbookById(AcDbObjectId objectId);

// Gives a table of the older format (its marker record, no link marker, no settings)
// the link marker and a settings record guessed from its first MText and polyline.
void UpgradeLegacyTable(AcDbBlockTableRecord* pBlock);
void UpgradeLegacyTableById(AcDbObjectId blockId);

// A stored workbook path made usable: absolute as it is; a bare name next to the
// drawing or in the host's support folders; other relative paths from the drawing's
// folder.
CString ResolveWorkbookPath(LPCTSTR pszStoredPath);
// Whether two stored workbook paths (or folders) are the same text without regard to
// case, with "\\" and "/" alike: drawings keep paths written on either platform.
bool IsSameWorkbookPath(LPCTSTR pszPath1, LPCTSTR pszPath2);
// The path as the two functions around compare it: lower case, "/" as "\\".
CString FoldedWorkbookPath(LPCTSTR pszPath);
// Whether the path begins with the folder (compared as above over the folder's length).
bool IsPathInFolder(LPCTSTR pszPath, LPCTSTR pszFolder);
// Whether the path names an existing file that is no folder: the only thing a path
// kept in a drawing may open.
bool IsWorkbookFile(LPCTSTR pszPath);
// The stored path in the form LinkPathType chooses: 0 full, 1 relative to the drawing
// file (full when there is none), 2 the file name alone.
CString FormatStoredPath(LPCTSTR pszFullPath, DWORD nLinkPathType);

// Whether the table of the block is to be left out of an update: embedded, up to date
// (with bCheckDate; within half a second of the workbook file's time), or missing and
// not relocated by the user. bRelocateCancelled is set when the user cancels the
// relocation, after which missing workbooks are only reported.
bool CheckLinkForUpdate(AcDbObjectId blockId, bool bCheckDate, bool bSkipMissing, bool& bRelocateCancelled);
// Whether a link date and a workbook file time count as the same moment: the same
// status and, for valid dates, less than half a second apart.
bool IsSameLinkDate(const COleDateTime& linkDate, const COleDateTime& fileTime);
// The file's last write time in local time to the fraction of a second; null status
// when the file cannot be asked.
COleDateTime GetFileWriteTime(LPCTSTR pszPath);

// Annotation texts, one rule for every command that looks for them: a TEXT entity that
// carries the link marker application, which the link writer puts on every linked
// object (no application named after the product is registered).
bool IsAnnotationText(const AcDbObject* pObject);
// The selection filter for annotation texts (group 0 "TEXT", group -3 with the marker
// application); the caller frees it with acutRelRb.
resbuf* NewAnnotationTextFilter();
