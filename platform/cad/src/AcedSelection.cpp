// Selecting entities: selection sets (acedSSGet and the acedSS functions), single
// picks (acedEntSel), dragging (acedDragGen), transforming a set (acedXformSS) and
// redrawing. The console host draws nothing: a drag takes its point from the input,
// and a redraw only checks what it is given.
#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <gemat3d.h>
#include <gm/HostFace.h>
#include <gm/Utf.h>
#include <gm/WideFormat.h>

#include "EditorInput.h"
#include "EditorPick.h"
#include "EditorText.h"
#include "Prompts.h"
#include "SelectionFilter.h"
#include "SelectionSets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace gm::cad {
namespace {

// A null pointer and a pair of zeros count alike as no name, which lets acedSSAdd take either as
// an absent entity or set.
bool IsNullName(const Adesk::IntPtr* name) { return !name || (name[0] == 0 && name[1] == 0); }

// Goes through acedSetVar so that the value lands in the ERRNO variable; it must be an RTSHORT,
// because that variable's setter refuses other types.
void SetErrno(short value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  acedSetVar(u"ERRNO", &rb);
}

// An entity that cannot be opened for reading fails even without a filter. It is closed before the
// answer is returned, so this open does not block a later one for write.
bool Passes(const SelectionFilter* pFilter, AcDbObjectId id) {
  AcDbEntity* pEntity = nullptr;
  if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk) return false;
  const bool passes = !pFilter || pFilter->Matches(pEntity);
  pEntity->close();
  return passes;
}

bool Contains(const std::vector<AcDbObjectId>& ids, AcDbObjectId id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The "Select objects: " dialogue: handles, L(ast), ALL, P(revious), R(emove) and
// A(dd) until an empty answer.
int SelectInteractively(const SelectionFilter* pFilter, std::vector<AcDbObjectId>& ids) {
  // Stays in force from one answer to the next: after R the following picks are taken out of ids,
  // until A switches back.
  bool removing = false;
  for (;;) {
    std::u16string text;
    // Any result but RTNORM cancels the whole dialogue; acedSSGet then returns RTCAN and drops
    // what was gathered so far.
    if (ReadItem(u"\nSelect objects: ", InputRule::kBlankEnds, text) != RTNORM) return RTCAN;
    if (text.empty()) return RTNORM;
    const std::u16string word = Upper(text);
    std::vector<AcDbObjectId> candidates;
    if (word == u"R" || word == u"REMOVE" || word == u"A" || word == u"ADD") {
      removing = word[0] == u'R';
      continue;
    }
    if (word == u"ALL") {
      candidates = LayoutEntities(false);
    } else if (word == u"P" || word == u"PREVIOUS") {
      // The stored ids are tested again, since an entity may have left the layout after it was
      // selected.
      for (AcDbObjectId id : SelectionSets::Instance().Previous())
        if (IsLayoutEntity(id)) candidates.push_back(id);
    } else {
      AcDbObjectId id;
      bool looksLikePick = false;
      if (PickEntity(text, id, looksLikePick)) {
        candidates.push_back(id);
      } else if (!looksLikePick) {
        // Text that is no pick at all is refused and asked again, while a pick that hit nothing
        // goes on with no candidates and reports 0 found.
        WriteCommandLine(u"\n*Invalid selection*");
        continue;
      }
    }
    int filtered = 0;
    for (AcDbObjectId id : candidates) {
      if (!Passes(pFilter, id)) {
        ++filtered;
      } else if (removing) {
        std::erase(ids, id);
      } else if (!Contains(ids, id)) {
        ids.push_back(id);
      }
    }
    // The first number counts the candidates before the filter and before duplicates are dropped:
    // with two entities already in ids, picking one of them again reports 1 found, 2 total.
    std::u16string report = FormatWide(u"\n%d found", static_cast<int>(candidates.size()));
    if (filtered) report += FormatWide(u", %d filtered out", filtered);
    WriteCommandLine(report + FormatWide(u", %d total", static_cast<int>(ids.size())));
  }
}

}  // namespace
}  // namespace gm::cad

using namespace gm::cad;

