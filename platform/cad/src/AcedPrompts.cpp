// Prompts for texts, keywords, numbers, points, distances and angles. Input that
// is not what the prompt asks for gets the host's message and the prompt again.
#include <acedads.h>
#include <adscodes.h>
#include <gm/HostFace.h>

#include "EditorInput.h"
#include "EditorText.h"
#include "Prompts.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace gm::cad {
namespace {

// Carries data between separate calls: next holds the options acedInitGet sets for the following
// prompt, and keyword holds the answer that acedGetInput hands out.
struct PromptState {
  InputControl next;
  std::u16string keyword;
  bool hasKeyword = false;
};

PromptState& State() {
  static PromptState state;
  return state;
}

std::u16string PromptText(const ACHAR* prompt) { return prompt ? prompt : u""; }

// A real in the C locale's form; no other characters allowed.
bool ParseReal(const std::u16string& text, double& value) {
  if (text.empty() || text.size() > 64) return false;
  std::string ascii;
  for (char16_t c : text) {
    // Checked before the cast, which would otherwise cut a wide character down to some unrelated
    // ASCII one.
    if (c > 0x7F) return false;
    ascii += static_cast<char>(c);
  }
  const char* first = ascii.c_str();
  // from_chars does not accept a leading plus sign.
  if (*first == '+') ++first;
  const char* last = ascii.c_str() + ascii.size();
  const auto result = std::from_chars(first, last, value);
  // The number must use up the whole text, so "12abc" fails. The finite check turns away "inf" and
  // "nan", which from_chars can read.
  return result.ec == std::errc() && result.ptr == last && std::isfinite(value);
}

// Reads "x,y" or "x,y,z"; a missing z becomes 0. A fourth part fails, because "3,4" left over for
// z is not a number. The point may be partly written when this returns false.
bool ParseCoordinates(const std::u16string& text, ads_point point, bool& is3d) {
  size_t comma1 = text.find(u',');
  if (comma1 == std::u16string::npos) return false;
  size_t comma2 = text.find(u',', comma1 + 1);
  is3d = comma2 != std::u16string::npos;
  const std::u16string x = text.substr(0, comma1);
  const std::u16string y = text.substr(comma1 + 1, is3d ? comma2 - comma1 - 1 : std::u16string::npos);
  point[2] = 0;
  return ParseReal(Trim(x), point[0]) && ParseReal(Trim(y), point[1]) &&
         (!is3d || ParseReal(Trim(text.substr(comma2 + 1)), point[2]));
}

void LastPoint(ads_point point) {
  resbuf rb{};
  if (acedGetVar(u"LASTPOINT", &rb) == RTNORM && rb.restype == RT3DPOINT) {
    for (int i = 0; i < 3; ++i) point[i] = rb.resval.rpoint[i];
  } else {
    // When the variable cannot be read, relative input counts from the origin.
    point[0] = point[1] = point[2] = 0;
  }
}

void SetLastPoint(const ads_point point) {
  resbuf rb{};
  rb.restype = RT3DPOINT;
  for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = point[i];
  acedSetVar(u"LASTPOINT", &rb);
}

// Plain coordinates are absolute, while a leading @ counts from LASTPOINT. With a last point of
// (5, 5, 0), "@" gives that point again, "@3,4" gives (8, 9, 0) and "@10<90" gives (5, 15, 0) up
// to rounding.
bool ParsePoint(const std::u16string& input, ads_point point) {
  const std::u16string text = Trim(input);
  if (text.empty()) return false;
  if (text[0] != u'@') {
    bool is3d = false;
    return ParseCoordinates(text, point, is3d);
  }
  ads_point last;
  LastPoint(last);
  const std::u16string rest = text.substr(1);
  if (rest.empty()) {
    std::memcpy(point, last, sizeof(ads_point));
    return true;
  }
  const size_t angle = rest.find(u'<');
  if (angle != std::u16string::npos) {
    double distance = 0;
    double degrees = 0;
    if (!ParseReal(Trim(rest.substr(0, angle)), distance) || !ParseReal(Trim(rest.substr(angle + 1)), degrees))
      return false;
    const double radians = degrees * std::numbers::pi / 180.0;
    point[0] = last[0] + distance * std::cos(radians);
    point[1] = last[1] + distance * std::sin(radians);
    // A distance and angle move only in the XY plane, so the last z is kept.
    point[2] = last[2];
    return true;
  }
  ads_point delta;
  bool is3d = false;
  if (!ParseCoordinates(rest, delta, is3d)) return false;
  for (int i = 0; i < 3; ++i) point[i] = last[i] + delta[i];
  return true;
}

// kNotAValue lets the input still be tried as a keyword, while kRefused means it was a value of
// the right kind that broke a limit.
enum class Parsed { kValue, kRefused, kNotAValue };

// The loop every value prompt runs. parse reads the input; it says kRefused after
// writing its own message.
int AskValue(const std::u16string& prompt, const InputControl& control, const std::u16string& invalidMessage,
             const std::function<Parsed(const std::u16string&)>& parse) {
  for (;;) {
    std::u16string text;
    if (ReadItem(prompt, InputRule::kBlankEnds, text) != RTNORM) return RTCAN;
    if (text.empty()) {
      // With RSG_NONULL an empty answer repeats the prompt without a message.
      if (control.flags & RSG_NONULL) continue;
      return RTNONE;
    }
    const Parsed parsed = parse(text);
    if (parsed == Parsed::kValue) return RTNORM;
    if (parsed == Parsed::kRefused) continue;
    // Keywords are tried only after the input failed as a value, so a number wins over a keyword
    // spelled the same. With RSG_OTHER any such text is returned and the invalid message is not
    // reached.
    if (const int keyword = KeywordResult(control, text)) return keyword;
    WriteCommandLine(invalidMessage);
  }
}

// The checks of RSG_NOZERO and RSG_NONEG; false after writing the message.
bool AcceptNumber(const InputControl& control, double value) {
  if ((control.flags & RSG_NOZERO) && value == 0) {
    WriteCommandLine(u"\nValue must be nonzero.");
    return false;
  }
  if ((control.flags & RSG_NONEG) && value < 0) {
    WriteCommandLine(u"\nValue must be positive.");
    return false;
  }
  return true;
}

// Copies an answer into the caller's buffer; RTINPUTTRUNCATED (with the cut text)
// when it does not fit.
int CopyAnswer(const std::u16string& text, ACHAR* buffer, size_t size, int result) {
  if (!buffer || size == 0) return RTERROR;
  // One place is kept for the terminator: "Layer" in a buffer of 4 becomes "Lay" and reports
  // RTINPUTTRUNCATED.
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n * sizeof(ACHAR));
  buffer[n] = 0;
  return n < text.size() ? RTINPUTTRUNCATED : result;
}

