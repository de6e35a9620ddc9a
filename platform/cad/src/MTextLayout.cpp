/*
 * Turns multiline contents into positioned pieces of text with measured widths. Parsed tokens
 * become paragraphs of atoms, a LineBreaker cuts these into lines, and LayOutMText sets baselines
 * from the top down, shifts each line within a column and joins neighbouring atoms of one format
 * into pieces. Atoms are measured before lines are broken, because breaking adds up their widths;
 * the attachment shift comes after the vertical pass, because it depends on the total height.
 * FontOfStyle, TextEm and TextWidth connect a text style to font measurements, and the cap height
 * last asked for is kept per thread.
 */
#include "MTextLayout.h"

#include <acutads.h>
#include <dbsymtb.h>
#include <gm/TextMeasure.h>

#include <algorithm>
#include <cmath>

#include "DatabaseAccess.h"
#include "MTextCodes.h"

namespace gm::cad {
namespace {

using mtext::Justify;
using mtext::Token;
using mtext::TokenKind;

// Single line spacing: baselines 5/3 of the text height apart.
constexpr double kLinePitch = 5.0 / 3.0;
// Slack for comparing widths: sums of advance widths carry rounding errors, and a word that
// exactly fills the line must not wrap because of them.
constexpr double kEpsilon = 1e-9;

// The state that format codes change, copied into each atom as it is read. An index colour and a
// true colour exclude one another: setting either resets the other to -1.
struct Format {
  TextFont font;
  double height = 1.0;
  bool underline = false;
  bool overline = false;
  int align = 0;  // \A: 0 bottom, 1 centre, 2 top
  int colorIndex = -1;
  long trueColor = -1;