// Gathers ids by dialogue or by mode, then turns them into a named set. The result is RTERROR for
// a bad filter, another mode, an empty selection or no free set, and RTCAN when the dialogue is
// cancelled; the previous selection is replaced on success alone.
int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const struct resbuf* filter, ads_name ss) {
  TakeInputControl();
  if (!ss) return RTERROR;
  SelectionFilter selectionFilter;
  std::string error;
  if (filter && !selectionFilter.Parse(filter, error)) {
    std::fprintf(stderr, "acedSSGet: %s\n", error.c_str());
    return RTERROR;
  }
  const SelectionFilter* pFilter = filter ? &selectionFilter : nullptr;
  std::u16string mode = str ? Upper(Trim(str)) : u"";
  if (!mode.empty() && mode[0] == u'_') mode.erase(0, 1);
  std::vector<AcDbObjectId> ids;
  if (mode.empty() && !pt1 && !pt2) {
    if (SelectInteractively(pFilter, ids) != RTNORM) return RTCAN;
  } else if (mode == u"X" || mode == u"L" || mode == u"P") {
    std::vector<AcDbObjectId> candidates;
    if (mode == u"X") candidates = LayoutEntities(true);
    if (mode == u"P") candidates = SelectionSets::Instance().Previous();
    if (mode == u"L") {
      candidates = LayoutEntities(false);
      // The list is cut down to its last entity before the filter runs: if that entity fails the
      // filter the result is empty, and an earlier match is not looked for.
      if (candidates.size() > 1) candidates.erase(candidates.begin(), candidates.end() - 1);
    }
    for (AcDbObjectId id : candidates)
      if (IsLayoutEntity(id) && Passes(pFilter, id)) ids.push_back(id);
  } else {
    std::fprintf(stderr, "acedSSGet: the selection mode \"%s\" is not implemented by this host\n",
                 gm::ToUtf8(str ? str : u"").c_str());
    return RTERROR;
  }
  if (ids.empty()) return RTERROR;
  if (!SelectionSets::Instance().Create(ids, ss)) {
    std::fprintf(stderr, "acedSSGet: %zu selection sets are in use; free some with acedSSFree\n",
                 SelectionSets::kMaxSets);
    return RTERROR;
  }
  SelectionSets::Instance().Previous() = ids;
  return RTNORM;
}

int acedSSFree(const ads_name sname) { return SelectionSets::Instance().Free(sname) ? RTNORM : RTERROR; }

int acedSSLength(const ads_name sname, Adesk::Int32* len) {
  const auto* set = SelectionSets::Instance().Find(sname);
  if (!set || !len) return RTERROR;
  *len = static_cast<Adesk::Int32>(set->size());
  return RTNORM;
}

int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres) {
  const auto* set = SelectionSets::Instance().Find(ss);
  if (!set || !entres || i < 0 || static_cast<size_t>(i) >= set->size()) return RTERROR;
  return acdbGetAdsName(*reinterpret_cast<ads_name*>(entres), (*set)[static_cast<size_t>(i)]) == Acad::eOk ? RTNORM : RTERROR;
}

// Creates a set when sname is null, an empty one if ename is null as well; otherwise adds to the
// existing set and hands its own name back in result. Adding a member twice succeeds and leaves
// the set as it was.
int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result) {
  if (!result) return RTERROR;
  AcDbObjectId id;
  const bool hasEntity = !IsNullName(ename);
  if (hasEntity) {
    AcDbEntity* pEntity = nullptr;
    if (acdbGetObjectId(id, ename) != Acad::eOk || acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk)
      return RTERROR;
    pEntity->close();
  }
  if (IsNullName(sname)) {
    std::vector<AcDbObjectId> ids;
    if (hasEntity) ids.push_back(id);
    return SelectionSets::Instance().Create(ids, result) ? RTNORM : RTERROR;
  }
  auto* set = SelectionSets::Instance().Find(sname);
  if (!set || !hasEntity) return RTERROR;
  if (!Contains(*set, id)) set->push_back(id);
  result[0] = sname[0];
  result[1] = sname[1];
  return RTNORM;
}

// An entity that is not a member is an error. Taking out the last member leaves an empty set in
// use, which still has to be freed with acedSSFree.
int acedSSDel(const ads_name ename, const ads_name ss) {
  auto* set = SelectionSets::Instance().Find(ss);
  AcDbObjectId id;
  if (!set || IsNullName(ename) || acdbGetObjectId(id, ename) != Acad::eOk || !Contains(*set, id)) return RTERROR;
  std::erase(*set, id);
  return RTNORM;
}

