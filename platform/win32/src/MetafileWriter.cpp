/*
 * Builds a Windows metafile in memory, where each drawing call appends a little-endian record to
 * m_records and Bytes wraps the result in a header and an end record. Records go through Record,
 * which also keeps the largest record size for the header. Pens, brushes and fonts share one slot
 * table, and the slot number returned on creation is what Select and Delete take. Selecting a font
 * also sets m_charset, which decides how later Text calls are encoded, so the font has to be
 * selected before its text is written.
 */
#include <gm/WindowsMetafile.h>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>

namespace gm::wmf {
namespace {

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and
// throw the point to the opposite side.
int16_t Clamp16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

void PutWord(std::string& out, uint16_t word) {
  out.push_back(static_cast<char>(word & 0xFF));
  out.push_back(static_cast<char>(word >> 8));
}

void PutLong(std::string& out, uint32_t value) {
  PutWord(out, static_cast<uint16_t>(value & 0xFFFF));
  PutWord(out, static_cast<uint16_t>(value >> 16));
}

// The text in a code page, characters it lacks as "?".
std::string Encode(const std::u16string& text, const char* codePage) {
  std::string out;
  iconv_t cd = iconv_open(codePage, "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // Without a converter, ASCII still goes through and every other unit becomes "?".
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
  }
  for (char16_t c : text) {
    // Low byte first, to match the UTF-16LE given to iconv_open on any host. Units are converted
    // singly, so one that fails costs only itself; a surrogate pair gives two "?".
    char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    char buffer[8];
    char* pIn = in;
    char* pOut = buffer;
    size_t inLeft = 2, outLeft = sizeof buffer;
    if (iconv(cd, &pIn, &inLeft, &pOut, &outLeft) == static_cast<size_t>(-1)) {
      // Puts the converter back in its initial state, so a failed unit can't affect the next.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      out.push_back('?');
    } else {
      out.append(buffer, pOut);
    }
  }
  iconv_close(cd);
  return out;
}

// Japanese text goes in Shift-JIS, everything else in Windows-1252.
bool NeedsJapanese(const std::u16string& text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x3000 && c < 0xFFF0; });
}

constexpr int kShiftJis = 128;

}  // namespace

CMetafileWriter::CMetafileWriter() = default;

// The size counts 16-bit words and includes its own two words and the function word, hence the 3.
// Four parameter words and 3 text bytes make 11 bytes, padded to 12, so the size is 3 + 6 = 9.
void CMetafileWriter::Record(uint16_t function, const std::vector<int>& words, const std::string& bytes) {
  std::string params;
  for (int word : words) PutWord(params, static_cast<uint16_t>(word));
  params += bytes;
  if (params.size() % 2) params.push_back('\0');
  const uint32_t size = static_cast<uint32_t>(3 + params.size() / 2);
  PutLong(m_records, size);
  PutWord(m_records, function);
  m_records += params;
  m_maxRecordWords = std::max(m_maxRecordWords, size);
}

// A creation record carries no slot number: the player puts the object in the lowest free slot,
// and this search must do the same. With slots 0 to 2 in use, Delete(1) makes the next object 1
// again. Call it exactly once per creation record.
int CMetafileWriter::AddObject() {
  auto free = std::find(m_slots.begin(), m_slots.end(), false);
  if (free != m_slots.end()) {
    *free = true;
    // Forgets the charset of a font that held the slot before; otherwise selecting a new pen here
    // would change the text encoding.
    m_charsets[static_cast<size_t>(free - m_slots.begin())] = -1;
    return static_cast<int>(free - m_slots.begin());
  }
  m_slots.push_back(true);
  m_charsets.push_back(-1);
  return static_cast<int>(m_slots.size() - 1);
}

void CMetafileWriter::SetMapMode(int mode) { Record(0x0103, {mode}); }
// Parameters are stored last to first, so y precedes x.
void CMetafileWriter::SetWindowOrg(int x, int y) { Record(0x020B, {Clamp16(y), Clamp16(x)}); }
void CMetafileWriter::SetWindowExt(int x, int y) { Record(0x020C, {Clamp16(y), Clamp16(x)}); }
void CMetafileWriter::SetBkMode(int mode) { Record(0x0102, {mode}); }
void CMetafileWriter::SetTextColor(uint32_t rgb) {
  Record(0x0209, {static_cast<int>(rgb & 0xFFFF), static_cast<int>((rgb >> 16) & 0xFF)});
}
void CMetafileWriter::SetTextAlign(int align) { Record(0x012E, {align}); }

int CMetafileWriter::NewPen(int style, int width, uint32_t rgb) {
  // The pen width is stored as a point whose y is unused, hence the 0 after it.
  Record(0x02FA, {style, Clamp16(width), 0, static_cast<int>(rgb & 0xFFFF), static_cast<int>((rgb >> 16) & 0xFF)});
  return AddObject();
}

int CMetafileWriter::NewBrush(int style, uint32_t rgb, int hatch) {
  Record(0x02FC, {style, static_cast<int>(rgb & 0xFFFF), static_cast<int>((rgb >> 16) & 0xFF), hatch});
  return AddObject();
}

