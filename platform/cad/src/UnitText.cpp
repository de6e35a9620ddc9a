// Reals, distances and angles as the host writes and reads them in its unit modes.
// Linear modes: 1 scientific, 2 decimal, 3 engineering (feet and decimal inches),
// 4 architectural (feet and fractional inches), 5 fractional. Angle modes: 0 decimal
// degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians, 4 surveyor's units.
// A mode or precision of -1 takes LUNITS/LUPREC (AUNITS/AUPREC for angles); DIMZIN 4
// drops the leading zero of a decimal number, DIMZIN 8 its trailing zeros.
#include <acedads.h>
#include <acutads.h>

#include <gm/Utf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

namespace {

int ShortVar(const ACHAR* name, int fallback) {
  resbuf rb{};
  return acedGetVar(name, &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : fallback;
}

std::string Fixed(double value, int prec) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", prec, value);
  return buffer;
}

// Applies DIMZIN's decimal bits to a fixed-point text.
std::string Suppress(std::string text, int dimzin) {
  if ((dimzin & 8) && text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (dimzin & 4) {
    const size_t at = text[0] == '-' ? 1 : 0;
    if (text.size() > at + 1 && text[at] == '0' && text[at + 1] == '.') text.erase(at, 1);
  }
  if (text.empty() || text == "-" || text == "-0") return "0";
  return text;
}

// "w n/d" of a non-negative value rounded to 1/2^prec; the whole part alone when
// the fraction vanishes, the fraction alone when the whole part is 0. The whole part
// stays a double (exact, as is the value less its floor), so values beyond the range
// of the integer types keep their digits.
std::string Fraction(double value, int prec, bool keepZeroWhole) {
  double whole = std::floor(value);
  long long den = 1LL << prec;
  long long numerator = std::llround((value - whole) * static_cast<double>(den));
  if (numerator == den) {
    whole += 1;
    numerator = 0;
  }
  while (numerator && numerator % 2 == 0) {
    numerator /= 2;
    den /= 2;
  }
  std::string text;
  if (whole != 0 || !numerator || keepZeroWhole) text = Fixed(whole, 0);
  if (numerator) {
    if (!text.empty()) text += ' ';
    text += std::to_string(numerator) + "/" + std::to_string(den);
  }
  return text;
}

bool Copy(const std::string& text, ACHAR* str, size_t size) {
  const std::u16string wide = gm::FromUtf8(text);
  if (!str || wide.size() + 1 > size) return false;
  std::char_traits<char16_t>::copy(str, wide.c_str(), wide.size() + 1);
  return true;
}

std::string FeetInches(double value, int unit, int prec, int dimzin) {
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);
  // Feet in a double: a distance may exceed every integer type.
  double feet = std::floor(magnitude / 12.0);
  // The quotient may round up to the next foot, leaving the inches a hair below zero.
  double inches = std::max(0.0, magnitude - 12.0 * feet);
  // Rounding may carry the inches into a whole foot.
  const double step = unit == 3 ? std::pow(10.0, -prec) : 1.0 / static_cast<double>(1LL << prec);
  if (std::round(inches / step) * step >= 12.0) {
    ++feet;
    inches = 0.0;
  }
  std::string text = negative && (feet != 0 || std::round(inches / step) != 0) ? "-" : "";
  text += Fixed(feet, 0) + "'-";
  text += unit == 3 ? Suppress(Fixed(inches, prec), dimzin & 8) : Fraction(inches, prec, true);
  return text + "\"";
}

std::string Dms(double degrees, int prec) {
  // Precision 0: degrees; 1-2: and minutes; 3-4: and seconds; 5-8: decimals of seconds.
  const int decimals = prec > 4 ? prec - 4 : 0;
  const double unit = prec == 0 ? 3600.0 : prec <= 2 ? 60.0 : std::pow(10.0, -decimals);
  const double seconds = std::round(degrees * 3600.0 / unit) * unit;
  const long long d = static_cast<long long>(std::floor(seconds / 3600.0 + 1e-12));
  if (prec == 0) return std::to_string(d) + "d";
  const double rest = seconds - 3600.0 * static_cast<double>(d);
  const long long m = static_cast<long long>(std::floor(rest / 60.0 + 1e-12));
  std::string text = std::to_string(d) + "d" + std::to_string(m) + "'";
  if (prec <= 2) return text;
  return text + Fixed(std::fabs(rest - 60.0 * static_cast<double>(m)), decimals) + "\"";
}

double Normalised(double angle) {
  const double full = 2.0 * std::numbers::pi;
  angle = std::fmod(angle, full);
  if (angle < 0) angle += full;
  if (angle >= full) angle = 0.0;
  return angle;
}

// ---- Reading ----

class Reader {
 public:
  explicit Reader(const ACHAR* str) : m_text(str ? gm::ToUtf8(str) : std::string()) {
    while (!m_text.empty() && m_text.back() == ' ') m_text.pop_back();
    while (m_at < m_text.size() && m_text[m_at] == ' ') ++m_at;
  }
  bool AtEnd() const { return m_at >= m_text.size(); }
  char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
  bool Take(char ch) {
    if (Peek() != ch) return false;
    ++m_at;
    return true;
  }
  void SkipBlanks() {
    while (Peek() == ' ') ++m_at;
  }
  // An unsigned decimal number (with exponent when allowed).
  bool Number(double& value, bool exponent) {
    const char* start = m_text.c_str() + m_at;
    if (!(std::isdigit(static_cast<unsigned char>(*start)) || *start == '.')) return false;
    size_t length = 0;
    while (std::isdigit(static_cast<unsigned char>(start[length])) || start[length] == '.') ++length;
    if (exponent && (start[length] == 'e' || start[length] == 'E')) {
      size_t more = length + 1;
      if (start[more] == '+' || start[more] == '-') ++more;
      if (std::isdigit(static_cast<unsigned char>(start[more]))) {
        length = more;
        while (std::isdigit(static_cast<unsigned char>(start[length]))) ++length;
      }
    }
    const std::string part(start, length);
    char* end = nullptr;
    value = std::strtod(part.c_str(), &end);
    // A number too large for a double reads as infinity: no distance or angle.
    if (end != part.c_str() + part.size() || !std::isfinite(value)) return false;
    m_at += length;
    return true;
  }
  // "n", "n/d" or "w n/d" (a non-negative value).
  bool Fractional(double& value) {
    double whole = 0;
    if (!Number(whole, false)) return false;
    if (Take('/')) {
      double den = 0;
      if (!Number(den, false) || den == 0) return false;
      value = whole / den;
      return true;
    }
    const size_t mark = m_at;
    if (Take(' ') || Take('-')) {
      SkipBlanks();
      double num = 0, den = 0;
      if (Number(num, false) && Take('/') && Number(den, false) && den != 0) {
        value = whole + num / den;
        return true;
      }
      m_at = mark;
    }
    value = whole;
    return true;
  }

