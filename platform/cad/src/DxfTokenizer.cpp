#include "DxfTokenizer.h"

#include <charconv>
#include <cstring>

#include "GroupCodes.h"

namespace gm::cad {

namespace {

// What the file is, in words, when its first bytes show that it is not a DXF drawing at
// all; "" when it may be one. Quoting such a file's bytes would tell the user nothing.
std::string NotADrawing(std::string_view text) {
  if (text.substr(0, 4) == std::string_view("PK\x03\x04", 4))
    return "it is a zip package (an Excel workbook is one), not a DXF drawing";
  // A DWG file starts with its version, "AC1032" or an old one such as "AC2.10".
  const std::string_view version = text.substr(0, 6);
  if (version.size() == 6 && version.substr(0, 2) == "AC" &&
      version.substr(2).find_first_not_of("0123456789.") == std::string_view::npos)
    return "it is a DWG drawing, which cannot be read: drawings are read from DXF files (save it as DXF)";
  // Text holds no NUL byte, and the start of a drawing only the header's names and
  // numbers; the start of an image, an archive or a program soon holds one.
  if (text.substr(0, 512).find('\0') != std::string_view::npos)
    return "it holds binary data, not the text of a DXF drawing";
  return "";
}

}  // namespace

DxfTokenizer::DxfTokenizer(std::string_view text) : m_text(text) {
  static constexpr std::string_view kBinary = "AutoCAD Binary DXF";
  if (m_text.substr(0, kBinary.size()) == kBinary) {
    fail(1, "binary DXF files are not supported");
  } else if (std::string reason = NotADrawing(m_text); !reason.empty()) {
    m_error = std::move(reason);
    m_end = true;
  }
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
