/*
 * Supplies simple linetype definitions from built-in text or from a file on disk. ReadLinetypeFile
 * picks the text and a scale, and ParseLinetypes goes through it line by line, pairing a name line
 * with the pattern line after it. Both append to the caller's vector without clearing it, and on
 * an error the entries added so far remain, including the one being filled.
 */
#include "LinetypeFiles.h"

#include <gm/Utf.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "DatabaseAccess.h"

namespace gm::cad {

namespace {

// The host's standard simple linetypes (lengths in inches): each family in its normal,
// half-size (2) and double-size (X2) form.
const char kStandardLinetypes[] = R"(;; Standard linetypes
*BORDER,Border __ __ . __ __ . __ __ . __ __ . __ __ .
A,.5,-.25,.5,-.25,0,-.25
*BORDER2,Border (.5x) __.__.__.__.__.__.__.__.__.__.__.
A,.25,-.125,.25,-.125,0,-.125
*BORDERX2,Border (2x) ____  ____  .  ____  ____  .  ___
A,1.0,-.5,1.0,-.5,0,-.5
*CENTER,Center ____ _ ____ _ ____ _ ____ _ ____ _ ____
A,1.25,-.25,.25,-.25
*CENTER2,Center (.5x) ___ _ ___ _ ___ _ ___ _ ___ _ ___
A,.75,-.125,.125,-.125
*CENTERX2,Center (2x) ________  __  ________  __  _____
A,2.5,-.5,.5,-.5
*DASHDOT,Dash dot __ . __ . __ . __ . __ . __ . __ . __
A,.5,-.25,0,-.25
*DASHDOT2,Dash dot (.5x) _._._._._._._._._._._._._._._.
A,.25,-.125,0,-.125
*DASHDOTX2,Dash dot (2x) ____  .  ____  .  ____  .  ___
A,1.0,-.5,0,-.5
*DASHED,Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _
A,.5,-.25
*DASHED2,Dashed (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _
A,.25,-.125
*DASHEDX2,Dashed (2x) ____  ____  ____  ____  ____  ___
A,1.0,-.5
*DIVIDE,Divide ____ . . ____ . . ____ . . ____ . . ____
A,.5,-.25,0,-.25,0,-.25
*DIVIDE2,Divide (.5x) __..__..__..__..__..__..__..__.._
A,.25,-.125,0,-.125,0,-.125
*DIVIDEX2,Divide (2x) ________  .  .  ________  .  .  _
A,1.0,-.5,0,-.5,0,-.5
*DOT,Dot . . . . . . . . . . . . . . . . . . . . . . . .
A,0,-.25
*DOT2,Dot (.5x) ........................................
A,0,-.125
*DOTX2,Dot (2x) .  .  .  .  .  .  .  .  .  .  .  .  .  .
A,0,-.5
*HIDDEN,Hidden __ __ __ __ __ __ __ __ __ __ __ __ __ __
A,.25,-.125
*HIDDEN2,Hidden (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _
A,.125,-.0625
*HIDDENX2,Hidden (2x) ____ ____ ____ ____ ____ ____ ____
A,.5,-.25
*PHANTOM,Phantom ______  __  __  ______  __  __  ______
A,1.25,-.25,.25,-.25,.25,-.25
*PHANTOM2,Phantom (.5x) ___ _ _ ___ _ _ ___ _ _ ___ _ _
A,.625,-.125,.125,-.125,.125,-.125
*PHANTOMX2,Phantom (2x) ____________    ____    ____    _
A,2.5,-.5,.5,-.5,.5,-.5
)";

// Succeeds only if the whole trimmed field is a number, so an empty field, as in "A,.5,,-.25",
// fails.
bool ParseNumber(std::string_view text, double& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  // std::from_chars takes a leading minus but no plus, so the plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // ".5" and "-.5" are numbers in linetype files.
  std::string s;
  if (!text.empty() && text[0] == '-') {
    s.push_back('-');
    text.remove_prefix(1);
  }
  // The zero goes between sign and point: "-.25" becomes "-0.25".
  if (!text.empty() && text[0] == '.') s.push_back('0');
  s.append(text);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // Checking that parsing reached the end rejects trailing text, as in ".5x".
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

bool ParseLinetypes(const std::string& text, double scale, std::vector<LinetypeDefinition>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // The definition still waiting for its pattern line, or null when a name line must come next.
  LinetypeDefinition* pending = nullptr;
  while (std::getline(in, line)) {
    ++number;
    // Files are opened in binary mode, so lines ending in CR LF still carry the CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '*') {
      const size_t comma = line.find(',');
      LinetypeDefinition def;
      // The count leaves out the asterisk: in "*DASHED,Dashed" the comma is at 7, so six
      // characters from index 1 give "DASHED". Without a comma the rest of the line is the name
      // and the description stays empty.
      def.name = gm::FromUtf8(line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1));
      if (comma != std::string::npos) def.description = gm::FromUtf8(line.substr(comma + 1));
      out.push_back(def);
      // Points into the vector, whose next push_back may move its elements. That happens only at
      // another name line, which sets the pointer anew.
      pending = &out.back();
      continue;
    }
    // The size test comes before line[1] is read. A second pattern line for the same name also
    // ends here, since pending is null by then.
    if (!pending || line.size() < 2 || (line[0] != 'A' && line[0] != 'a') || line[1] != ',') {
      error = "line " + std::to_string(number) + ": expected a pattern line \"A,...\" after a linetype name";
      return false;
    }
    std::string_view rest(line);
    rest.remove_prefix(2);
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      double value = 0.0;
      const std::string_view field = rest.substr(0, comma);
      // Tested before the number, so that a bracketed shape or text gets its own message instead
      // of "not a number".
      if (field.find('[') != std::string_view::npos) {
        error = "line " + std::to_string(number) + ": complex linetypes (shapes and texts) are not supported";
        return false;
      }
      if (!ParseNumber(field, value)) {
        error = "line " + std::to_string(number) + ": \"" + std::string(field) + "\" is not a number";
        return false;
      }
      // The sign survives scaling: with 25.4, ".5,-.25" is stored as 12.7 and -6.35.
      pending->dashes.push_back(value * scale);
      if (comma == std::string_view::npos) break;
      // After a trailing comma nothing is left, so the loop ends without adding a dash.
      rest.remove_prefix(comma + 1);
    }
    // Counted once the line is read: twelve values pass, thirteen fail, and by then they are
    // already in the definition.
    if (pending->dashes.size() > 12) {
      error = "line " + std::to_string(number) + ": more than 12 dashes";
      return false;
    }
    pending = nullptr;
  }
  return true;
}

Acad::ErrorStatus ReadLinetypeFile(const std::u16string& fileName, std::vector<LinetypeDefinition>& out) {
  std::string error;
  // Built-in names are tested before the disk is tried, so a file found under one of these names
  // is not opened.
  if (SameName(fileName, u"default.lin") || SameName(fileName, u"acad.lin"))
    return ParseLinetypes(kStandardLinetypes, 1.0, out, error) ? Acad::eOk : Acad::eInvalidInput;
  if (SameName(fileName, u"acadiso.lin"))
    return ParseLinetypes(kStandardLinetypes, 25.4, out, error) ? Acad::eOk : Acad::eInvalidInput;
  std::ifstream in(gm::ToUtf8(fileName), std::ios::binary);
  if (!in) return Acad::eFileNotFound;
  std::stringstream text;
  text << in.rdbuf();
  // Values from disk are kept as written, with no unit conversion. A file with no definitions
  // gives eOk and adds nothing.
  return ParseLinetypes(text.str(), 1.0, out, error) ? Acad::eOk : Acad::eInvalidInput;
}

}  // namespace gm::cad
