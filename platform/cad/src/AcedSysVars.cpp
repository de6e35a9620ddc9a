// System variables of the host. Names are compared without regard to case; a
// value of the wrong type, out of range, or for a read-only variable is refused
// (RTERROR), as is an unknown name. Drawing variables belong to the working database.
#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbsymtb.h>
#include <gm/WideFormat.h>

#include "EditorText.h"

#include <filesystem>
#include <functional>
#include <map>

namespace {

struct Session {
  short cmdecho = 1;
  short tstacksize = 70;
  short errnoValue = 0;
  ads_point lastpoint = {0, 0, 0};
  // Unit display settings of the editor (the host's defaults): DIMZIN, LUNITS,
  // LUPREC, AUNITS, AUPREC. They live with the session, not in the drawing file.
  short dimzin = 0;
  short lunits = 2;
  short luprec = 4;
  short aunits = 0;
  short auprec = 0;
};

Session& TheSession() {
  static Session session;
  return session;
}

AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

// The folder the host was started in, taken before anything the host runs (a module,
// Excel) can move the current folder: the folder of a drawing never saved.
std::filesystem::path StartFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path() : current;
  }();
  return folder;
}
// Taken as the library is loaded.
[[maybe_unused]] const std::filesystem::path kStartFolderTaken = StartFolder();

struct Variable {
  std::function<bool(resbuf&)> get;
  std::function<bool(const resbuf&)> set;  // empty: read-only
};

bool Short(resbuf& rb, short value) {
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  return true;
}

bool Text(resbuf& rb, const std::u16string& value) {
  rb.restype = RTSTR;
  rb.resval.rstring = acutNewString(value.c_str());
  return true;
}

// A short of the variable's range, else refused.
std::function<bool(const resbuf&)> SetShort(short low, short high, std::function<bool(short)> apply) {
  return [=](const resbuf& rb) {
    return rb.restype == RTSHORT && rb.resval.rint >= low && rb.resval.rint <= high && apply(rb.resval.rint);
  };
}

// A short of the session within the range.
Variable SessionShort(short Session::*member, short low, short high) {
  return {[member](resbuf& rb) { return Short(rb, TheSession().*member); },
          SetShort(low, high, [member](short v) {
            TheSession().*member = v;
            return true;
          })};
}

// A drawing variable that names a record of a symbol table (the current layer, the
// current text style): read as the record's name, set by the name of an existing record.
template <class Table, class Record>
Variable SymbolName(Acad::ErrorStatus (AcDbDatabase::*getTable)(Table*&, AcDb::OpenMode),
                    AcDbObjectId (AcDbDatabase::*current)() const,
                    Acad::ErrorStatus (AcDbDatabase::*setCurrent)(AcDbObjectId)) {
  return {[current](resbuf& rb) {
            Record* pRecord = nullptr;
            if (!Db() || acdbOpenObject(pRecord, (Db()->*current)(), AcDb::kForRead) != Acad::eOk) return false;
            const ACHAR* name = nullptr;
            pRecord->getName(name);
            Text(rb, name ? name : u"");
            pRecord->close();
            return true;
          },
          [getTable, setCurrent](const resbuf& rb) {
            if (rb.restype != RTSTR || !rb.resval.rstring || !Db()) return false;
            Table* pTable = nullptr;
            if ((Db()->*getTable)(pTable, AcDb::kForRead) != Acad::eOk) return false;
            AcDbObjectId recordId;
            const bool found = pTable->getAt(rb.resval.rstring, recordId) == Acad::eOk;
            pTable->close();
            return found && (Db()->*setCurrent)(recordId) == Acad::eOk;
          }};
}

std::u16string DrawingFile() {
  const ACHAR* name = nullptr;
  AcDbDatabase* pDb = Db();
  return pDb && pDb->getFilename(name) == Acad::eOk && name ? std::u16string(name) : std::u16string();
}