  // Equality decides whether neighbouring runs are joined, so a field that affects how a piece is
  // drawn or placed has to be compared here too; otherwise text in a new format would merge into
  // the old run.
  bool operator==(const Format& o) const {
    return font.family == o.font.family && font.bold == o.font.bold && font.italic == o.font.italic &&
           font.widthFactor == o.font.widthFactor && height == o.height && underline == o.underline &&
           overline == o.overline && align == o.align && colorIndex == o.colorIndex && trueColor == o.trueColor;
  }
};

// A run of characters, a run of blanks or one stack, in a single format. A word is whatever lies
// between two blank runs, so it spans several atoms when its format changes midway.
struct Atom {
  enum Kind { kChars, kSpaces, kStack } kind = kChars;
  std::u16string text;
  std::u16string lower;  // stack only
  char16_t stackKind = 0;
  Format format;
  double width = 0;
  double upperWidth = 0, lowerWidth = 0;
};

struct ParagraphStyle {
  bool hasSpacing = false;
  double spacingFactor = 1.0;
  bool exactSpacing = false;
  Justify justify = Justify::kDefault;
};

struct Paragraph {
  std::vector<Atom> atoms;
  ParagraphStyle style;
  double emptyHeight = 1.0;  // the height of a paragraph without characters
};

struct Line {
  std::vector<Atom> atoms;
  ParagraphStyle style;
  double emptyHeight = 1.0;
  bool wrapped = false;      // ended by the reference width, not by a paragraph code
  double width = 0;
  // Distances from the baseline: top upwards, depth downwards, both positive. textHeight is the
  // height that sets the line pitch; beside ordinary text a stack can enlarge top and depth but
  // not textHeight.
  double top = 0, depth = 0, textHeight = 0;
  double x = 0, baseline = 0;
};

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The length of the character at i (2 for a surrogate pair).
size_t CharLength(std::u16string_view s, size_t i) {
  return IsHighSurrogate(s[i]) && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF ? 2 : 1;
}

void Measure(Atom& a) {
  if (a.kind == Atom::kStack) {
    a.upperWidth = TextWidth(a.format.font, a.format.height, a.text);
    a.lowerWidth = TextWidth(a.format.font, a.format.height, a.lower);
    // The parts of a '#' stack stand side by side, so their widths add up; otherwise they lie
    // above each other and the wider one counts. Widths 3 and 2 give 5 for '#' and 3 for the rest.
    a.width = a.stackKind == u'#' ? a.upperWidth + a.lowerWidth : std::max(a.upperWidth, a.lowerWidth);
  } else {
    a.width = TextWidth(a.format.font, a.format.height, a.text);
  }
}

// Appends text to the paragraph, joining it to the last atom of the same kind and format.
void AddText(Paragraph& p, std::u16string_view text, const Format& f) {
  // Each pass takes the longest run of blanks or of other characters. Text split by codes that
  // cancel out, as in ab\L\lcd, ends up in one atom again. Widths stay 0 until ReadParagraphs
  // measures the finished atoms.
  for (size_t i = 0; i < text.size();) {
    const Atom::Kind kind = IsSpace(text[i]) ? Atom::kSpaces : Atom::kChars;
    size_t j = i;
    while (j < text.size() && (IsSpace(text[j]) ? Atom::kSpaces : Atom::kChars) == kind) ++j;
    if (!p.atoms.empty() && p.atoms.back().kind == kind && p.atoms.back().format == f) {
      p.atoms.back().text.append(text.substr(i, j - i));
    } else {
      Atom a;
      a.kind = kind;
      a.format = f;
      a.text = std::u16string(text.substr(i, j - i));
      p.atoms.push_back(std::move(a));
    }
    i = j;
  }
}

// Runs the tokens through two stacks, one of formats and one of paragraph styles, which grow and
// shrink together at braces. The bottom entries are never popped, so back() is valid throughout.
// Empty contents still give one paragraph.
std::vector<Paragraph> ReadParagraphs(const MTextInput& in) {
  std::vector<Paragraph> paragraphs(1);
  Format base;
  base.font = in.font;
  base.height = in.height;
  std::vector<Format> formats{base};
  std::vector<ParagraphStyle> styles(1);
  paragraphs.back().emptyHeight = in.height;
  for (const Token& t : mtext::Parse(in.contents)) {
    // Taken anew for each token, since opening a group can move the vector's elements.
    Format& f = formats.back();
    switch (t.kind) {
      case TokenKind::kText: AddText(paragraphs.back(), t.text, f); break;
      case TokenKind::kParagraphBreak:
        paragraphs.emplace_back();
        paragraphs.back().style = styles.back();
        // An empty paragraph has no atom to take a height from, so it keeps the height in force at
        // the break.
        paragraphs.back().emptyHeight = f.height;
        break;
      case TokenKind::kGroupOpen:
        formats.push_back(f);
        styles.push_back(styles.back());
        break;
      case TokenKind::kGroupClose:
        // A "}" that closes nothing is shown, as drawing files escape it.
        if (formats.size() > 1) {
          formats.pop_back();
          styles.pop_back();
        } else {
          AddText(paragraphs.back(), u"}", f);
        }
        break;
      case TokenKind::kFont:
        f.font.family = t.text;
        if (t.bold >= 0) f.font.bold = t.bold != 0;
        if (t.italic >= 0) f.font.italic = t.italic != 0;
        break;
      // A relative height multiplies the current one: at height 10, \H0.7x gives 7 and a second
      // one 4.9.
      case TokenKind::kHeight: f.height = t.relative ? f.height * t.value : t.value; break;
      case TokenKind::kWidthFactor: f.font.widthFactor = t.relative ? f.font.widthFactor * t.value : t.value; break;
      case TokenKind::kOblique:
      case TokenKind::kTracking:
      case TokenKind::kStrike: break;  // they change no size this host measures
      case TokenKind::kStack: {
        Atom a;
        a.kind = Atom::kStack;
        a.text = t.text;
        a.lower = t.lower;
        a.stackKind = t.stackKind;
        a.format = f;
        paragraphs.back().atoms.push_back(std::move(a));
        break;
      }
      case TokenKind::kAlign: f.align = static_cast<int>(t.value); break;
      case TokenKind::kUnderline: f.underline = t.on; break;
      case TokenKind::kOverline: f.overline = t.on; break;
      case TokenKind::kColorIndex:
        f.colorIndex = static_cast<int>(t.value);
        f.trueColor = -1;
        break;
      case TokenKind::kTrueColor:
        f.trueColor = static_cast<long>(t.value);
        f.colorIndex = -1;
        break;
      case TokenKind::kParagraph: {
        ParagraphStyle& s = styles.back();
        if (t.paragraph.hasSpacing) {
          s.hasSpacing = true;
          s.spacingFactor = t.paragraph.spacingFactor;
          s.exactSpacing = t.paragraph.exactSpacing;
        }
        if (t.paragraph.justify != Justify::kDefault) s.justify = t.paragraph.justify;
        // The code applies to the whole paragraph it stands in, even after some of its text, and
        // to later ones until the group closes. Closing the group does not undo it for the current
        // paragraph.
        paragraphs.back().style = s;
        break;
      }
    }
  }
  for (Paragraph& p : paragraphs)
    for (Atom& a : p.atoms) Measure(a);
  return paragraphs;
}

// Breaks the paragraphs into lines: at paragraph codes, and, with a reference width, at
// spaces; a word wider than the reference width alone is broken between characters.
class LineBreaker {
 public:
  LineBreaker(const MTextInput& in, std::vector<Line>& lines) : m_in(in), m_lines(lines) {}

