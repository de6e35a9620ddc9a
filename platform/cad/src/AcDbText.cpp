/*
 * Implements single-line text: its properties, its place in a database, its extents and its DXF
 * form. Position and alignment point are held in world coordinates but stored in files in the
 * plane of the normal, so writing and reading convert them in opposite directions. Style and
 * height may be unset until the text is added to a database, which then supplies its defaults. The
 * extents follow from the shown characters, the style's font and the justification. The text
 * section and the attribute field reader are separate methods, so they can be used outside this
 * class's own DXF methods.
 */
#include <acutads.h>
#include <dbents.h>
#include <dbfiler.h>
#include <dbsymtb.h>
#include <gm/Utf.h>

#include <cmath>
#include <cstdio>

#include "DatabaseAccess.h"
#include "Geometry.h"
#include "MTextLayout.h"
#include "RxDefine.h"
#include "Setters.h"
#include "SymbolTableAccess.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE(AcDbText, AcDbEntity, u"TEXT")

namespace {

// The characters a single-line text shows: %%u, %%o and %%k switch lines on and off,
// %%d, %%p and %%c are the degree, plus-minus and diameter signs, %%% is a percent sign
// and %%nnn the character with that code.
std::u16string ShownText(std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A code needs two percent signs and a character after them, so a lone percent sign or a text
    // ending in %% is copied as it stands.
    if (text[i] != u'%' || i + 2 >= text.size() || text[i + 1] != u'%') {
      out += text[i];
      continue;
    }
    const char16_t code = text[i + 2];
    switch (code) {
      // The line switches show nothing and so add no width.
      case u'u': case u'U': case u'o': case u'O': case u'k': case u'K': break;
      case u'd': case u'D': out += u'\u00B0'; break;
      case u'p': case u'P': out += u'\u00B1'; break;
      case u'c': case u'C': out += u'\u2300'; break;
      case u'%': out += u'%'; break;
      default:
        if (code >= u'0' && code <= u'9') {
          int value = 0;
          size_t k = i + 2;
          // Takes at most three digits. In %%0651 the loop reads 065 and appends the character
          // with code 65, an A; i then moves to the last digit used, and the 1 is copied as
          // ordinary text.
          for (; k < text.size() && k < i + 5 && text[k] >= u'0' && text[k] <= u'9'; ++k) value = value * 10 + (text[k] - u'0');
          if (value > 0) out += static_cast<char16_t>(value);
          i = k - 1;
          continue;
        }
        // An unknown code is shown in full, percent signs included.
        out += u"%%";
        out += code;
        break;
    }
    // Together with the loop's own step this passes all three characters of the code.
    i += 2;
  }
  return out;
}

}  // namespace

AcDbText::AcDbText() = default;

// Checks nothing: a null text becomes empty, and a null style or a height of zero or less is
// replaced when the text is added to a database.
AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style, double height, double rotation)
    : m_position(position), m_alignmentPoint(position), m_rotation(rotation), m_height(height),
      m_text(text ? text : u""), m_styleId(style) {}

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& position) {
  GM_REQUIRE_WRITE();
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& point) {
  GM_REQUIRE_WRITE();
  m_alignmentPoint = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& normal) {
  GM_REQUIRE_WRITE();
  return gm::cad::CheckNormal(normal, m_normal);
}

