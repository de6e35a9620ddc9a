// A workbook read from an .xlsx file: sheets, shared strings with their runs, the style
// table and defined names, with every part of the file kept so that saving writes back
// what was read together with the user's changes.
#pragma once
#include <gm/xl/Package.h>
#include <gm/xl/StyleTable.h>
#include <gm/xl/Worksheet.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gm::xl {

struct CDefinedName {
  std::u16string name;
  std::u16string formula;  // as stored, without "="
  int32_t sheet = -1;      // the sheet a local name belongs to, -1 for the workbook
  bool hidden = false;
};

class CWorkbook {
 public:
  // Throws CXlError: "'Book.xlsx' is not a valid workbook: xl/worksheets/sheet1.xml: line 3: ..."
  // for a broken or foreign file, "'Book.xlsx' cannot be opened: ..." when it cannot be read.
  static std::unique_ptr<CWorkbook> Open(const std::u16string& path);
  // The same from a package already in memory; `name` stands for the file in messages.
  static std::unique_ptr<CWorkbook> Read(const std::u16string& name, CPackage package);
  // A new workbook of one empty sheet "Sheet1" in Calibri 11, never saved.
  static std::unique_ptr<CWorkbook> New();
  ~CWorkbook();

  // Writes the workbook to its file, or to another that becomes its file, or a copy; the
  // file is replaced only once the new one is complete. Throws CXlError.
  void Save();
  void SaveAs(const std::u16string& path);
  void SaveCopyAs(const std::u16string& path) const;
  const std::u16string& FullName() const { return m_path; }
  bool Saved() const { return !m_changed; }
  // Every change to the model marks the workbook changed; what is derived from the model
  // (a sheet's resolved borders) is derived again once the count moves.
  void MarkChanged() {
    m_changed = true;
    ++m_changeCount;
  }
  uint64_t ChangeCount() const { return m_changeCount; }

  size_t SheetCount() const { return m_sheets.size(); }
  CWorksheet& Sheet(size_t index) const { return *m_sheets.at(index); }
  // By name, without regard to case.
  CWorksheet* FindSheet(std::u16string_view name) const;
  size_t ActiveSheet() const { return m_activeSheet; }
  void SetActiveSheet(size_t index) { m_activeSheet = index; }

  const CStyleTable& Styles() const { return m_styles; }
  // For formats set through automation (new entries are written on saving).
  CStyleTable& EditStyles() { return m_styles; }
  // A new empty worksheet at the position (WorksheetEdit.cpp).
  CWorksheet& AddSheet(size_t position, std::u16string name);
  const CRichString& String(int32_t index) const { return m_strings.at(static_cast<size_t>(index)); }
  int32_t AddString(std::u16string text);
  const CRunFont& RunFont(int32_t index) const { return m_runFonts.at(static_cast<size_t>(index)); }
  const std::vector<CDefinedName>& Names() const { return m_names; }
  // The indexes into Names(), in order, of the names stored as `name` without regard to
  // case; with `orBuiltIn`, also of the built-in name "_xlnm." + `name` ("Print_Area").
  std::vector<size_t> NamesCalled(std::u16string_view name, bool orBuiltIn) const;
  // What reading repaired, as Excel repairs a damaged file ("part: line N: what was removed").
  const std::vector<std::string>& Repairs() const { return m_repairs; }
  // Tells the user of a repair made after opening (a drawing object left out), as Excel
  // does on opening.
  void ReportRepair(const std::string& repair) const;
  bool Date1904() const { return m_date1904; }
  // Pixels of the widest digit of the Normal style's font at 96 dpi: the unit of column widths.
  int MaxDigitWidth() const { return m_maxDigitWidth; }
  // Points of a row in the Normal style's font when the sheet names no height.
  double FontRowHeight() const { return m_fontRowHeight; }
  const CPackage& Package() const { return m_package; }

  // A serial date of the workbook's date system as an OLE date and back.
  double OleDateOf(double serial) const;
  double SerialOf(double oleDate) const;

 private:
  friend class CWorkbookReader;
  friend class CWorkbookSaver;
  friend class CSheetReader;
  friend class CWorksheet;
  CWorkbook() = default;
  void WriteFile(const std::u16string& path, const CPackage& package) const;

  std::u16string m_path;
  CPackage m_package;
  std::string m_workbookPart;
  std::vector<std::unique_ptr<CWorksheet>> m_sheets;
  size_t m_activeSheet = 0;
  CStyleTable m_styles;
  std::vector<CRichString> m_strings;
  std::vector<CRunFont> m_runFonts;
  std::vector<CDefinedName> m_names;
  // The names' indexes by their upper-case text, over the names up to the count covered;
  // extended as names are looked for (a workbook's names are only ever added).
  mutable std::unordered_map<std::u16string, std::vector<size_t>> m_namesByText;
  mutable size_t m_namesCovered = 0;
  std::vector<std::string> m_repairs;
  bool m_date1904 = false;
  int m_maxDigitWidth = 7;
  double m_fontRowHeight = 15;
  bool m_changed = false;
  uint64_t m_changeCount = 0;
};

}  // namespace gm::xl