double Distance(const ads_point a, const ads_point b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Asks for the second point of a distance or an angle that the user began with a point.
int AskSecondPoint(ads_point second) {
  // A fresh control keeps the first prompt's keywords and other flags away from this one; an empty
  // answer just asks again.
  InputControl control;
  control.flags = RSG_NONULL;
  return AskPoint(u"\nSpecify second point: ", control, second);
}

}  // namespace

// Hands over the options and resets them, so they hold for one prompt only. It also marks the last
// keyword as gone, so acedGetInput cannot return an answer from an earlier prompt. Each prompt
// calls it once, before reading input.
InputControl TakeInputControl() {
  InputControl control = std::move(State().next);
  State().next = InputControl{};
  State().hasKeyword = false;
  return control;
}

void SetInputKeyword(const std::u16string& keyword) {
  State().keyword = keyword;
  State().hasKeyword = true;
}

// Returns RTKWORD after storing the answer for acedGetInput, or 0 when the input is no keyword. A
// match stores the text Match yields, whereas RSG_OTHER stores the input as typed.
int KeywordResult(const InputControl& control, const std::u16string& input) {
  std::u16string keyword;
  if (control.keywords.Match(input, keyword)) {
    SetInputKeyword(keyword);
    return RTKWORD;
  }
  if (control.flags & RSG_OTHER) {
    SetInputKeyword(input);
    return RTKWORD;
  }
  return 0;
}