 private:
  std::string m_text;
  size_t m_at = 0;
};

bool ReadDistance(const ACHAR* str, int unit, double& result) {
  Reader in(str);
  const bool negative = in.Take('-');
  if (!negative) in.Take('+');
  double value = 0;
  if (unit == 1 || unit == 2) {
    if (!in.Number(value, true)) return false;
  } else if (unit == 5) {
    if (!in.Fractional(value)) return false;
  } else {
    // Feet and inches: 1'-3 1/2", 1'3.5", 1', 15", or a number of inches.
    double first = 0;
    if (!in.Fractional(first)) return false;
    if (in.Take('\'')) {
      value = 12.0 * first;
      in.Take('-');
      in.SkipBlanks();
      if (!in.AtEnd()) {
        double inches = 0;
        if (!in.Fractional(inches)) return false;
        in.Take('"');
        value += inches;
      }
    } else {
      in.Take('"');
      value = first;
    }
  }
  // Feet, or a fraction over a tiny denominator, may still overflow.
  if (!in.AtEnd() || !std::isfinite(value)) return false;
  result = negative ? -value : value;
  return true;
}

// Degrees from "45", "45d", "45d30'", "45d30'15.5\"".
bool ReadDms(Reader& in, double& degrees) {
  double d = 0;
  if (!in.Number(d, false)) return false;
  degrees = d;
  if (!in.Take('d')) return true;
  double m = 0;
  if (in.Number(m, false)) {
    if (!in.Take('\'')) return false;
    degrees += m / 60.0;
    double s = 0;
    if (in.Number(s, false)) {
      if (!in.Take('"')) return false;
      degrees += s / 3600.0;
    }
  }
  return true;
}

bool ReadAngle(const ACHAR* str, int unit, double& result) {
  Reader in(str);
  double radians = 0;
  if (unit == 4) {
    // Surveyor's units: N|S [angle E|W], or one of N, S, E, W alone.
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(in.Peek())));
    if (first != 'N' && first != 'S' && first != 'E' && first != 'W') return false;
    in.Take(in.Peek());
    in.SkipBlanks();
    if (in.AtEnd()) {
      radians = first == 'E' ? 0 : first == 'N' ? std::numbers::pi / 2 : first == 'W' ? std::numbers::pi : 1.5 * std::numbers::pi;
    } else {
      if (first != 'N' && first != 'S') return false;
      double degrees = 0;
      if (!ReadDms(in, degrees) || degrees > 90) return false;
      in.SkipBlanks();
      const char side = static_cast<char>(std::toupper(static_cast<unsigned char>(in.Peek())));
      if (side != 'E' && side != 'W') return false;
      in.Take(in.Peek());
      const double bearing = degrees * std::numbers::pi / 180.0;
      const double north = std::numbers::pi / 2;
      if (first == 'N') radians = side == 'E' ? north - bearing : north + bearing;
      else radians = side == 'E' ? 3 * north + bearing : 3 * north - bearing;
    }
  } else {
    const bool negative = in.Take('-');
    double value = 0;
    if (unit == 1) {
      if (!ReadDms(in, value)) return false;
      value *= std::numbers::pi / 180.0;
    } else {
      if (!in.Number(value, true)) return false;
      if (unit == 0) value *= std::numbers::pi / 180.0;
      if (unit == 2) {
        in.Take('g');
        value *= std::numbers::pi / 200.0;
      }
      if (unit == 3) in.Take('r');
    }
    radians = negative ? -value : value;
  }
  if (!in.AtEnd() || !std::isfinite(radians)) return false;
  result = Normalised(radians);
  return true;
}

}  // namespace

