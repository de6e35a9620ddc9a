// The fill, font and borders of a conditional format's differential style, as its
// FormatCondition reports them: what the style sets, and Null for the rest.
#pragma once
#include "CellFormats.h"
#include "ConditionalFormats.h"
#include "WorksheetObject.h"

#include <memory>

namespace gm::xl {

// What every one of these objects holds: its parent, the sheet (for the Application
// and the colours) and the style, kept alive with the sheet's rules.
struct CDxfSource {
  // What get_Parent hands out. It differs by object: a single Border carries its Borders
  // collection here.
  Ref<IDispatch> parent;
  // Each read that needs colours asks this sheet first whether it is still live, since the colour
  // resolver belongs to its workbook's styles.
  Ref<CWorksheetObject> sheet;
  // Shared ownership of the rules, held so that dxf stays valid while one of these objects is in a
  // client's hands.
  std::shared_ptr<const CConditionalFormats> formats;
  // Not owned. It has to point into what formats holds, or nothing keeps it alive.
  const CDxf* dxf = nullptr;  // none: every property is Null
  // Fails once the sheet is disconnected, because the application is reached through the sheet's
  // workbook.
  HRESULT Application(Excel::_Application** RHS) const;
  // The value of a property the style sets, else Null.
  HRESULT Report(bool set, const std::function<VARIANT(const CColorResolver&)>& value, VARIANT* RHS) const;
  // Changing a conditional format's style is not built: a loud failure.
  static HRESULT Unchangeable(const char16_t* property);
};

// The getters differ only in the field they pass to Get, so a rule for missing values or a dead
// sheet belongs in Report and not here.
class CDxfInteriorObject final : public CAutomationObject<Excel::Interior> {
 public:
  explicit CDxfInteriorObject(CDxfSource source) : m_source(std::move(source)) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_source.Application(RHS); }
  // Answered from the stored reference without asking whether the sheet is live, unlike
  // get_Application and the value getters.
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_source.parent.CopyTo(RHS); }
  STDMETHODIMP get_Color(VARIANT* RHS) override { return Get(InteriorField::Color, RHS); }
  STDMETHODIMP get_ColorIndex(VARIANT* RHS) override { return Get(InteriorField::ColorIndex, RHS); }
  STDMETHODIMP get_Pattern(VARIANT* RHS) override { return Get(InteriorField::Pattern, RHS); }
  STDMETHODIMP get_PatternColor(VARIANT* RHS) override { return Get(InteriorField::PatternColor, RHS); }
  STDMETHODIMP get_PatternColorIndex(VARIANT* RHS) override { return Get(InteriorField::PatternColorIndex, RHS); }
  // The argument is ignored: the call fails whatever value is given, even the one already in
  // place.
  STDMETHODIMP put_ColorIndex(VARIANT) override { return CDxfSource::Unchangeable(u"ColorIndex"); }

 protected:
  const char* ObjectName() const override { return "Interior"; }

 private:
  // Private, so that outside code can neither delete the object directly nor put it on the stack;
  // its lifetime follows its references.
  ~CDxfInteriorObject() override = default;
  HRESULT Get(InteriorField field, VARIANT* RHS) const;
  CDxfSource m_source;
};

// Has no common Get as the interior does, because each font property is a separate optional of the
// style and needs its own member and its own copy step.
class CDxfFontObject final : public CAutomationObject<Excel::Font> {
 public:
  explicit CDxfFontObject(CDxfSource source) : m_source(std::move(source)) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_source.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_source.parent.CopyTo(RHS); }
  STDMETHODIMP get_Bold(VARIANT* RHS) override;
  STDMETHODIMP get_Color(VARIANT* RHS) override;
  STDMETHODIMP get_ColorIndex(VARIANT* RHS) override;
  // The one getter here that depends on two parts of the style, bold and italic together.
  STDMETHODIMP get_FontStyle(VARIANT* RHS) override;
  STDMETHODIMP get_Italic(VARIANT* RHS) override;
  STDMETHODIMP get_Name(VARIANT* RHS) override;
  STDMETHODIMP get_Size(VARIANT* RHS) override;
  STDMETHODIMP get_Strikethrough(VARIANT* RHS) override;
  // Null on a live sheet whatever the style holds, though a null RHS or a disconnected sheet still
  // fails.
  STDMETHODIMP get_Subscript(VARIANT* RHS) override;
  STDMETHODIMP get_Superscript(VARIANT* RHS) override;
  STDMETHODIMP get_Underline(VARIANT* RHS) override;
  STDMETHODIMP put_Bold(VARIANT) override { return CDxfSource::Unchangeable(u"Bold"); }
  STDMETHODIMP put_Italic(VARIANT) override { return CDxfSource::Unchangeable(u"Italic"); }

 protected:
  const char* ObjectName() const override { return "Font"; }

 private:
  ~CDxfFontObject() override = default;
  CDxfSource m_source;
};

