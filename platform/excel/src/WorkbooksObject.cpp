/*
 * Implements the Workbooks automation collection as a thin layer over the application object:
 * adding, opening, closing, counting and looking up workbooks go through m_app, and no second list
 * is kept here. The methods that hand out a workbook clear the result pointer before anything else
 * can fail, then refuse to work when the application isn't running. Opening also inspects the
 * package just loaded for links to other workbooks, because the question put to the user depends
 * on them.
 */
#include "WorkbooksObject.h"

#include "WorkbookObject.h"

#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <gm/xl/XlError.h>
#include <windows.h>

#include <filesystem>

namespace gm::xl {

namespace {

constexpr char kExternalLinkType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLinkPath";

// Whether the workbook links to other workbooks, and whether one of their files is
// missing (targets are file URLs, absolute paths or paths from the workbook's folder).
void ExternalSources(const CWorkbook& model, const std::u16string& fullName, bool& linked, bool& missing) {
  linked = missing = false;
  const CPackage& package = model.Package();
  const std::filesystem::path folder = std::filesystem::path(NativePath(fullName)).parent_path();
  for (const std::string& part : package.PartNames()) {
    // rfind with position 0 is a prefix test. The _rels parts lie under the same prefix but are no
    // links themselves; their content is reached through Relationships(part).
    if (part.rfind("xl/externalLinks/", 0) != 0 || part.find("/_rels/") != std::string::npos) continue;
    std::vector<CRelationship> relationships;
    try {
      relationships = package.Relationships(part);
    } catch (const CXlError&) {
      continue;  // a broken link part is no link Excel could update
    }
    for (const CRelationship& link : relationships) {
      if (!link.external || link.type != kExternalLinkType) continue;
      linked = true;
      std::string target = link.target;
      if (target.rfind("file://", 0) == 0) target.erase(0, 7);
      std::filesystem::path source = NativePath(FromUtf8(target));
      // A relative target counts from the workbook's folder; without this it would be looked up in
      // the process's current directory.
      if (source.is_relative()) source = folder / source;
      std::error_code error;
      // The error_code overload doesn't throw, so a path that can't be examined counts as missing,
      // as does one that names a folder.
      if (!std::filesystem::is_regular_file(source, error)) missing = true;
    }
  }
}

}  // namespace

CWorkbooksObject::CWorkbooksObject(CExcelApplication* app) : m_app(app) {}

STDMETHODIMP CWorkbooksObject::get_Application(Excel::_Application** RHS) { return m_app.CopyTo(RHS); }
STDMETHODIMP CWorkbooksObject::get_Parent(IDispatch** RHS) { return m_app.CopyTo(RHS); }

STDMETHODIMP CWorkbooksObject::raw_Add(VARIANT Template, long, Excel::_Workbook** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_app->IsRunning()) return FailDisconnected();
  std::optional<long> kind;
  // Passes an omitted Template and xlWBATWorksheet; a file name or another constant ends in
  // E_NOTIMPL.
  if (!IsMissing(Template) && !(OptionalLong(Template, kind) && kind == Excel::xlWBATWorksheet)) {
    std::fprintf(stderr, "gridmere excel: Workbooks.Add from a template is not implemented\n");
    return Fail(E_NOTIMPL, u"Workbooks.Add takes no template here.");
  }
  Ref<CWorkbookObject> book;
  HRESULT hr = m_app->AddWorkbook(book);
  if (FAILED(hr)) return hr;
  return book.CopyTo(RHS);
}

STDMETHODIMP CWorkbooksObject::raw_Close(long) {
  if (!m_app->IsRunning()) return FailDisconnected();
  // Each workbook closes as Close without arguments would; a cancel stops here.
  std::vector<Ref<CWorkbookObject>> books = m_app->OpenWorkbooks();
  // The loop runs over a copy of the list that holds its own references, so a workbook leaving the
  // application's list as it closes doesn't disturb the iteration.
  for (const Ref<CWorkbookObject>& book : books) {
    bool closed = false;
    HRESULT hr = book->CloseAsking(std::nullopt, {}, closed);
    if (FAILED(hr)) return hr;
    // A cancel is no error: S_OK is returned, the workbooks already closed stay closed and the
    // later ones stay open.
    if (!closed) break;
  }
  return S_OK;
}

