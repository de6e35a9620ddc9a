// The drawing objects of a worksheet: the Shapes collection, each Shape and its
// formats (line, fill, colour, text frame with characters and font, adjustments,
// connector and control formats), and a group's items. The objects are read from the
// workbook when the collection is asked for and shared by everything taken from it.
#pragma once
#include <gm/xl/Drawing.h>

#include "WorksheetObject.h"

#include <memory>

namespace gm::xl {

using ShapeList = std::shared_ptr<const std::vector<CDrawingShape>>;

// What every object of a shape holds: the list that owns the shape, the shape, its sheet.
struct CShapeRef {
  // Shared ownership of the whole snapshot. Every copy of the struct keeps it in memory, so a
  // shape object stays readable after its collection has been released. The vector is const here
  // because shape points into it, and adding or removing elements could leave that pointer
  // dangling.
  ShapeList list;
  // Points into list, or into the items of a group within it, and owns nothing. It is null only in
  // the reference held by a sheet's Shapes collection.
  const CDrawingShape* shape = nullptr;
  // Tells whether the sheet is still connected and leads to the workbook and the application. Live
  // uses it unchecked, so it must be set.
  Ref<CWorksheetObject> sheet;
  // To be called before anything is reached through the sheet; a failure is returned to the caller
  // unchanged.
  HRESULT Live() const;
  // Shared by the get_Application of all the objects below, so each of them reports a disconnected
  // sheet in the same way.
  HRESULT Application(Excel::_Application** RHS) const;
};

// Shapes (a sheet's) and GroupShapes (a group's items) alike.
template <class Interface>
class CShapeCollection final : public CAutomationObject<Interface> {
 public:
  // items must lie within owner.list, since only a reference is kept: the whole list for Shapes,
  // one group's items for GroupShapes.
  CShapeCollection(IDispatch* parent, CShapeRef owner, const std::vector<CDrawingShape>& items);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_owner.Application(RHS); }
  // Hands back the object this one was taken from, without asking whether the sheet is live; the
  // same holds for the other classes here.
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_parent.CopyTo(RHS); }
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP get_Item(VARIANT Index, Excel::Shape** RHS) override;
  // The default member, which lets a script write Shapes(1) for Shapes.Item(1).
  STDMETHODIMP get__Default(VARIANT Index, Excel::Shape** RHS) override { return get_Item(Index, RHS); }

 protected:
  const char* ObjectName() const override;

 private:
  // Private, as in the other classes here, so that an object can't be put on the stack or deleted
  // directly: its life is governed by COM reference counting.
  ~CShapeCollection() override = default;

  Ref<IDispatch> m_parent;
  CShapeRef m_owner;
  // Refers to the items without copying them, and relies on m_owner to keep them in memory. Shapes
  // handed out point to these same elements.
  const std::vector<CDrawingShape>& m_items;
};

