/*
 * Assembles placeable metafiles in memory. The constructor completes the placeable header with its
 * checksum, and the record methods all end in Raw, which appends to one growing string and returns
 * the writer so that calls can be chained. Bytes puts the standard header between the two, because
 * its size field depends on the finished records. The sample at the end uses this to play through
 * drawing records whose order matters, since they select, save and delete objects.
 */
#include "MetafileFiles.h"

namespace cadtest {
namespace {

// Keeps the low 16 bits, so signed coordinates and unsigned colour words can both be passed: -100
// is stored as 9C FF.
void Put16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, static_cast<int>(value & 0xFFFF));
  Put16(out, static_cast<int>(value >> 16));
}

}  // namespace

// The checksum is the exclusive or of the ten words before it, so it is computed after all of them
// are written and appended last, for 22 bytes in total.
MetafileWriter::MetafileWriter(int left, int top, int right, int bottom, int unitsPerInch, int objects)
    : m_objects(objects) {
  Put32(m_header, 0x9AC6CDD7);
  Put16(m_header, 0);
  for (int value : {left, top, right, bottom, unitsPerInch}) Put16(m_header, value);
  Put32(m_header, 0);
  uint16_t checksum = 0;
  // The casts to unsigned char prevent bytes from 0x80 on from being sign-extended into the upper
  // half of the word.
  for (size_t i = 0; i < m_header.size(); i += 2)
    checksum ^= static_cast<uint16_t>(static_cast<unsigned char>(m_header[i]) | (static_cast<unsigned char>(m_header[i + 1]) << 8));
  Put16(m_header, checksum);
}

// Writes the words in the order given. Metafile records mostly hold y before x, so a line to (500,
// 100) is passed as {100, 500}.
MetafileWriter& MetafileWriter::Record(uint16_t function, std::initializer_list<int> words) {
  std::string params;
  for (int word : words) Put16(params, word);
  return Raw(function, params);
}

// The size is counted in words and includes the record's own three words of size and function: one
// parameter gives 3 + 1 = 4.
MetafileWriter& MetafileWriter::Raw(uint16_t function, const std::string& params) {
  std::string padded = params;
  if (padded.size() % 2) padded += '\0';
  Put32(m_records, static_cast<uint32_t>(3 + padded.size() / 2));
  Put16(m_records, function);
  m_records += padded;
  return *this;
}

// The count is the length without padding, while the coordinates after the text must start on a
// whole word.
MetafileWriter& MetafileWriter::TextOut(int x, int y, const std::string& bytes) {
  std::string params;
  Put16(params, static_cast<int>(bytes.size()));
  params += bytes;
  if (params.size() % 2) params += '\0';
  Put16(params, y);
  Put16(params, x);
  return Raw(0x0521, params);
}

// The angle is written twice, for the text line and for the characters. The face name needs its
// closing zero; Raw evens out the length.
MetafileWriter& MetafileWriter::Font(int height, int escapement, int charset, const std::string& face) {
  std::string params;
  for (int word : {height, 0, escapement, escapement, 400}) Put16(params, word);
  params += std::string{0, 0, 0, static_cast<char>(charset), 0, 0, 0, 0};
  params += face;
  params += '\0';
  return Raw(0x02FB, params);
}

// Works on a copy of the records, so the end record is not kept and more records can be added
// after a call.
std::string MetafileWriter::Bytes(bool withEnd) const {
  std::string records = m_records;
  if (withEnd) {
    Put32(records, 3);
    Put16(records, 0);
  }
  std::string header;
  Put16(header, 1);
  Put16(header, 9);
  Put16(header, 0x0300);
  // Counts words from this 18-byte header on; the placeable header before it is not included. Raw
  // pads every record, so the sum is even.
  Put32(header, static_cast<uint32_t>((18 + records.size()) / 2));
  Put16(header, m_objects);
  Put32(header, 64);
  Put16(header, 0);
  return m_header + header + records;
}

std::string SampleMetafile() {
  // 2 x 1 inches at 1000 units per inch; the window is the same size.
  MetafileWriter wmf(0, 0, 2000, 1000, 1000);
  // Objects get the lowest free number when created, and selections refer to that number. Deleting
  // object 2 therefore lets the hatch brush take its place, and the font becomes 3. Adding or
  // removing a creation here shifts the numbers used further down. The last record is raw because
  // it mixes words and text: y = 100, x = 1500, two characters, no options. Its explicit length of
  // 10 keeps the zero bytes.
  wmf.Record(0x0103, {8})                         // anisotropic mapping
      .Record(0x020B, {0, 0})                     // window origin
      .Record(0x020C, {1000, 2000})               // window extent
      .Record(0x02FA, {0, 20, 0, 0x00FF, 0})      // red pen, 20 wide (object 0)
      .Record(0x02FC, {0, 0xFF00, 0x0000, 0})     // green brush (object 1)
      .Record(0x012D, {0})
      .Record(0x012D, {1})
      .Record(0x0214, {100, 100})                 // move to (100, 100)
      .Record(0x0213, {100, 500})                 // line to (500, 100)
      .Record(0x0325, {3, 0, 900, 100, 800, 200, 900})
      .Record(0x0324, {3, 300, 300, 500, 300, 400, 450})
      .Record(0x0538, {2, 3, 3, 600, 300, 700, 300, 650, 400, 600, 500, 700, 500, 650, 600})
      .Record(0x001E, {})                         // save the context
      .Record(0x02FC, {1, 0, 0, 0})               // hollow brush (object 2)
      .Record(0x012D, {2})
      .Record(0x041B, {700, 1000, 600, 800})      // rectangle (800,600)-(1000,700)
      .Record(0x0127, {-1})                       // restore: the green brush again
      .Record(0x061C, {100, 100, 900, 1000, 750, 800})
      .Record(0x0418, {400, 1400, 100, 1100})
      .Record(0x0817, {250, 1600, 100, 1750, 400, 1900, 100, 1600})
      .Record(0x081A, {550, 1100, 550, 1400, 700, 1400, 400, 1100})
      .Record(0x0830, {700, 1500, 550, 1800, 900, 1900, 500, 1500})
      .Record(0x01F0, {2})                        // the hollow brush goes
      .Record(0x02FC, {2, 0, 0x00FF, 4})            // blue cross hatch (object 2)
      .Record(0x012D, {2})
      .Record(0x041B, {950, 400, 800, 100})
      .Font(-100, 0, 0, "Arial")                  // object 3
      .Record(0x012D, {3})
      .Record(0x0209, {0x00FF, 0})                // red text
      .TextOut(100, 950, "Caf\xE9")
      .Record(0x012E, {6 | 24})                   // centre, baseline
      .Raw(0x0A32, std::string("\x64\x00\xDC\x05\x02\x00\x00\x00Hi", 10));
  return wmf.Bytes();
}

}  // namespace cadtest