STDMETHODIMP CWorkbooksObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_app->IsRunning()) return FailDisconnected();
  *RHS = static_cast<long>(m_app->OpenWorkbooks().size());
  return S_OK;
}

STDMETHODIMP CWorkbooksObject::get_Item(VARIANT Index, Excel::_Workbook** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_app->IsRunning()) return FailDisconnected();
  const std::vector<Ref<CWorkbookObject>>& books = m_app->OpenWorkbooks();
  std::u16string name;
  std::optional<long> number;
  VARIANT plain;
  VariantInit(&plain);
  // Follows a by-reference argument, as scripts may pass, to its value. The result is an own copy,
  // so each path below has to clear it.
  VariantCopyInd(&plain, &Index);
  // A string is taken as a name and not as a position: "2" looks for a workbook called 2, not for
  // the second one.
  if (plain.vt == VT_BSTR && VariantText(plain, name)) {
    VariantClear(&plain);
    for (const Ref<CWorkbookObject>& book : books)
      if (SameName(book->Name(), name)) return book.CopyTo(RHS);
    return DISP_E_BADINDEX;
  }
  bool isNumber = OptionalLong(plain, number) && number;
  VariantClear(&plain);
  // Positions count from 1. Rejecting values below 1 also keeps 0 from wrapping around to a huge
  // index in the subtraction below.
  if (!isNumber || *number < 1 || static_cast<size_t>(*number) > books.size()) return DISP_E_BADINDEX;
  return books[static_cast<size_t>(*number) - 1].CopyTo(RHS);
}

STDMETHODIMP CWorkbooksObject::get__Default(VARIANT Index, Excel::_Workbook** RHS) { return get_Item(Index, RHS); }

STDMETHODIMP CWorkbooksObject::raw_Open(BSTR Filename, VARIANT UpdateLinks, VARIANT ReadOnly, VARIANT, VARIANT, VARIANT,
                                        VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, VARIANT,
                                        long, Excel::_Workbook** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_app->IsRunning()) return FailDisconnected();
  // The length comes from the BSTR itself; for a null Filename it is 0, which gives an empty path.
  std::u16string path(Filename ? Filename : u"", SysStringLen(Filename));
  Ref<CWorkbookObject> book;
  HRESULT hr = m_app->OpenWorkbook(path, OptionalBool(ReadOnly, false), book);
  if (FAILED(hr)) return hr;
  // Excel's questions about links to other workbooks, asked only while alerts are
  // shown: without UpdateLinks whether to update them; when it updates them (3) and a
  // source is missing, that they cannot be updated. The model keeps the values it has.
  bool linked = false, missing = false;
  ExternalSources(book->Model(), book->FullNameText(), linked, missing);
  std::optional<long> updateLinks;
  // updateLinks stays empty when the argument was omitted, which leads to the first question. A
  // value that OptionalLong rejects asks nothing and doesn't fail the call, and the workbook is
  // returned whatever the user answers.
  if (linked && m_app->AlertsShown() && OptionalLong(UpdateLinks, updateLinks)) {
    if (!updateLinks)
      m_app->Ask(u"This workbook contains links to one or more external sources that could be unsafe.\n\nIf you trust "
                 u"the links, update them to get the latest data. Otherwise, you can keep working with the data you "
                 u"have.",
                 MB_YESNO | MB_ICONWARNING);
    else if (*updateLinks == 3 && missing)
      m_app->Ask(u"We can't update some of the links in your workbook right now. You can continue without updating "
                 u"their values, or edit the links you think are wrong.",
                 MB_OK | MB_ICONWARNING);
  }
  return book.CopyTo(RHS);
}

}  // namespace gm::xl
