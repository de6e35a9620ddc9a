#include <dbdict.h>
#include <dbents.h>
#include <dbfiler.h>
#include <dbsymtb.h>
#include <dbtable.h>
#include <dbwipe.h>
#include <gm/Utf.h>

#include <acutads.h>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <cstdio>
#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DatabaseAccess.h"
#include "DxfArrange.h"
#include "DxfFile.h"
#include "DxfTokenizer.h"
#include "GroupCodes.h"
#include "DxfVersions.h"
#include "EntityDxf.h"
#include "OpaqueRecords.h"
#include "SymbolTableAccess.h"
#include "XDataRules.h"

#include <dbelipse.h>
#include <dbhatch.h>
#include <dblayout.h>
#include <dbmleader.h>
#include <dbmstyle.h>
#include <dbmtext.h>
#include <dbgroup.h>
#include <dbpl.h>
#include <dbxrecrd.h>
#include <imgdef.h>
#include <imgent.h>
#include <sorttab.h>

namespace gm::cad {

namespace {

std::string_view Trim(std::string_view s) { return TrimGroupText(s); }

// Classes by the record name each registers (its dxfName), for the records of one section.
class ClassesByRecordName {
 public:
  ClassesByRecordName(std::initializer_list<AcRxClass*> classes) {
    for (AcRxClass* pClass : classes) m_classes.emplace(gm::ToUtf8(pClass->dxfName()), pClass);
  }
  AcRxClass* Find(std::string_view name) const {
    auto it = m_classes.find(name);
    return it == m_classes.end() ? nullptr : it->second;
  }

 private:
  std::map<std::string, AcRxClass*, std::less<>> m_classes;
};

// The classes this host reads, by section.
AcRxClass* EntityClass(std::string_view type) {
  static const ClassesByRecordName classes = {
      AcDbLine::desc(),   AcDbPolyline::desc(),       AcDbText::desc(),           AcDbMText::desc(),
      AcDbSolid::desc(),  AcDbHatch::desc(),          AcDbEllipse::desc(),        AcDbCircle::desc(),
      AcDbArc::desc(),    AcDbBlockReference::desc(), AcDbRasterImage::desc(),    AcDbAttributeDefinition::desc(),
      AcDbAttribute::desc(), AcDbSequenceEnd::desc(), AcDbMLeader::desc(), AcDbWipeout::desc(),
      AcDbTable::desc()};
  return classes.Find(type);
}

AcRxClass* ObjectClass(std::string_view type) {
  static const ClassesByRecordName classes = {
      AcDbDictionary::desc(),           AcDbXrecord::desc(),           AcDbGroup::desc(),
      AcDbRasterImageDef::desc(),       AcDbRasterImageDefReactor::desc(), AcDbRasterVariables::desc(),
      AcDbSortentsTable::desc(),        AcDbLayout::desc(),            AcDbMlineStyle::desc()};
  return classes.Find(type);
}

struct TableKind {
  std::string_view name;
  AcRxClass* table;
  AcRxClass* record;
  AcDbObjectId AcDbDatabase::Impl::*slot;
};

const TableKind* FindTableKind(std::string_view name) {
  static const TableKind kinds[] = {
      {"VPORT", AcDbViewportTable::desc(), AcDbViewportTableRecord::desc(), &AcDbDatabase::Impl::viewportTable},
      {"LTYPE", AcDbLinetypeTable::desc(), AcDbLinetypeTableRecord::desc(), &AcDbDatabase::Impl::linetypeTable},
      {"LAYER", AcDbLayerTable::desc(), AcDbLayerTableRecord::desc(), &AcDbDatabase::Impl::layerTable},
      {"STYLE", AcDbTextStyleTable::desc(), AcDbTextStyleTableRecord::desc(), &AcDbDatabase::Impl::textStyleTable},
      {"VIEW", AcDbViewTable::desc(), AcDbViewTableRecord::desc(), &AcDbDatabase::Impl::viewTable},
      {"UCS", AcDbUCSTable::desc(), AcDbUCSTableRecord::desc(), &AcDbDatabase::Impl::ucsTable},
      {"APPID", AcDbRegAppTable::desc(), AcDbRegAppTableRecord::desc(), &AcDbDatabase::Impl::regAppTable},
      {"DIMSTYLE", AcDbDimStyleTable::desc(), AcDbDimStyleTableRecord::desc(), &AcDbDatabase::Impl::dimStyleTable},
      {"BLOCK_RECORD", AcDbBlockTable::desc(), AcDbBlockTableRecord::desc(), &AcDbDatabase::Impl::blockTable},
  };
  for (const TableKind& k : kinds)
    if (k.name == name) return &k;
  return nullptr;
}

// The groups of the file (in the later layout) read in and not yet dropped, by their
// index in the whole file.
class GroupWindow {
 public:
  // One past the last group read in.
  size_t size() const { return m_base + m_groups.size(); }
  const AcDbDxfItem& operator[](size_t i) const { return m_groups[i - m_base]; }
  const AcDbDxfItem* data(size_t i) const { return m_groups.data() + (i - m_base); }
  // Where further groups are appended.
  std::vector<AcDbDxfItem>& tail() { return m_groups; }
  // Drops the groups before i once they are many, in time proportional to those kept.
  void dropBefore(size_t i) {
    const size_t n = i - m_base;
    if (n < 4096 || n * 2 < m_groups.size()) return;
    m_groups.erase(m_groups.begin(), m_groups.begin() + static_cast<std::ptrdiff_t>(n));
    m_base = i;
  }