Acad::ErrorStatus AcDbText::setThickness(double thickness) {
  GM_REQUIRE_WRITE();
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setOblique(double angle) {
  GM_REQUIRE_WRITE();
  // The remainder brings the angle to within a quarter turn of zero, and the limit is about 85
  // degrees either way. An angle of 1.5 is refused, while 3.0 leaves about -0.14 and passes. The
  // angle is stored as given, not reduced.
  if (std::fabs(std::remainder(angle, 3.14159265358979323846)) > 1.48353) return Acad::eInvalidInput;
  m_oblique = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setRotation(double angle) {
  GM_REQUIRE_WRITE();
  m_rotation = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHeight(double height) {
  GM_REQUIRE_WRITE();
  // The negated test refuses NaN too.
  if (!(height > 0)) return Acad::eInvalidInput;
  m_height = height;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setWidthFactor(double factor) {
  GM_REQUIRE_WRITE();
  if (!(factor > 0)) return Acad::eInvalidInput;
  m_widthFactor = factor;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::mirrorInX(bool mirror) {
  GM_REQUIRE_WRITE();
  // Bit 2 of the generation flags mirrors in X and bit 4 in Y. Only the one bit changes: 4 becomes
  // 6 when mirrored here, and 4 again when switched back.
  m_generation = mirror ? (m_generation | 2) : (m_generation & ~2);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::mirrorInY(bool mirror) {
  GM_REQUIRE_WRITE();
  m_generation = mirror ? (m_generation | 4) : (m_generation & ~4);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode mode) {
  GM_REQUIRE_WRITE();
  if (mode < AcDb::kTextLeft || mode > AcDb::kTextFit) return Acad::eInvalidInput;
  m_horizontalMode = mode;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode mode) {
  GM_REQUIRE_WRITE();
  if (mode < AcDb::kTextBase || mode > AcDb::kTextTop) return Acad::eInvalidInput;
  m_verticalMode = mode;
  return Acad::eOk;
}

ACHAR* AcDbText::textString() const { return acutNewString(m_text.c_str()); }

Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text) {
  GM_REQUIRE_WRITE();
  m_text = text ? text : u"";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId styleId) {
  GM_REQUIRE_WRITE();
  // An id that does not lead to a text style record is refused and the present style stays.
  if (!AcDbTextStyleTableRecord::cast(DatabaseAccess::Object(styleId))) return Acad::eInvalidInput;
  m_styleId = styleId;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::subAddedToDatabase(AcDbDatabase* pDb) {
  AcDbEntity::subAddedToDatabase(pDb);
  // A style id from another database would point outside this one, so it is replaced just like a
  // null id.
  if (m_styleId.isNull() || m_styleId.database() != pDb) m_styleId = pDb->textstyle();
  if (m_height <= 0) m_height = pDb->textsize();
  return Acad::eOk;
}

void AcDbText::getHardReferenceIds(AcDbObjectIdArray& ids) const {
  AcDbEntity::getHardReferenceIds(ids);
  if (!m_styleId.isNull()) ids.append(m_styleId);
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  // Checked before anything is changed, so a refused transformation leaves the text as it was.
  const gm::cad::PlaneMapping m = gm::cad::MapPlane(xform, m_normal);
  if (!m.uniform) return Acad::eCannotScaleNonUniformly;
  // Must be computed while m_rotation and m_normal still describe the old plane. The new rotation
  // is then measured from this direction in the new plane.
  const AcGeVector3d direction = xform * gm::cad::DirectionInPlane(m_rotation, m_normal);
  m_position.transformBy(xform);
  m_alignmentPoint.transformBy(xform);
  m_height *= m.scale;
  m_normal = m.normal;
  m_rotation = gm::cad::AngleInPlane(direction, m_normal);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const {
  gm::cad::TextFont font = gm::cad::FontOfStyle(m_styleId);
  // The text's own width factor takes the place of the one in the style's font.
  font.widthFactor = m_widthFactor;
  const std::u16string shown = ShownText(m_text);
  // A text that has no height yet is measured with 0.2; m_height itself is not changed.
  double height = m_height > 0 ? m_height : 0.2;
  double width = gm::cad::TextWidth(font, height, shown);
  const AcGeVector3d xAxis = gm::cad::DirectionInPlane(m_rotation, m_normal);
  const AcGeVector3d yAxis = m_normal.crossProduct(xAxis);
  // Where the baseline starts, from the point the justification names.
  AcGePoint3d start = m_position;
  const AcGeVector3d span = m_alignmentPoint - m_position;
  switch (m_horizontalMode) {
    case AcDb::kTextLeft: start = isDefaultAlignment() ? m_position : m_alignmentPoint; break;
    case AcDb::kTextCenter: start = m_alignmentPoint - xAxis * (width / 2); break;
    case AcDb::kTextRight: start = m_alignmentPoint - xAxis * width; break;
    // Centred both ways at once, which is why the vertical modes are skipped for it further down.
    case AcDb::kTextMid: start = m_alignmentPoint - xAxis * (width / 2) - yAxis * (height / 2); break;
    case AcDb::kTextAlign:
    case AcDb::kTextFit:
      // Between the two points; aligned text keeps its proportions.
      if (width > 0 && span.length() > 0) {
        // The height must be scaled before width is replaced. A text 10 wide and 2 high between
        // points 5 apart becomes 5 wide and 1 high when aligned; fitted text keeps its height of
        // 2.
        if (m_horizontalMode == AcDb::kTextAlign) height *= span.length() / width;
        width = span.length();
      }
      break;
  }
  if (m_horizontalMode != AcDb::kTextMid && m_horizontalMode != AcDb::kTextAlign && m_horizontalMode != AcDb::kTextFit) {
    // Bottom and baseline both leave the start alone, so the box does not reach below the baseline
    // for descenders.
    if (m_verticalMode == AcDb::kTextVertMid) start -= yAxis * (height / 2);
    else if (m_verticalMode == AcDb::kTextTop) start -= yAxis * height;
  }
  // Drops what the caller passed in. All four corners are added because the box of a rotated text
  // is not given by two of them.
  extents = AcDbExtents();
  for (double x : {0.0, width})
    for (double y : {0.0, height}) extents.addPoint(start + xAxis * x + yAxis * y);
  return Acad::eOk;
}

// Returns true when the group belongs to an attribute, even if its value was bad; that shows in
// the filer's status. Vertical justification is group 74 here, not 73 as in a plain text.
bool AcDbText::readAttributeField(AcDbDxfFiler* f, const AcDbDxfItem& item, std::u16string& tag, int& flags) {
  int value = 0;
  switch (item.code) {
    case 2: f->readString(item, tag); return true;
    case 70:
      if (f->readInt16(item, value) && (value < 0 || value > 15)) f->fail(item, "attribute flags out of range");
      flags = value;
      return true;
    case 74:
      if (f->readInt16(item, value) && (value < 0 || value > 3)) f->fail(item, "vertical justification out of range");
      m_verticalMode = static_cast<AcDb::TextVertMode>(value);
      return true;
    case 280:
      // The meaning of 280 depends on its place: before the tag it is read and dropped, after it
      // the group is kept. The caller must therefore pass in a tag that starts empty.
      if (tag.empty()) f->readInt16(item, value);
      else f->keep(item);
      return true;
    default: return false;
  }
}

void AcDbText::dxfOutTextSection(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  // Points 10 and 11 are written in the plane's own coordinates, while the normal (210) is written
  // as it is.
  const AcGeMatrix3d toOcs = AcGeMatrix3d::worldToPlane(m_normal);
  f->writeSubclass("AcDbText");
  if (m_thickness != 0.0) f->writeDouble(39, m_thickness);
  f->writePoint(10, toOcs * m_position);
  f->writeDouble(40, m_height);
  f->writeString(1, m_text);
  // This and the similar tests leave out groups that hold their default value. The reader then
  // keeps what the member already has, so the defaults tested here must match those of a new text.
  if (m_rotation != 0.0) f->writeAngle(50, m_rotation);
  if (m_widthFactor != 1.0) f->writeDouble(41, m_widthFactor);
  if (m_oblique != 0.0) f->writeAngle(51, m_oblique);
  if (f->keepsText()) {
    const std::u16string style = gm::cad::RecordName(m_styleId);
    f->writeString(7, style.empty() ? u"Standard" : style);
  }
  if (m_generation != 0) f->writeInt(71, m_generation);
  if (m_horizontalMode != AcDb::kTextLeft) f->writeInt(72, m_horizontalMode);
  // When left out, the reader sets the alignment point equal to the position.
  if (!isDefaultAlignment()) f->writePoint(11, toOcs * m_alignmentPoint);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector(210, m_normal);
}

Acad::ErrorStatus AcDbText::dxfOutFields(AcDbDxfFiler* f) const {
  dxfOutTextSection(f);
  // A TEXT carries this marker twice, and vertical justification belongs to the second section.
  f->writeSubclass("AcDbText");
  if (m_verticalMode != AcDb::kTextBase) f->writeInt(73, m_verticalMode);
  return f->status();
}

Acad::ErrorStatus AcDbText::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbText")) return f->status();
  AcDbDxfItem item;
  // Held in plane coordinates until everything is read, because the normal that defines the plane
  // may come after the points.
  AcGePoint3d position, alignment;
  bool haveAlignment = false;
  int mode = 0;
  // Stands when the file names no style with group 7.
  m_styleId = DatabaseAccess::Impl(f->database()).standardStyle;
  // Goes through the two sections with the same marker. The groups are accepted in either one, and
  // a text with only one section ends the loop early.
  for (int section = 0; section < 2; ++section) {
    while (f->nextField(item)) {
      switch (item.code) {
        case 39: f->readDouble(item, m_thickness); break;
        case 10: f->readPoint(item, position); break;
        case 11:
          f->readPoint(item, alignment);
          haveAlignment = true;
          break;
        case 40: f->readDouble(item, m_height); break;
        case 1: f->readString(item, m_text); break;
        case 50: f->readAngle(item, m_rotation); break;
        case 41: f->readDouble(item, m_widthFactor); break;
        case 51: f->readAngle(item, m_oblique); break;
        case 7: {
          std::u16string name;
          if (!f->readString(item, name)) break;
          m_styleId = gm::cad::FindRecord(f->database(), DatabaseAccess::Impl(f->database()).textStyleTable, name);
          // An unknown style name is first added as a missing style; reading fails only if that
          // gives no record either.
          if (m_styleId.isNull()) m_styleId = gm::cad::AddMissingTextStyle(f->database(), name);
          if (m_styleId.isNull()) f->fail(item, "text style \"" + gm::ToUtf8(name) + "\" is not in the STYLE table");
          break;
        }
        case 71: f->readInt16(item, m_generation); break;
        case 72:
          if (f->readInt16(item, mode) && (mode < 0 || mode > 5)) f->fail(item, "horizontal justification out of range");
          m_horizontalMode = static_cast<AcDb::TextHorzMode>(mode);
          break;
        case 73:
          if (f->readInt16(item, mode) && (mode < 0 || mode > 3)) f->fail(item, "vertical justification out of range");
          m_verticalMode = static_cast<AcDb::TextVertMode>(mode);
          break;
        case 210:
          if (f->readVector(item, m_normal) && gm::cad::CheckNormal(m_normal, m_normal) != Acad::eOk)
            f->fail(item, "a zero normal");
          break;
        default: f->keep(item); break;
      }
    }
    // After the first section, goes on only if the next marker is a second AcDbText.
    if (section == 0 && !f->atSubclass("AcDbText")) break;
  }
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  m_position = toWorld * position;
  // Without group 11 both points coincide, as they do in a text built by the constructor.
  m_alignmentPoint = haveAlignment ? toWorld * alignment : m_position;
  return f->status();
}
