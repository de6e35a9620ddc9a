/*
 * Serves a workbook's built-in document properties to automation clients by mapping each Office
 * name, through one static table, to an XML element in the package's core or extended properties
 * part. The collection resolves a name or a 1-based index to a table entry and hands out a small
 * property object that holds the workbook and the name, not the value. Reading the value goes back
 * to the collection's static lookup, which finds the part, parses it and converts the element's
 * text on each call. Dates leave as local OLE dates and everything else as text.
 */
#include "DocumentPropertiesObject.h"

#include <gm/Utf.h>
#include <gm/xl/Package.h>

#include <pugixml.hpp>

#include <cstdio>
#include <ctime>

namespace gm::xl {
namespace {

struct PropertySource {
  const char16_t* name;
  const char* part;      // "core" or "app"
  const char* element;   // the element's local name
  bool date;
};

// The order here is the public order: get_Item indexes it from 1 and get_Count reports its length,
// so inserting or moving a row changes which property an index means.
const PropertySource kSources[] = {
    {u"Title", "core", "title", false},          {u"Subject", "core", "subject", false},
    {u"Author", "core", "creator", false},       {u"Keywords", "core", "keywords", false},
    {u"Comments", "core", "description", false}, {u"Template", "app", "Template", false},
    {u"Last Author", "core", "lastModifiedBy", false}, {u"Revision Number", "core", "revision", false},
    {u"Application Name", "app", "Application", false}, {u"Last Print Date", "core", "lastPrinted", true},
    {u"Creation Date", "core", "created", true}, {u"Last Save Time", "core", "modified", true},
    {u"Total Editing Time", "app", "TotalTime", false}, {u"Number of Pages", "app", "Pages", false},
    {u"Number of Words", "app", "Words", false}, {u"Number of Characters", "app", "Characters", false},
    {u"Security", "app", "DocSecurity", false}, {u"Category", "core", "category", false},
    {u"Format", "core", "contentType", false},  {u"Manager", "app", "Manager", false},
    {u"Company", "app", "Company", false},
};

const PropertySource* SourceOf(std::u16string_view name) {
  for (const PropertySource& source : kSources)
    if (SameName(source.name, name)) return &source;
  return nullptr;
}

// The part a package relationship of the given kind points at.
std::string PartOf(const CPackage& package, const char* kind) {
  const std::string suffix = std::string(kind) == "core" ? "/core-properties" : "/extended-properties";
  // A failure while reading the relationships gives the same empty result as having no such part,
  // which ValueOf turns into "no value".
  try {
    for (const CRelationship& rel : package.Relationships(""))
      if (!rel.external && rel.type.size() >= suffix.size() && rel.type.compare(rel.type.size() - suffix.size(), suffix.size(), suffix) == 0)
        return rel.target;
  } catch (const std::exception&) {
  }
  return {};
}

// "2023-03-15T18:00:00Z" (UTC, as the file stores it) as a local OLE date.
std::optional<DATE> LocalDateOf(const std::string& text) {
  int year, month, day, hour = 0, minute = 0, second = 0;
  // Three converted fields are enough, so a bare "2023-03-15" passes and means midnight UTC.
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second) < 3) return std::nullopt;
  std::tm utc{};
  // tm counts years from 1900 and months from 0, so March 2023 is stored as 123 and 2.
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  // timegm reads the fields as UTC, where mktime would take them as local time and make the shift
  // below vanish.
  time_t moment = timegm(&utc);
  std::tm local{};
  localtime_r(&moment, &local);
  // SYSTEMTIME has the day of the week as its third field, ahead of the day; the conversion
  // ignores it, so 0 will do.
  SYSTEMTIME st{static_cast<WORD>(local.tm_year + 1900), static_cast<WORD>(local.tm_mon + 1), 0,
                static_cast<WORD>(local.tm_mday), static_cast<WORD>(local.tm_hour), static_cast<WORD>(local.tm_min),
                static_cast<WORD>(local.tm_sec), 0};
  DATE date = 0;
  if (!SystemTimeToVariantTime(&st, &date)) return std::nullopt;
  return date;
}

}  // namespace

const std::vector<std::u16string>& CDocumentPropertiesObject::BuiltinNames() {
  static const std::vector<std::u16string> names = [] {
    std::vector<std::u16string> list;
    for (const PropertySource& source : kSources) list.push_back(source.name);
    return list;
  }();
  return names;
}

