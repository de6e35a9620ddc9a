/*
 * Opens, creates and saves workbooks, and looks up their sheets, names, strings and dates. Opened
 * and new books alike start as a package of parts, which the reader turns into the model. Saving
 * builds a new package from the model, writes it out and, except for a copy, keeps it as the base
 * of the next save. Failures to open or write a file are thrown as CXlError with the file's name
 * in front.
 */
#include <gm/ConsoleLines.h>
#include <gm/xl/Workbook.h>
#include <gm/xl/XlError.h>

#include "WorkbookReader.h"
#include "WorkbookSaver.h"

#include <gm/SafeFileWrite.h>
#include <gm/Utf.h>
#include <tchar.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace gm::xl {
namespace {

// Messages show just this last component, not the folders.
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The parts of a new workbook: one empty sheet in Calibri 11, as Excel makes it.
CPackage NewPackage() {
  const char* main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const char* relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  // The parts refer to each other and must be changed together: the sheet's rId1 in workbook.xml
  // is resolved in workbook.xml.rels, and the workbook, sheet and styles parts are each declared
  // in the content types as well.
  CPackage package;
  package.SetPart("[Content_Types].xml",
                  declaration +
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                      "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                      "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                      "</Types>");
  package.SetPart("_rels/.rels", declaration +
                                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                     "<Relationship Id=\"rId1\" Type=\"" + relationships +
                                     "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  package.SetPart("xl/workbook.xml", declaration + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relationships +
                                         "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>"
                                         "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets><calcPr calcId=\"191029\"/></workbook>");
  package.SetPart("xl/_rels/workbook.xml.rels",
                  declaration + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" Type=\"" + relationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                "<Relationship Id=\"rId2\" Type=\"" + relationships + "/styles\" Target=\"styles.xml\"/></Relationships>");
  package.SetPart("xl/worksheets/sheet1.xml",
                  declaration + "<worksheet xmlns=\"" + main + "\" xmlns:r=\"" + relationships +
                      "\"><dimension ref=\"A1\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
                      "<selection activeCell=\"A1\" sqref=\"A1\"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>"
                      "<sheetData/><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>");
  package.SetPart("xl/styles.xml",
                  declaration + "<styleSheet xmlns=\"" + main +
                      "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
                      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
                      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                      "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                      "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>");
  return package;
}

}  // namespace

CWorkbook::~CWorkbook() = default;

std::unique_ptr<CWorkbook> CWorkbook::Open(const std::u16string& path) {
  std::string file = ToUtf8(path);
  std::string name = FileName(file);
  std::error_code error;
  // The error_code overloads keep the filesystem library from throwing its own exception, so the
  // caller gets a CXlError here.
  if (!std::filesystem::is_regular_file(file, error))
    throw CXlError("'" + name + "' cannot be opened: " + (std::filesystem::exists(file, error) ? "it is not a file" : "it does not exist"));
  // Tested apart from reading the package, so a file without read permission isn't reported as an
  // invalid workbook.
  if (access(file.c_str(), R_OK) != 0) throw CXlError("'" + name + "' cannot be opened: " + std::strerror(errno));
  CPackage package;
  try {
    package = CPackage::Read(file);
  } catch (const CXlError& fault) {
    throw CXlError("'" + name + "' is not a valid workbook: " + fault.what());
  }
  // Stays outside the try block because Read puts the same words in front of its own errors;
  // inside it they would appear twice.
  std::unique_ptr<CWorkbook> workbook = Read(path, std::move(package));
  // Printed only once reading has succeeded; a refused file gives just the exception.
  for (const std::string& repair : workbook->m_repairs)
    WriteErrorLine(std::string("[Microsoft Excel] '") + name + "' was repaired: " + repair);
  return workbook;
}

void CWorkbook::ReportRepair(const std::string& repair) const {
  std::fprintf(stderr, "[Microsoft Excel] '%s' was repaired: %s\n", FileName(ToUtf8(m_path)).c_str(), repair.c_str());
}

// Works on a package already in memory; the name is stored as the path, and a later Save writes
// there. Path and package are set first because the reader is given nothing but the workbook.
std::unique_ptr<CWorkbook> CWorkbook::Read(const std::u16string& name, CPackage package) {
  std::unique_ptr<CWorkbook> workbook(new CWorkbook);
  workbook->m_path = name;
  workbook->m_package = std::move(package);
  try {
    CWorkbookReader::Read(*workbook);
    // The parts the model reads later (drawings, pictures) or only keeps for saving are
    // checked now, so a damaged file is refused when it is opened.
    workbook->m_package.VerifyParts();
  } catch (const CXlError& fault) {
    throw CXlError("'" + FileName(ToUtf8(name)) + "' is not a valid workbook: " + fault.what());
  }
  return workbook;
}

// Runs the built-in parts through the same reader as a file. The path stays empty, which makes
// Save refuse until SaveAs has given one.
std::unique_ptr<CWorkbook> CWorkbook::New() {
  std::unique_ptr<CWorkbook> workbook(new CWorkbook);
  workbook->m_package = NewPackage();
  CWorkbookReader::Read(*workbook);
  return workbook;
}

// Ignores case and returns the first match, or null. The sheet remains owned by the workbook.
CWorksheet* CWorkbook::FindSheet(std::u16string_view name) const {
  // The comparison needs text that ends in a null, which a view doesn't promise.
  std::u16string wanted(name);
  for (const auto& sheet : m_sheets)
    if (_wcsicmp(sheet->Name().c_str(), wanted.c_str()) == 0) return sheet.get();
  return nullptr;
}

namespace {

// Folds one UTF-16 unit at a time, so the length stays the same. Index keys and searched names
// must both pass through here to meet.
std::u16string Folded(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded) c = towupper16(c);
  return folded;
}

}  // namespace