  void Run(const std::vector<Paragraph>& paragraphs) {
    for (const Paragraph& p : paragraphs) {
      m_style = p.style;
      m_emptyHeight = p.emptyHeight;
      // Needed although EndLine has already begun a line: that one carries the style and empty
      // height of the paragraph before.
      StartLine();
      if (m_in.topToBottom) StackCharacters(p);
      else if (m_in.width > 0) Wrap(p);
      else
        for (const Atom& a : p.atoms) Append(a);
      // Also runs for a paragraph without atoms, which therefore still yields one line.
      EndLine(false);
    }
  }

 private:
  void StartLine() {
    m_currentWidth = 0;
    m_hasContent = false;
    m_current = Line();
    m_current.style = m_style;
    m_current.emptyHeight = m_emptyHeight;
  }

  void EndLine(bool wrapped) {
    m_current.wrapped = wrapped;
    // Spaces where a line wraps take no room.
    if (wrapped)
      while (!m_current.atoms.empty() && m_current.atoms.back().kind == Atom::kSpaces) m_current.atoms.pop_back();
    // Summed again rather than taken from m_currentWidth, which still includes the blanks just
    // dropped.
    m_current.width = 0;
    for (const Atom& a : m_current.atoms) m_current.width += a.width;
    m_lines.push_back(std::move(m_current));
    StartLine();
  }

  void Append(const Atom& a) {
    m_currentWidth += a.width;
    // Blanks alone are not content: a line holding nothing else is not ended to make room for a
    // word.
    m_hasContent = m_hasContent || a.kind != Atom::kSpaces;
    if (!m_current.atoms.empty() && a.kind != Atom::kStack && m_current.atoms.back().kind == a.kind &&
        m_current.atoms.back().format == a.format) {
      m_current.atoms.back().text += a.text;
      m_current.atoms.back().width += a.width;
    } else {
      m_current.atoms.push_back(a);
    }
  }

  bool HasContent() const { return m_hasContent; }
  double ContentWidth() const { return m_currentWidth; }

  // Puts each character and each stack on a line of its own. Lines before the last count as
  // wrapped, so a blank among them is dropped and leaves an empty line of the paragraph's
  // emptyHeight: "A B" gives A, an empty line and B.
  void StackCharacters(const Paragraph& p) {
    bool first = true;
    for (const Atom& a : p.atoms) {
      if (a.kind == Atom::kStack) {
        if (!first) EndLine(true);
        Append(a);
        first = false;
        continue;
      }
      for (size_t i = 0; i < a.text.size();) {
        const size_t n = CharLength(a.text, i);
        if (!first) EndLine(true);
        Append(Piece(a, a.text.substr(i, n)));
        first = false;
        i += n;
      }
    }
  }

  static Atom Piece(const Atom& a, std::u16string_view text) {
    Atom piece;
    piece.kind = a.kind;
    piece.format = a.format;
    piece.text = std::u16string(text);
    Measure(piece);
    return piece;
  }