// One drawing object of any kind. The kind is a stored value, not a subclass, so members that suit
// only connectors, form controls or groups check it when called and fail otherwise.
class CShapeObject final : public CAutomationObject<Excel::Shape> {
 public:
  // The reference must name a shape: the methods read through it without testing for null.
  CShapeObject(IDispatch* parent, CShapeRef shape);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_shape.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_parent.CopyTo(RHS); }
  STDMETHODIMP get_Adjustments(Excel::Adjustments** RHS) override;
  STDMETHODIMP get_AutoShapeType(enum Office::MsoAutoShapeType* RHS) override;
  STDMETHODIMP get_Connector(enum Office::MsoTriState* RHS) override;
  STDMETHODIMP get_ConnectorFormat(Excel::ConnectorFormat** RHS) override;
  STDMETHODIMP get_ControlFormat(Excel::ControlFormat** RHS) override;
  STDMETHODIMP raw_Copy() override;
  STDMETHODIMP raw_CopyPicture(VARIANT Appearance, VARIANT Format) override;
  STDMETHODIMP get_Fill(Excel::FillFormat** RHS) override;
  STDMETHODIMP get_FormControlType(enum Excel::XlFormControl* RHS) override;
  STDMETHODIMP get_GroupItems(Excel::GroupShapes** RHS) override;
  STDMETHODIMP get_Height(double* RHS) override;
  STDMETHODIMP get_HorizontalFlip(enum Office::MsoTriState* RHS) override;
  STDMETHODIMP get_Left(double* RHS) override;
  STDMETHODIMP get_Line(Excel::LineFormat** RHS) override;
  STDMETHODIMP get_Name(BSTR* RHS) override;
  STDMETHODIMP get_Rotation(double* RHS) override;
  STDMETHODIMP get_TextFrame(Excel::TextFrame** RHS) override;
  STDMETHODIMP get_Top(double* RHS) override;
  STDMETHODIMP get_Type(enum Office::MsoShapeType* RHS) override;
  STDMETHODIMP get_VerticalFlip(enum Office::MsoTriState* RHS) override;
  STDMETHODIMP get_Visible(enum Office::MsoTriState* RHS) override;
  STDMETHODIMP get_Width(double* RHS) override;

 protected:
  const char* ObjectName() const override { return "Shape"; }

 private:
  ~CShapeObject() override = default;

  // Holding the parent keeps it alive while a script has only the child, so Parent still works
  // after the script has let go of the collection.
  Ref<IDispatch> m_parent;
  // Handed on to each object created from this one, which then shares the same snapshot.
  CShapeRef m_shape;
};

// The shape's adjustment values as a collection counted from 1. They are read from the snapshot on
// each call and not copied.
class CAdjustmentsObject final : public CAutomationObject<Excel::Adjustments> {
 public:
  CAdjustmentsObject(IDispatch* parent, CShapeRef shape) : m_parent(parent), m_shape(std::move(shape)) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_shape.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_parent.CopyTo(RHS); }
  STDMETHODIMP get_Count(long* RHS) override;
  // Index is a plain long, so unlike the shape collections there is no lookup by name.
  STDMETHODIMP get_Item(long Index, double* RHS) override;

 protected:
  const char* ObjectName() const override { return "Adjustments"; }

 private:
  ~CAdjustmentsObject() override = default;
  Ref<IDispatch> m_parent;
  CShapeRef m_shape;
};

// A single colour, used for lines and fills alike. It has the shape reference only for the live
// check and the application.
class CColorFormatObject final : public CAutomationObject<Excel::ColorFormat> {
 public:
  // The creator chooses the colour, either s.line.color or s.fill.color, and passes it by value.
  CColorFormatObject(IDispatch* parent, CShapeRef shape, uint32_t rgb) : m_parent(parent), m_shape(std::move(shape)), m_rgb(rgb) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_shape.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_parent.CopyTo(RHS); }
  STDMETHODIMP get_RGB(long* RHS) override;

 protected:
  const char* ObjectName() const override { return "ColorFormat"; }

 private:
  ~CColorFormatObject() override = default;
  Ref<IDispatch> m_parent;
  CShapeRef m_shape;
  // Fixed at creation. The snapshot is const as well, so the two can't drift apart.
  uint32_t m_rgb;
};

