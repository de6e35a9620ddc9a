// Helpers of the plug-in in static members: tolerant comparisons of reals,
// cell addresses, strings, temporary files and system texts, and (in the plug-in
// only) the drawing-database helpers.
#pragma once
#include <afx.h>
#include <afxcoll.h>

#include <cstddef>

class CComboBox;

// The add-in compiles this header without the CAD host's headers; the members that
// work on the drawing database exist only in the plug-in.
#if __has_include(<dbmain.h>)
#define GRIDMERE_UTIFUNC_DATABASE 1
#include <acdb.h>
#include <adsdef.h>
#include <dbmain.h>
#include <dbsymtb.h>
#include <gepnt3d.h>
#include <gevec3d.h>
#else
#define GRIDMERE_UTIFUNC_DATABASE 0
#endif

class CUtiFunc {
 public:
  virtual ~CUtiFunc() = default;

  // Comparisons with the absolute tolerance 1e-6, all strict: a difference of
  // exactly 1e-6 is neither equal nor greater.
  static bool IsEqual(double a, double b);
  static bool IsGreater(double a, double b);
  static bool IsGreaterOrEqual(double a, double b);
  static bool IsLess(double a, double b);
  static bool IsLessOrEqual(double a, double b);
  static void SwapInts(int& a, int& b);
  static void Swap(double& a, double& b);

  // Splits at every occurrence of a delimiter text. False when it does not occur
  // (the array then holds the whole text); a trailing empty part is dropped.
  static bool SplitString(LPCTSTR pszText, LPCTSTR pszDelimiter, CStringArray& parts);

  // Sheets have columns A to XFD and rows 1 to 1048576; addresses outside are refused.
  static constexpr int kMaxColumn = 16384;
  static constexpr int kMaxRow = 1048576;
  // Column letters ("A", "AB", "XFD") of a column; false outside the sheet.
  static bool ColumnToLetters(int nCol, CString& strLetters);
  // Reads one to three upper-case letters at pszText; the count read, 0 when they
  // are no column (none, four or more, or beyond XFD).
  static int LettersToColumn(LPCTSTR pszText, int& nCol);
  // Leading decimal digits at pszText as a row; false without digits or outside the sheet.
  static bool ReadRowNumber(LPCTSTR pszText, int& nRow);
  // Reads the absolute cell "$<letters>$<digits>" at pszText; the row ends at the
  // first non-digit.
  static bool ReadAbsoluteCell(LPCTSTR pszText, int& nRow, int& nCol);

  // The text must start with an absolute cell ("$B$7").
  static bool ParseAbsoluteAddress(LPCTSTR pszAddress, int& nRow, int& nCol);
  // The cells before and after the ":" of an absolute range ("$B$2:$D$9").
  static bool ParseRangeStart(LPCTSTR pszRange, int& nRow, int& nCol);
  static bool ParseRangeEnd(LPCTSTR pszRange, int& nRow, int& nCol);
  // Writes "$B$7" into the buffer and returns it; an empty text for a cell
  // outside the sheet or a buffer too small.
  static LPTSTR FormatAbsoluteAddress(int nRow, int nCol, LPTSTR pszBuffer, size_t cchBuffer);
  template <size_t N>
  static LPTSTR FormatAbsoluteAddress(int nRow, int nCol, TCHAR (&szBuffer)[N]) {
    return FormatAbsoluteAddress(nRow, nCol, szBuffer, N);
  }
  // "B7", or "$B$7" when bAbsolute; empty for a cell outside the sheet.
  static CString FormatCellAddress(int nRow, int nCol, bool bAbsolute);
  static bool IsTempFileName(LPCTSTR pszPath);

