/*
 * Rewrites drawing records in two passes, because the tables made for an R12 file must list blocks
 * that come later in it. The first pass collects the handles in use, the names of tables and
 * records, the blocks and the objects that dictionaries own; plan() then settles the first free
 * handle and gives the block records theirs. The second pass walks the same records in the same
 * order, carrying the current section, table, block and main entity from one record to the next to
 * find each owner. Both passes keep views into the record texts, so those texts must outlive the
 * vectors that carry them.
 */
#include "DxfArrange.h"
#include "GroupCodes.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace gm::cad {

namespace {

std::string_view Trim(std::string_view s) { return TrimGroupText(s); }

std::string Upper(std::string_view s) {
  std::string u(Trim(s));
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// Reads 1 to 16 hex digits with nothing after them; zero counts as no handle. The value may have
// been changed even when the result is false, as with "1G", which leaves 1 there.
bool ParseHandle(std::string_view text, std::uint64_t& value) {
  const std::string_view t = Trim(text);
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, 16);
  return !t.empty() && t.size() <= 16 && ec == std::errc() && end == t.data() + t.size() && value != 0;
}

int ParseInt(std::string_view text) {
  std::string_view t = Trim(text);
  // std::from_chars takes a minus sign but no plus sign. Text that holds no number gives 0, and
  // digits are read up to the first other character, so "1.5" gives 1.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int value = 0;
  std::from_chars(t.data(), t.data() + t.size(), value);
  return value;
}

// Groups of the entity as a whole (subclass AcDbEntity) in the later formats.
bool IsEntityCode(int c) {
  // legacyEntity() asks this twice: once to write these groups under AcDbEntity, and once to keep
  // them out of the subclasses, so each group is written in one place.
  switch (c) {
    case 6: case 8: case 48: case 60: case 62: case 67: case 284: case 347: case 348: case 370: case 390:
    case 420: case 430: case 440:
      return true;
    default:
      return false;
  }
}

// The y and z of a point go with the code of its x.
int BaseCode(int c) {
  // Codes 11, 21 and 31 all give 11, so a plan that claims 11 takes the whole point and its
  // coordinates stay together. 38 and 39 lie outside the range because they are single values
  // (elevation and thickness), not the z of a point.
  if (c >= 20 && c <= 28) return c - 10;
  if (c >= 30 && c <= 37) return c - 20;
  if (c == 220 || c == 230) return 210;
  return c;
}

// A plan holds at most one subclass with rest set; with two, the unclaimed groups would be written
// twice. A subclass without rest and without codes contributes its marker alone.
struct SubclassPlan {
  std::string_view marker;
  bool rest = false;       // takes every group no other subclass of the entity claims
  std::vector<int> codes;  // the groups it claims (codes of x for points)
};

// The subclasses of the later formats that an R12 entity's groups fall into, after
// AcDbEntity. f70 and f71 are the entity's flags where the kind depends on them.
std::vector<SubclassPlan> EntityPlan(std::string_view type, int f70, int f71) {
  auto one = [](std::string_view marker) { return std::vector<SubclassPlan>{{marker, true, {}}}; };
  if (type == "LINE") return one("AcDbLine");
  if (type == "POINT") return one("AcDbPoint");
  if (type == "CIRCLE") return one("AcDbCircle");
  // For an arc the centre (10, 20, 30) and radius (40) fall to AcDbCircle, and the angles 50 and
  // 51 follow under AcDbArc.
  if (type == "ARC") return {{"AcDbCircle", true, {}}, {"AcDbArc", false, {50, 51}}};
  if (type == "TRACE" || type == "SOLID") return one("AcDbTrace");
  if (type == "3DFACE") return one("AcDbFace");
  if (type == "SHAPE") return one("AcDbShape");
  if (type == "VIEWPORT") return one("AcDbViewport");
  if (type == "BLOCK") return one("AcDbBlockBegin");
  if (type == "ENDBLK") return one("AcDbBlockEnd");
  // The marker AcDbText stands twice in a text entity: group 73 goes after the second one, the
  // other text groups after the first.
  if (type == "TEXT") return {{"AcDbText", true, {}}, {"AcDbText", false, {73}}};
  if (type == "ATTDEF") return {{"AcDbText", true, {}}, {"AcDbAttributeDefinition", false, {2, 3, 70, 73, 74, 280}}};
  if (type == "ATTRIB") return {{"AcDbText", true, {}}, {"AcDbAttribute", false, {2, 70, 73, 74, 280}}};
  // Columns or rows make a multiple insert.
  if (type == "INSERT") return one(f70 > 1 || f71 > 1 ? "AcDbMInsertBlock" : "AcDbBlockReference");
  // The bits are tested in this order and the first one set decides: f70 = 9 (closed, 3D) has bit
  // 8 and gives AcDb3dPolyline, while f70 = 1 has none of them and gives AcDb2dPolyline.
  if (type == "POLYLINE")
    return one((f70 & 8) ? "AcDb3dPolyline" : (f70 & 16) ? "AcDbPolygonMesh" : (f70 & 64) ? "AcDbPolyFaceMesh" : "AcDb2dPolyline");
  if (type == "VERTEX") {
    std::string_view kind = "AcDb2dVertex";
    // 64 and 128 have a meaning together that differs from each alone: 128 is a face record, 64 a
    // polygon mesh vertex, 192 a polyface mesh vertex. The test for 192 must therefore come before
    // the one for 64.
    if ((f70 & 128) && !(f70 & 64)) kind = "AcDbFaceRecord";
    else if (f70 & 32) kind = "AcDb3dPolylineVertex";
    else if ((f70 & 192) == 192) kind = "AcDbPolyFaceMeshVertex";
    else if (f70 & 64) kind = "AcDbPolygonMeshVertex";
    return {{"AcDbVertex", false, {}}, {kind, true, {}}};
  }
  if (type == "DIMENSION") {
    static const std::string_view kKinds[] = {"AcDbAlignedDimension",       "AcDbAlignedDimension",
                                              "AcDb2LineAngularDimension",  "AcDbDiametricDimension",
                                              "AcDbRadialDimension",        "AcDb3PointAngularDimension",
                                              "AcDbOrdinateDimension"};
    // The low three bits hold the kind and the higher bits are flags: 160 & 7 = 0 is a rotated
    // dimension, 163 & 7 = 3 a diametric one.
    const int kind = f70 & 7;
    // kKinds has entries for 0 to 6 only, so 7 must leave before the table is indexed.
    if (kind > 6) return one("AcDbDimension");
    // The definition points and lengths of every kind go with the kind's subclass.
    std::vector<SubclassPlan> plan = {{"AcDbDimension", true, {}}, {kKinds[kind], false, {13, 14, 15, 16, 40, 50}}};
    // A rotated dimension shares the aligned subclass with kind 1, where its points and angle are
    // written; it adds only a closing marker of its own.
    if (kind == 0) plan.push_back({"AcDbRotatedDimension", false, {}});
    return plan;
  }
  return {};  // SEQEND and types no one knows: their groups stay after AcDbEntity
}

struct TableInfo {
  std::string_view name;
  std::string_view recordClass;
};

// Missing tables are written in this order. BLOCK_RECORD is listed for its record class;
// addMissingTables() passes over it in its loop and builds it last.
const TableInfo kTables[] = {
    {"VPORT", "AcDbViewportTableRecord"},   {"LTYPE", "AcDbLinetypeTableRecord"},
    {"LAYER", "AcDbLayerTableRecord"},      {"STYLE", "AcDbTextStyleTableRecord"},
    {"VIEW", "AcDbViewTableRecord"},        {"UCS", "AcDbUCSTableRecord"},
    {"APPID", "AcDbRegAppTableRecord"},     {"DIMSTYLE", "AcDbDimStyleTableRecord"},
    {"BLOCK_RECORD", "AcDbBlockTableRecord"},
};

std::string_view RecordClass(std::string_view table) {
  for (const TableInfo& t : kTables)
    if (t.name == table) return t.recordClass;
  return {};
}

// Records every drawing has, with the groups of their own subclass.
struct RequiredRecord {
  std::string_view table;
  std::string_view upperName;
  std::vector<std::pair<int, std::string_view>> groups;
};

// The texts are string literals in a static list, so added groups can point at them directly
// without going through keep(). upperName must be in upper case, since it is compared with the
// names scan() stores that way.
const std::vector<RequiredRecord>& RequiredRecords() {
  static const std::vector<RequiredRecord> records = {
      {"LTYPE", "BYBLOCK", {{2, "ByBlock"}, {70, "0"}, {3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"}}},
      {"LTYPE", "BYLAYER", {{2, "ByLayer"}, {70, "0"}, {3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"}}},
      {"LTYPE", "CONTINUOUS", {{2, "Continuous"}, {70, "0"}, {3, "Solid line"}, {72, "65"}, {73, "0"}, {40, "0.0"}}},
      {"LAYER", "0", {{2, "0"}, {70, "0"}, {62, "7"}, {6, "Continuous"}}},
      {"STYLE", "STANDARD",
       {{2, "Standard"}, {70, "0"}, {40, "0.0"}, {41, "1.0"}, {50, "0.0"}, {71, "0"}, {42, "0.2"}, {3, "txt"}, {4, ""}}},
      {"APPID", "ACAD", {{2, "ACAD"}, {70, "0"}}},
  };
  return records;
}

// R12 names the blocks of the spaces $MODEL_SPACE and $PAPER_SPACE.
std::string_view SpaceBlockName(std::string_view name) {
  // The result views a literal or the caller's own text, not this local string, which is gone on
  // return.
  const std::string u = Upper(name);
  if (u == "$MODEL_SPACE" || u == "*MODEL_SPACE") return "*Model_Space";
  if (u == "$PAPER_SPACE" || u == "*PAPER_SPACE") return "*Paper_Space";
  return name;
}

// These belong to the entity before them (an insert, a polyline), not to the block or space they
// stand in.
bool IsFollower(std::string_view type) { return type == "ATTRIB" || type == "VERTEX" || type == "SEQEND"; }

}  // namespace

// Works on one record at a time (m_in, m_n): scan() sees every record of the file first,
// then emit() rewrites each into the later layout.
class DxfArranger::Impl {
 public:
  // The arrangement is held by reference and the added groups point into its texts, so it must
  // outlive both this object and the groups it gives out.
  Impl(bool legacy, DxfArrangement& arrangement) : m_legacy(legacy), m_a(arrangement) {}

  void scanRecord(const std::vector<AcDbDxfItem>& record) {
    // These pointers into the caller's vector hold for this one call; what later records need is
    // stored as text views or copied strings.
    m_in = record.data();
    m_n = record.size();
    scan();
  }

  void plan() {
    // The seed names the next free handle, so one less is the highest in use. With a highest
    // handle of 2F and a seed of 50 numbering starts at 50; with a seed of 10 it starts at 30, as
    // the file itself goes past its seed.
    m_nextHandle = std::max(m_maxHandle, m_handseed > 0 ? m_handseed - 1 : 0);
    if (m_nextHandle != UINT64_MAX) ++m_nextHandle;
    // This must come before planBlockRecords(), or a file that has a block-record table would get
    // a second one. The handle count above must be ready too, since planning takes handles.
    if (m_legacy && m_hasBlockRecordTable) m_legacy = false;  // laid out as a later format after all
    if (m_legacy) planBlockRecords();
  }

  void emitRecord(const std::vector<AcDbDxfItem>& record, std::vector<AcDbDxfItem>& out) {
    m_in = record.data();
    m_n = record.size();
    m_out = &out;
    emit();
  }

  // Above every handle the file holds and every one emit() may give: one per record at
  // most, and the tables, records and blocks an R12 file may lack.
  std::uint64_t handleBound() const {
    // Block records already have their handles after plan(). What else may be made is 9 tables, 6
    // required records and a BLOCK and ENDBLK for each of two spaces, 19 in all, which the 64
    // covers.
    const std::uint64_t room = m_records + 64;
    // The test subtracts so that the sum cannot wrap; near the top of the range the bound stays at
    // the largest value.
    return m_nextHandle > UINT64_MAX - room ? UINT64_MAX : m_nextHandle + room;
  }

  void finish() {
    if (m_ownerRepairs > 0)
      m_a.notices.push_back(std::to_string(m_ownerRepairs) +
                            " records named an owner (group 330) other than the table, block or entity they stand "
                            "in; each was kept where it stands.");
    // R12 files may well come without handles, and for them the count also includes the tables and
    // blocks made here, so it would say nothing about repairs.
    if (m_handlesGiven > 0 && !m_legacy)
      m_a.notices.push_back(std::to_string(m_handlesGiven) + " records had no handle; they were given new ones.");
  }

 private:
  size_t recordEnd(size_t i) const {
    size_t j = i + 1;
    while (j < m_n && m_in[j].code != 0) ++j;
    return j;
  }

  bool hasMarker(size_t b, size_t e) const {
    for (size_t k = b + 1; k < e; ++k)
      if (m_in[k].code == 100) return true;
    return false;
  }

  // The handle group of a record: the first 5 or 105 before any subclass marker. R12
  // dimension styles carry theirs in 105 only (their 5 to 7 name arrow blocks).
  size_t handleIndex(size_t b, size_t e, bool legacyRecord) const {
    // The result is e where the record has no handle; callers test for h < e.
    const bool dimstyle = Trim(m_in[b].text) == "DIMSTYLE";
    for (size_t k = b + 1; k < e && m_in[k].code != 100; ++k)
      if (m_in[k].code == 105 || (m_in[k].code == 5 && !(legacyRecord && dimstyle))) return k;
    return e;
  }

  // The owner group: the first 330 before any subclass marker outside application groups.
  size_t ownerIndex(size_t b, size_t e) const {
    bool inGroup = false;
    for (size_t k = b + 1; k < e && m_in[k].code != 100; ++k) {
      // A 102 group opens with text such as "{ACAD_REACTORS" and closes with "}". The 330 groups
      // between them point to reactors and must not be taken for the owner.
      if (m_in[k].code == 102) inGroup = !Trim(m_in[k].text).empty() && Trim(m_in[k].text)[0] == '{';
      else if (m_in[k].code == 330 && !inGroup) return k;
    }
    return e;
  }

  int intGroup(size_t b, size_t e, int code) const {
    // Stops at extended data (1000 and up). A missing group gives 0, the same as a group that
    // holds 0.
    for (size_t k = b + 1; k < e && m_in[k].code < 1000; ++k)
      if (m_in[k].code == code) return ParseInt(m_in[k].text);
    return 0;
  }

  std::string_view nameGroup(size_t b, size_t e) const {
    for (size_t k = b + 1; k < e; ++k)
      if (m_in[k].code == 2) return Trim(m_in[k].text);
    return {};
  }

  // Growing a deque at its end leaves its elements where they are, so earlier views stay valid,
  // short strings included. A vector would move them and leave the items pointing at freed text.
  std::string_view keep(std::string text) { return m_a.texts.emplace_back(std::move(text)); }

  std::string_view newHandle() {
    ++m_handlesGiven;
    // 16 hex digits for the largest 64-bit value and the closing zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(m_nextHandle));
    // At the top of the range the counter stays put, as wrapping would lead to 0, which means no
    // handle.
    if (m_nextHandle != UINT64_MAX) ++m_nextHandle;
    return keep(hex);
  }

  void add(int code, std::string_view text, int line) { m_out->push_back({code, line, text}); }

  // Step 1 (each record): handles in use, tables and blocks.
  void scan() {
    if (m_n == 0 || m_in[0].code != 0) return;
    const size_t i = 0, e = m_n;
    const std::string_view t = Trim(m_in[i].text);
    std::string_view& section = m_scanSection;
    if (t == "SECTION" || t == "ENDSEC") {
      // A record runs from one 0 group to the next, so the header variables arrive as part of the
      // SECTION record itself.
      if (t == "SECTION") section = i + 1 < e && m_in[i + 1].code == 2 ? Trim(m_in[i + 1].text) : std::string_view();
      // A header variable after a stray ENDSEC still belongs to the header.
      if (section == "HEADER")
        for (size_t k = i + 1; k + 1 < e; ++k)
          if (m_in[k].code == 9 && Trim(m_in[k].text) == "$HANDSEED") ParseHandle(m_in[k + 1].text, m_handseed);
      if (t == "ENDSEC" && !(section == "HEADER" && e > i + 1 && m_in[i + 1].code == 9)) section = {};
      return;
    }
    if (section == "TABLES" || section == "BLOCKS" || section == "ENTITIES" || section == "OBJECTS") {
      ++m_records;
      // Decides what group 5 means in a dimension style. An R12 style with an arrow block named
      // ACE would otherwise count as holding handle ACE and push the numbering up.
      const bool legacyRecord = m_legacy && !hasMarker(i, e);
      const size_t h = handleIndex(i, e, legacyRecord);
      std::uint64_t value = 0;
      if (h < e && ParseHandle(m_in[h].text, value) && value > m_maxHandle) m_maxHandle = value;
    }
    if (section == "TABLES") {
      if (t == "TABLE") {
        m_scanTable = nameGroup(i, e);
        m_tablesInFile.insert(std::string(m_scanTable));
        if (m_scanTable == "BLOCK_RECORD") m_hasBlockRecordTable = true;
      } else if (t != "ENDTAB") {
        const std::string name = Upper(nameGroup(i, e));
        // The table is part of the key, so layer "0" is not mistaken for a record "0" of another
        // table. addRequiredRecords() builds its keys the same way.
        m_recordNames.insert(std::string(m_scanTable) + '\n' + name);
        const size_t h = handleIndex(i, e, false);
        if (m_scanTable == "BLOCK_RECORD" && h < e) m_blockRecords[name] = Trim(m_in[h].text);
      }
    } else if (section == "BLOCKS" && t == "BLOCK") {
      // Space names are stored in their later spelling here, so that planBlockRecords() can
      // compare them directly.
      m_blockNames.push_back(SpaceBlockName(nameGroup(i, e)));
    }
    noteOwnedObjects(i, e, t);
  }

  // Objects that a dictionary lists as entries, or that are an object's extension
  // dictionary, belong to that object: the owner of objects written without one.
  void noteOwnedObjects(size_t b, size_t e, std::string_view type) {
    const size_t h = handleIndex(b, e, false);
    if (h >= e) return;
    const bool dictionary = type == "DICTIONARY" || type == "ACDBDICTIONARYWDFLT";
    bool inMarker = false;
    for (size_t k = b + 1; k < e; ++k) {
      const int code = m_in[k].code;
      if (code == 100) inMarker = true;
      const bool xdict = code == 360 && k > b + 1 && m_in[k - 1].code == 102 && Trim(m_in[k - 1].text) == "{ACAD_XDICTIONARY";
      // A dictionary entry is a name (3) followed directly by a handle (350 or 360), which keeps
      // other references from counting as entries. emplace leaves the first owner in place when an
      // object is listed again.
      if (xdict || (dictionary && inMarker && (code == 350 || code == 360) && m_in[k - 1].code == 3))
        m_objectOwners.emplace(Upper(m_in[k].text), Trim(m_in[h].text));
    }
  }

  // An R12 file has no block-record table: one record per block, and the spaces.
  void planBlockRecords() {
    for (std::string_view space : {std::string_view("*Model_Space"), std::string_view("*Paper_Space")})
      if (std::find(m_blockNames.begin(), m_blockNames.end(), space) == m_blockNames.end()) {
        // addSpaceBlocks() later writes a BLOCK and ENDBLK for the spaces noted here. Their
        // records get handles now, because entities name them as owner.
        m_missingSpaces.push_back(space);
        m_blockRecords[Upper(space)] = newHandle();
        m_blockRecordOrder.push_back(space);
      }
    // Names are compared in upper case, so blocks "Door" and "DOOR" share one record. Blocks
    // without a name get none.
    for (std::string_view name : m_blockNames)
      if (!name.empty() && !m_blockRecords.count(Upper(name))) {
        m_blockRecords[Upper(name)] = newHandle();
        m_blockRecordOrder.push_back(name);
      }
    // The spaces lead the table, as in files of the later formats.
    std::stable_partition(m_blockRecordOrder.begin(), m_blockRecordOrder.end(), [](std::string_view n) {
      return n == "*Model_Space" || n == "*Paper_Space";
    });
  }

  std::string_view blockRecord(std::string_view name) const {
    // Takes either spelling of the space names. Empty means there is no such record, and callers
    // then write no owner or leave the one that stands.
    const auto it = m_blockRecords.find(Upper(SpaceBlockName(name)));
    return it == m_blockRecords.end() ? std::string_view() : it->second;
  }

  // Step 2 (each record): the groups in the later layout.
  void emit() {
    if (m_n == 0) return;
    std::string_view& section = m_emitSection;
    if (m_in[0].code != 0) return copy(0, m_n);
    const size_t i = 0, e = m_n;
    const std::string_view t = Trim(m_in[i].text);
    const int line = m_in[i].line;
    if (t == "SECTION") {
      const std::string_view name = i + 1 < e && m_in[i + 1].code == 2 ? Trim(m_in[i + 1].text) : std::string_view();
      // Must run before this section's own groups go out, so that the made sections stand in front
      // of it.
      if (m_legacy) addMissingSections(name, line);
      section = name;
      m_sectionsSeen.insert(std::string(name));
      // A vertex or attribute at the start of a section must not be tied to an entity of the
      // section before.
      m_lastMain = {};
      if (section == "HEADER") {
        m_out->push_back(m_in[i]);
        copyHeader(i + 1, e);
      } else {
        copy(i, e);
      }
      // The missing spaces go directly after the section's head, ahead of the file's own blocks.
      if (m_legacy && section == "BLOCKS") addSpaceBlocks(line);
    } else if (t == "ENDSEC") {
      if (section == "HEADER" && e > i + 1 && m_in[i + 1].code == 9) {
        m_a.notices.push_back("The HEADER section is closed twice (line " + std::to_string(line) +
                              "); the variables after the first close were read.");
        // Starts after the stray ENDSEC, which is thereby left out; the variables join the open
        // header and the next ENDSEC closes it.
        copyHeader(i + 1, e);
      } else {
        // The section is still open here, so the tables the file lacks, the block records among
        // them, land inside it.
        if (m_legacy && section == "TABLES") addMissingTables(line);
        copy(i, e);
        section = {};
      }
    } else if (t == "EOF") {
      if (m_legacy) addMissingSections("EOF", line);
      copy(i, e);
    } else if (section == "TABLES") {
      tableRecord(i, e, t);
    } else if (section == "BLOCKS" || section == "ENTITIES") {
      entity(i, e, t, section == "BLOCKS");
    } else if (section == "OBJECTS") {
      const size_t h = handleIndex(i, e, false);
      const auto owner = h < e ? m_objectOwners.find(Upper(m_in[h].text)) : m_objectOwners.end();
      // Replacement is off: an owner the object names is kept, and the dictionary's is used only
      // where there is none.
      modernRecord(i, e, owner != m_objectOwners.end() ? owner->second : std::string_view(), false, {}, false);
    } else {
      copy(i, e);
    }
  }

  void copy(size_t b, size_t e) { m_out->insert(m_out->end(), m_in + b, m_in + e); }

  // Header variables; $HANDLING of R12 files goes (every saved drawing has handles).
  void copyHeader(size_t b, size_t e) {
    bool drop = false;
    for (size_t k = b; k < e; ++k) {
      // The state holds until the next variable name (9), so the value groups of $HANDLING go
      // along with it.
      if (m_in[k].code == 9) drop = m_legacy && Trim(m_in[k].text) == "$HANDLING";
      if (!drop) m_out->push_back(m_in[k]);
    }
  }

  // R12 files may lack the TABLES and BLOCKS sections; they are made before the section
  // that follows them.
  void addMissingSections(std::string_view next, int line) {
    const bool afterTables = next == "BLOCKS" || next == "ENTITIES" || next == "OBJECTS" || next == "EOF";
    const bool afterBlocks = next == "ENTITIES" || next == "OBJECTS" || next == "EOF";
    // Tables come before blocks, as in the later layout: before ENTITIES a file with neither
    // section gets both, in this order.
    if (afterTables) addSectionIfMissing("TABLES", line, [this, line] { addMissingTables(line); });
    if (afterBlocks) addSectionIfMissing("BLOCKS", line, [this, line] { addSpaceBlocks(line); });
  }

  template <typename Fill>
  void addSectionIfMissing(std::string_view name, int line, Fill fill) {
    // insert() reports whether the name was new, so a section is made once at most, and not at all
    // if the file has shown it already.
    if (!m_sectionsSeen.insert(std::string(name)).second) return;
    add(0, "SECTION", line);
    add(2, name, line);
    fill();
    add(0, "ENDSEC", line);
  }

  // The line passed to made groups is that of the record they are put in front of, so messages
  // about them lead to a place in the file. Owner 0 stands for none.
  void addTableHead(std::string_view name, std::string_view handle, int line) {
    add(0, "TABLE", line);
    add(2, name, line);
    add(5, handle, line);
    add(330, "0", line);
    add(100, "AcDbSymbolTable", line);
  }

  void addRecordHead(std::string_view type, std::string_view handle, std::string_view table, int line) {
    add(0, type, line);
    // Dimension styles keep their handle in group 105; other table records use 5.
    add(type == "DIMSTYLE" ? 105 : 5, handle, line);
    add(330, table, line);
    add(100, "AcDbSymbolTableRecord", line);
    add(100, RecordClass(type), line);
  }

  void addRequiredRecords(std::string_view table, std::string_view tableHandle, int line) {
    for (const RequiredRecord& r : RequiredRecords()) {
      if (r.table != table || m_recordNames.count(std::string(table) + '\n' + std::string(r.upperName))) continue;
      addRecordHead(table, newHandle(), tableHandle, line);
      for (const auto& [code, text] : r.groups) add(code, text, line);
    }
  }

  void addMissingTables(int line) {
    for (const TableInfo& t : kTables) {
      if (t.name == "BLOCK_RECORD" || m_tablesInFile.count(std::string(t.name))) continue;
      const std::string_view handle = newHandle();
      addTableHead(t.name, handle, line);
      add(70, "0", line);
      addRequiredRecords(t.name, handle, line);
      add(0, "ENDTAB", line);
    }
    const std::string_view handle = newHandle();
    addTableHead("BLOCK_RECORD", handle, line);
    // The number is a temporary string, so it must go through keep() before an item may point at
    // it.
    add(70, keep(std::to_string(m_blockRecordOrder.size())), line);
    for (std::string_view name : m_blockRecordOrder) {
      // The handle was given in plan(), so this record and the owner groups of the block's
      // entities agree.
      addRecordHead("BLOCK_RECORD", blockRecord(name), handle, line);
      add(2, name, line);
    }
    add(0, "ENDTAB", line);
  }

  // The blocks of the spaces, where an R12 file has none.
  void addSpaceBlocks(int line) {
    for (std::string_view space : m_missingSpaces) {
      const std::string_view owner = blockRecord(space);
      add(0, "BLOCK", line);
      add(5, newHandle(), line);
      add(330, owner, line);
      add(100, "AcDbEntity", line);
      add(8, "0", line);
      add(100, "AcDbBlockBegin", line);
      add(2, space, line);
      add(70, "0", line);
      add(10, "0.0", line);
      add(20, "0.0", line);
      add(30, "0.0", line);
      add(3, space, line);
      add(1, "", line);
      add(0, "ENDBLK", line);
      add(5, newHandle(), line);
      add(330, owner, line);
      add(100, "AcDbEntity", line);
      add(8, "0", line);
      add(100, "AcDbBlockEnd", line);
    }
    // Both the head of BLOCKS and the making of a missing section lead here; clearing the list
    // keeps a second call from writing the spaces again.
    m_missingSpaces.clear();
  }

  void tableRecord(size_t b, size_t e, std::string_view type) {
    const int line = m_in[b].line;
    const bool legacyRecord = m_legacy && !hasMarker(b, e);
    if (type == "TABLE") {
      m_table = nameGroup(b, e);
      const size_t h = handleIndex(b, e, legacyRecord);
      // Kept for the records that follow, which name this table as owner until the next TABLE.
      m_tableHandle = h < e ? Trim(m_in[h].text) : newHandle();
      // A handle made here is passed on so that modernRecord() writes the same one the table's
      // records will name, and does not take another.
      if (!legacyRecord) return modernRecord(b, e, {}, true, h < e ? std::string_view() : m_tableHandle);
      addTableHead(m_table, m_tableHandle, line);
      // The head has already written name, handle and owner, so what remains is chiefly the record
      // count and flags.
      for (size_t k = b + 1; k < e; ++k)
        if (k != h && m_in[k].code != 2 && m_in[k].code != 330) m_out->push_back(m_in[k]);
      return;
    }
    if (type == "ENDTAB") {
      // The table is in the file but may lack ByLayer, layer 0 or the like. They must go in before
      // ENDTAB while the table is open.
      if (m_legacy) addRequiredRecords(m_table, m_tableHandle, line);
      return copy(b, e);
    }
    if (!legacyRecord) return modernRecord(b, e, m_tableHandle, false);
    const size_t h = handleIndex(b, e, true);
    addRecordHead(type, h < e ? Trim(m_in[h].text) : newHandle(), m_tableHandle, line);
    const bool dimstyle = type == "DIMSTYLE";
    for (size_t k = b + 1; k < e; ++k) {
      const int code = m_in[k].code;
      if (k == h || code == 330) continue;
      // The handle was found in 105 only, so a 5 here is an arrow block name and must not pass
      // through as a second handle.
      if (dimstyle && code >= 5 && code <= 7) {
        arrowBlock(m_in[k], nameGroup(b, e));
        continue;
      }
      m_out->push_back(m_in[k]);
    }
  }

  // R12 dimension styles name their arrow blocks (5, 6, 7); the later formats refer to
  // the block records (342, 343, 344). Arrow names stand for blocks named "_" + name.
  void arrowBlock(const AcDbDxfItem& item, std::string_view style) {
    const std::string_view name = Trim(item.text);
    if (name.empty()) return;
    std::string underscored(name);
    underscored.insert(underscored.begin(), '_');
    // For "DOT" the block "_DOT" is tried first, then "DOT" itself; a name that already begins
    // with "_" is looked up as it is.
    std::string_view handle = name.front() != '_' ? blockRecord(underscored) : std::string_view();
    if (handle.empty()) handle = blockRecord(name);
    if (handle.empty()) {
      m_a.notices.push_back("Dimension style \"" + std::string(style) + "\" names the arrow block \"" +
                            std::string(name) + "\", which the drawing lacks (line " + std::to_string(item.line) +
                            "); the style uses the default arrow.");
      return;
    }
    // 5 + 337 = 342, and likewise 6 gives 343 and 7 gives 344.
    add(item.code + 337, handle, item.line);
  }

  void entity(size_t b, size_t e, std::string_view type, bool inBlocks) {
    const bool follower = IsFollower(type);
    std::string_view owner;
    if (follower) {
      // Empty when no main entity came before; no owner is then added or replaced.
      owner = m_lastMain;
    } else if (inBlocks && type == "BLOCK") {
      m_blockOwner = blockRecord(nameGroup(b, e));
      owner = m_blockOwner;
      m_lastMain = {};
    } else if (inBlocks) {
      owner = m_blockOwner;
    } else {
      owner = spaceOf(b, e);
    }
    const bool legacyRecord = m_legacy && !hasMarker(b, e);
    const size_t h = handleIndex(b, e, legacyRecord);
    const std::string_view handle = h < e ? Trim(m_in[h].text) : newHandle();
    // Set after the owner is chosen, and not by followers, so all vertices of a polyline and its
    // SEQEND name the polyline rather than each other.
    if (!follower && type != "BLOCK" && type != "ENDBLK") m_lastMain = handle;
    if (legacyRecord) legacyEntity(b, e, h, handle, owner, type);
    else modernRecord(b, e, owner, false, h < e ? std::string_view() : handle);
  }

  // Model or paper space: paper space where the entity says so (67) or names it.
  std::string_view spaceOf(size_t b, size_t e) const {
    const std::string_view model = blockRecord("*Model_Space"), paper = blockRecord("*Paper_Space");
    bool inPaper = intGroup(b, e, 67) == 1;
    const size_t o = ownerIndex(b, e);
    std::uint64_t owner = 0, paperValue = 0;
    // Handles are compared as numbers, so "01f" and "1F" are the same owner. A drawing without a
    // paper space record fails the parse and does not match.
    if (o < e && ParseHandle(m_in[o].text, owner) && ParseHandle(paper, paperValue) && owner == paperValue) inPaper = true;
    return inPaper ? paper : model;
  }

  // A record of the later layout: a handle where it has none, and the owner of its place
  // (owner empty: kept as it stands; replace false: only where the record names none).
  void modernRecord(size_t b, size_t e, std::string_view owner, bool tableHead, std::string_view givenHandle = {},
                    bool replace = true) {
    const size_t h = handleIndex(b, e, false);
    const size_t o = ownerIndex(b, e);
    std::string_view handle = givenHandle;
    if (h >= e && handle.empty()) handle = newHandle();
    size_t k = b;
    m_out->push_back(m_in[k++]);
    // In a table head the name (2) stands before the handle, so it is passed through first.
    if (tableHead && k < e && m_in[k].code == 2) m_out->push_back(m_in[k++]);
    const int line = m_in[b].line;
    auto addOwnerIfMissing = [&] {
      if (o >= e && !owner.empty()) add(330, owner, line);
    };
    if (h >= e) {
      add(Trim(m_in[b].text) == "DIMSTYLE" ? 105 : 5, handle, line);
      addOwnerIfMissing();
    }
    for (; k < e; ++k) {
      if (k == o && !owner.empty() && replace) {
        std::uint64_t was = 0, now = 0;
        // Counts only owners that differ in value or cannot be read; another spelling of the same
        // handle is rewritten without a notice.
        if (!(ParseHandle(m_in[k].text, was) && ParseHandle(owner, now) && was == now)) ++m_ownerRepairs;
        add(330, owner, m_in[k].line);
        continue;
      }
      m_out->push_back(m_in[k]);
      // A missing owner goes directly after the handle, ahead of the first subclass marker, where
      // ownerIndex() looks for it.
      if (k == h) addOwnerIfMissing();
    }
  }

  // An R12 entity in the later layout: handle, owner, AcDbEntity and its groups, then the
  // type's subclasses with theirs, extended data last.
  void legacyEntity(size_t b, size_t e, size_t h, std::string_view handle, std::string_view owner, std::string_view type) {
    const int line = m_in[b].line;
    // Extended data runs from the first code of 1000 or more to the end of the record. It is held
    // back from the sorting below and copied unchanged at the end.
    size_t xdata = b + 1;
    while (xdata < e && m_in[xdata].code < 1000) ++xdata;
    const std::vector<SubclassPlan> plan = EntityPlan(type, intGroup(b, e, 70), intGroup(b, e, 71));
    const bool block = type == "BLOCK";
    // Groups 2 and 3 of a BLOCK both carry its name, so $MODEL_SPACE turns into *Model_Space in
    // both. In other entities these codes pass unchanged.
    auto text = [&](size_t k) {
      return block && (m_in[k].code == 2 || m_in[k].code == 3) ? SpaceBlockName(m_in[k].text) : m_in[k].text;
    };
    // Handle and owner are written in the head below; leaving them out here keeps them from
    // appearing twice.
    auto own = [&](size_t k) { return k != h && m_in[k].code != 330; };
    add(0, m_in[b].text, line);
    add(5, handle, line);
    if (!owner.empty()) add(330, owner, line);
    add(100, "AcDbEntity", line);
    for (size_t k = b + 1; k < xdata; ++k)
      if (own(k) && IsEntityCode(m_in[k].code)) add(m_in[k].code, m_in[k].text, m_in[k].line);
    auto claimed = [&](const SubclassPlan& sub, int code) {
      for (int c : sub.codes)
        if (c == code) return true;
      return false;
    };
    auto claimedByOther = [&](int code) {
      for (const SubclassPlan& sub : plan)
        if (!sub.rest && claimed(sub, code)) return true;
      return false;
    };
    bool restPlaced = false;
    for (const SubclassPlan& sub : plan) {
      add(100, sub.marker, line);
      restPlaced = restPlaced || sub.rest;
      for (size_t k = b + 1; k < xdata; ++k) {
        const int code = m_in[k].code;
        if (!own(k) || IsEntityCode(code)) continue;
        const int base = BaseCode(code);
        // In an arc, code 20 has base 10, which no other subclass claims, so it goes to
        // AcDbCircle; code 51 is claimed and waits for AcDbArc. The file's order is kept within
        // each subclass.
        if (sub.rest ? !claimedByOther(base) : claimed(sub, base)) add(code, text(k), m_in[k].line);
      }
    }
    // Reached with an empty plan, as for SEQEND: the groups not yet written follow AcDbEntity
    // without a further marker, so nothing is lost.
    if (!restPlaced)
      for (size_t k = b + 1; k < xdata; ++k)
        if (own(k) && !IsEntityCode(m_in[k].code)) m_out->push_back(m_in[k]);
    copy(xdata, e);
  }

  const AcDbDxfItem* m_in = nullptr;
  size_t m_n = 0;
  std::vector<AcDbDxfItem>* m_out = nullptr;
  // Starts as the caller's word on the format; plan() may clear it, so what it says during emit()
  // can differ from what it said during scan().
  bool m_legacy;
  DxfArrangement& m_a;
  std::uint64_t m_nextHandle = 1;
  std::uint64_t m_maxHandle = 0;
  std::uint64_t m_handseed = 0;
  std::uint64_t m_records = 0;
  std::string_view m_scanSection, m_scanTable, m_emitSection;
  int m_handlesGiven = 0;
  int m_ownerRepairs = 0;
  bool m_hasBlockRecordTable = false;
  std::unordered_set<std::string> m_tablesInFile;
  std::unordered_set<std::string> m_recordNames;  // "TABLE\nNAME"
  std::unordered_set<std::string> m_sectionsSeen;
  std::vector<std::string_view> m_blockNames;
  // Order of the records in the made block-record table; m_blockRecords has the handles but no
  // order.
  std::vector<std::string_view> m_blockRecordOrder;
  std::vector<std::string_view> m_missingSpaces;
  std::unordered_map<std::string, std::string_view> m_blockRecords;  // upper-case name: handle
  std::unordered_map<std::string, std::string_view> m_objectOwners;  // upper-case handle: owner handle
  // Where emit() stands: current table and its handle, owner of the current block's entities, and
  // handle of the last entity that followers may belong to.
  std::string_view m_table, m_tableHandle, m_blockOwner, m_lastMain;
};

DxfArranger::DxfArranger(bool legacy, DxfArrangement& arrangement) : m_p(std::make_unique<Impl>(legacy, arrangement)) {}
// Defined here, where Impl is complete; in the header unique_ptr could not delete it.
DxfArranger::~DxfArranger() = default;
void DxfArranger::scan(const std::vector<AcDbDxfItem>& record) { m_p->scanRecord(record); }
void DxfArranger::plan() { m_p->plan(); }
void DxfArranger::emit(const std::vector<AcDbDxfItem>& record, std::vector<AcDbDxfItem>& out) { m_p->emitRecord(record, out); }
void DxfArranger::finish() { m_p->finish(); }
std::uint64_t DxfArranger::handleBound() const { return m_p->handleBound(); }

}  // namespace gm::cad