// Returns positions in m_names, several when names differ only in case or repeat. The index is
// filled during the search, so names appended since the last call are taken in first.
std::vector<size_t> CWorkbook::NamesCalled(std::u16string_view name, bool orBuiltIn) const {
  // A list shorter than what was indexed means names were removed and positions may have moved, so
  // the index is rebuilt from the start.
  if (m_namesCovered > m_names.size()) {
    m_namesByText.clear();
    m_namesCovered = 0;
  }
  for (; m_namesCovered < m_names.size(); ++m_namesCovered)
    m_namesByText[Folded(m_names[m_namesCovered].name)].push_back(m_namesCovered);
  std::vector<size_t> found;
  // With orBuiltIn, "Print_Area" is looked up as "PRINT_AREA" and "_XLNM.PRINT_AREA"; the prefix
  // is in capitals because the keys are folded. Without it the second text is empty and gets
  // skipped.
  for (const std::u16string& text : {Folded(name), orBuiltIn ? u"_XLNM." + Folded(name) : std::u16string()}) {
    if (text.empty()) continue;
    if (auto it = m_namesByText.find(text); it != m_namesByText.end())
      found.insert(found.end(), it->second.begin(), it->second.end());
  }
  // Two lists may have been joined; sorting restores the order of m_names.
  std::sort(found.begin(), found.end());
  return found;
}

// Appends without looking for an equal text, so the same text added twice gets two positions.
int32_t CWorkbook::AddString(std::u16string text) {
  m_strings.push_back({std::move(text), {}});
  return static_cast<int32_t>(m_strings.size() - 1);
}

// Serial 60 of the 1900 system is 29 February 1900, which never was; the serials before
// it are one day ahead of OLE dates.
double CWorkbook::OleDateOf(double serial) const {
  // Day 0 of the 1904 system, 1 January 1904, is OLE date 1462.
  if (m_date1904) return serial + 1462;
  // Serial 1, 1 January 1900, becomes 2 and serial 59 becomes 60. Serial 60 also gives 60, and
  // from 61, 1 March 1900, both counts agree.
  return serial < 60 ? serial + 1 : serial;
}

double CWorkbook::SerialOf(double oleDate) const {
  if (m_date1904) return oleDate - 1462;
  // Undoes OleDateOf except for the day that never was: 61 stays 61 and 60 becomes 59, so serial
  // 60 comes back as 59.
  return oleDate < 61 ? oleDate - 1 : oleDate;
}

void CWorkbook::Save() {
  if (m_path.empty()) throw CXlError("the workbook has never been saved; it needs a file name");
  SaveAs(m_path);
}

// Building and writing come before any change to the workbook. If either throws, the path, the
// package and the changed flag are as before, and the save can be tried again.
void CWorkbook::SaveAs(const std::u16string& path) {
  CPackage saved = CWorkbookSaver::Build(*this);
  WriteFile(path, saved);
  // What was saved is what the next save starts from.
  m_package = std::move(saved);
  m_path = path;
  for (auto& sheet : m_sheets) sheet->MarkSaved();
  m_changed = false;
}

// Leaves the workbook's path, package and changed flag alone, so unsaved changes still count as
// unsaved.
void CWorkbook::SaveCopyAs(const std::u16string& path) const { WriteFile(path, CWorkbookSaver::Build(*this)); }

// The new file is written beside the old one, flushed, and renamed over it, so a failure
// at any point leaves the old file as it was.
void CWorkbook::WriteFile(const std::u16string& path, const CPackage& package) const {
  std::string file = ToUtf8(path);
  std::string name = FileName(file);
  std::string bytes;
  try {
    // The whole file is made in memory first, so a package that can't be written leaves the disk
    // untouched.
    bytes = package.Write();
  } catch (const CXlError& fault) {
    throw CXlError("'" + name + "' cannot be written: " + fault.what());
  }
  std::string why;
  if (!gm::WriteFileSafely(file, bytes, why)) throw CXlError("'" + name + "' cannot be written: " + why);
}

}  // namespace gm::xl