// Stands for the four edges at once. Its value getters ask all sides together through GetAll,
// while get_Item hands out one edge as an object of its own.
class CDxfBordersObject final : public CAutomationObject<Excel::Borders> {
 public:
  explicit CDxfBordersObject(CDxfSource source) : m_source(std::move(source)) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_source.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_source.parent.CopyTo(RHS); }
  STDMETHODIMP get_Color(VARIANT* RHS) override { return GetAll(BorderField::Color, RHS); }
  STDMETHODIMP get_ColorIndex(VARIANT* RHS) override { return GetAll(BorderField::ColorIndex, RHS); }
  // Fixed at four and independent of the style, so it succeeds even when the style sets no border
  // or the sheet is gone.
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP get_Item(enum Excel::XlBordersIndex Index, Excel::Border** RHS) override;
  // The default member, so that Borders(7) and Borders.Item(7) reach the same edge.
  STDMETHODIMP get__Default(enum Excel::XlBordersIndex Index, Excel::Border** RHS) override { return get_Item(Index, RHS); }
  STDMETHODIMP get_LineStyle(VARIANT* RHS) override { return GetAll(BorderField::LineStyle, RHS); }
  STDMETHODIMP get_Weight(VARIANT* RHS) override { return GetAll(BorderField::Weight, RHS); }

 protected:
  const char* ObjectName() const override { return "Borders"; }

 private:
  ~CDxfBordersObject() override = default;
  // Does its own pointer and sheet checks instead of using Report, since it needs the colours for
  // several values and not just one.
  HRESULT GetAll(BorderField field, VARIANT* RHS) const;
  CDxfSource m_source;
};

// One edge of the style. Setters fail like those of the other objects, and reads go through Get
// with a field.
class CDxfBorderObject final : public CAutomationObject<Excel::Border> {
 public:
  // The line must lie inside the style that the source's formats keep alive, because only its
  // address is stored.
  CDxfBorderObject(CDxfSource source, const std::optional<CBorderLine>* line) : m_source(std::move(source)), m_line(line) {}
  STDMETHODIMP get_Application(Excel::_Application** RHS) override { return m_source.Application(RHS); }
  STDMETHODIMP get_Parent(IDispatch** RHS) override { return m_source.parent.CopyTo(RHS); }
  STDMETHODIMP get_Color(VARIANT* RHS) override { return Get(BorderField::Color, RHS); }
  STDMETHODIMP put_ColorIndex(VARIANT) override { return CDxfSource::Unchangeable(u"ColorIndex"); }
  STDMETHODIMP put_LineStyle(VARIANT) override { return CDxfSource::Unchangeable(u"LineStyle"); }
  STDMETHODIMP put_Weight(VARIANT) override { return CDxfSource::Unchangeable(u"Weight"); }
  STDMETHODIMP get_ColorIndex(VARIANT* RHS) override { return Get(BorderField::ColorIndex, RHS); }
  STDMETHODIMP get_LineStyle(VARIANT* RHS) override { return Get(BorderField::LineStyle, RHS); }
  STDMETHODIMP get_Weight(VARIANT* RHS) override { return Get(BorderField::Weight, RHS); }

 protected:
  const char* ObjectName() const override { return "Border"; }

 private:
  ~CDxfBorderObject() override = default;
  HRESULT Get(BorderField field, VARIANT* RHS) const;
  CDxfSource m_source;
  // Points to an optional, so a side can also be present here and yet empty; Get tests for both.
  const std::optional<CBorderLine>* m_line;  // a side of the style; null when there is no style
};

}  // namespace gm::xl