  // A new empty file in the temporary folder, named from the prefix's first three
  // characters; an empty text when none could be created.
  static CString MakeTempFileName(LPCTSTR pszPrefix);
  // "AutoCAD %d" with the year computed from the host's release.
  static CString GetHostVersionText();
  static CString GetOsName();
  // The common Office add-ins folder, ending with a backslash.
  static bool GetCommonAddInsFolder(CString& strFolder);
  // Widens a combo box's drop-down list to its widest entry (UtiFuncCombo.cpp).
  static void FitComboDropWidth(CComboBox* pCombo);
  // Measures the items of a combo box in its own font: the widest item's text, the
  // font's average character width and the width of a blank. False without a window.
  static bool MeasureComboItems(CComboBox* pCombo, int& nWidestText, int& nAverageChar, int& nBlank);

#if !GRIDMERE_UTIFUNC_DATABASE
  // The add-in's own members (addin/UtiFuncAddin.cpp).
  // The user's Documents folder ending with a backslash, or ".\" when the shell
  // cannot name it.
  static CString GetDocumentsFolder();
  // Appends "\" unless the path ends with one (an empty path becomes "\").
  static void AddBackslash(CString& strPath);
  static void ShowNumber(unsigned long nNumber);
  // Formats at most 4095 characters for the debugger output.
  template <class... Args>
  static void Trace(LPCTSTR pszFormat, const Args&... args) {
    CString strText;
    strText.Format(pszFormat, args...);
    TraceText(strText);
  }
  static void TraceText(const CString& strText);
#endif

#if GRIDMERE_UTIFUNC_DATABASE
  // Host failures are printed as "\n%s(%d): ARX ERROR: %s\n" (source file, line, the
  // host's text for the status); nothing is printed for eOk.
  static void PrintArxError(Acad::ErrorStatus es, LPCTSTR pszFile, int nLine);

  // Appends a new entity to a block record (null or invalid id: the working database's
  // current space) and closes it; its id, or the null id when it stays with the caller.
  static AcDbObjectId AppendEntityById(AcDbEntity* pEntity, AcDbObjectId blockId = AcDbObjectId::kNull);
  // With no record: AppendEntityById on the current space. A given record stays open.
  static AcDbObjectId AppendEntity(AcDbEntity* pEntity, AcDbBlockTableRecord* pRecord = nullptr);
  // A new anonymous block record ("*A<n>") in the working database; the host status.
  static Acad::ErrorStatus CreateAnonymousBlock(AcDbObjectId& blockId);
  static bool EraseObject(AcDbObjectId objectId);

  // Adds the layer to the working database unless it exists; a colour index outside
  // 1..255 keeps the host's default colour, a missing linetype becomes "CONTINUOUS".
  // True when the layer exists afterwards.
  static bool CreateLayer(LPCTSTR pszLayer, LPCTSTR pszLinetype = nullptr, int nColorIndex = -1);
  static AcDbObjectId GetTextStyleId(LPCTSTR pszStyle);
  // Appends the names of the database's text styles (null: the working database).
  static bool GetTextStyleNames(CStringArray& names, AcDbDatabase* pDb = nullptr);
  // Character set and pitch and family of an installed font (presets 0 and 34, kept for
  // a font that is not installed), for the inline font codes of cell texts.
  static bool GetFontCharsetAndPitch(LPCTSTR pszFaceName, int& nCharset, int& nPitchAndFamily);
  // The first installed font of the face in the character set (DEFAULT_CHARSET: any),
  // enumerated on the drawing view's device context; false when there is none.
  static bool FindInstalledFont(LPCTSTR pszFaceName, int nCharsetWanted, int& nCharset, int& nPitchAndFamily);

  // The first group-1000 text of the application outside any 1002 list. Without data of
  // the application the text is emptied; otherwise a failure leaves it unchanged.
  static bool GetXDataString(const AcDbObject* pObject, LPCTSTR pszApp, CString& strText);
  static bool GetXDataStringById(AcDbObjectId objectId, LPCTSTR pszApp, CString& strText);
  static bool GetXDataStringByName(const ads_name entityName, LPCTSTR pszApp, CString& strText);
  // Writes one text for the application, replacing its data or appended after it. False
  // when the data could not be written (the object keeps what it had).
  static bool SetXDataString(AcDbObject* pObject, LPCTSTR pszApp, LPCTSTR pszText, bool bAppend = false);
  static bool setxdata(AcDbObjectId objectId, LPCTSTR pszApp, LPCTSTR pszText, bool bAppend = false);
  static bool SetXDataStringByName(const ads_name entityName, LPCTSTR pszApp, LPCTSTR pszText,
                                   bool bAppend = false);