int acdbRToS(ads_real val, int unit, int prec, ACHAR* str, size_t size) {
  if (unit == -1) unit = ShortVar(u"LUNITS", 2);
  if (prec == -1) prec = ShortVar(u"LUPREC", 4);
  if (unit < 1 || unit > 5 || prec < 0 || prec > 8 || !std::isfinite(val)) return RTERROR;
  const int dimzin = ShortVar(u"DIMZIN", 0);
  std::string text;
  switch (unit) {
    case 1: {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.*E", prec, val);
      text = buffer;
      break;
    }
    case 2:
      text = Suppress(Fixed(val, prec), dimzin);
      break;
    case 3:
    case 4:
      text = FeetInches(val, unit, prec, dimzin);
      break;
    default: {
      const std::string magnitude = Fraction(std::fabs(val), prec, false);
      text = (val < 0 && magnitude != "0" ? "-" : "") + magnitude;
      break;
    }
  }
  return Copy(text, str, size) ? RTNORM : RTERROR;
}

int acdbAngToS(ads_real val, int unit, int prec, ACHAR* str, size_t size) {
  if (unit == -1) unit = ShortVar(u"AUNITS", 0);
  if (prec == -1) prec = ShortVar(u"AUPREC", 0);
  if (unit < 0 || unit > 4 || prec < 0 || prec > 8 || !std::isfinite(val)) return RTERROR;
  const double angle = Normalised(val);
  const double degrees = angle * 180.0 / std::numbers::pi;
  std::string text;
  switch (unit) {
    case 0:
      text = Fixed(degrees, prec);
      break;
    case 1:
      text = Dms(degrees, prec);
      break;
    case 2:
      text = Fixed(angle * 200.0 / std::numbers::pi, prec) + "g";
      break;
    case 3:
      text = Fixed(angle, prec) + "r";
      break;
    default: {
      // Bearings from north or south towards east or west; the axes by their letter.
      const double quarter[] = {0.0, 90.0, 180.0, 270.0};
      const char* axis[] = {"E", "N", "W", "S"};
      for (int i = 0; i < 4; ++i)
        if (std::fabs(degrees - quarter[i]) < 1e-10) text = axis[i];
      if (!text.empty()) break;
      const bool north = degrees < 180.0;
      const bool east = degrees < 90.0 || degrees > 270.0;
      const double bearing = north ? std::fabs(90.0 - degrees) : std::fabs(270.0 - degrees);
      text = std::string(north ? "N " : "S ") + Dms(bearing, prec) + (east ? " E" : " W");
      break;
    }
  }
  return Copy(text, str, size) ? RTNORM : RTERROR;
}

int acdbDisToF(const ACHAR* str, int unit, ads_real* v) {
  if (unit == -1) unit = ShortVar(u"LUNITS", 2);
  double value = 0;
  if (!v || unit < 1 || unit > 5 || !ReadDistance(str, unit, value)) return RTERROR;
  *v = value;
  return RTNORM;
}

int acdbAngToF(const ACHAR* str, int unit, ads_real* v) {
  if (unit == -1) unit = ShortVar(u"AUNITS", 0);
  double value = 0;
  if (!v || unit < 0 || unit > 4 || !ReadAngle(str, unit, value)) return RTERROR;
  *v = value;
  return RTNORM;
}
