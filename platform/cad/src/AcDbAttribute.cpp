/*
 * Extends a text entity with a tag, a flag word and a field length. Its content can be typed in
 * through the setters, copied from an attribute definition and placed by a block's transform, or
 * read from DXF, where the text's section is followed by this class's own.
 */
#include <acutads.h>
#include <dbents.h>
#include <dbfiler.h>

#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbAttribute, AcDbText, u"ATTRIB")

AcDbAttribute::AcDbAttribute() = default;

AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag, AcDbObjectId style)
    : AcDbText(position, text, style), m_tag(tag ? tag : u"") {}

// Returns a fresh copy that belongs to the caller, to be released with acutDelString.
ACHAR* AcDbAttribute::tag() const { return acutNewString(m_tag.c_str()); }

Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* tag) {
  GM_REQUIRE_WRITE();
  // A null or empty tag, or one with a space such as "PART NO", is refused and the old tag stays.
  if (!tag || !*tag || std::u16string_view(tag).find(u' ') != std::u16string_view::npos) return Acad::eInvalidInput;
  m_tag = tag;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbAttribute::setInvisible(bool value) {
  GM_REQUIRE_WRITE();
  m_attFlags = value ? (m_attFlags | 1) : (m_attFlags & ~1);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbAttribute::setFieldLength(Adesk::UInt16 length) {
  GM_REQUIRE_WRITE();
  m_fieldLength = length;
  return Acad::eOk;
}

// Copies the definition's tag, flags, text and layout, then carries the result from the block's
// coordinates to those of the reference. The flag bits are rebuilt one by one: invisible and
// preset give 1 | 8 = 9. The field length is not touched.
Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcDbAttributeDefinition* pDefinition,
                                                       const AcGeMatrix3d& blockTransform) {
  GM_REQUIRE_WRITE();
  if (!pDefinition) return Acad::eNullObjectPointer;
  m_tag = pDefinition->tagConst();
  m_attFlags = (pDefinition->isInvisible() ? 1 : 0) | (pDefinition->isConstant() ? 2 : 0) |
               (pDefinition->isVerifiable() ? 4 : 0) | (pDefinition->isPreset() ? 8 : 0);
  setTextString(pDefinition->textStringConst());
  setTextStyle(pDefinition->textStyle());
  setHeight(pDefinition->height());
  setWidthFactor(pDefinition->widthFactor());
  setOblique(pDefinition->oblique());
  setRotation(pDefinition->rotation());
  setNormal(pDefinition->normal());
  setHorizontalMode(pDefinition->horizontalMode());
  setVerticalMode(pDefinition->verticalMode());
  setPosition(pDefinition->position());
  setAlignmentPoint(pDefinition->alignmentPoint());
  setPropertiesFrom(pDefinition);
  // The transform has to come last: it works on the position, height, rotation and normal copied
  // above, and setting one of them afterwards would put back a value in block coordinates.
  return transformBy(blockTransform);
}

Acad::ErrorStatus AcDbAttribute::dxfOutFields(AcDbDxfFiler* f) const {
  dxfOutTextSection(f);
  f->writeSubclass("AcDbAttribute");
  f->writeInt(280, 0);
  f->writeString(2, m_tag);
  f->writeInt(70, m_attFlags);
  if (m_fieldLength != 0) f->writeInt(73, m_fieldLength);
  if (verticalMode() != AcDb::kTextBase) f->writeInt(74, verticalMode());
  return f->status();
}

Acad::ErrorStatus AcDbAttribute::dxfInFields(AcDbDxfFiler* f) {
  // The text's reading stops at this class's marker, which replaces the text's second one.
  if (AcDbText::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbAttribute")) return f->status();
  AcDbDxfItem item;
  int value = 0;
  while (f->nextField(item)) {
    // Code 73 is taken here, before the shared reader sees the item, because in this section it is
    // the field length.
    if (item.code == 73) {
      // A negative value has to fail the reading, since the cast below would turn -1 into 65535.
      if (f->readInt16(item, value) && value < 0) f->fail(item, "a negative field length");
      m_fieldLength = static_cast<Adesk::UInt16>(value);
    } else if (!readAttributeField(f, item, m_tag, m_attFlags)) {
      f->keep(item);
    }
  }
  // Fields may come in any order, so a missing tag shows only once the section has ended.
  if (m_tag.empty()) f->fail(f->currentLine(), "an attribute without a tag");
  return f->status();
}