// Reads the line part of the shape, with separate style, length and width values for the
// arrowheads at its two ends.
class CLineFormatObject final : public CAutomationObject<Excel::LineFormat> {
 public:
  CLineFormatObject(IDispatch* parent, CShapeRef shape) : m_parent(parent), m_shape(std::move(shape)) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_shape.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_parent.CopyTo(RHS); }
  STDMETHODIMP get_BeginArrowheadLength(enum Office::MsoArrowheadLength* RHS) override;
  STDMETHODIMP get_BeginArrowheadStyle(enum Office::MsoArrowheadStyle* RHS) override;
  STDMETHODIMP get_BeginArrowheadWidth(enum Office::MsoArrowheadWidth* RHS) override;
  STDMETHODIMP get_DashStyle(enum Office::MsoLineDashStyle* RHS) override;
  STDMETHODIMP get_EndArrowheadLength(enum Office::MsoArrowheadLength* RHS) override;
  STDMETHODIMP get_EndArrowheadStyle(enum Office::MsoArrowheadStyle* RHS) override;
  STDMETHODIMP get_EndArrowheadWidth(enum Office::MsoArrowheadWidth* RHS) override;
  STDMETHODIMP get_ForeColor(Excel::ColorFormat** RHS) override;
  STDMETHODIMP get_Transparency(double* RHS) override;
  STDMETHODIMP get_Visible(enum Office::MsoTriState* RHS) override;
  STDMETHODIMP get_Weight(double* RHS) override;

 protected:
  const char* ObjectName() const override { return "LineFormat"; }

 private:
  ~CLineFormatObject() override = default;
  Ref<IDispatch> m_parent;
  CShapeRef m_shape;
};

// Reads the fill part of the shape. Like the line format it is created for every kind of shape, so
// a caller should look at Visible before relying on the colour.
class CFillFormatObject final : public CAutomationObject<Excel::FillFormat> {
 public:
  CFillFormatObject(IDispatch* parent, CShapeRef shape) : m_parent(parent), m_shape(std::move(shape)) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_shape.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_parent.CopyTo(RHS); }
  STDMETHODIMP get_ForeColor(Excel::ColorFormat** RHS) override;
  STDMETHODIMP get_Transparency(double* RHS) override;
  STDMETHODIMP get_Visible(enum Office::MsoTriState* RHS) override;

 protected:
  const char* ObjectName() const override { return "FillFormat"; }

 private:
  ~CFillFormatObject() override = default;
  Ref<IDispatch> m_parent;
  CShapeRef m_shape;
};

// The way to a shape's text: alignment and orientation are answered here, the characters and their
// font by objects created from it.
class CTextFrameObject final : public CAutomationObject<Excel::TextFrame> {
 public:
  CTextFrameObject(IDispatch* parent, CShapeRef shape) : m_parent(parent), m_shape(std::move(shape)) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_shape.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_parent.CopyTo(RHS); }
  // Turns the caller's 1-based start into the 0-based one kept by CShapeCharactersObject.
  STDMETHODIMP raw_Characters(VARIANT Start, VARIANT Length, Excel::Characters** RHS) override;
  STDMETHODIMP get_HorizontalAlignment(enum Excel::XlHAlign* RHS) override;
  STDMETHODIMP get_Orientation(enum Office::MsoTextOrientation* RHS) override;
  STDMETHODIMP get_VerticalAlignment(enum Excel::XlVAlign* RHS) override;

 protected:
  const char* ObjectName() const override { return "TextFrame"; }

 private:
  ~CTextFrameObject() override = default;
  Ref<IDispatch> m_parent;
  CShapeRef m_shape;
};

// Characters of a shape's text; their font is the text's first character's.
class CShapeCharactersObject final : public CAutomationObject<Excel::Characters> {
 public:
  // start counts from 0 and length may be npos for the rest of the text; neither has to fit the
  // text, because Span does the cutting.
  CShapeCharactersObject(IDispatch* parent, CShapeRef shape, size_t start, size_t length)
      : m_parent(parent), m_shape(std::move(shape)), m_start(start), m_length(length) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_shape.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_parent.CopyTo(RHS); }
  // Caption and Text are two names for the same characters.
  STDMETHODIMP get_Caption(BSTR* RHS) override { return get_Text(RHS); }
  // Counts the characters really covered, in UTF-16 units, not the length asked for: asking for 10
  // from the third character of "Hello" gives 3.
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP get_Font(Excel::Font** RHS) override;
  STDMETHODIMP get_Text(BSTR* RHS) override;

 protected:
  const char* ObjectName() const override { return "Characters"; }

 private:
  ~CShapeCharactersObject() override = default;
  // Reads through the shape pointer without a live check, so the public methods make that check
  // first.
  std::u16string Span() const;
  Ref<IDispatch> m_parent;
  CShapeRef m_shape;
  // Kept as given and possibly beyond the end of the text, in which case the span is empty.
  size_t m_start;
  size_t m_length;
};