int acedEntSel(const ACHAR* str, ads_name entres, ads_point ptres) {
  const InputControl control = TakeInputControl();
  const std::u16string prompt = str ? str : u"\nSelect object: ";
  for (;;) {
    std::u16string text;
    if (ReadItem(prompt, InputRule::kBlankEnds, text) != RTNORM) return RTCAN;
    if (text.empty()) {
      SetErrno(52);  // empty input
      return RTERROR;
    }
    std::u16string keyword;
    // Keywords are tried before the pick, so a keyword wins over an entity the same text could
    // name.
    if (control.keywords.Match(text, keyword)) {
      SetInputKeyword(keyword);
      return RTKWORD;
    }
    AcDbObjectId id;
    bool looksLikePick = false;
    if (PickEntity(text, id, looksLikePick)) {
      if (!entres || acdbGetAdsName(*reinterpret_cast<ads_name*>(entres), id) != Acad::eOk) return RTERROR;
      if (ptres) ptres[0] = ptres[1] = ptres[2] = 0;
      return RTNORM;
    }
    if (looksLikePick) {
      SetErrno(7);  // the pick found nothing
      return RTERROR;
    }
    if (const int other = KeywordResult(control, text)) return other;
    WriteCommandLine(u"\n*Invalid selection*\nExpects a point or Last");
  }
}

// Asks for one point and calls scnf once with it. p is written after the callback has agreed, so a
// cancelled drag leaves it untouched; the matrix the callback fills is not applied to the set.
int acedDragGen(const ads_name ss, const ACHAR* pmt, int, int (*scnf)(ads_point pt, ads_matrix mt), ads_point p) {
  const InputControl control = TakeInputControl();
  const auto* set = SelectionSets::Instance().Find(ss);
  if (!set || set->empty() || !scnf || !p) return RTERROR;
  ads_point point;
  const int rc = AskPoint(pmt ? pmt : u"", control, point);
  if (rc != RTNORM) return rc;
  // The callback sees the final position as it saw every cursor position; it may stop the drag.
  ads_matrix matrix;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) matrix[i][j] = i == j ? 1.0 : 0.0;
  if (scnf(point, matrix) == RTCAN) return RTCAN;
  std::memcpy(p, point, sizeof(ads_point));
  return RTNORM;
}

// Checks the matrix before any entity is opened, so a refused matrix changes nothing. After that
// an entity that fails is passed over and the rest are still transformed: RTERROR can mean a set
// that is partly moved.
int acedXformSS(const ads_name ssname, ads_matrix genmat) {
  const auto* set = SelectionSets::Instance().Find(ssname);
  if (!set || !genmat) return RTERROR;
  AcGeMatrix3d matrix;
  for (unsigned i = 0; i < 4; ++i)
    for (unsigned j = 0; j < 4; ++j) matrix(i, j) = genmat[i][j];
  // A uniform scale of 2 passes both tests, while a scale of 2 along X alone is not uniform and is
  // refused.
  const bool affine = genmat[3][0] == 0 && genmat[3][1] == 0 && genmat[3][2] == 0 && genmat[3][3] == 1;
  if (!affine || !matrix.isUniScaledOrtho()) return RTERROR;
  int result = RTNORM;
  for (AcDbObjectId id : *set) {
    AcDbEntity* pEntity = nullptr;
    if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForWrite) != Acad::eOk) {
      result = RTERROR;
      continue;
    }
    if (pEntity->transformBy(matrix) != Acad::eOk) result = RTERROR;
    pEntity->close();
  }
  return result;
}

int acedRedraw(const ads_name ent, int mode) {
  // A null name succeeds before the mode is looked at; any other name needs a mode from 1 to 4.
  if (IsNullName(ent)) return RTNORM;
  if (mode < 1 || mode > 4) return RTERROR;
  if (SelectionSets::Instance().Find(ent)) return RTNORM;
  AcDbObjectId id;
  AcDbEntity* pEntity = nullptr;
  if (acdbGetObjectId(id, ent) != Acad::eOk || acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk)
    return RTERROR;
  if (mode == 3) pEntity->highlight();
  if (mode == 4) pEntity->unhighlight();
  pEntity->close();
  return RTNORM;
}

int acdbEntLast(ads_name result) {
  if (!result) return RTERROR;
  const std::vector<AcDbObjectId> ids = gm::cad::LayoutEntities(false);
  // Filled locally, so result keeps its old value when no name can be had.
  ads_name name = {0, 0};
  if (ids.empty() || acdbGetAdsName(name, ids.back()) != Acad::eOk) return RTERROR;
  result[0] = name[0];
  result[1] = name[1];
  return RTNORM;
}
