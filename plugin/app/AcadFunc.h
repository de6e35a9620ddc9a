// The hand-over to Excel that every command letting Excel send a table wraps its
// Excel work in: the registry values the add-in reads, the add-in's registration
// with Excel, the drawing's layer list in a named file mapping, and the hidden
// receiver window. It lives for one command and is taken down on every way out.
#pragma once
#include <afx.h>
#include <windows.h>

#include <dbid.h>
#include <dbidar.h>
#include <gepnt3d.h>

#include <functional>
#include <vector>

class CExcelSession;
class CGridmere;
class CSelectionSet;
class CSignalDlg;
class GridmereSetup;
struct xlslinkinfo;

// The class of the commands' source, kept as the convention for such sources has it:
// a virtual destructor, no data, never instantiated. The commands are free functions.
class CAcadFunc {
 public:
  virtual ~CAcadFunc();
};

// The interactive roads (AcadFuncImport.cpp). CreateTable makes a new linked table,
// EditTable lets the user edit a table's workbook and replaces the table's block.
void CreateTable();
void EditTable();
// Annotation links (AcadFuncAnnotation.cpp). CreateAnnotation links the active cell of
// the user's Excel to a new or an existing text; UpdateAnnotation refreshes the
// annotation texts of the selection (mode null: the user's) whose workbooks changed,
// writing each text's new string and date together; FilterAnnotationsForUpdate gives
// those texts of a selection, printing why the others are left.
void CreateAnnotation();
void UpdateAnnotation(const ACHAR* pszMode);
std::vector<AcDbObjectId> FilterAnnotationsForUpdate(const CSelectionSet& selection);
// The multiple import (AcadFuncMultiImport.cpp): every range of the list the user puts
// together, each a linked table dragged into place.
void ImportMultiTables();
// Imports the ranges into new linked tables in one visible Excel, each at the point and
// dragged from it when bDrag; the command-line and the multiple import share it.
void ImportLinkedRanges(const std::vector<xlslinkinfo>& links, const AcGePoint3d& point, bool bDrag);
// Starts a visible Excel with the linked, default or new workbook, waits while the user
// works there, and draws and links what the add-in sent: the new block's id, or null.
AcDbObjectId InteractiveImport(const AcGePoint3d& point, xlslinkinfo* pLink, GridmereSetup* pSetup);
// Reads a linked table back from its block reference; false when it is none or its
// workbook cannot be found, and (said in one line naming the table) when its settings
// are of a newer version or damaged; for an edit (bEdit) damaged settings give the
// defaults instead. The block's raster images are unloaded on success.
bool ReadLinkedTable(AcDbObjectId referenceId, AcDbObjectId& blockId, AcGePoint3d& insertPoint, xlslinkinfo& link,
                     GridmereSetup& setup, bool bEdit = false);
// The silent roads (AcadFuncUpdate.cpp, AcadFuncRepath.cpp). UpdateTables updates the
// linked tables of the user's selection (mode null) or of the drawing ("X": only those
// whose workbook changed); CreateTable_CL imports a range typed at the command line;
// Repath_CL moves the links of one workbook to another and updates those tables.
void UpdateTables(const ACHAR* pszMode);
// The references of the selection that the update takes, first to last: linked tables
// that the update check keeps (in mode "X" only those whose workbook changed). The
// check prints why it leaves a table and may offer to relocate a missing workbook.
std::vector<AcDbObjectId> FilterTablesForUpdate(const CSelectionSet& selection, const ACHAR* pszMode);
void CreateTable_CL();
void AutoUpdate();
void Repath_CL();
// Updates one linked table of a reference in the command's hidden Excel and points
// the reference at the new block.
void UpdateLinkedReference(CExcelSession& excel, AcDbObjectId referenceId);
// The hand-over and a hidden Excel for updating the references; prepare runs in that
// Excel first and may still fill the list. With bCommandLine the failures are lines
// on the command line instead of boxes.
void UpdateLinkedReferences(std::vector<AcDbObjectId>& references, bool bCommandLine,
                            const std::function<void(CExcelSession&)>& prepare = {});
