/*
 * Answers automation calls on a worksheet's drawing objects from a snapshot that get_Shapes reads
 * out of the workbook. The collection, the shapes taken from it and their format objects pass
 * along a CShapeRef, which shares ownership of that snapshot and names one shape and its sheet.
 * Property reads check that the sheet is still live, then convert a stored field to the automation
 * type. Members that don't fit the kind of shape fail with Excel-style errors, and copying is
 * handed to CopyShape.
 */
#include "ShapeObjects.h"

#include <gm/xl/XlError.h>

#include "ExcelApplication.h"
#include "ShapeClipboard.h"
#include "WorkbookObject.h"

#include <cstdio>

namespace gm::xl {
namespace {

// Shared last step of the plain getters: the target type is deduced from RHS, so one template
// turns stored integers into Office or Excel enums and a size_t count into a long. A null RHS
// gives E_POINTER.
template <class T, class V>
HRESULT Out(V value, T* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = static_cast<T>(value);
  return S_OK;
}

// Automation's true is msoTrue, which is -1, not 1, so a C++ bool can't simply be cast.
Office::MsoTriState TriState(bool value) { return value ? Office::msoTrue : Office::msoFalse; }

HRESULT OutOfBounds() { return Fail(kExcelError, u"The index into the specified collection is out of bounds."); }

}  // namespace

// The snapshot outlives the sheet's connection, so its data alone can't show that the sheet is
// gone; the sheet object has to be asked each time.
HRESULT CShapeRef::Live() const { return sheet->IsLive() ? S_OK : FailDisconnected(); }

HRESULT CShapeRef::Application(Excel::_Application** RHS) const {
  if (HRESULT hr = Live(); FAILED(hr)) return hr;
  return Give<Excel::_Application>(&sheet->Book().App(), RHS);
}

// ---- The collections ----

template <class Interface>
CShapeCollection<Interface>::CShapeCollection(IDispatch* parent, CShapeRef owner, const std::vector<CDrawingShape>& items)
    : m_parent(parent), m_owner(std::move(owner)), m_items(items) {}

// One template serves both collections, so the name is picked from the interface type at compile
// time.
template <class Interface>
const char* CShapeCollection<Interface>::ObjectName() const {
  return std::is_same_v<Interface, Excel::Shapes> ? "Shapes" : "GroupShapes";
}

template <class Interface>
STDMETHODIMP CShapeCollection<Interface>::get_Count(long* RHS) {
  if (HRESULT hr = m_owner.Live(); FAILED(hr)) return hr;
  return Out(m_items.size(), RHS);
}

// Finds a shape by name or by 1-based position. RHS is cleared before any other check, so a caller
// never sees a stale pointer after a failure.
template <class Interface>
STDMETHODIMP CShapeCollection<Interface>::get_Item(VARIANT Index, Excel::Shape** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (HRESULT hr = m_owner.Live(); FAILED(hr)) return hr;
  const CDrawingShape* found = nullptr;
  std::u16string name;
  std::optional<long> number;
  // A string is tried as a name first: "2" looks for a shape called 2, not for the second shape.
  if (Index.vt == VT_BSTR && VariantText(Index, name)) {
    // Names may repeat in the list; the test on found keeps the first match in list order.
    for (const CDrawingShape& item : m_items)
      if (!found && SameName(item.name, name)) found = &item;
  } else if (OptionalLong(Index, number) && number && *number >= 1 && static_cast<size_t>(*number) <= m_items.size()) {
    // Positions start at 1 and the vector at 0: with three items, 1 to 3 are accepted and 3 reads
    // element 2.
    found = &m_items[static_cast<size_t>(*number - 1)];
  }
  if (!found) {
    if (Index.vt == VT_BSTR) return Fail(kExcelError, u"The item with the specified name wasn't found.");
    return OutOfBounds();
  }
  // Copying the owner carries over the shared list and the sheet; only the shape is replaced. An
  // item of a group lies inside that same list, so the list keeps it in memory too.
  CShapeRef shape = m_owner;
  shape.shape = found;
  return MakeRef<CShapeObject>(this, shape).CopyTo(RHS);
}

// The template's members are defined in this source file, so both instances are created here for
// the other sources that use the header.
template class CShapeCollection<Excel::Shapes>;
template class CShapeCollection<Excel::GroupShapes>;

// Each call reads the drawings again and builds a separate list, so a collection fetched earlier
// keeps showing what was read at its own time.
STDMETHODIMP CWorksheetObject::get_Shapes(Excel::Shapes** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!IsLive()) return FailDisconnected();
  std::shared_ptr<std::vector<CDrawingShape>> list;
  try {
    list = std::make_shared<std::vector<CDrawingShape>>(ReadSheetDrawings(Book().Model(), Model()));
  } catch (const CXlError& error) {
    // COM callers expect an HRESULT, so the reader's exception becomes an Excel error that carries
    // its message.
    std::u16string text = u"The drawing objects of the sheet cannot be read: ";
    text += error.Message();
    return Fail(kExcelError, text);
  }
  // The collection as a whole stands for no single shape, hence the null. The reference to *list
  // stays valid because the owner held by the collection shares the list.
  CShapeRef owner{list, nullptr, Ref<CWorksheetObject>(this)};
  return MakeRef<CShapeCollection<Excel::Shapes>>(this, owner, *list).CopyTo(RHS);
}