 private:
  std::vector<AcDbDxfItem> m_groups;
  size_t m_base = 0;
};

class Reader {
 public:
  Reader(AcDbDatabase* pDb, std::string& error) : m_pDb(pDb), m_d(DatabaseAccess::Impl(pDb)), m_error(error) {}

  Acad::ErrorStatus run(std::string_view text) {
    // Files before the 2007 format hold their texts in the code page the header names;
    // their lines are checked before the text is converted.
    std::string why;
    const DxfFileVersion version = PeekDxfVersion(text);
    if (version.legacyCodePage) {
      if (!CheckDxfLines(text, why) || !ToUtf8FromCodePage(text, version.codePage, m_converted, why)) {
        fail(0, why);
        return Acad::eBadDxfSequence;
      }
    }
    if (!m_converted.empty()) text = m_converted;
    // Files before R13 (and files naming no version) are laid out as R12.
    m_legacy = version.version < "AC1012";
    m_arranger = std::make_unique<DxfArranger>(m_legacy, m_arrangement);
    // Two passes over the text, one record at a time: the first checks every line and
    // notes what arranging needs (handles, tables, blocks), the second reads the objects.
    DxfTokenizer scan(text);
    while (scan.nextRecord(m_record)) m_arranger->scan(m_record);
    if (scan.failed()) return fail(0, scan.error()), Acad::eBadDxfSequence;
    m_lastLine = scan.lastLine();
    m_arranger->plan();
    m_handleBound = m_arranger->handleBound();
    m_d.handseed = m_handleBound;
    m_tokens = std::make_unique<DxfTokenizer>(text);
    if (!sections()) return Acad::eBadDxfSequence;
    m_arranger->finish();
    return finish() ? Acad::eOk : Acad::eBadDxfSequence;
  }

 private:
  bool fail(int line, const std::string& message) {
    if (m_error.empty()) m_error = line > 0 ? "line " + std::to_string(line) + ": " + message : message;
    return false;
  }

  // The groups of the file in the later layout, read as far as they are asked for: each
  // record is arranged when the reader reaches it and dropped once it has been read.
  // Records are read in whole, so the groups of a record read in so far are all there.
  bool has(size_t i) {
    while (i >= m_items.size() && !m_drained) {
      if (m_tokens->nextRecord(m_record)) m_arranger->emit(m_record, m_items.tail());
      else m_drained = true;
    }
    return i < m_items.size();
  }
  // Groups before i are not needed again.
  void release(size_t i) { m_items.dropBefore(i); }
  const AcDbDxfItem& at(size_t i) { return m_items[has(i) ? i : m_items.size() - 1]; }
  // Where the groups from i on stand (i at most one past those read in): valid until the
  // next record is read in.
  const AcDbDxfItem* loaded(size_t i) const { return m_items.data(i); }
  bool isZero(size_t i, std::string_view value) {
    return has(i) && at(i).code == 0 && Trim(at(i).text) == value;
  }
  // The end of a section's records: its ENDSEC, or a SECTION or EOF where it was left open.
  bool atSectionEnd(size_t i) {
    return !has(i) || at(i).code != 0 || isZero(i, "ENDSEC") || isZero(i, "EOF") || isZero(i, "SECTION");
  }
  int lineAt(size_t i) { return has(i) ? at(i).line : m_lastLine; }

  // The line of the object read with this handle; 0 when none was.
  int handleLine(Adesk::UInt64 handle) const {
    for (const auto& [h, line] : m_handleLines)
      if (h == handle) return line;
    return 0;
  }

  // The end (index of the next 0 group) of the record starting at i.
  size_t recordEnd(size_t i) {
    size_t j = i + 1;
    while (has(j) && at(j).code != 0) ++j;
    return j;
  }