const std::map<std::u16string, Variable>& Variables() {
  static const std::map<std::u16string, Variable> variables = {
      {u"CMDECHO",
       {[](resbuf& rb) { return Short(rb, TheSession().cmdecho); },
        SetShort(0, 1, [](short v) {
          TheSession().cmdecho = v;
          return true;
        })}},
      {u"TSTACKSIZE",
       {[](resbuf& rb) { return Short(rb, TheSession().tstacksize); },
        SetShort(25, 125, [](short v) {
          TheSession().tstacksize = v;
          return true;
        })}},
      {u"ERRNO",
       {[](resbuf& rb) { return Short(rb, TheSession().errnoValue); },
        SetShort(-32768, 32767, [](short v) {
          TheSession().errnoValue = v;
          return true;
        })}},
      {u"LASTPOINT",
       {[](resbuf& rb) {
          rb.restype = RT3DPOINT;
          for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = TheSession().lastpoint[i];
          return true;
        },
        [](const resbuf& rb) {
          if (rb.restype != RT3DPOINT && rb.restype != RTPOINT) return false;
          for (int i = 0; i < 3; ++i) TheSession().lastpoint[i] = i < 2 || rb.restype == RT3DPOINT ? rb.resval.rpoint[i] : 0;
          return true;
        }}},
      {u"DIMZIN", SessionShort(&Session::dimzin, 0, 15)},
      {u"LUNITS", SessionShort(&Session::lunits, 1, 5)},
      {u"LUPREC", SessionShort(&Session::luprec, 0, 8)},
      {u"AUNITS", SessionShort(&Session::aunits, 0, 4)},
      {u"AUPREC", SessionShort(&Session::auprec, 0, 8)},
      {u"TILEMODE",
       {[](resbuf& rb) { return Db() && Short(rb, Db()->tilemode() ? 1 : 0); },
        SetShort(0, 1, [](short v) { return Db() && Db()->setTilemode(v == 1) == Acad::eOk; })}},
      // This host has no floating viewports: paper space (1) whenever TILEMODE is 0.
      {u"CVPORT", {[](resbuf& rb) { return Db() && Short(rb, Db()->tilemode() ? 2 : 1); }, {}}},
      {u"MEASUREMENT",
       {[](resbuf& rb) { return Db() && Short(rb, static_cast<short>(Db()->measurement())); },
        SetShort(0, 1,
                 [](short v) {
                   return Db() && Db()->setMeasurement(static_cast<AcDb::MeasurementValue>(v)) == Acad::eOk;
                 })}},
      {u"INSUNITS",
       {[](resbuf& rb) { return Db() && Short(rb, static_cast<short>(Db()->insunits())); },
        SetShort(0, AcDb::kUnitsMax,
                 [](short v) { return Db() && Db()->setInsunits(static_cast<AcDb::UnitsValue>(v)) == Acad::eOk; })}},
      {u"TEXTSIZE",
       {[](resbuf& rb) {
          if (!Db()) return false;
          rb.restype = RTREAL;
          rb.resval.rreal = Db()->textsize();
          return true;
        },
        [](const resbuf& rb) {
          return rb.restype == RTREAL && rb.resval.rreal > 0 && Db() && Db()->setTextsize(rb.resval.rreal) == Acad::eOk;
        }}},
      {u"CLAYER", SymbolName<AcDbLayerTable, AcDbLayerTableRecord>(&AcDbDatabase::getLayerTable, &AcDbDatabase::clayer,
                                                                  &AcDbDatabase::setClayer)},
      {u"TEXTSTYLE", SymbolName<AcDbTextStyleTable, AcDbTextStyleTableRecord>(
                         &AcDbDatabase::getTextStyleTable, &AcDbDatabase::textstyle, &AcDbDatabase::setTextstyle)},
      {u"DWGNAME",
       {[](resbuf& rb) {
          if (!Db()) return false;
          const std::u16string file = DrawingFile();
          return Text(rb, file.empty() ? u"Drawing1.dxf"
                                       : std::filesystem::path(file).filename().u16string());
        },
        {}}},
      {u"DWGPREFIX",
       {[](resbuf& rb) {
          if (!Db()) return false;
          const std::u16string file = DrawingFile();
          std::filesystem::path folder = file.empty() ? StartFolder() : std::filesystem::absolute(file).parent_path();
          std::u16string text = folder.u16string();
          if (text.empty() || text.back() != u'/') text += u'/';
          return Text(rb, text);
        },
        {}}},
      {u"DWGTITLED", {[](resbuf& rb) { return Db() && Short(rb, DrawingFile().empty() ? 0 : 1); }, {}}},
      {u"ACADVER",
       {[](resbuf& rb) {
          const auto* services = acdbHostApplicationServices();
          return Text(rb, gm::FormatWide(u"%d.%d", services->releaseMajorVersion(), services->releaseMinorVersion()));
        },
        {}}},
  };
  return variables;
}

const Variable* Find(const ACHAR* sym) {
  if (!sym) return nullptr;
  auto it = Variables().find(gm::cad::Upper(sym));
  return it == Variables().end() ? nullptr : &it->second;
}

}  // namespace

int acedGetVar(const ACHAR* sym, struct resbuf* result) {
  const Variable* variable = Find(sym);
  if (!variable || !result) return RTERROR;
  resbuf value{};
  if (!variable->get(value)) return RTERROR;
  value.rbnext = result->rbnext;
  *result = value;
  return RTNORM;
}

int acedSetVar(const ACHAR* sym, const struct resbuf* val) {
  const Variable* variable = Find(sym);
  if (!variable || !val || !variable->set) return RTERROR;
  return variable->set(*val) ? RTNORM : RTERROR;
}