// ---- Shape ----

CShapeObject::CShapeObject(IDispatch* parent, CShapeRef shape) : m_parent(parent), m_shape(std::move(shape)) {}

// Opens a method of a shape-bound object: returns from that method when the sheet is gone,
// otherwise names the shape s. It needs m_shape with a non-null shape and expands to several
// statements, so it can't be the body of an unbraced if. The void cast silences the unused warning
// where s isn't read.
#define GM_LIVE                                           \
  if (HRESULT hr = m_shape.Live(); FAILED(hr)) return hr; \
  const CDrawingShape& s = *m_shape.shape;                \
  (void)s

// Given for every kind of shape; one without adjustments yields an object whose Count is 0.
STDMETHODIMP CShapeObject::get_Adjustments(Excel::Adjustments** RHS) {
  GM_LIVE;
  return MakeRef<CAdjustmentsObject>(this, m_shape).CopyTo(RHS);
}
STDMETHODIMP CShapeObject::get_AutoShapeType(enum Office::MsoAutoShapeType* RHS) {
  GM_LIVE;
  return Out(s.autoShapeType, RHS);
}
STDMETHODIMP CShapeObject::get_Connector(enum Office::MsoTriState* RHS) {
  GM_LIVE;
  return Out(TriState(s.connector), RHS);
}
STDMETHODIMP CShapeObject::get_ConnectorFormat(Excel::ConnectorFormat** RHS) {
  GM_LIVE;
  // The check is made here once, so CConnectorFormatObject can read the connector type without
  // repeating it.
  if (!s.connector) return Fail(kExcelError, u"This member can only be accessed for a connector shape.");
  return MakeRef<CConnectorFormatObject>(this, m_shape).CopyTo(RHS);
}
STDMETHODIMP CShapeObject::get_ControlFormat(Excel::ControlFormat** RHS) {
  GM_LIVE;
  if (s.type != kShapeTypeFormControl) return FailProperty(u"get", u"ControlFormat", u"Shape");
  return MakeRef<CControlFormatObject>(this, m_shape).CopyTo(RHS);
}
// Passes false for asPicture, where raw_CopyPicture passes true. The live check comes first
// because the window and the workbook are both reached through the sheet.
STDMETHODIMP CShapeObject::raw_Copy() {
  GM_LIVE;
  return CopyShape(m_shape.sheet->Book().App().Window(), m_shape.sheet->Book().Model(), s, false);
}
STDMETHODIMP CShapeObject::raw_CopyPicture(VARIANT Appearance, VARIANT Format) {
  GM_LIVE;
  std::optional<long> appearance, format;
  // Omitted arguments leave the optionals empty and are accepted; a given value must be one of the
  // two listed constants. Appearance is validated here but not passed on to CopyShape.
  if (!OptionalLong(Appearance, appearance) || !OptionalLong(Format, format) ||
      (appearance && *appearance != Excel::xlScreen && *appearance != Excel::xlPrinter) ||
      (format && *format != Excel::xlPicture && *format != Excel::xlBitmap))
    return FailMethod(u"CopyPicture", u"Shape");
  // Refused before CopyShape is called, so the clipboard is left untouched.
  if (format && *format == Excel::xlBitmap) {
    std::fprintf(stderr, "gridmere excel: CopyPicture as a bitmap is not implemented\n");
    return E_NOTIMPL;
  }
  return CopyShape(m_shape.sheet->Book().App().Window(), m_shape.sheet->Book().Model(), s, true);
}
STDMETHODIMP CShapeObject::get_Fill(Excel::FillFormat** RHS) {
  GM_LIVE;
  return MakeRef<CFillFormatObject>(this, m_shape).CopyTo(RHS);
}
STDMETHODIMP CShapeObject::get_FormControlType(enum Excel::XlFormControl* RHS) {
  GM_LIVE;
  if (s.type != kShapeTypeFormControl) return FailProperty(u"get", u"FormControlType", u"Shape");
  return Out(s.formControlType, RHS);
}
STDMETHODIMP CShapeObject::get_GroupItems(Excel::GroupShapes** RHS) {
  GM_LIVE;
  if (s.type != kShapeTypeGroup) return Fail(kExcelError, u"This member can only be accessed for a group.");
  // The group itself becomes the owner, and s.items lies within the snapshot that m_shape shares,
  // so the collection can refer to it without a copy.
  return MakeRef<CShapeCollection<Excel::GroupShapes>>(this, m_shape, s.items).CopyTo(RHS);
}
STDMETHODIMP CShapeObject::get_Height(double* RHS) {
  GM_LIVE;
  return Out(s.height, RHS);
}
STDMETHODIMP CShapeObject::get_HorizontalFlip(enum Office::MsoTriState* RHS) {
  GM_LIVE;
  return Out(TriState(s.flipH), RHS);
}
STDMETHODIMP CShapeObject::get_Left(double* RHS) {
  GM_LIVE;
  return Out(s.left, RHS);
}
STDMETHODIMP CShapeObject::get_Line(Excel::LineFormat** RHS) {
  GM_LIVE;
  return MakeRef<CLineFormatObject>(this, m_shape).CopyTo(RHS);
}
STDMETHODIMP CShapeObject::get_Name(BSTR* RHS) {
  GM_LIVE;
  return PutText(s.name, RHS);
}
STDMETHODIMP CShapeObject::get_Rotation(double* RHS) {
  GM_LIVE;
  return Out(s.rotation, RHS);
}
STDMETHODIMP CShapeObject::get_TextFrame(Excel::TextFrame** RHS) {
  GM_LIVE;
  // Pictures, charts and groups have no text frame. A line does get one, but its Characters member
  // fails.
  if (s.type == kShapeTypePicture || s.type == kShapeTypeChart || s.type == kShapeTypeGroup)
    return FailProperty(u"get", u"TextFrame", u"Shape");
  return MakeRef<CTextFrameObject>(this, m_shape).CopyTo(RHS);
}
STDMETHODIMP CShapeObject::get_Top(double* RHS) {
  GM_LIVE;
  return Out(s.top, RHS);
}
STDMETHODIMP CShapeObject::get_Type(enum Office::MsoShapeType* RHS) {
  GM_LIVE;
  return Out(s.type, RHS);
}
STDMETHODIMP CShapeObject::get_VerticalFlip(enum Office::MsoTriState* RHS) {
  GM_LIVE;
  return Out(TriState(s.flipV), RHS);
}
STDMETHODIMP CShapeObject::get_Visible(enum Office::MsoTriState* RHS) {
  GM_LIVE;
  return Out(TriState(s.visible), RHS);
}
STDMETHODIMP CShapeObject::get_Width(double* RHS) {
  GM_LIVE;
  return Out(s.width, RHS);
}

