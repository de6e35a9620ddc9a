// Brings the groups of a drawing file into the layout of the 2000 and later formats
// before objects are read from them:
// - files of the R12 layout (no subclass markers, owners, block-record table or OBJECTS
//   section) get handles where they have none, owners, subclass markers, a block record
//   per block and the records every drawing has (ByBlock, ByLayer, Continuous, layer 0,
//   text style Standard, application ACAD);
// - files of any version get a handle for every record that lacks one and the owner of
//   the place a record stands in (its table, block or entity), as other programs often
//   leave owners out or name wrong ones.
#pragma once
#include <dbfiler.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace gm::cad {

struct DxfArrangement {
  // The texts of the groups added (the items point into them).
  std::deque<std::string> texts;
  // Repairs of the file, one line each, for the reading notice.
  std::vector<std::string> notices;
};

// Works record by record, so the file is never held as groups: scan() sees every record
// of the file in order, then plan(), then emit() gives each record in the later layout
// (a record may become several, as missing tables and blocks are made), then finish().
// legacy: the file is of the R12 layout. Never fails: what it does not understand it
// leaves as it stands for the reader to report.
class DxfArranger {
 public:
  DxfArranger(bool legacy, DxfArrangement& arrangement);
  ~DxfArranger();
  void scan(const std::vector<AcDbDxfItem>& record);
  void plan();
  // Appends the record's groups in the later layout to out; their texts point into the
  // record's text or the arrangement's texts.
  void emit(const std::vector<AcDbDxfItem>& record, std::vector<AcDbDxfItem>& out);
  void finish();
  // After plan(): a handle above every one the file holds or emit() gives, where objects
  // made while the file is read (layers a record names) may take theirs.
  std::uint64_t handleBound() const;

 private:
  class Impl;
  std::unique_ptr<Impl> m_p;
};

}  // namespace gm::cad