// The caller's result and LASTPOINT change only on RTNORM, so a cancelled or keyword answer leaves
// both alone. Updating LASTPOINT here lets the next prompt take input relative to this point.
int AskPoint(const std::u16string& prompt, const InputControl& control, ads_point result) {
  ads_point point;
  const int rc = AskValue(prompt, control, u"\nInvalid point.",
                          [&](const std::u16string& text) { return ParsePoint(text, point) ? Parsed::kValue : Parsed::kNotAValue; });
  if (rc == RTNORM) {
    std::memcpy(result, point, sizeof(ads_point));
    SetLastPoint(point);
  }
  return rc;
}

}  // namespace gm::cad

using namespace gm::cad;

int acedInitGet(int val, const ACHAR* kwl) {
  InputControl control;
  control.flags = val;
  if (kwl && !control.keywords.Parse(kwl)) {
    // A keyword list that does not parse also clears the options, so the next prompt does not run
    // with those of an earlier call.
    State().next = InputControl{};
    return RTERROR;
  }
  State().next = std::move(control);
  return RTNORM;
}

int acedGetInput(ACHAR* str, size_t bufsize) {
  // Reading does not clear the keyword, so it can be fetched again, for example with a larger
  // buffer after a truncated answer, until the next prompt starts.
  if (!State().hasKeyword) return RTERROR;
  return CopyAnswer(State().keyword, str, bufsize, RTNORM);
}

int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufsize) {
  // The options are taken and dropped, so that they do not carry over to a later prompt.
  TakeInputControl();
  std::u16string text;
  if (ReadItem(PromptText(prompt), cronly ? InputRule::kLineEnds : InputRule::kBlankEnds, text) != RTNORM)
    return RTCAN;
  // An empty text is a valid answer here and gives RTNORM, not RTNONE.
  return CopyAnswer(text, result, bufsize, RTNORM);
}

int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t bufsize) {
  const InputControl control = TakeInputControl();
  // With no keywords and no RSG_OTHER, no typed text could ever be accepted, so the call fails at
  // once.
  if (control.keywords.Empty() && !(control.flags & RSG_OTHER)) return RTERROR;
  for (;;) {
    std::u16string text;
    if (ReadItem(PromptText(prompt), InputRule::kBlankEnds, text) != RTNORM) return RTCAN;
    if (text.empty()) {
      if (control.flags & RSG_NONULL) continue;
      if (result && bufsize) result[0] = 0;
      return RTNONE;
    }
    std::u16string keyword;
    // The keyword goes straight to the caller's buffer with RTNORM; acedGetInput is not involved,
    // unlike in the value prompts.
    if (control.keywords.Match(text, keyword)) return CopyAnswer(keyword, result, bufsize, RTNORM);
    if (control.flags & RSG_OTHER) return CopyAnswer(text, result, bufsize, RTNORM);
    WriteCommandLine(u"\nInvalid option keyword.");
  }
}

int acedGetInt(const ACHAR* prompt, int* result) {
  const InputControl control = TakeInputControl();
  int value = 0;
  const int rc = AskValue(PromptText(prompt), control, u"\nRequires an integer value.", [&](const std::u16string& text) {
    double real = 0;
    // Whole numbers written as reals, such as "5.0" or "1e3", are refused as well.
    if (!ParseReal(text, real) || real != std::floor(real) || text.find_first_of(u".eE") != std::u16string::npos)
      return Parsed::kNotAValue;
    // Only the 16-bit range is accepted; 40000 gets its own message and the prompt again, without
    // being tried as a keyword.
    if (real < -32768 || real > 32767) {
      WriteCommandLine(u"\nRequires an integer between -32768 and 32767.");
      return Parsed::kRefused;
    }
    value = static_cast<int>(real);
    return AcceptNumber(control, value) ? Parsed::kValue : Parsed::kRefused;
  });
  if (rc == RTNORM && result) *result = value;
  return rc;
}