// ---- Formats ----

STDMETHODIMP CAdjustmentsObject::get_Count(long* RHS) {
  GM_LIVE;
  return Out(s.adjustments.size(), RHS);
}
STDMETHODIMP CAdjustmentsObject::get_Item(long Index, double* RHS) {
  GM_LIVE;
  // The test for values below 1 also catches 0, which the size comparison would let through and
  // which would then index before the first element.
  if (Index < 1 || static_cast<size_t>(Index) > s.adjustments.size()) return OutOfBounds();
  return Out(s.adjustments[static_cast<size_t>(Index - 1)], RHS);
}

// Returns the colour handed over at creation, so the object needn't know whether it came from a
// line or a fill.
STDMETHODIMP CColorFormatObject::get_RGB(long* RHS) {
  if (HRESULT hr = m_shape.Live(); FAILED(hr)) return hr;
  return Out(m_rgb, RHS);
}

STDMETHODIMP CLineFormatObject::get_BeginArrowheadLength(enum Office::MsoArrowheadLength* RHS) {
  GM_LIVE;
  return Out(s.line.beginLength, RHS);
}
STDMETHODIMP CLineFormatObject::get_BeginArrowheadStyle(enum Office::MsoArrowheadStyle* RHS) {
  GM_LIVE;
  return Out(s.line.beginStyle, RHS);
}
STDMETHODIMP CLineFormatObject::get_BeginArrowheadWidth(enum Office::MsoArrowheadWidth* RHS) {
  GM_LIVE;
  return Out(s.line.beginWidth, RHS);
}
STDMETHODIMP CLineFormatObject::get_DashStyle(enum Office::MsoLineDashStyle* RHS) {
  GM_LIVE;
  return Out(s.line.dashStyle, RHS);
}
STDMETHODIMP CLineFormatObject::get_EndArrowheadLength(enum Office::MsoArrowheadLength* RHS) {
  GM_LIVE;
  return Out(s.line.endLength, RHS);
}
STDMETHODIMP CLineFormatObject::get_EndArrowheadStyle(enum Office::MsoArrowheadStyle* RHS) {
  GM_LIVE;
  return Out(s.line.endStyle, RHS);
}
STDMETHODIMP CLineFormatObject::get_EndArrowheadWidth(enum Office::MsoArrowheadWidth* RHS) {
  GM_LIVE;
  return Out(s.line.endWidth, RHS);
}
STDMETHODIMP CLineFormatObject::get_ForeColor(Excel::ColorFormat** RHS) {
  GM_LIVE;
  return MakeRef<CColorFormatObject>(this, m_shape, s.line.color).CopyTo(RHS);
}
STDMETHODIMP CLineFormatObject::get_Transparency(double* RHS) {
  GM_LIVE;
  return Out(s.line.transparency, RHS);
}
STDMETHODIMP CLineFormatObject::get_Visible(enum Office::MsoTriState* RHS) {
  GM_LIVE;
  return Out(TriState(s.line.visible), RHS);
}
STDMETHODIMP CLineFormatObject::get_Weight(double* RHS) {
  GM_LIVE;
  return Out(s.line.weight, RHS);
}

