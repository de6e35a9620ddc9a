/*
 * Finds or creates the one shared object that stands for a given font, fill or set of borders.
 * Intern hashes the value, compares it in full with the pooled objects of the same hash, and adds
 * a copy when none is the same. For this, HashOf and Same must read the same fields of a type: a
 * field missing from Same would let different cells share a part, and one hashed but not compared
 * could pool equal values twice. The pool keeps a reference to each object it hands out, so a
 * CGridShared holder that edits one copies it first.
 */
#include "CGridPartPool.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>

namespace {

// Equal only when every field is the same: doubles by their bits, names by
// their characters, so that a shared part stands for each of its cells exactly.
std::u16string_view View(const CString &s) {
  // The view borrows the string's buffer, so it must not outlive s. Case counts here: "Dot" and
  // "DOT" are different names.
  return std::u16string_view(s.GetString(), static_cast<size_t>(s.GetLength()));
}

// Mixes the fields one after another into a running value, so their order counts: bold without
// italic and italic without bold take different paths.
struct Hasher {
  size_t h = 0xcbf29ce484222325ull;
  void Add(size_t v) { h = (h ^ v) * 0x100000001b3ull + (h >> 29); }
  // Going through 32 unsigned bits avoids sign extension: -4142 enters as 0xFFFFEFD2.
  void Add(int v) { Add(static_cast<size_t>(static_cast<uint32_t>(v))); }
  void Add(bool v) { Add(static_cast<size_t>(v)); }
  void Add(double v) { Add(static_cast<size_t>(std::bit_cast<uint64_t>(v))); }
  void Add(const CString &s) { Add(std::hash<std::u16string_view>()(View(s))); }
};

bool SameText(const CString &a, const CString &b) { return View(a) == View(b); }
// Comparing bits keeps step with the hash: 0.0 and -0.0 count as different here, although == calls
// them equal, and a NaN matches an identical NaN.
bool SameNumber(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

size_t HashOf(const CGridFont &font) {
  Hasher h;
  h.Add(font.GetName());
  h.Add(font.GetBold());
  h.Add(font.GetItalic());
  h.Add(font.GetUnderline());
  h.Add(font.GetStrikethrough());
  h.Add(font.GetSize());
  h.Add(font.GetColor());
  const CCharMultiFont &runs = font.GetRuns();
  h.Add(static_cast<size_t>(runs.GetCount()));
  for (INT_PTR i = 0; i < runs.GetCount(); ++i) {
    const CCharFont &run = runs.GetAt(i);
    h.Add(run.GetName());
    h.Add(run.GetBold());
    h.Add(run.GetItalic());
    h.Add(run.GetPosition());
    h.Add(run.GetScript());
  }
  return h.h;
}

bool Same(const CGridFont &a, const CGridFont &b) {
  const CCharMultiFont &ra = a.GetRuns();
  const CCharMultiFont &rb = b.GetRuns();
  // The run counts are compared here, before the loop, so that an index valid for ra is valid for
  // rb too.
  if (!SameText(a.GetName(), b.GetName()) || a.GetBold() != b.GetBold() || a.GetItalic() != b.GetItalic() ||
      a.GetUnderline() != b.GetUnderline() || a.GetStrikethrough() != b.GetStrikethrough() ||
      !SameNumber(a.GetSize(), b.GetSize()) || a.GetColor() != b.GetColor() || ra.GetCount() != rb.GetCount())
    return false;
  for (INT_PTR i = 0; i < ra.GetCount(); ++i) {
    const CCharFont &x = ra.GetAt(i);
    const CCharFont &y = rb.GetAt(i);
    if (!SameText(x.GetName(), y.GetName()) || x.GetBold() != y.GetBold() || x.GetItalic() != y.GetItalic() ||
        x.GetPosition() != y.GetPosition() || x.GetScript() != y.GetScript())
      return false;
  }
  return true;
}

size_t HashOf(const CGridInterior &interior) {
  Hasher h;
  h.Add(interior.GetColor());
  h.Add(interior.GetPatternColor());
  h.Add(interior.GetHatchPattern());
  h.Add(interior.GetScale());
  h.Add(interior.GetAngle());
  h.Add(interior.GetColorIndex());
  return h.h;
}

bool Same(const CGridInterior &a, const CGridInterior &b) {
  return a.GetColor() == b.GetColor() && a.GetPatternColor() == b.GetPatternColor() &&
         SameText(a.GetHatchPattern(), b.GetHatchPattern()) && SameNumber(a.GetScale(), b.GetScale()) &&
         SameNumber(a.GetAngle(), b.GetAngle()) && a.GetColorIndex() == b.GetColorIndex();
}

size_t HashOf(const CGridBorders &borders) {
  Hasher h;
  for (int i = 0; i < CGridBorders::kCount; ++i) {
    const CGridBorder &border = borders[i];
    h.Add(border.GetLinetype());
    h.Add(border.GetColor());
    h.Add(border.GetWidth());
    h.Add(border.GetLineStyle());
    h.Add(border.GetWeight());
    h.Add(border.GetFromCondition());
  }
  return h.h;
}

bool Same(const CGridBorders &a, const CGridBorders &b) {
  for (int i = 0; i < CGridBorders::kCount; ++i) {
    const CGridBorder &x = a[i];
    const CGridBorder &y = b[i];
    if (!SameText(x.GetLinetype(), y.GetLinetype()) || x.GetColor() != y.GetColor() ||
        !SameNumber(x.GetWidth(), y.GetWidth()) || x.GetLineStyle() != y.GetLineStyle() ||
        x.GetWeight() != y.GetWeight() || x.GetFromCondition() != y.GetFromCondition())
      return false;
  }
  return true;
}

}  // namespace

template <class T>
std::shared_ptr<T> CGridPartPool::Pool<T>::Intern(const T &value) {
  // Different values can have the same hash, which is why the map allows several entries per key
  // and each candidate is compared in full. The stored hash is never recomputed, so a pooled
  // object must not be changed in place through the returned pointer; later lookups would miss it
  // or match the wrong value.
  const size_t hash = HashOf(value);
  auto [first, last] = m_items.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (Same(*it->second, value)) return it->second;
  return m_items.emplace(hash, std::make_shared<T>(value))->second;
}

std::shared_ptr<CGridFont> CGridPartPool::Font(const CGridFont &font) { return m_fonts.Intern(font); }

std::shared_ptr<CGridInterior> CGridPartPool::Interior(const CGridInterior &interior) {
  return m_interiors.Intern(interior);
}

std::shared_ptr<CGridBorders> CGridPartPool::Borders(const CGridBorders &borders) { return m_borders.Intern(borders); }