int acedGetReal(const ACHAR* prompt, ads_real* result) {
  const InputControl control = TakeInputControl();
  double value = 0;
  const int rc = AskValue(PromptText(prompt), control, u"\nRequires numeric value.", [&](const std::u16string& text) {
    if (!ParseReal(text, value)) return Parsed::kNotAValue;
    return AcceptNumber(control, value) ? Parsed::kValue : Parsed::kRefused;
  });
  // The result is written only for an accepted number, so the caller's variable keeps its value on
  // RTNONE, RTKWORD and RTCAN.
  if (rc == RTNORM && result) *result = value;
  return rc;
}

int acedGetPoint(const ads_point pt, const ACHAR* prompt, ads_point result) {
  (void)pt;  // the base point only draws a rubber band
  const InputControl control = TakeInputControl();
  return AskPoint(PromptText(prompt), control, result);
}

// Accepts a typed number, or a point measured from pt; with pt at the origin, "3,4" gives 5. When
// pt is null, the point typed becomes the first of two and a second prompt follows.
int acedGetDist(const ads_point pt, const ACHAR* prompt, ads_real* result) {
  const InputControl control = TakeInputControl();
  double value = 0;
  bool secondPoint = false;
  ads_point first;
  int rc = AskValue(PromptText(prompt), control, u"\nRequires numeric distance or two points.",
                    [&](const std::u16string& text) {
                      if (ParseReal(text, value)) return AcceptNumber(control, value) ? Parsed::kValue : Parsed::kRefused;
                      ads_point point;
                      if (!ParsePoint(text, point)) return Parsed::kNotAValue;
                      // Set before any second prompt, so that "@3,4" there counts from the first
                      // point.
                      SetLastPoint(point);
                      if (pt) {
                        value = Distance(pt, point);
                        return AcceptNumber(control, value) ? Parsed::kValue : Parsed::kRefused;
                      }
                      std::memcpy(first, point, sizeof(ads_point));
                      secondPoint = true;
                      return Parsed::kValue;
                    });
  if (rc == RTNORM && secondPoint) {
    ads_point second;
    rc = AskSecondPoint(second);
    if (rc == RTNORM) value = Distance(first, second);
  }
  if (rc == RTNORM && result) *result = value;
  return rc;
}

// Works like acedGetDist, but takes typed numbers as degrees and returns radians.
int acedGetAngle(const ads_point pt, const ACHAR* prompt, ads_real* result) {
  const InputControl control = TakeInputControl();
  double value = 0;
  bool secondPoint = false;
  ads_point first;
  int rc = AskValue(PromptText(prompt), control, u"\nRequires numeric angle or two points.",
                    [&](const std::u16string& text) {
                      double degrees = 0;
                      if (ParseReal(text, degrees)) {
                        value = degrees * std::numbers::pi / 180.0;
                        return Parsed::kValue;
                      }
                      ads_point point;
                      if (!ParsePoint(text, point)) return Parsed::kNotAValue;
                      SetLastPoint(point);
                      if (pt) {
                        // Only x and y count, so the angle is the direction from pt to the point
                        // as seen in the XY plane.
                        value = std::atan2(point[1] - pt[1], point[0] - pt[0]);
                        return Parsed::kValue;
                      }
                      std::memcpy(first, point, sizeof(ads_point));
                      secondPoint = true;
                      return Parsed::kValue;
                    });
  if (rc == RTNORM && secondPoint) {
    // From here the return code is the second prompt's, so cancelling it cancels the whole
    // question.
    ads_point second;
    rc = AskSecondPoint(second);
    if (rc == RTNORM) value = std::atan2(second[1] - first[1], second[0] - first[0]);
  }
  if (rc == RTNORM && result) {
    // Angles are measured counter-clockwise and lie in [0, 2 pi).
    value = std::fmod(value, 2 * std::numbers::pi);
    // fmod keeps the sign of its argument, so -90 degrees stays -pi/2 and becomes 3 pi/2 here,
    // while 450 degrees has already been reduced to pi/2.
    if (value < 0) value += 2 * std::numbers::pi;
    *result = value;
  }
  return rc;
}