int CMetafileWriter::NewFont(int height, int escapement, int weight, bool italic, bool underline,
                                const std::u16string& face) {
  const int charset = NeedsJapanese(face) ? kShiftJis : 0;
  std::string bytes;
  bytes.push_back(italic ? 1 : 0);
  bytes.push_back(underline ? 1 : 0);
  bytes.push_back(0);  // strike-out
  bytes.push_back(static_cast<char>(charset));
  bytes.append({0, 0, 0, 0});  // precisions, quality, pitch and family
  std::string name = Encode(face, charset == kShiftJis ? "CP932" : "CP1252");
  // Cutting at 31 bytes before padding to 32 leaves at least one terminating zero in the
  // fixed-size name field.
  name.resize(std::min<size_t>(name.size(), 31));
  name.resize(32, '\0');
  Record(0x02FB, {Clamp16(height), 0, Clamp16(escapement), Clamp16(escapement), weight}, bytes + name);
  const int slot = AddObject();
  // Must follow AddObject, which resets the slot's charset to -1.
  m_charsets[static_cast<size_t>(slot)] = charset;
  return slot;
}

void CMetafileWriter::Select(int object) {
  if (object < 0 || static_cast<size_t>(object) >= m_slots.size() || !m_slots[static_cast<size_t>(object)]) return;
  Record(0x012D, {object});
  // Only a font carries a character set; selecting a pen or brush keeps the font's.
  if (m_charsets[static_cast<size_t>(object)] >= 0) m_charset = m_charsets[static_cast<size_t>(object)];
}

void CMetafileWriter::Delete(int object) {
  if (object < 0 || static_cast<size_t>(object) >= m_slots.size() || !m_slots[static_cast<size_t>(object)]) return;
  Record(0x01F0, {object});
  m_slots[static_cast<size_t>(object)] = false;
}

void CMetafileWriter::MoveTo(int x, int y) { Record(0x0214, {Clamp16(y), Clamp16(x)}); }
void CMetafileWriter::LineTo(int x, int y) { Record(0x0213, {Clamp16(y), Clamp16(x)}); }

void CMetafileWriter::Polyline(const std::vector<std::pair<int, int>>& points) {
  // The count uses the same 16000 limit as the loop, so it matches the points that follow. Unlike
  // MoveTo, each point is stored x first.
  std::vector<int> words{static_cast<int>(std::min<size_t>(points.size(), 16000))};
  for (size_t i = 0; i < points.size() && i < 16000; ++i) words.push_back(Clamp16(points[i].first)), words.push_back(Clamp16(points[i].second));
  Record(0x0325, words);
}

void CMetafileWriter::Polygon(const std::vector<std::pair<int, int>>& points) {
  std::vector<int> words{static_cast<int>(std::min<size_t>(points.size(), 16000))};
  for (size_t i = 0; i < points.size() && i < 16000; ++i) words.push_back(Clamp16(points[i].first)), words.push_back(Clamp16(points[i].second));
  Record(0x0324, words);
}

void CMetafileWriter::Coordinates(uint16_t function, std::initializer_list<int> values) {
  std::vector<int> words;
  for (int value : values) words.push_back(Clamp16(value));
  Record(function, words);
}

// Rectangle(10, 20, 110, 70) is stored as 70, 110, 20, 10.
void CMetafileWriter::Rectangle(int left, int top, int right, int bottom) { Coordinates(0x041B, {bottom, right, top, left}); }
void CMetafileWriter::RoundRect(int left, int top, int right, int bottom, int width, int height) {
  Coordinates(0x061C, {height, width, bottom, right, top, left});
}
void CMetafileWriter::Ellipse(int left, int top, int right, int bottom) { Coordinates(0x0418, {bottom, right, top, left}); }
void CMetafileWriter::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  Coordinates(0x0817, {yEnd, xEnd, yStart, xStart, bottom, right, top, left});
}
void CMetafileWriter::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  Coordinates(0x081A, {yEnd, xEnd, yStart, xStart, bottom, right, top, left});
}

void CMetafileWriter::Text(int x, int y, const std::u16string& text) {
  std::string bytes = Encode(text, m_charset == kShiftJis ? "CP932" : "CP1252");
  bytes.resize(std::min<size_t>(bytes.size(), 8000));
  if (bytes.empty()) return;
  // The count is in encoded bytes, without Record's padding: two kana in CP932 count as 4. The 0
  // means no options, so no rectangle comes before the text.
  Record(0x0A32, {Clamp16(y), Clamp16(x), static_cast<int>(bytes.size()), 0}, bytes);
}

std::string CMetafileWriter::Bytes() const {
  std::string out;
  // Header, records and end record in words; with nothing drawn, 9 + 0 + 3 = 12. The division is
  // exact because Record pads to whole words.
  const uint32_t words = static_cast<uint32_t>(9 + m_records.size() / 2 + 3);
  PutWord(out, 1);       // in memory
  PutWord(out, 9);       // header words
  PutWord(out, 0x0300);  // version
  PutLong(out, words);
  // Slots are reused but never removed, so this is the largest number of objects that existed at
  // once.
  PutWord(out, static_cast<uint16_t>(std::min<size_t>(m_slots.size(), 0xFFFF)));
  PutLong(out, m_maxRecordWords);
  PutWord(out, 0);
  out += m_records;
  // Added to the output and not to m_records, so drawing can continue and Bytes can be called
  // again.
  PutLong(out, 3);
  PutWord(out, 0);  // end record
  return out;
}

}  // namespace gm::wmf