  // The handle group of the record at i (before any subclass marker), checked; its
  // index, or 0 after a failure.
  size_t handleOf(size_t i, size_t end, Adesk::UInt64& value) {
    const std::string_view type = Trim(at(i).text);
    if (type == "SECTION" || type == "ENDSEC" || type == "ENDTAB" || type == "EOF" || type == "CLASS")
      return fail(at(i).line, std::string(type) + " cannot stand here"), 0;
    size_t h = i + 1;
    while (h < end && at(h).code != 5 && at(h).code != 105 && at(h).code != 100) ++h;
    if (h >= end || at(h).code == 100) return fail(at(i).line, std::string(type) + " without a handle (group 5)"), 0;
    const std::string_view t = Trim(at(h).text);
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), value, 16);
    if (t.empty() || t.size() > 16 || ec != std::errc() || p != t.data() + t.size() || value == 0)
      return fail(at(h).line, "\"" + std::string(t.substr(0, 40)) + "\" is not a handle"), 0;
    if (const AcDbStub* pStub = DatabaseAccess::StubForHandle(m_pDb, AcDbHandle(value), false); pStub && pStub->m_pObject)
      return fail(at(h).line, "handle " + std::string(t) + " is used twice (first at line " + std::to_string(handleLine(value)) + ")"), 0;
    m_handleLines.push_back({value, at(h).line});
    m_maxHandle = std::max<Adesk::UInt64>(m_maxHandle, value);
    return h;
  }

  AcDbStub* resolve(AcDbHandle handle, int line) {
    AcDbStub* pStub = DatabaseAccess::StubForHandle(m_pDb, handle, true);
    // Only references to objects not read yet can turn out to lead nowhere.
    if (!pStub->m_pObject) m_firstReference.emplace(pStub, line);
    return pStub;
  }

  // Reads the object whose 0 group is at i; null after a failure.
  AcDbObject* readObject(size_t i, AcRxClass* pClass) {
    release(i);
    const size_t end = recordEnd(i);
    Adesk::UInt64 handle = 0;
    const size_t h = handleOf(i, end, handle);
    if (h == 0) return nullptr;
    for (size_t k = i + 1; k < h; ++k)
      if (!(at(i).text == "TABLE" && at(k).code == 2))
        return fail(at(k).line, "unexpected group " + std::to_string(at(k).code) + " before the handle"), nullptr;
    AcDbStub* pStub = DatabaseAccess::StubForHandle(m_pDb, AcDbHandle(handle), true);
    auto* pObj = static_cast<AcDbObject*>(pClass->create());
    if (auto* p = OpaqueEntity::cast(pObj)) p->m_dxfName = gm::FromUtf8(Trim(at(i).text));
    if (auto* p = OpaqueObject::cast(pObj)) p->m_dxfName = gm::FromUtf8(Trim(at(i).text));
    DatabaseAccess::Attach(pStub, pObj);
    AcDbDxfFiler filer(m_pDb, loaded(h + 1), loaded(end), [this](AcDbHandle hh, int line) { return resolve(hh, line); });
    filer.setRepairLog(&m_repairs);
    if (pObj->dxfInFields(&filer) != Acad::eOk) return fail(0, filer.errorText()), nullptr;
    // What the class did not read (subclasses it does not know, embedded objects) is kept.
    AcDbDxfItem item;
    bool more = filer.next(item);
    while (more && item.code != AcDb::kDxfRegAppName) {
      filer.keep(item);
      more = filer.next(item);
    }
    if (AcDbDxfKeptGroups kept = filer.takeKept(); !kept.empty()) {
      // Whether a kept reference leads anywhere is known once every object is read.
      m_keptReferences.push_back({pStub, at(i).line});
      m_d.keptGroups[pStub] = std::move(kept);
    }
    if (!more) return pObj;
    // Extended data: checked once all tables (the APPID table among them) are read.
    resbuf* head = nullptr;
    resbuf** tail = &head;
    const int xdataLine = item.line;
    do {
      if (item.code < 1000) {
        if (head) acutRelRb(head);
        return fail(item.line, "group " + std::to_string(item.code) + " inside extended data"), nullptr;
      }
      resbuf* rb = nullptr;
      if (!filer.readResbuf(item, rb)) {
        if (head) acutRelRb(head);
        return fail(0, filer.errorText()), nullptr;
      }
      *tail = rb;
      tail = &rb->rbnext;
    } while (filer.next(item));
    m_pendingXData.push_back({pObj, head, xdataLine});
    return pObj;
  }

