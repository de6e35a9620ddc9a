/*
 * Answers reads of a conditional format's Interior, Font and Borders objects. For a fill, a font
 * property or a single border, the getter works out whether the differential style sets it and
 * passes that answer, with a function that computes the value, to CDxfSource::Report. Font values
 * travel through a temporary CFont so that the cell font's code shapes them, while the Borders
 * collection folds its four sides into one value. The style is read through a raw pointer, so the
 * source that carries it must stay with each object.
 */
#include "DxfStyleObjects.h"

#include <cstdio>

#include "ExcelApplication.h"
#include "WorkbookObject.h"

namespace gm::xl {

HRESULT CDxfSource::Application(Excel::_Application** RHS) const {
  if (!sheet->IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&sheet->Book().App(), RHS);
}

// Writes to stderr and returns E_NOTIMPL with the property in the message, as in "Changing Bold of
// a conditional format is not available here." The sheet is not checked, so a setter gives this
// same failure on a disconnected one.
HRESULT CDxfSource::Unchangeable(const char16_t* property) {
  std::fprintf(stderr, "gridmere excel: changing a conditional format's style is not implemented\n");
  return Fail(E_NOTIMPL, std::u16string(u"Changing ") + property + u" of a conditional format is not available here.");
}

// The value function runs only when set is true and both checks have passed. Callers may therefore
// dereference their optional inside it, and may pass nullptr when set is false. Null is a
// successful answer, not an error.
HRESULT CDxfSource::Report(bool set, const std::function<VARIANT(const CColorResolver&)>& value, VARIANT* RHS) const {
  if (!RHS) return E_POINTER;
  if (!sheet->IsLive()) return FailDisconnected();
  *RHS = set ? value(sheet->Model().Workbook().Styles().Colors()) : MakeNull();
  return S_OK;
}

HRESULT CDxfInteriorObject::Get(InteriorField field, VARIANT* RHS) const {
  const CDxf* dxf = m_source.dxf;
  // The test is for the fill as a whole. Once the style has one, InteriorValue answers for each
  // field of it.
  return m_source.Report(dxf && dxf->fill, [&](const CColorResolver& colors) { return InteriorValue(*dxf->fill, field, colors); }, RHS);
}

namespace {

// A font property the style may set, reported through the cell font's values.
template <class T>
HRESULT FontProperty(const CDxfSource& source, const std::optional<T> CDxf::*member, FontField field,
                     void (*apply)(CFont&, const T&), VARIANT* RHS) {
  const CDxf* dxf = source.dxf;
  // This asks whether the style holds a value, not what the value is: bold stored as false reports
  // False, and only a missing bold reports Null.
  bool set = dxf && (dxf->*member).has_value();
  // Capturing by reference works because Report calls the function before it returns.
  return source.Report(set, [&](const CColorResolver& colors) {
    CFont font;
    apply(font, *(dxf->*member));
    return FontValue(font, field, colors);
  }, RHS);
}

}  // namespace

STDMETHODIMP CDxfFontObject::get_Bold(VARIANT* RHS) {
  return FontProperty<bool>(m_source, &CDxf::bold, FontField::Bold, [](CFont& f, const bool& v) { f.bold = v; }, RHS);
}
STDMETHODIMP CDxfFontObject::get_Italic(VARIANT* RHS) {
  return FontProperty<bool>(m_source, &CDxf::italic, FontField::Italic, [](CFont& f, const bool& v) { f.italic = v; }, RHS);
}
STDMETHODIMP CDxfFontObject::get_Strikethrough(VARIANT* RHS) {
  return FontProperty<bool>(m_source, &CDxf::strikethrough, FontField::Strikethrough, [](CFont& f, const bool& v) { f.strikethrough = v; }, RHS);
}
STDMETHODIMP CDxfFontObject::get_Underline(VARIANT* RHS) {
  return FontProperty<int32_t>(m_source, &CDxf::underline, FontField::Underline, [](CFont& f, const int32_t& v) { f.underline = v; }, RHS);
}
STDMETHODIMP CDxfFontObject::get_Color(VARIANT* RHS) {
  return FontProperty<CColor>(m_source, &CDxf::fontColor, FontField::Color, [](CFont& f, const CColor& v) { f.color = v; }, RHS);
}
// Reads the same fontColor as get_Color; only the field passed on selects the form of the answer.
STDMETHODIMP CDxfFontObject::get_ColorIndex(VARIANT* RHS) {
  return FontProperty<CColor>(m_source, &CDxf::fontColor, FontField::ColorIndex, [](CFont& f, const CColor& v) { f.color = v; }, RHS);
}
STDMETHODIMP CDxfFontObject::get_Name(VARIANT* RHS) {
  return FontProperty<std::u16string>(m_source, &CDxf::fontName, FontField::Name, [](CFont& f, const std::u16string& v) { f.name = v; }, RHS);
}
STDMETHODIMP CDxfFontObject::get_Size(VARIANT* RHS) {
  return FontProperty<double>(m_source, &CDxf::fontSize, FontField::Size, [](CFont& f, const double& v) { f.size = v; }, RHS);
}
STDMETHODIMP CDxfFontObject::get_FontStyle(VARIANT* RHS) {
  const CDxf* dxf = m_source.dxf;
  // The style name needs both halves, so bold set with italic missing gives Null rather than a
  // guess.
  return m_source.Report(dxf && dxf->bold && dxf->italic, [&](const CColorResolver& colors) {
    CFont font;
    font.bold = *dxf->bold;
    font.italic = *dxf->italic;
    return FontValue(font, FontField::FontStyle, colors);
  }, RHS);
}
// A differential style cannot set the script of its font.
STDMETHODIMP CDxfFontObject::get_Subscript(VARIANT* RHS) { return m_source.Report(false, nullptr, RHS); }
STDMETHODIMP CDxfFontObject::get_Superscript(VARIANT* RHS) { return m_source.Report(false, nullptr, RHS); }

namespace {

// Takes either numbering of a side: the xlLeft family, or 7 to 10 for left, top, bottom and right.
// The result points into the style and is null for a missing style or another index.
const std::optional<CBorderLine>* Side(const CDxf* dxf, long index) {
  if (!dxf) return nullptr;
  switch (index) {
    case Excel::xlLeft: case 7: return &dxf->left;
    case Excel::xlTop: case 8: return &dxf->top;
    case Excel::xlBottom: case 9: return &dxf->bottom;
    case Excel::xlRight: case 10: return &dxf->right;
    default: return nullptr;
  }
}

// Must accept the same indexes as Side. It lets get_Item tell a wrong index, which fails, from a
// missing style, which still gives a Border whose properties are Null.
bool IsEdge(long index) {
  return index == Excel::xlLeft || index == Excel::xlTop || index == Excel::xlBottom || index == Excel::xlRight || (index >= 7 && index <= 10);
}

}  // namespace

STDMETHODIMP CDxfBordersObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = 4;  // a condition's style has the four edges only
  return S_OK;
}