// One font for the whole text of a shape. Values are returned as VARIANTs, as Excel's Font does,
// and go out through Value.
class CShapeFontObject final : public CAutomationObject<Excel::Font> {
 public:
  CShapeFontObject(IDispatch* parent, CShapeRef shape) : m_parent(parent), m_shape(std::move(shape)) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_shape.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_parent.CopyTo(RHS); }
  STDMETHODIMP get_Bold(VARIANT* RHS) override;
  STDMETHODIMP get_Color(VARIANT* RHS) override;
  STDMETHODIMP get_ColorIndex(VARIANT* RHS) override;
  STDMETHODIMP get_FontStyle(VARIANT* RHS) override;
  STDMETHODIMP get_Italic(VARIANT* RHS) override;
  STDMETHODIMP get_Name(VARIANT* RHS) override;
  STDMETHODIMP get_Size(VARIANT* RHS) override;
  STDMETHODIMP get_Strikethrough(VARIANT* RHS) override;
  STDMETHODIMP get_Subscript(VARIANT* RHS) override;
  STDMETHODIMP get_Superscript(VARIANT* RHS) override;
  STDMETHODIMP get_Underline(VARIANT* RHS) override;
  // Changing the font of a shape's text is not built: a loud failure.
  STDMETHODIMP put_Bold(VARIANT) override { return Unchangeable(u"Bold"); }
  // Overridden, like Bold, so that the attempt gets an error naming the property.
  STDMETHODIMP put_Italic(VARIANT) override { return Unchangeable(u"Italic"); }

 protected:
  const char* ObjectName() const override { return "Font"; }

 private:
  ~CShapeFontObject() override = default;
  // Static because the answer doesn't depend on the shape; the sheet's state isn't checked either.
  static HRESULT Unchangeable(const char16_t* property);
  // Owns the value passed in from the moment of the call, whatever the result, so a getter can
  // pass a freshly made string without freeing it.
  HRESULT Value(VARIANT value, VARIANT* RHS) const;
  Ref<IDispatch> m_parent;
  CShapeRef m_shape;
};

// Created only for shapes marked as connectors, which is why get_Type has no check of its own.
class CConnectorFormatObject final : public CAutomationObject<Excel::ConnectorFormat> {
 public:
  CConnectorFormatObject(IDispatch* parent, CShapeRef shape) : m_parent(parent), m_shape(std::move(shape)) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_shape.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_parent.CopyTo(RHS); }
  STDMETHODIMP get_Type(enum Office::MsoConnectorType* RHS) override;

 protected:
  const char* ObjectName() const override { return "ConnectorFormat"; }

 private:
  ~CConnectorFormatObject() override = default;
  Ref<IDispatch> m_parent;
  CShapeRef m_shape;
};

// Created only for form controls. Which members apply still depends on the control's type, so each
// of them checks that as well.
class CControlFormatObject final : public CAutomationObject<Excel::ControlFormat> {
 public:
  CControlFormatObject(IDispatch* parent, CShapeRef shape) : m_parent(parent), m_shape(std::move(shape)) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_shape.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_parent.CopyTo(RHS); }
  STDMETHODIMP get_ListFillRange(BSTR* RHS) override;
  STDMETHODIMP get_ListIndex(long* RHS) override;
  STDMETHODIMP get_Max(long* RHS) override;
  STDMETHODIMP get_Min(long* RHS) override;
  STDMETHODIMP get_Value(long* RHS) override;

 protected:
  const char* ObjectName() const override { return "ControlFormat"; }

 private:
  ~CControlFormatObject() override = default;
  // Common path of the long-valued members. value is read before the type is checked and is
  // returned only when the control has that property.
  HRESULT Number(long value, const char16_t* property, long* RHS) const;
  Ref<IDispatch> m_parent;
  CShapeRef m_shape;
};

}  // namespace gm::xl