// The link manager (AcadFuncLinks.cpp).
void ManageLink();

// Reads the link's workbook, sheet and range through the add-in in the command's Excel
// and draws and links the table (settings copied from pSetup when given); the new
// block's id, or null when the table was skipped (its line printed).
AcDbObjectId SilentImport(CExcelSession& excel, const AcGePoint3d& point, const xlslinkinfo* pLink,
                          const GridmereSetup* pSetup, bool bDrag);

// The pieces of the import road that the silent roads share.
// "Gridmere failed to start Excel..." with the system's reason for sc (pszNoReason when
// it gives none): a message box, or with bBox false a line on the command line.
void ShowStartFailure(SCODE sc, bool bBox = true, LPCTSTR pszNoReason = _T("Unknown error"));
// Loads or unloads the definition of every raster image of the block, or of every
// raster image among the entities (other entities are passed over).
void SetBlockImagesLoaded(AcDbObjectId blockId, bool bLoad);
void SetImagesLoaded(const AcDbObjectIdArray& entityIds, bool bLoad);
// Writes the link (and, with bEmbed, the embedded workbook) onto a new table block;
// a failure is reported on the command line.
void LinkTableBlock(AcDbObjectId blockId, const xlslinkinfo& link, bool bEmbed);
// Builds the table's block; a block whose reference the user did not place is erased.
// pNothingDrawn: the null id came because the table had nothing to draw.
AcDbObjectId DrawTable(CGridmere& table, const AcGePoint3d& point, bool bDrag, bool* pNothingDrawn = nullptr);
// "Nothing to draw in SOURCE: ..." on the command line, saying what became of the table.
void ReportNothingDrawn(LPCTSTR pszSource);
// How a line names a linked table: by its reference's insertion point and what its link
// names, "table at 100,0 (C:/Books/t.xlsx[Prices]A1:B3)".
CString DescribeLinkedTable(AcDbObjectId referenceId, const xlslinkinfo& link);
// Whether the link on the reference's block is whole; a damaged one is said in one line
// naming the table ("The table at 100,0 is skipped: its workbook path is empty."). The
// block's id when it carries a whole link, else null. With bUpgradeLegacy a table of
// the older format is brought up to date first.
AcDbObjectId LinkedBlockOf(AcDbObjectId referenceId, bool bUpgradeLegacy = false);

// A relative path joined to the base file's folder and made canonical; an absolute
// path, or one that cannot be made canonical, as it is.
CString ResolveRelativePath(LPCTSTR pszBaseFile, LPCTSTR pszPath);

// Sets the hand-over up (the mapping handle is the caller's, starting from null). With
// a target table the receiver fills it and wakes the waiting prompt; without one the
// receiver never wakes a prompt (the silent roads set a target per request). False when
// the common add-ins folder does not resolve or the receiver cannot be created; the
// caller reports it and tears down.
bool InitExcelEnvironment(HANDLE& hMapping, CGridmere* pTargetTable);
// Destroys the receiver (and the further tables it received), closes the mapping,
// registers the add-in with LoadBehavior 0 and sets the command state back to none.
// Safe to call after a failed or absent set-up, and twice.
void TermExcelEnvironment(HANDLE& hMapping);
// Deletes from one list of Office's disabled items (a key below the current user)
// every value whose data holds the add-in's name.
void RemoveFromDisabledItems(LPCTSTR pszKey);
// The receiver window of the running hand-over; null when there is none.
CSignalDlg* GetSignalDlg();

// A command's hand-over: set up by Init, taken down when the scope ends, also when an
// exception passes.
class CExcelHandOver {
 public:
  CExcelHandOver() = default;
  ~CExcelHandOver() { TermExcelEnvironment(m_hMapping); }
  CExcelHandOver(const CExcelHandOver&) = delete;
  CExcelHandOver& operator=(const CExcelHandOver&) = delete;

  bool Init(CGridmere* pTargetTable) { return InitExcelEnvironment(m_hMapping, pTargetTable); }

 private:
  HANDLE m_hMapping = nullptr;
};