  // Binary chunk records: a byte stream as group-310 items of at most 127 bytes in an
  // xrecord of the owner's extension dictionary.
  static constexpr int kChunkSize = 127;
  static constexpr LPCTSTR kEmbeddedWorkbookRecord = _T("383D74FB-CE88-4f94-9F55-7D77EB9266F2");
  static constexpr LPCTSTR kFontMapRecord = _T("CFD20CCD-4574-46ea-8DC6-A95B5E12D456");
  // Stores the file's bytes under the record name (the owner open for write). A file
  // that cannot be read leaves a record stored before untouched.
  static bool EmbedFile(AcDbObject* pOwner, LPCTSTR pszPath, LPCTSTR pszRecord);
  // Stores the rest of the file object from its current position.
  static bool WriteXrecordChunks(AcDbObject* pOwner, CFile* pFile, LPCTSTR pszRecord);
  // Writes the record's bytes to the file object, which is left at its end.
  static bool ReadXrecordChunks(const AcDbObject* pOwner, LPCTSTR pszRecord, CFile* pFile);
  // The record's bytes in a new temporary file "GRM....TMP", with the stored path's
  // extension appended when it has a plain one; an empty text when that fails.
  static CString ExtractEmbeddedFile(AcDbObjectId ownerId, LPCTSTR pszRecord, LPCTSTR pszStoredPath);
  static CString WriteXrecordToTempFile(const AcDbObject* pOwner, LPCTSTR pszRecord, LPCTSTR pszStoredPath);
  // A stored workbook path that is empty or ends with "?" names an embedded workbook.
  static bool IsEmbeddedPath(LPCTSTR pszStoredPath);
  // The extension (without its dot) that extraction gives the stored path's bytes:
  // that of the last path component, when it is 1 to 8 letters or digits; else empty.
  static CString EmbeddedFileExtension(LPCTSTR pszStoredPath);

  // The drawing-wide record: an xrecord under the name in the dictionary "Veltrop" of
  // the named-object dictionary. Saving replaces the record's data with the chain.
  static constexpr LPCTSTR kMakerDictionary = _T("Veltrop");
  static constexpr LPCTSTR kDrawingRecord = _T("Gridmere");
  static bool SaveDrawingVariables(LPCTSTR pszRecord, const resbuf* pChain);
  // A copy of the record's item at the index (from 0) as a new one-item chain, which the
  // caller releases with acutRelRb.
  static bool GetDrawingVariable(LPCTSTR pszRecord, int nIndex, resbuf*& pItem);
  // The drawing's cell width factor: item 1 of the drawing-wide record when it is a
  // positive finite real (group 40), else 1.0.
  static double GetCellWidthFactor();
  // Writes (70 . 1) (40 . factor); a factor that is not a positive finite number is
  // refused.
  static bool SaveCellWidthFactor(double dFactor);

  static AcGeVector3d GetUcsZAxis(AcDbDatabase* pDb = nullptr);
  static void SwapPoints(AcGePoint3d& a, AcGePoint3d& b);

  // Non-constant attribute definitions of a block: ids, tags, prompts and default texts.
  static bool GetAttributeDefinitions(const AcDbBlockTableRecord* pBlock, AcDbObjectIdArray& ids,
                                      CStringArray& tags, CStringArray& prompts, CStringArray& defaults);
  static bool GetAttributeDefinitionsByName(LPCTSTR pszBlock, AcDbObjectIdArray& ids, CStringArray& tags,
                                            CStringArray& prompts, CStringArray& defaults);
  static bool GetAttributeDefinitionsById(AcDbObjectId blockId, AcDbObjectIdArray& ids, CStringArray& tags,
                                          CStringArray& prompts, CStringArray& defaults);
  // Names of the blocks a user can insert: not anonymous, not layouts, not from
  // external references, not unloaded.
  static bool GetBlockNames(CStringArray& names, AcDbDatabase* pDb = nullptr);
  static AcDbObjectId GetBlockId(LPCTSTR pszBlock, AcDbDatabase* pDb = nullptr);
  // The object filed under the name in the group dictionary, opened in the mode; null
  // when there is none. The caller closes it.
  static AcDbObject* GetGroup(LPCTSTR pszGroup, AcDb::OpenMode mode, AcDbDatabase* pDb = nullptr);
  static Acad::ErrorStatus OpenObjectByName(const ads_name entityName, AcDbObject*& pObject, AcDb::OpenMode mode);
  // Sends a command string to the current document with CMDECHO off.
  static void SendCommandQuietly(LPCTSTR pszCommand);
#endif
};