STDMETHODIMP CFillFormatObject::get_ForeColor(Excel::ColorFormat** RHS) {
  GM_LIVE;
  return MakeRef<CColorFormatObject>(this, m_shape, s.fill.color).CopyTo(RHS);
}
STDMETHODIMP CFillFormatObject::get_Transparency(double* RHS) {
  GM_LIVE;
  return Out(s.fill.transparency, RHS);
}
STDMETHODIMP CFillFormatObject::get_Visible(enum Office::MsoTriState* RHS) {
  GM_LIVE;
  return Out(TriState(s.fill.visible), RHS);
}

// Start and Length are both optional: without Start the span begins at the first character,
// without Length it runs to the end. Start below 1 or a negative Length is an error; a span beyond
// the text is accepted here and cut by Span.
STDMETHODIMP CTextFrameObject::raw_Characters(VARIANT Start, VARIANT Length, Excel::Characters** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  GM_LIVE;
  if (s.type == kShapeTypeLine) return FailMethod(u"Characters", u"TextFrame");
  std::optional<long> start, length;
  if (!OptionalLong(Start, start) || !OptionalLong(Length, length) || (start && *start < 1) || (length && *length < 0))
    return FailMethod(u"Characters", u"TextFrame");
  // Start 3 and Length 2 on "Hello" give from 2 and count 2, which is "ll".
  const size_t from = start ? static_cast<size_t>(*start - 1) : 0;
  const size_t count = length ? static_cast<size_t>(*length) : std::u16string::npos;
  return MakeRef<CShapeCharactersObject>(this, m_shape, from, count).CopyTo(RHS);
}
STDMETHODIMP CTextFrameObject::get_HorizontalAlignment(enum Excel::XlHAlign* RHS) {
  GM_LIVE;
  return Out(s.text.horizontalAlignment, RHS);
}
STDMETHODIMP CTextFrameObject::get_Orientation(enum Office::MsoTextOrientation* RHS) {
  GM_LIVE;
  return Out(s.text.orientation, RHS);
}
STDMETHODIMP CTextFrameObject::get_VerticalAlignment(enum Excel::XlVAlign* RHS) {
  GM_LIVE;
  return Out(s.text.verticalAlignment, RHS);
}

