// The layout engine of multiline text: contents with their format codes laid out into
// lines of measured pieces, as the host draws them. Sizes follow the host's rules: a text
// height is the height of capital letters; single line spacing puts baselines 5/3 of the
// line's text height apart (times the spacing factor); a stack's parts have the current
// height and sit above and below the middle of the line. Widths are the fonts' advance
// widths (no kerning), measured with the real fonts through the font stand-in; descenders
// do not count towards heights.
#pragma once
#include <dbmain.h>

class AcDbMText;

#include <string>
#include <string_view>
#include <vector>

namespace gm::cad {

// The font a text style stands for: its TrueType face, or the name of its font file.
struct TextFont {
  std::u16string family;
  bool bold = false;
  bool italic = false;
  double widthFactor = 1.0;
};
TextFont FontOfStyle(AcDbObjectId styleId);

// Width of a line of plain text with capital height `height`, and the em that height
// stands for in that font.
double TextEm(const TextFont& font, double height);
double TextWidth(const TextFont& font, double height, std::u16string_view text);

struct MTextInput {
  std::u16string_view contents;
  TextFont font;
  double height = 1.0;      // capital height of the text
  double width = 0.0;       // reference width; 0: lines break only at paragraph codes
  double spacingFactor = 1.0;
  bool exactSpacing = false;
  int attachment = 1;       // 1..9, as AcDbMText::AttachmentPoint
  bool topToBottom = false; // one character below the other
};

// A piece of one line in one format, placed in the text's own coordinates: x along its
// direction, y across, the origin at the attachment point.
struct MTextPiece {
  double x = 0;
  double baseline = 0;
  double width = 0;
  std::u16string text;
  TextFont font;
  double height = 0;
  bool underline = false;
  bool overline = false;
  int colorIndex = -1;      // -1: the text's own colour
  long trueColor = -1;      // 0xRRGGBB, or -1
};

struct MTextLayout {
  std::vector<MTextPiece> pieces;
  double actualWidth = 0;
  double actualHeight = 0;
  // The box of the laid-out lines in the text's own coordinates (empty without lines).
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool empty = true;
};

MTextLayout LayOutMText(const MTextInput& input);

// What a multiline text entity lays out: its contents (a view into the entity, valid while
// it stays open and unchanged), its style's font, its heights, width and attachment.
MTextInput MTextInputOf(const AcDbMText& text);

}  // namespace gm::cad
