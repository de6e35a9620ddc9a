/*
 * Extends a text entity with a tag, a prompt and four flags, forming the pattern from which
 * AcDbAttribute::setAttributeFromBlock fills an attribute. The four flag setters share setFlag,
 * which changes one bit of the word that DXF stores under 70. Reading and writing handle the
 * text's section first and then this class's own.
 */
#include <acutads.h>
#include <dbents.h>
#include <dbfiler.h>

#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbAttributeDefinition, AcDbText, u"ATTDEF")

AcDbAttributeDefinition::AcDbAttributeDefinition() = default;

AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                                                 const ACHAR* prompt, AcDbObjectId style)
    : AcDbText(position, text, style), m_tag(tag ? tag : u""), m_prompt(prompt ? prompt : u"") {}

ACHAR* AcDbAttributeDefinition::tag() const { return acutNewString(m_tag.c_str()); }

// Follows the same rule as AcDbAttribute::setTag, so a tag accepted here is also a valid one for
// the attribute made from it.
Acad::ErrorStatus AcDbAttributeDefinition::setTag(const ACHAR* tag) {
  GM_REQUIRE_WRITE();
  if (!tag || !*tag || std::u16string_view(tag).find(u' ') != std::u16string_view::npos) return Acad::eInvalidInput;
  m_tag = tag;
  return Acad::eOk;
}

ACHAR* AcDbAttributeDefinition::prompt() const { return acutNewString(m_prompt.c_str()); }

Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const ACHAR* prompt) {
  GM_REQUIRE_WRITE();
  // Unlike a tag, a prompt may be empty or hold spaces, and null clears it.
  m_prompt = prompt ? prompt : u"";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbAttributeDefinition::setFlag(int flag, bool value) {
  GM_REQUIRE_WRITE();
  // The flag is a bit mask, and the other bits are kept: clearing 1 in a word of 9 leaves 8.
  m_attFlags = value ? (m_attFlags | flag) : (m_attFlags & ~flag);
  return Acad::eOk;
}

// The bits 1, 2, 4 and 8 must agree with those setAttributeFromBlock puts together for an
// attribute, and they go to files as they are, so a change here has to be made in both places.
Acad::ErrorStatus AcDbAttributeDefinition::setInvisible(bool value) { return setFlag(1, value); }
Acad::ErrorStatus AcDbAttributeDefinition::setConstant(bool value) { return setFlag(2, value); }
Acad::ErrorStatus AcDbAttributeDefinition::setVerifiable(bool value) { return setFlag(4, value); }
Acad::ErrorStatus AcDbAttributeDefinition::setPreset(bool value) { return setFlag(8, value); }

Acad::ErrorStatus AcDbAttributeDefinition::dxfOutFields(AcDbDxfFiler* f) const {
  dxfOutTextSection(f);
  f->writeSubclass("AcDbAttributeDefinition");
  f->writeInt(280, 0);
  f->writeString(3, m_prompt);
  f->writeString(2, m_tag);
  f->writeInt(70, m_attFlags);
  if (verticalMode() != AcDb::kTextBase) f->writeInt(74, verticalMode());
  return f->status();
}

Acad::ErrorStatus AcDbAttributeDefinition::dxfInFields(AcDbDxfFiler* f) {
  // The text's reading stops at this class's marker, which replaces the text's second one.
  if (AcDbText::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbAttributeDefinition")) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    // The prompt is the one field an attribute does not share; the rest go to the reader used by
    // both classes, and what it does not take is kept.
    if (item.code == 3)
      f->readString(item, m_prompt);
    else if (!readAttributeField(f, item, m_tag, m_attFlags))
      f->keep(item);
  }
  if (m_tag.empty()) f->fail(f->currentLine(), "an attribute definition without a tag");
  return f->status();
}