// Cuts the span out of the shape's text on each call; Count and Text both use it, so they agree.
std::u16string CShapeCharactersObject::Span() const {
  const std::u16string& text = m_shape.shape->text.text;
  // substr throws when the start lies beyond the end, so that case returns empty text. It shortens
  // too great a length itself: from 2 with length 10 on "Hello" gives "llo".
  if (m_start >= text.size()) return {};
  return text.substr(m_start, m_length);
}
STDMETHODIMP CShapeCharactersObject::get_Count(long* RHS) {
  GM_LIVE;
  return Out(Span().size(), RHS);
}
STDMETHODIMP CShapeCharactersObject::get_Font(Excel::Font** RHS) {
  GM_LIVE;
  // The span isn't passed on, so the font is the same whichever characters were asked for.
  return MakeRef<CShapeFontObject>(this, m_shape).CopyTo(RHS);
}
STDMETHODIMP CShapeCharactersObject::get_Text(BSTR* RHS) {
  GM_LIVE;
  return PutText(Span(), RHS);
}

// Reports on stderr as well as to the caller, so an unsupported change is noticed even where a
// script ignores errors.
HRESULT CShapeFontObject::Unchangeable(const char16_t* property) {
  std::fprintf(stderr, "gridmere excel: changing the font of a shape's text is not implemented\n");
  return Fail(E_NOTIMPL, std::u16string(u"Changing ") + property + u" of a shape's text is not available here.");
}

