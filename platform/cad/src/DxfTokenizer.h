// The first step of reading a drawing file: its lines as (group code, value) pairs,
// handed out one record at a time (a 0 group and the groups up to the next one), so that
// no more than one record's groups are ever held. Values stay where the text is.
#pragma once
#include <dbfiler.h>

#include <string>
#include <string_view>
#include <vector>

namespace gm::cad {

class DxfTokenizer {
 public:
  // No value of the format is longer: strings hold at most 2049 characters (long texts
  // are split over groups of 250), each at most 4 bytes in UTF-8. A longer line is
  // damage, refused before the rest of it is read.
  static constexpr size_t kMaxLineBytes = 2049 * 4;

  explicit DxfTokenizer(std::string_view text);
  // Replaces record with the groups of the next record (comments, group 999, left out).
  // False at the end of the file or on damage (then error() says where).
  bool nextRecord(std::vector<AcDbDxfItem>& record);
  bool failed() const { return !m_error.empty(); }
  const std::string& error() const { return m_error; }
  // The number of the file's last line, once the end is reached.
  int lastLine() const { return m_line; }

 private:
  bool nextLine(std::string_view& out);
  bool nextGroup(AcDbDxfItem& item);
  bool fail(int line, const std::string& message);

  std::string_view m_text;
  size_t m_pos = 0;
  int m_line = 0;
  bool m_end = false;
  bool m_any = false;       // a group was read
  bool m_lastEof = false;   // the last group read is "0 EOF"
  bool m_havePending = false;
  AcDbDxfItem m_pending;    // the 0 group that starts the next record
  std::string m_error;
};

// Checks every line of the file as the tokenizer reads it, holding nothing; on damage,
// error says where.
bool CheckDxfLines(std::string_view text, std::string& error);

}  // namespace gm::cad