  void Wrap(const Paragraph& p) {
    // The slack grows with widths above 1: a width of 500 allows 5e-7 more, a width of 0.5 allows
    // 1e-9.
    const double limit = m_in.width + kEpsilon * std::max(1.0, m_in.width);
    size_t i = 0;
    while (i < p.atoms.size()) {
      // One word (atoms without spaces) and the spaces after it.
      size_t wordEnd = i;
      double wordWidth = 0;
      while (wordEnd < p.atoms.size() && p.atoms[wordEnd].kind != Atom::kSpaces) wordWidth += p.atoms[wordEnd++].width;
      // Moves the whole word to a fresh line first; the next test then sees the new width and cuts
      // the word only if it is still too wide. At width 10 with 7 used, a word of 5 moves down
      // whole, while one of 12 moves down and is then cut.
      if (wordEnd > i && HasContent() && ContentWidth() + wordWidth > limit) EndLine(true);
      if (ContentWidth() + wordWidth > limit) {
        BreakWord(p, i, wordEnd, limit);
      } else {
        for (size_t k = i; k < wordEnd; ++k) Append(p.atoms[k]);
      }
      // Blanks go on the current line even beyond the limit; if the next word then wraps, EndLine
      // drops them.
      size_t spaceEnd = wordEnd;
      while (spaceEnd < p.atoms.size() && p.atoms[spaceEnd].kind == Atom::kSpaces) Append(p.atoms[spaceEnd++]);
      i = spaceEnd;
    }
  }

  // A word too wide for a line of its own goes on character by character.
  void BreakWord(const Paragraph& p, size_t from, size_t to, double limit) {
    for (size_t k = from; k < to; ++k) {
      const Atom& a = p.atoms[k];
      if (a.kind == Atom::kStack) {
        if (HasContent() && ContentWidth() + a.width > limit) EndLine(true);
        Append(a);
        continue;
      }
      for (size_t i = 0; i < a.text.size();) {
        const size_t n = CharLength(a.text, i);
        Atom c = Piece(a, std::u16string_view(a.text).substr(i, n));
        // A character wider than the limit still goes on a line without content; without the
        // HasContent test it would leave an empty line before it.
        if (HasContent() && ContentWidth() + c.width > limit) EndLine(true);
        Append(c);
        i += n;
      }
    }
  }