// Takes over the VARIANT that a getter has built: it is cleared here when the sheet is gone and
// otherwise handed to Put. Callers must not use or clear it afterwards.
HRESULT CShapeFontObject::Value(VARIANT value, VARIANT* RHS) const {
  if (HRESULT hr = m_shape.Live(); FAILED(hr)) {
    VariantClear(&value);
    return hr;
  }
  return Put(value, RHS);
}
// The field is read before Value checks the sheet; this works because the shared list, not the
// sheet, holds the shape.
STDMETHODIMP CShapeFontObject::get_Bold(VARIANT* RHS) { return Value(MakeBool(m_shape.shape->text.bold), RHS); }
STDMETHODIMP CShapeFontObject::get_Color(VARIANT* RHS) { return Value(MakeDouble(m_shape.shape->text.fontColor), RHS); }
// No index is stored with the text; it is worked out from the font colour against the workbook's
// own colours.
STDMETHODIMP CShapeFontObject::get_ColorIndex(VARIANT* RHS) {
  const CWorkbook& book = m_shape.sheet->Book().Model();
  return Value(MakeLong(book.Styles().Colors().NearestColorIndex(m_shape.shape->text.fontColor)), RHS);
}
STDMETHODIMP CShapeFontObject::get_FontStyle(VARIANT* RHS) {
  const CShapeText& text = m_shape.shape->text;
  // Both flags are tested first, since either single test would also match bold italic text.
  return Value(MakeText(text.bold && text.italic ? u"Bold Italic" : text.bold ? u"Bold" : text.italic ? u"Italic" : u"Regular"), RHS);
}
STDMETHODIMP CShapeFontObject::get_Italic(VARIANT* RHS) { return Value(MakeBool(m_shape.shape->text.italic), RHS); }
STDMETHODIMP CShapeFontObject::get_Name(VARIANT* RHS) { return Value(MakeText(m_shape.shape->text.fontName), RHS); }
STDMETHODIMP CShapeFontObject::get_Size(VARIANT* RHS) { return Value(MakeDouble(m_shape.shape->text.fontSize), RHS); }
// Strikethrough, Subscript and Superscript answer a fixed False without reading the shape, but
// still fail once the sheet is gone.
STDMETHODIMP CShapeFontObject::get_Strikethrough(VARIANT* RHS) { return Value(MakeBool(false), RHS); }
STDMETHODIMP CShapeFontObject::get_Subscript(VARIANT* RHS) { return Value(MakeBool(false), RHS); }
STDMETHODIMP CShapeFontObject::get_Superscript(VARIANT* RHS) { return Value(MakeBool(false), RHS); }
STDMETHODIMP CShapeFontObject::get_Underline(VARIANT* RHS) { return Value(MakeLong(m_shape.shape->text.underline), RHS); }

STDMETHODIMP CConnectorFormatObject::get_Type(enum Office::MsoConnectorType* RHS) {
  GM_LIVE;
  return Out(s.connectorType, RHS);
}

// The property name does two jobs: it selects which control types are allowed and it appears in
// the error. Value allows six types, ListIndex types 2 and 6, and any other name types 8 and 9. So
// Max on type 8 returns the number, while on type 1 it fails and the number passed in is dropped.
HRESULT CControlFormatObject::Number(long value, const char16_t* property, long* RHS) const {
  if (HRESULT hr = m_shape.Live(); FAILED(hr)) return hr;
  const int32_t type = m_shape.shape->formControlType;
  // Each value belongs to the controls that have it.
  const bool has = std::u16string_view(property) == u"Value" ? type == 1 || type == 7 || type == 8 || type == 9 || type == 2 || type == 6
                   : std::u16string_view(property) == u"ListIndex" ? type == 2 || type == 6
                                                                   : type == 8 || type == 9;
  if (!has) return FailProperty(u"get", property, u"ControlFormat");
  return Out(value, RHS);
}
STDMETHODIMP CControlFormatObject::get_ListFillRange(BSTR* RHS) {
  GM_LIVE;
  // The same two types that have a ListIndex.
  if (s.formControlType != 2 && s.formControlType != 6) return FailProperty(u"get", u"ListFillRange", u"ControlFormat");
  return PutText(s.listFillRange, RHS);
}
STDMETHODIMP CControlFormatObject::get_ListIndex(long* RHS) { return Number(m_shape.shape->listIndex, u"ListIndex", RHS); }
STDMETHODIMP CControlFormatObject::get_Max(long* RHS) { return Number(m_shape.shape->maximum, u"Max", RHS); }
STDMETHODIMP CControlFormatObject::get_Min(long* RHS) { return Number(m_shape.shape->minimum, u"Min", RHS); }
STDMETHODIMP CControlFormatObject::get_Value(long* RHS) {
  const CDrawingShape& s = *m_shape.shape;
  // For types 2 and 6 Value is the list position, so it equals ListIndex: a stored listIndex of 3
  // gives 3 for both.
  return Number(s.formControlType == 2 || s.formControlType == 6 ? s.listIndex : s.value, u"Value", RHS);
}

}  // namespace gm::xl