std::optional<VARIANT> CDocumentPropertiesObject::ValueOf(const CWorkbookObject& book, std::u16string_view name) {
  const PropertySource* source = SourceOf(name);
  if (!source) return std::nullopt;
  // A save made in this session outranks the package, and is checked before the name test below,
  // so it also answers without reading any part.
  if (std::optional<DATE> saved = book.SavedThisSession(); saved && SameName(name, u"Last Save Time")) {
    VARIANT v = MakeEmpty();
    v.vt = VT_DATE;
    v.date = *saved;
    return v;
  }
  if (book.FullNameText().empty()) return std::nullopt;  // a new workbook has none yet
  const CPackage& package = book.Model().Package();
  std::string part = PartOf(package, source->part);
  if (part.empty() || !package.Has(part)) return std::nullopt;
  pugi::xml_document doc;
  const std::string& bytes = package.Part(part);
  if (!doc.load_buffer(bytes.data(), bytes.size())) return std::nullopt;
  for (pugi::xml_node node : doc.document_element().children()) {
    std::string qualified = node.name();
    // Drops the namespace prefix, so "dc:title" is compared as "title" and the prefix a file chose
    // does not matter.
    std::string local = qualified.substr(qualified.find(':') == std::string::npos ? 0 : qualified.find(':') + 1);
    if (local != source->element) continue;
    std::string text = node.text().get();
    // The first matching element decides: when it is empty the property has no value, and later
    // siblings are not tried.
    if (text.empty()) return std::nullopt;
    if (!source->date) return MakeText(FromUtf8(text));
    std::optional<DATE> date = LocalDateOf(text);
    if (!date) return std::nullopt;
    VARIANT v = MakeEmpty();
    v.vt = VT_DATE;
    v.date = *date;
    return v;
  }
  return std::nullopt;
}

CDocumentPropertiesObject::CDocumentPropertiesObject(CWorkbookObject* book) : m_book(book) {}

STDMETHODIMP CDocumentPropertiesObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_book.Get(), RHS); }

STDMETHODIMP CDocumentPropertiesObject::get_Item(VARIANT Index, long, Office::DocumentProperty** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_book->IsOpen()) return FailDisconnected();
  std::u16string name;
  std::optional<long> number;
  VARIANT plain = MakeEmpty();
  // Follows a by-reference argument and makes an owned copy, which is why VariantClear must run
  // before either return below.
  VariantCopyInd(&plain, &Index);
  if (plain.vt == VT_BSTR) {
    VariantText(plain, name);
    // An unknown name is emptied so that it ends in the same error as an index out of range.
    if (!SourceOf(name)) name.clear();
  } else if (OptionalLong(plain, number) && number && *number >= 1 && static_cast<size_t>(*number) <= BuiltinNames().size()) {
    // Index 1 gives "Title" and 21, the last row, gives "Company".
    name = BuiltinNames()[static_cast<size_t>(*number) - 1];
  }
  VariantClear(&plain);
  if (name.empty()) return Fail(E_INVALIDARG, u"Invalid procedure call or argument");
  // The lookup cannot fail here, because the name was either checked against the table or taken
  // from it. The property gets the table's own spelling.
  return MakeRef<CDocumentPropertyObject>(this, m_book.Get(), SourceOf(name)->name).CopyTo(RHS);
}

STDMETHODIMP CDocumentPropertiesObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = static_cast<long>(BuiltinNames().size());
  return S_OK;
}

CDocumentPropertyObject::CDocumentPropertyObject(IDispatch* parent, CWorkbookObject* book, std::u16string name)
    : m_parent(parent), m_book(book), m_name(std::move(name)) {}

STDMETHODIMP CDocumentPropertyObject::get_Parent(IDispatch** RHS) { return m_parent.CopyTo(RHS); }

STDMETHODIMP CDocumentPropertyObject::get_Value(long, VARIANT* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_book->IsOpen()) return FailDisconnected();
  // Looked up afresh on each call, so a property object obtained before a save reports the new
  // save time afterwards.
  std::optional<VARIANT> value = CDocumentPropertiesObject::ValueOf(*m_book, m_name);
  // Office fails a built-in property that has no value with an unspecified error.
  if (!value) return Fail(E_FAIL, u"Unspecified error");
  *RHS = *value;
  return S_OK;
}

STDMETHODIMP CDocumentPropertyObject::get_Name(long, BSTR* RHS) { return PutText(m_name, RHS); }

STDMETHODIMP CDocumentPropertyObject::get_Type(long, enum Office::MsoDocProperties* RHS) {
  if (!RHS) return E_POINTER;
  // Matches what ValueOf returns: a date for rows flagged as dates, text for the rest, counts such
  // as "Number of Pages" included.
  const PropertySource* source = SourceOf(m_name);
  *RHS = source && source->date ? Office::msoPropertyTypeDate : Office::msoPropertyTypeString;
  return S_OK;
}

}  // namespace gm::xl