  const MTextInput& m_in;
  std::vector<Line>& m_lines;
  Line m_current;
  double m_currentWidth = 0;
  bool m_hasContent = false;
  ParagraphStyle m_style;
  double m_emptyHeight = 1.0;
};

// Where a stack's parts sit: both have the current height, the upper one above and the
// lower one below the middle of the line's capital height (a fraction bar leaves a gap).
struct StackPlace {
  double upperBaseline, lowerBaseline, lowerX, upperX;
};

// Offsets are from the line's baseline. With line and text height 1, a '^' stack gets baselines
// 0.5 and -0.5; a bar moves them to 0.6 and -0.6, which leaves 0.2 between the parts.
StackPlace PlaceStack(const Atom& a, double lineHeight) {
  const double s = a.format.height;
  const double middle = lineHeight / 2;
  const double gap = a.stackKind == u'/' ? 0.1 * s : 0.0;
  StackPlace place{middle + gap, middle - gap - s, 0, 0};
  if (a.stackKind == u'#') place.lowerX = a.upperWidth;
  if (a.stackKind == u'/') {
    place.upperX = (a.width - a.upperWidth) / 2;
    place.lowerX = (a.width - a.lowerWidth) / 2;
  }
  return place;
}

// Ordinary text sets the height; stacks count only when there is none, and emptyHeight serves a
// line without atoms.
void MeasureLineHeights(Line& line) {
  double h = 0;
  for (const Atom& a : line.atoms)
    if (a.kind != Atom::kStack) h = std::max(h, a.format.height);
  if (h <= 0) {
    for (const Atom& a : line.atoms) h = std::max(h, a.format.height);
    if (h <= 0) h = line.emptyHeight;
  }
  line.textHeight = h;
  line.top = h;
  line.depth = 0;
  for (const Atom& a : line.atoms) {
    if (a.kind != Atom::kStack) continue;
    const StackPlace place = PlaceStack(a, h);
    // A missing part must not enlarge the line. With height 1 throughout, a '^' stack with both
    // parts gives top 1.5 and depth 0.5.
    if (!a.text.empty()) line.top = std::max(line.top, place.upperBaseline + a.format.height);
    if (!a.lower.empty()) line.depth = std::max(line.depth, -place.lowerBaseline);
  }
}

// How far a run smaller than its line is raised: a run of 2 in a line of 4 goes up by 1 when
// centred and by 2 at the top.
double AlignShift(const Atom& a, double lineHeight) {
  switch (a.format.align) {
    case 1: return (lineHeight - a.format.height) / 2;
    case 2: return lineHeight - a.format.height;
    default: return 0;
  }
}

void AddPiece(MTextLayout& out, const Atom& a, std::u16string_view text, double x, double baseline, double width) {
  if (text.empty()) return;
  MTextPiece piece;
  piece.x = x;
  piece.baseline = baseline;
  piece.width = width;
  piece.text = std::u16string(text);
  piece.font = a.format.font;
  piece.height = a.format.height;
  piece.underline = a.format.underline;
  piece.overline = a.format.overline;
  piece.colorIndex = a.format.colorIndex;
  piece.trueColor = a.format.trueColor;
  out.pieces.push_back(std::move(piece));
}

}  // namespace

// Starts from Arial and replaces it by the style's face or, failing that, by its font file; an id
// that yields no text style leaves Arial at width factor 1.
TextFont FontOfStyle(AcDbObjectId styleId) {
  TextFont font;
  font.family = u"Arial";
  auto* pStyle = AcDbTextStyleTableRecord::cast(DatabaseAccess::Object(styleId));
  if (!pStyle) return font;
  font.widthFactor = pStyle->xScale() > 0 ? pStyle->xScale() : 1.0;
  ACHAR* pFace = nullptr;
  int charset = 0, pitch = 0;
  if (pStyle->font(pFace, font.bold, font.italic, charset, pitch) == Acad::eOk && pFace && *pFace) {
    font.family = pFace;
  } else {
    // The font file's name stands for its family ("arial.ttf": arial).
    const ACHAR* pFile = nullptr;
    if (pStyle->fileName(pFile) == Acad::eOk && pFile && *pFile) {
      std::u16string_view file(pFile);
      const size_t slash = file.find_last_of(u"\\/");
      if (slash != std::u16string_view::npos) file.remove_prefix(slash + 1);
      const size_t dot = file.rfind(u'.');
      if (dot != std::u16string_view::npos && dot > 0) file = file.substr(0, dot);
      if (!file.empty()) font.family = std::u16string(file);
    }
  }
  // The face name is the caller's to free, also when it was empty and the file name was used
  // instead.
  if (pFace) acutDelString(pFace);
  return font;
}

// Converts a cap height to an em size: with capitals 0.7 em high, a height of 7 needs an em of 10.
double TextEm(const TextFont& font, double height) {
  // The last font asked for: texts measure many pieces of one font in a row.
  thread_local TextFont last;
  thread_local double lastCapHeight = 0;
  // A kept value of 0 means that nothing was asked yet. The width factor is not compared, because
  // it does not change the cap height.
  if (lastCapHeight <= 0 || font.family != last.family || font.bold != last.bold || font.italic != last.italic) {
    last = font;
    lastCapHeight = FontCapHeightEm(font.family, font.bold, font.italic);
  }
  return height / lastCapHeight;
}

double TextWidth(const TextFont& font, double height, std::u16string_view text) {
  if (text.empty()) return 0;
  return MeasureTextWidthPoints(font.family, TextEm(font, height), font.bold, font.italic, text) * font.widthFactor;
}

MTextLayout LayOutMText(const MTextInput& in) {
  MTextLayout out;
  const std::vector<Paragraph> paragraphs = ReadParagraphs(in);
  // One paragraph without atoms leaves the result marked empty. Two empty paragraphs, as from a
  // lone \P, go on and give the height of two blank lines.
  if (std::all_of(paragraphs.begin(), paragraphs.end(), [](const Paragraph& p) { return p.atoms.empty(); }) &&
      paragraphs.size() == 1)
    return out;

  std::vector<Line> lines;
  LineBreaker(in, lines).Run(paragraphs);

  // Vertical: the first line's top at 0, baselines one pitch apart.
  double bottom = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    MeasureLineHeights(line);
    if (i == 0) {
      line.baseline = -line.top;
    } else {
      const double factor = line.style.hasSpacing ? line.style.spacingFactor : in.spacingFactor;
      const bool exact = line.style.hasSpacing ? line.style.exactSpacing : in.exactSpacing;
      // Exact spacing follows the entity's height whatever the line holds: height 3 and factor 1
      // put baselines 5 apart. Otherwise the line's own text height counts, so a line of height 6
      // sits 10 below the one before.
      line.baseline = lines[i - 1].baseline - kLinePitch * factor * (exact ? in.height : line.textHeight);
    }
    bottom = std::min(bottom, line.baseline - line.depth);
  }
  out.actualHeight = -bottom;
  for (const Line& line : lines) out.actualWidth = std::max(out.actualWidth, line.width);

