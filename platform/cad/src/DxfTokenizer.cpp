#include "DxfTokenizer.h"

#include <charconv>
#include <cstring>

#include "GroupCodes.h"

namespace gm::cad {

DxfTokenizer::DxfTokenizer(std::string_view text) : m_text(text) {
  static constexpr std::string_view kBinary = "AutoCAD Binary DXF";
  if (m_text.substr(0, kBinary.size()) == kBinary) fail(1, "binary DXF files are not supported");
  if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
}

bool DxfTokenizer::fail(int line, const std::string& message) {
  if (m_error.empty()) m_error = "line " + std::to_string(line) + ": " + message;
  m_end = true;
  return false;
}

bool DxfTokenizer::nextLine(std::string_view& out) {
  if (m_pos >= m_text.size()) return false;
  // The line end is looked for no further than the longest line the format holds.
  const size_t window = std::min(m_text.size() - m_pos, kMaxLineBytes + 2);
  const void* found = std::memchr(m_text.data() + m_pos, '\n', window);
  size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - m_text.data()) : m_pos + window;
  ++m_line;
  if (!found && end < m_text.size())
    return fail(m_line, "a line of more than " + std::to_string(kMaxLineBytes) +
                            " bytes: no group of the drawing format holds so long a value");
  out = m_text.substr(m_pos, end - m_pos);
  if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
  if (out.size() > kMaxLineBytes)
    return fail(m_line, "a line of more than " + std::to_string(kMaxLineBytes) +
                            " bytes: no group of the drawing format holds so long a value");
  m_pos = end + 1;
  return true;
}

bool DxfTokenizer::nextGroup(AcDbDxfItem& item) {
  std::string_view codeText, value;
  while (!m_end) {
    if (!nextLine(codeText)) break;
    const int codeLine = m_line;
    const std::string_view t = TrimGroupText(codeText);
    if (t.empty() && m_pos >= m_text.size()) break;  // a final empty line
    int code = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), code);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || code < -5 || code > 1071) {
      std::string message(1, '"');
      message.append(t.substr(0, 40)).append("\" is not a group code");
      return fail(codeLine, message);
    }
    if (!nextLine(value)) {
      if (failed()) return false;
      return fail(codeLine, "group code " + std::to_string(code) + " without a value");
    }
    if (code == 999) continue;
    item = {code, codeLine, value};
    m_any = true;
    m_lastEof = code == 0 && TrimGroupText(value) == "EOF";
    return true;
  }
  if (failed()) return false;
  m_end = true;
  if (!m_any) return fail(1, "the file is empty");
  if (!m_lastEof) return fail(m_line, "the file ends without \"0 EOF\" (it is truncated)");
  return false;
}

bool DxfTokenizer::nextRecord(std::vector<AcDbDxfItem>& record) {
  record.clear();
  if (m_havePending) {
    record.push_back(m_pending);
    m_havePending = false;
  }
  AcDbDxfItem item;
  while (nextGroup(item)) {
    if (item.code == 0 && !record.empty()) {
      m_pending = item;
      m_havePending = true;
      return true;
    }
    record.push_back(item);
  }
  return !failed() && !record.empty();
}

bool CheckDxfLines(std::string_view text, std::string& error) {
  DxfTokenizer tokenizer(text);
  std::vector<AcDbDxfItem> record;
  while (tokenizer.nextRecord(record)) {
  }
  error = tokenizer.error();
  return !tokenizer.failed();
}

}  // namespace gm::cad