  // References in groups kept as read that lead nowhere (other programs write names or
  // stale handles there) are cleared, so that the saved file refers only to its own objects.
  void clearDanglingReferences() {
    AcDbDxfFiler filer(m_pDb, nullptr, nullptr, {});
    filer.setRepairLog(&m_repairs);
    for (const auto& [pStub, line] : m_keptReferences)
      for (AcDbDxfKeptGroup& g : m_d.keptGroups[pStub]) {
        const bool pointer = (g.code >= 330 && g.code <= 369) || (g.code >= 390 && g.code <= 399) || g.code == 480 || g.code == 481;
        const std::string_view t = Trim(g.text);
        if (!pointer || t.empty() || t == "0") continue;
        unsigned long long value = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), value, 16);
        const AcDbStub* pTarget = t.size() <= 16 && ec == std::errc() && p == t.data() + t.size()
                                      ? DatabaseAccess::StubForHandle(m_pDb, AcDbHandle(value), false)
                                      : nullptr;
        if (pTarget && pTarget->m_pObject) continue;
        filer.noteRepair({0, line, {}}, "A reference to an object the drawing lacks was cleared");
        g.text.assign(1, '0');
      }
  }

  // A block that inserts itself, directly or through other blocks, has no extents and
  // no end: each INSERT that closes such a loop is left out (erased, with what follows
  // it) and said with its line. The blocks are searched depth first, without recursion,
  // in the order of the block table; an INSERT leading back to a block on the way is one.
  void leaveOutSelfInserts() {
    enum class Mark : char { kNew, kOnWay, kDone };
    std::unordered_map<AcDbObjectId, Mark> marks;
    std::vector<std::pair<AcDbBlockTableRecord*, int>> way;  // block, next entity
    std::vector<AcDbBlockReference*> loops;
    auto* pTable = DatabaseAccess::ObjectAs<AcDbSymbolTable>(m_d.blockTable);
    for (const AcDbObjectId& rootId : DatabaseAccess::Records(pTable)) {
      auto* pRoot = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(rootId);
      if (!pRoot || marks[rootId] != Mark::kNew) continue;
      marks[rootId] = Mark::kOnWay;
      way.push_back({pRoot, 0});
      while (!way.empty()) {
        auto& [pBlock, next] = way.back();
        const AcDbObjectIdArray& ids = DatabaseAccess::Entities(pBlock);
        if (next == ids.length()) {
          marks[pBlock->objectId()] = Mark::kDone;
          way.pop_back();
          continue;
        }
        auto* pInsert = DatabaseAccess::ObjectAs<AcDbBlockReference>(ids[next++]);
        if (!pInsert || pInsert->isErased()) continue;
        auto* pTarget = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(pInsert->blockTableRecord());
        if (!pTarget) continue;
        Mark& mark = marks[pTarget->objectId()];
        if (mark == Mark::kOnWay) {
          loops.push_back(pInsert);
        } else if (mark == Mark::kNew) {
          mark = Mark::kOnWay;
          way.push_back({pTarget, 0});
        }
      }
    }
    if (loops.empty()) return;
    // The lines of the inserts, found in one pass over the objects read.
    std::unordered_map<Adesk::UInt64, int> lines;
    for (AcDbBlockReference* pInsert : loops) lines.emplace(DatabaseAccess::Stub(pInsert)->m_handle.value(), 0);
    for (const auto& [handle, line] : m_handleLines)
      if (auto it = lines.find(handle); it != lines.end()) it->second = line;
    AcDbDxfFiler filer(m_pDb, nullptr, nullptr, {});
    filer.setRepairLog(&m_repairs);
    for (AcDbBlockReference* pInsert : loops) {
      const std::string target = gm::ToUtf8(RecordName(pInsert->blockTableRecord()));
      const std::string owner = gm::ToUtf8(RecordName(pInsert->ownerId()));
      filer.noteRepair({0, lines[DatabaseAccess::Stub(pInsert)->m_handle.value()], {}},
                       "An INSERT of block \"" + target + "\" in block \"" + owner +
                           "\" made the block contain itself; it was left out");
      DatabaseAccess::EraseOwned(pInsert, true);
    }
  }

  bool sections() {
    size_t i = 0;
    while (has(i) && !isZero(i, "EOF")) {
      if (!isZero(i, "SECTION") || !has(i + 1) || at(i + 1).code != 2)
        return fail(at(i).line, "expected a SECTION with its name");
      const std::string_view name = Trim(at(i + 1).text);
      const int sectionLine = at(i).line;
      i += 2;
      bool ok = true;
      if (name == "HEADER") ok = header(i);
      else if (name == "TABLES") ok = tables(i);
      else if (name == "BLOCKS") ok = blocks(i);
      else if (name == "ENTITIES") ok = entities(i);
      else if (name == "OBJECTS") ok = objects(i);
      else
        keepSection(name == "CLASSES" ? m_d.keptClasses : m_d.keptSections, i, name == "CLASSES");
      if (!ok) return false;
      if (!isZero(i, "ENDSEC")) return fail(lineAt(i), "section " + std::string(name) + " (line " + std::to_string(sectionLine) + ") is not closed by ENDSEC");
      ++i;
    }
    return true;
  }

  // Keeps the groups up to ENDSEC as read; a section of its own also keeps its frame.
  void keepSection(AcDbDxfKeptGroups& kept, size_t& i, bool contentOnly) {
    const size_t begin = i;
    if (!contentOnly) {
      kept.push_back({0, 0, "SECTION"});
      kept.push_back({2, 0, std::string(at(i - 1).text)});
    }
    while (has(i) && !isZero(i, "ENDSEC") && !isZero(i, "EOF")) ++i;
    for (size_t k = begin; k < i; ++k) kept.push_back({at(k).code, 0, std::string(at(k).text)});
    if (!contentOnly) kept.push_back({0, 0, "ENDSEC"});
  }

  bool header(size_t& i) {
    while (has(i) && at(i).code != 0) {
      if (at(i).code != 9) return fail(at(i).line, "expected a header variable (group 9)");
      const std::string_view name = Trim(at(i).text);
      const int line = at(i).line;
      size_t j = i + 1;
      while (has(j) && at(j).code != 0 && at(j).code != 9) ++j;
      AcDbDxfFiler filer(m_pDb, loaded(i + 1), loaded(j), [this](AcDbHandle h, int l) { return resolve(h, l); });
      AcDbDxfItem item;
      const bool have = filer.next(item);
      if (!have) return fail(line, "header variable " + std::string(name) + " without a value");
      bool ok = true;
      if (name == "$ACADVER") {
        m_version = std::string(Trim(item.text));
      } else if (name == "$HANDSEED") {
        AcDbHandle h;
        ok = filer.readHandle(item, h);
        m_handseed = h.value();
      } else if (name == "$CLAYER" || name == "$CELTYPE" || name == "$TEXTSTYLE") {
        std::u16string value;
        ok = filer.readString(item, value);
        m_headerNames[std::string(name)] = {value, line};
      } else if (name == "$TEXTSIZE") {
        ok = filer.readDouble(item, m_d.textsize) && (m_d.textsize > 0 || filer.fail(item, "TEXTSIZE must be positive"));
      } else if (name == "$LTSCALE") {
        ok = filer.readDouble(item, m_d.ltscale) && (m_d.ltscale > 0 || filer.fail(item, "LTSCALE must be positive"));
      } else if (name == "$INSUNITS") {
        long long v = 0;
        ok = filer.readInt(item, v, 0, AcDb::kUnitsMax);
        m_d.insunits = static_cast<int>(v);
      } else if (name == "$MEASUREMENT") {
        long long v = 0;
        ok = filer.readInt(item, v, 0, 1);
        m_d.measurement = static_cast<int>(v);
      } else if (name == "$TILEMODE") {
        bool v = true;
        ok = filer.readBool(item, v);
        m_d.tilemode = v;
      } else if (name == "$INSBASE") {
        ok = filer.readPoint(item, m_d.insbase);
      } else if (name == "$UCSORG") {
        ok = filer.readPoint(item, m_d.ucsorg);
      } else if (name == "$UCSXDIR") {
        ok = filer.readVector(item, m_d.ucsxdir);
      } else if (name == "$UCSYDIR") {
        ok = filer.readVector(item, m_d.ucsydir);
      } else if (name != "$ACADMAINTVER" && name != "$DWGCODEPAGE") {
        // Variables the host does not use go back into the file as they came.
        m_d.keptHeader.push_back({9, 0, std::string(name)});
        for (size_t k = i + 1; k < j; ++k) m_d.keptHeader.push_back({at(k).code, 0, std::string(at(k).text)});
      }
      if (!ok) return fail(0, filer.errorText());
      i = j;
    }
    if (!m_version.empty() && (m_version.size() != 6 || m_version.compare(0, 2, "AC") != 0 ||
                               (m_version < "AC1012" && m_version != "AC1009")))
      return fail(lineAt(i), "drawing version " + m_version + " is not supported (AutoCAD R12 format or later needed)");
    return true;
  }

  // One line on the format change, then the repairs the file needed.
  void composeNotice() {
    std::string lines;
    const std::string save = DxfVersionName(kDxfSaveVersion) + " format (" + kDxfSaveVersion + ").";
    if (m_version.empty())
      lines = "The drawing names no format version; it was read as " + DxfVersionName("AC1009") +
              " format (AC1009) and will be saved in the " + save;
    else if (m_version != kDxfSaveVersion)
      lines = "The drawing is in the " + DxfVersionName(m_version) + " format (" + m_version + "); it will be saved in the " + save;
    for (const std::string& n : m_arrangement.notices) lines += (lines.empty() ? "" : "\n") + n;
    for (const std::string& what : m_repairs.order) {
      const auto& [line, count] = m_repairs.seen[what];
      lines += (lines.empty() ? "" : "\n") + what + " (line " + std::to_string(line) +
               (count > 1 ? ", " + std::to_string(count) + " times in all" : "") + ").";
    }
    if (lines.empty()) return;
    std::u16string notice = gm::FromUtf8(lines);
    if (!m_d.dxfNotice.empty()) notice += u"\n" + m_d.dxfNotice;
    m_d.dxfNotice = std::move(notice);
  }

  bool tables(size_t& i) {
    while (isZero(i, "TABLE")) {
      const int tableLine = at(i).line;
      if (!has(i + 1) || at(i + 1).code != 2) return fail(at(i).line, "a TABLE without its name");
      const std::string_view name = Trim(at(i + 1).text);
      const TableKind* pKind = FindTableKind(name);
      if (!pKind) return fail(at(i + 1).line, "unknown table " + std::string(name));
      if (!(m_d.*(pKind->slot)).isNull()) return fail(at(i + 1).line, "a second " + std::string(name) + " table");
      auto* pTable = static_cast<AcDbSymbolTable*>(readObject(i, pKind->table));
      if (!pTable) return false;
      m_d.*(pKind->slot) = pTable->objectId();
      i = recordEnd(i);
      while (has(i) && !isZero(i, "ENDTAB")) {
        const std::string_view type = Trim(at(i).text);
        if (type != pKind->name)
          return fail(at(i).line, "a " + std::string(type) + " in the " + std::string(name) + " table (line " +
                                      std::to_string(tableLine) + ")");
        auto* pRecord = static_cast<AcDbSymbolTableRecord*>(readObject(i, pKind->record));
        if (!pRecord) return false;
        if (pRecord->ownerId() != pTable->objectId())
          return fail(at(i).line, std::string(type) + " record whose owner (330) is not its table");
        const ACHAR* recordName = nullptr;
        pRecord->getName(recordName);
        if (!*recordName) return fail(at(i).line, std::string(type) + " record without a name");
        if (!FindRecord(m_pDb, pTable->objectId(), recordName).isNull())
          return fail(at(i).line, "a second " + std::string(type) + " named \"" + gm::ToUtf8(recordName) + "\"");
        DatabaseAccess::AppendRecord(pTable, pRecord->objectId());
        i = recordEnd(i);
      }
      if (!isZero(i, "ENDTAB")) return fail(lineAt(i), "table " + std::string(name) + " is not closed by ENDTAB");
      ++i;
    }
    return resolveSymbols(lineAt(i));
  }

  bool need(AcDbObjectId& slot, AcDbObjectId tableId, const char16_t* name, const char* table, int line) {
    slot = FindRecord(m_pDb, tableId, name);
    if (slot.isNull()) return fail(line, std::string("the ") + table + " table lacks \"" + gm::ToUtf8(name) + "\"");
    return true;
  }

  // The records every drawing has, needed from here on.
  bool resolveSymbols(int line) {
    for (const char* t : {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"})
      if ((m_d.*(FindTableKind(t)->slot)).isNull()) return fail(line, std::string("the drawing has no ") + t + " table");
    return need(m_d.layerZero, m_d.layerTable, u"0", "LAYER", line) &&
           need(m_d.byLayer, m_d.linetypeTable, u"ByLayer", "LTYPE", line) &&
           need(m_d.byBlock, m_d.linetypeTable, u"ByBlock", "LTYPE", line) &&
           need(m_d.continuous, m_d.linetypeTable, u"Continuous", "LTYPE", line) &&
           need(m_d.standardStyle, m_d.textStyleTable, u"Standard", "STYLE", line) &&
           need(m_d.acadApp, m_d.regAppTable, u"ACAD", "APPID", line) &&
           need(m_d.modelSpace, m_d.blockTable, ACDB_MODEL_SPACE, "BLOCK_RECORD", line) &&
           need(m_d.paperSpace, m_d.blockTable, ACDB_PAPER_SPACE, "BLOCK_RECORD", line);
  }

  AcDbEntity* readEntity(size_t i) {
    AcRxClass* pClass = EntityClass(Trim(at(i).text));
    // Polylines and vertices are of the kind their subclass names; a multiple insert
    // (rows and columns of the block) is kept as it stands.
    for (size_t k = i + 1; k < m_items.size() && at(k).code != 0; ++k)
      if (at(k).code == 100) pClass = EntityClassOfSubclass(pClass, Trim(at(k).text));
    return static_cast<AcDbEntity*>(readObject(i, pClass ? pClass : OpaqueEntity::desc()));
  }

  // Places an entity in its block, or after the entity it belongs to (an attribute after
  // its insert, a vertex after its polyline, the end marker after both).
  bool place(AcDbEntity* pEntity, AcDbObjectId blockId, AcDbObjectId& lastMain) {
    const AcDbObjectId owner = pEntity->ownerId();
    if (owner == blockId) {
      DatabaseAccess::AppendEntity(DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(blockId), pEntity->objectId());
      lastMain = pEntity->objectId();
      return true;
    }
    if (lastMain.isNull() || owner != lastMain) return false;
    if (!DatabaseAccess::AdoptFollower(lastMain, pEntity)) m_d.followers[lastMain.stub()].append(pEntity->objectId());
    return true;
  }

  bool blocks(size_t& i) {
    if (m_d.blockTable.isNull()) return fail(lineAt(i), "BLOCKS before the TABLES section");
    while (isZero(i, "BLOCK")) {
      auto* pBegin = static_cast<AcDbEntity*>(readObject(i, AcDbBlockBegin::desc()));
      if (!pBegin) return false;
      auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(pBegin->ownerId());
      if (m_blocksSeen.count(pBlock)) return fail(at(i).line, "a second BLOCK for the same block record");
      m_blocksSeen.insert(pBlock);
      const int blockLine = at(i).line;
      i = recordEnd(i);
      AcDbObjectId lastMain;
      while (has(i) && !isZero(i, "ENDBLK")) {
        if (isZero(i, "ENDSEC") || isZero(i, "BLOCK"))
          return fail(at(i).line, "the BLOCK of line " + std::to_string(blockLine) + " has no ENDBLK");
        AcDbEntity* pEntity = readEntity(i);
        if (!pEntity) return false;
        if (!place(pEntity, pBlock->objectId(), lastMain))
          return fail(at(i).line, "an entity whose owner (330) is not the block it stands in");
        i = recordEnd(i);
      }
      if (!isZero(i, "ENDBLK")) return fail(lineAt(i), "the BLOCK of line " + std::to_string(blockLine) + " has no ENDBLK");
      auto* pEnd = static_cast<AcDbEntity*>(readObject(i, AcDbBlockEnd::desc()));
      if (!pEnd) return false;
      if (pEnd->ownerId() != pBlock->objectId()) return fail(at(i).line, "an ENDBLK of another block");
      DatabaseAccess::SetBlockEnds(pBlock, pBegin->objectId(), pEnd->objectId());
      i = recordEnd(i);
    }
    return true;
  }

  bool entities(size_t& i) {
    if (m_d.blockTable.isNull()) return fail(lineAt(i), "ENTITIES before the TABLES section");
    AcDbObjectId lastMain;
    while (!atSectionEnd(i)) {
      AcDbEntity* pEntity = readEntity(i);
      if (!pEntity) return false;
      const AcDbObjectId owner = pEntity->ownerId();
      const AcDbObjectId space = owner == m_d.paperSpace ? m_d.paperSpace : m_d.modelSpace;
      if (!place(pEntity, space, lastMain))
        return fail(at(i).line, "an entity of the ENTITIES section whose owner (330) is neither model nor paper space");
      i = recordEnd(i);
    }
    return true;
  }

  bool objects(size_t& i) {
    bool first = true;
    while (!atSectionEnd(i)) {
      const std::string_view type = Trim(at(i).text);
      AcRxClass* pClass = ObjectClass(type);
      if (!pClass) pClass = OpaqueObject::desc();
      if (first && type != "DICTIONARY") return fail(at(i).line, "the OBJECTS section must begin with the named-object dictionary");
      AcDbObject* pObj = readObject(i, pClass);
      if (!pObj) return false;
      if (first) m_d.namedObjects = pObj->objectId();
      first = false;
      i = recordEnd(i);
    }
    return true;
  }

  bool finish() {
    if (m_d.blockTable.isNull()) return fail(m_lastLine, "the drawing has no TABLES section");
    if (m_d.namedObjects.isNull() && !m_legacy)
      return fail(m_lastLine, "the drawing has no named-object dictionary (OBJECTS section)");
    for (AcDbStub& stub : m_d.stubs) {
      if (stub.m_pObject) continue;
      char hex[17];
      std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(stub.m_handle.value()));
      auto it = m_firstReference.find(&stub);
      if (it != m_firstReference.end())
        return fail(it->second, std::string("handle ") + hex + " is referred to but no object of the file has it");
      return fail(handleLine(stub.m_handle.value()),
                  std::string("the object with handle ") + hex + " could not be read");
    }
    for (AcDbStub& stub : m_d.stubs) {
      AcDbObject* pObj = stub.m_pObject;
      const bool root = AcDbSymbolTable::cast(pObj) || &stub == m_d.namedObjects.stub();
      if (!root && pObj->ownerId().isNull()) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(stub.m_handle.value()));
        return fail(handleLine(stub.m_handle.value()), std::string("the object with handle ") + hex + " has no owner (330)");
      }
      if (auto* pBlock = AcDbBlockTableRecord::cast(pObj); pBlock && !m_blocksSeen.count(pBlock)) {
        const ACHAR* name = nullptr;
        pBlock->getName(name);
        return fail(handleLine(stub.m_handle.value()),
                    "block record \"" + gm::ToUtf8(name) + "\" has no BLOCK in the BLOCKS section");
      }
    }
    for (Pending& p : m_pendingXData) {
      std::string why;
      if (CheckXDataChain(p.chain, m_pDb, &why) != Acad::eOk) return fail(p.line, "extended data: " + why);
      if (XDataSize(p.chain) > kMaxXDataBytes) return fail(p.line, "extended data of more than 16 KB");
      DatabaseAccess::TakeXData(p.object, p.chain);
      p.chain = nullptr;
    }
    m_d.clayer = m_d.layerZero;
    m_d.celtype = m_d.byLayer;
    m_d.textstyle = m_d.standardStyle;
    const struct {
      const char* var;
      AcDbObjectId AcDbDatabase::Impl::*slot;
      AcDbObjectId table;
    } vars[] = {{"$CLAYER", &AcDbDatabase::Impl::clayer, m_d.layerTable},
                {"$CELTYPE", &AcDbDatabase::Impl::celtype, m_d.linetypeTable},
                {"$TEXTSTYLE", &AcDbDatabase::Impl::textstyle, m_d.textStyleTable}};
    for (const auto& v : vars) {
      auto it = m_headerNames.find(v.var);
      if (it == m_headerNames.end()) continue;
      const AcDbObjectId id = FindRecord(m_pDb, v.table, it->second.first);
      if (id.isNull())
        return fail(it->second.second, std::string(v.var) + " names \"" + gm::ToUtf8(it->second.first) + "\", which the drawing lacks");
      m_d.*(v.slot) = id;
    }
    m_d.standardDimStyle = FindRecord(m_pDb, m_d.dimStyleTable, u"Standard");
    // Objects made while reading took handles from the bound up; else the file's own count.
    if (m_d.handseed <= m_handleBound) m_d.handseed = std::max<Adesk::UInt64>(m_handseed, m_maxHandle + 1);
    // An R12 drawing has no dictionaries: it gets those of a new drawing.
    if (m_d.namedObjects.isNull()) AddDefaultDictionaries(m_pDb);
    leaveOutSelfInserts();
    clearDanglingReferences();
    composeNotice();
    return true;
  }

  struct Pending {
    AcDbObject* object;
    resbuf* chain;
    int line;
  };

 public:
  ~Reader() {
    for (Pending& p : m_pendingXData)
      if (p.chain) acutRelRb(p.chain);
  }

 private:
  AcDbDatabase* m_pDb;
  AcDbDatabase::Impl& m_d;
  std::string& m_error;
  GroupWindow m_items;
  bool m_drained = false;
  std::vector<AcDbDxfItem> m_record;
  std::unique_ptr<DxfTokenizer> m_tokens;
  std::unique_ptr<DxfArranger> m_arranger;
  int m_lastLine = 0;
  Adesk::UInt64 m_maxHandle = 0;
  Adesk::UInt64 m_handleBound = 0;
  std::vector<std::pair<const AcDbStub*, int>> m_keptReferences;
  // The handle and line of each object read, in the order read (kept small: a message
  // about an object is rare, its line is looked for then).
  std::vector<std::pair<Adesk::UInt64, int>> m_handleLines;
  std::unordered_map<AcDbStub*, int> m_firstReference;
  std::unordered_set<AcDbBlockTableRecord*> m_blocksSeen;
  std::vector<Pending> m_pendingXData;
  std::map<std::string, std::pair<std::u16string, int>> m_headerNames;
  std::string m_version;
  Adesk::UInt64 m_handseed = 1;
  std::string m_converted;
  bool m_legacy = false;
  DxfArrangement m_arrangement;
  AcDbDxfFiler::RepairLog m_repairs;
};

}  // namespace

Acad::ErrorStatus ReadDxf(std::string_view text, AcDbDatabase* pDb, std::string& error) {
  error.clear();
  return Reader(pDb, error).run(text);
}

Acad::ErrorStatus ReadDxfFile(const std::string& path, AcDbDatabase* pDb, std::string& error) {
  // The file is parsed where the system maps it: no copy of its text is made.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool missing = fd < 0 && errno == ENOENT;
    if (fd >= 0) ::close(fd);
    error = "cannot open " + path;
    return missing || fd >= 0 ? Acad::eFileNotFound : Acad::eFileAccessErr;
  }
  const size_t size = static_cast<size_t>(st.st_size);
  void* pMap = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
  ::close(fd);
  if (pMap == MAP_FAILED) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return Acad::eFileAccessErr;
  }
  const Acad::ErrorStatus es = ReadDxf(std::string_view(static_cast<const char*>(pMap), pMap ? size : 0), pDb, error);
  if (pMap) ::munmap(pMap, size);
  return es;
}

}  // namespace gm::cad