STDMETHODIMP CDxfBordersObject::get_Item(enum Excel::XlBordersIndex Index, Excel::Border** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_source.sheet->IsLive()) return FailDisconnected();
  if (!IsEdge(Index)) return FailProperty(u"get", u"Item", u"Borders");
  CDxfSource source = m_source;
  // The copy shares the sheet and the formats, but the new Border names this collection as its
  // parent.
  source.parent = Ref<IDispatch>(static_cast<Excel::Borders*>(this));
  return MakeRef<CDxfBorderObject>(std::move(source), Side(m_source.dxf, Index)).CopyTo(RHS);
}

// Feeds the four sides to a CSame and returns what it makes of them. A side the style leaves out
// counts as Null, and the loop ends early once Add wants no more.
HRESULT CDxfBordersObject::GetAll(BorderField field, VARIANT* RHS) const {
  if (!RHS) return E_POINTER;
  if (!m_source.sheet->IsLive()) return FailDisconnected();
  const CColorResolver& colors = m_source.sheet->Model().Workbook().Styles().Colors();
  CSame same;
  for (long index : {long{Excel::xlLeft}, long{Excel::xlTop}, long{Excel::xlBottom}, long{Excel::xlRight}}) {
    const std::optional<CBorderLine>* side = Side(m_source.dxf, index);
    VARIANT v = side && *side ? BorderValue(**side, field, colors) : MakeNull();
    bool more = same.Add(v);
    // Cleared before the break, so that leaving early frees the value too.
    VariantClear(&v);
    if (!more) break;
  }
  *RHS = same.Take();
  return S_OK;
}

HRESULT CDxfBorderObject::Get(BorderField field, VARIANT* RHS) const {
  // Two kinds of absence give Null: no side pointer at all, and a side that the style leaves
  // empty.
  bool set = m_line && m_line->has_value();
  return m_source.Report(set, [&](const CColorResolver& colors) { return BorderValue(**m_line, field, colors); }, RHS);
}

}  // namespace gm::xl
