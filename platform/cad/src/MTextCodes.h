// The format codes of multiline text, read into tokens. One reader serves measuring,
// exploding and writing drawing files. Contents come from anyone's drawing: a code that
// cannot be read is kept as text (its backslash shown), never refused.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gm::cad::mtext {

enum class TokenKind {
  kText,            // characters to show (escapes decoded); also a code that could not be read
  kParagraphBreak,  // \P, \N (column break) and a line feed
  kGroupOpen,       // {
  kGroupClose,      // }
  kFont,            // \fName|b1|i0|c0|p34;
  kHeight,          // \H2.5; or \H0.7x;
  kWidthFactor,     // \W0.8;
  kOblique,         // \Q15;
  kTracking,        // \T1.1;
  kStack,           // \Stop^bottom; \Stop/bottom; \Stop#bottom;
  kAlign,           // \A0; \A1; \A2;
  kUnderline,       // \L on, \l off
  kOverline,        // \O on, \o off
  kStrike,          // \K on, \k off
  kColorIndex,      // \C1;
  kTrueColor,       // \c16711680;
  kParagraph,       // \p...;
};

enum class Justify { kDefault, kLeft, kCentre, kRight, kJustified };

// What a \p code sets; fields it does not name stay unset.
struct ParagraphCode {
  bool hasSpacing = false;
  double spacingFactor = 1.0;  // sm: a multiple of single spacing
  bool exactSpacing = false;   // se: exactly; sa/sm: at least
  Justify justify = Justify::kDefault;
};

struct Token {
  TokenKind kind = TokenKind::kText;
  size_t begin = 0;  // where the token lies in the contents
  size_t end = 0;
  // Text: the characters. Font: the face name. Stack: the upper part.
  std::u16string text;
  std::u16string lower;     // Stack: the lower part
  char16_t stackKind = 0;   // Stack: '^' tolerance, '/' horizontal bar, '#' diagonal
  bool unreadCode = false;  // Text: a code that could not be read, shown as written
  bool on = false;          // Underline, Overline, Strike
  bool relative = false;    // Height: a factor of the current height ("x")
  double value = 0;         // Height, WidthFactor, Oblique, Tracking, Align, ColorIndex, TrueColor
  // Font: the flags the code names (-1 when it leaves them as they are).
  int bold = -1, italic = -1, charset = -1, pitch = -1;
  ParagraphCode paragraph;
};

// The code unit a \U+XXXX escape names when its "U" stands at `at`; -1 when none does
// (four hexadecimal digits, not 0).
int UnicodeEscapeAt(std::u16string_view text, size_t at);

// A single-line text with its \U+XXXX escapes decoded, as hosts show TEXT entities.
std::u16string DecodeUnicodeEscapes(std::u16string_view text);

// Reads the contents into tokens, in order; neighbouring characters form one text token.
std::vector<Token> Parse(std::u16string_view contents);

// The contents as a drawing file should hold them: codes that could not be read are
// escaped so that every reader shows them as this host does, a stray "}" is escaped and
// groups left open are closed. Readable contents come back unchanged.
std::u16string ForFile(std::u16string_view contents);

// The contents cut into pieces of at most maxPiece characters for the groups of a
// drawing file, never inside a code, an escape or a surrogate pair (a single code longer
// than a piece is cut where it must be).
std::vector<std::u16string_view> SplitForFile(std::u16string_view contents, size_t maxPiece);

}  // namespace gm::cad::mtext