  // Horizontal: lines in a column of the reference width (or the widest line), placed
  // by the attachment or the paragraph's alignment.
  const int column = (in.attachment - 1) % 3, row = (in.attachment - 1) / 3;
  const double columnWidth = in.width > 0 ? std::max(in.width, 0.0) : out.actualWidth;
  // Attachment 5 gives column 1 and row 1: the column reaches half its width to either side of the
  // origin, and the lines are raised by half the total height.
  const double columnLeft = column == 0 ? 0 : column == 1 ? -columnWidth / 2 : -columnWidth;
  const double dy = row == 0 ? 0 : row == 1 ? out.actualHeight / 2 : out.actualHeight;
  out.empty = false;
  out.minX = out.minY = 1e300;
  out.maxX = out.maxY = -1e300;
  for (Line& line : lines) {
    int align = column;
    switch (line.style.justify) {
      case Justify::kLeft: align = 0; break;
      case Justify::kCentre: align = 1; break;
      case Justify::kRight: align = 2; break;
      // A wrapped justified line counts as reaching the column's right edge in the box, while its
      // pieces start at the left with their measured widths. The paragraph's last line is treated
      // as left aligned.
      case Justify::kJustified: align = line.wrapped ? -1 : 0; break;
      case Justify::kDefault: break;
    }
    const double spare = columnWidth - line.width;
    line.x = columnLeft + (align == 1 ? spare / 2 : align == 2 ? spare : 0);
    line.baseline += dy;
    const double lineRight = align == -1 ? columnLeft + columnWidth : line.x + line.width;
    out.minX = std::min(out.minX, line.x);
    out.maxX = std::max(out.maxX, lineRight);
    out.minY = std::min(out.minY, line.baseline - line.depth);
    out.maxY = std::max(out.maxY, line.baseline + line.top);

    // Pieces: one per run of one format; a stack gives one per part.
    double x = line.x;
    const Format* pLastFormat = nullptr;
    for (const Atom& a : line.atoms) {
      if (a.kind == Atom::kStack) {
        const StackPlace place = PlaceStack(a, line.textHeight);
        AddPiece(out, a, a.text, x + place.upperX, line.baseline + place.upperBaseline, a.upperWidth);
        AddPiece(out, a, a.lower, x + place.lowerX, line.baseline + place.lowerBaseline, a.lowerWidth);
        // The last piece now belongs to a stack, so text after it must start a new one even in the
        // same format.
        pLastFormat = nullptr;
      } else if (pLastFormat && *pLastFormat == a.format) {
        // Words and blanks of one format become one piece: "ab", " " and "cd" give "ab cd" with
        // their widths added.
        out.pieces.back().text += a.text;
        out.pieces.back().width += a.width;
      } else {
        AddPiece(out, a, a.text, x, line.baseline + AlignShift(a, line.textHeight), a.width);
        pLastFormat = &a.format;
      }
      x += a.width;
    }
  }
  return out;
}

}  // namespace gm::cad
