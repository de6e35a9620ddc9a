// The workbook's cell formats: fonts, fills, borders, alignments and number formats,
// already mapped to the values Excel's object model reports.
#pragma once
#include <gm/xl/Color.h>
#include <gm/xl/ColorResolver.h>
#include <gm/xl/Constants.h>
#include <gm/xl/NumberFormat.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace gm::xl {

struct CFont {
  std::u16string name = u"Calibri";
  double size = 11;
  bool bold = false;
  bool italic = false;
  bool strikethrough = false;
  int32_t underline = xlUnderlineStyleNone;
  bool superscript = false;
  bool subscript = false;
  CColor color;  // automatic: black
  bool operator==(const CFont&) const = default;
};

// The font of a rich-text run: the properties it names, over the cell's font.
struct CRunFont {
  enum Field : uint16_t {
    kName = 1, kSize = 2, kBold = 4, kItalic = 8, kStrike = 16, kUnderline = 32, kScript = 64, kColor = 128
  };
  CFont font;
  uint16_t fields = 0;
  CFont Over(const CFont& cellFont) const;
};

struct CFill {
  int32_t pattern = xlPatternNone;
  CColor color;         // Interior.Color: the cell colour
  CColor patternColor;  // Interior.PatternColor
};

struct CBorderLine {
  int32_t lineStyle = xlLineStyleNone;
  int32_t weight = xlThin;
  CColor color;
};

struct CBorder {
  CBorderLine left, right, top, bottom, diagonalDown, diagonalUp;
};

struct CAlignment {
  int32_t horizontal = xlHAlignGeneral;
  int32_t vertical = xlVAlignBottom;
  int32_t orientation = xlHorizontal;  // a constant or degrees from -90 to 90
  int32_t indent = 0;
  bool wrap = false;
  bool shrink = false;
};

// One cell format (an "xf" of the stylesheet).
struct CCellFormat {
  uint32_t font = 0;
  uint32_t fill = 0;
  uint32_t border = 0;
  uint32_t numberFormat = 0;
  CAlignment alignment;
  bool locked = true;
  bool formulaHidden = false;
};

class CStyleTable {
 public:
  CStyleTable();

  uint32_t AddFont(const CFont& font);
  uint32_t AddFill(const CFill& fill);
  uint32_t AddBorder(const CBorder& border);
  uint32_t AddFormat(const CCellFormat& format);
  // The first font, fill, border or format that is the same as the one given, as Excel
  // compares them (a fill without a pattern has no colours, a missing border line no
  // weight or colour); the one given is added when there is none.
  uint32_t FindOrAddFont(const CFont& font);
  uint32_t FindOrAddFill(const CFill& fill);
  uint32_t FindOrAddBorder(const CBorder& border);
  uint32_t FindOrAddFormat(const CCellFormat& format);
  void SetNumberFormatCode(uint32_t id, std::u16string code);
  void SetNormalFont(uint32_t font) { m_normalFont = font; }
  CColorResolver& Colors() { return m_colors; }
  // Forgets the defaults the table starts with, before a stylesheet fills it.
  void Clear();

  size_t FontCount() const { return m_fonts.size(); }
  size_t FillCount() const { return m_fills.size(); }
  size_t BorderCount() const { return m_borders.size(); }
  size_t FormatCount() const { return m_formats.size(); }
  const CFont& Font(uint32_t index) const { return m_fonts.at(index); }
  const CFill& Fill(uint32_t index) const { return m_fills.at(index); }
  const CBorder& Border(uint32_t index) const { return m_borders.at(index); }
  const CCellFormat& Format(uint32_t index) const { return m_formats.at(index); }
  // The font of the Normal style: the workbook's standard font, which sets column widths.
  const CFont& NormalFont() const { return m_fonts.at(m_normalFont); }
  const CColorResolver& Colors() const { return m_colors; }
  // The code of a number format: the workbook's own, else the built-in one, else General.
  std::u16string NumberFormatCode(uint32_t id) const;
  const CNumberFormat& NumberFormat(uint32_t id) const;

 private:
  std::vector<CFont> m_fonts;
  std::vector<CFill> m_fills;
  std::vector<CBorder> m_borders;
  std::vector<CCellFormat> m_formats;
  // The first index of each distinct entry by its comparison key, over the entries up to
  // `covered`; extended as entries are looked for, so finding one does not search them all.
  struct CIndex {
    std::unordered_map<std::string, uint32_t> first;
    size_t covered = 0;
  };
  template <class T>
  uint32_t FindOrAdd(const T& wanted, std::vector<T>& entries, CIndex& index);
  CIndex m_fontIndex, m_fillIndex, m_borderIndex, m_formatIndex;
  std::map<uint32_t, std::u16string> m_numberFormatCodes;
  mutable std::map<uint32_t, std::unique_ptr<CNumberFormat>> m_compiled;
  uint32_t m_normalFont = 0;
  CColorResolver m_colors;
};

}  // namespace gm::xl
