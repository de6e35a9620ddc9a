// Reads the platform's binary type library, every count and length checked against
// what remains.
#include <gm/TypeLibrary.h>
#include <oaidl.h>

#include <cstring>

namespace gm::com {
namespace {

// Decodes a binary type library from a memory block into a TypeLibDescription. Reader keeps one
// forward cursor, and its read methods return false on failure, so ReadTypeLibrary can chain them
// with && in the exact order the fields are stored. The first failure stops the parse and its
// message is the one kept. Links from coclasses to interfaces are stored as indexes and can be
// checked in full only once all types are read.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool Bytes(void* out, size_t n) {
    // Subtracting keeps the test free of overflow: m_pos never passes m_size, whereas m_pos + n
    // could wrap.
    if (m_size - m_pos < n) return Fail("the library ends early");
    std::memcpy(out, m_data + m_pos, n);
    m_pos += n;
    return true;
  }
  // Assembles an integer from little-endian bytes whatever the host's byte order; bytes 01 02 read
  // as uint16_t give 0x0201.
  template <class T>
  bool Value(T& out) {
    uint8_t bytes[sizeof(T)] = {};
    if (!Bytes(bytes, sizeof(T))) return false;
    out = 0;
    for (size_t i = 0; i < sizeof(T); ++i) out = static_cast<T>(out | (static_cast<T>(bytes[i]) << (8 * i)));
    return true;
  }
  bool Guid(GUID& guid) {
    return Value(guid.Data1) && Value(guid.Data2) && Value(guid.Data3) && Bytes(guid.Data4, sizeof guid.Data4);
  }
  bool Text(std::u16string& text) {
    uint32_t count = 0;
    if (!Value(count)) return false;
    // The count is in UTF-16 units of two bytes. Testing it before resize keeps a corrupt count
    // from forcing a huge allocation, and means the reads in the loop cannot run short.
    if (count > (m_size - m_pos) / 2) return Fail("a text runs past the end");
    text.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      uint16_t unit = 0;
      Value(unit);
      text[i] = static_cast<char16_t>(unit);
    }
    return true;
  }
  // A count of items that need at least minBytes each.
  bool Count(uint32_t& count, size_t minBytes) {
    if (!Value(count)) return false;
    // With 100 bytes left and minBytes 25, a count of 4 passes and 5 fails.
    if (count > (m_size - m_pos) / minBytes) return Fail("a count exceeds what remains");
    return true;
  }
  // Returns false so that it can end an || chain; a later call cannot replace the first message.
  bool Fail(const std::string& what) {
    if (m_error.empty()) m_error = what + std::string(" (at byte ") + std::to_string(m_pos) + ")";
    return false;
  }
  bool AtEnd() const { return m_pos == m_size; }
  const std::string& Error() const { return m_error; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
  std::string m_error;
};

bool KnownType(VARTYPE vt) {
  switch (vt) {
    case VT_I2: case VT_I4: case VT_R8: case VT_BSTR: case VT_DISPATCH: case VT_BOOL: case VT_VARIANT: case VT_UNKNOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ReadTypeLibrary(const uint8_t* data, size_t size, TypeLibDescription& library, std::string& error) {
  library = TypeLibDescription();
  Reader in(data ? data : reinterpret_cast<const uint8_t*>(""), data ? size : 0);
  char magic[4];
  uint32_t version = 0, typeCount = 0;
  // The last minimum is the smallest possible type: a kind byte, a 16-byte GUID and the two 4-byte
  // lengths of empty texts.
  bool ok = in.Bytes(magic, 4) && (std::memcmp(magic, "GMTL", 4) == 0 || in.Fail("not a type library")) &&
            in.Value(version) && (version == 1 || in.Fail(std::string("type library version ") + std::to_string(version))) &&
            in.Guid(library.guid) && in.Value(library.major) && in.Value(library.minor) && in.Value(library.lcid) &&
            in.Text(library.name) && in.Text(library.help) && in.Count(typeCount, 1 + 16 + 8);
  for (uint32_t t = 0; ok && t < typeCount; ++t) {
    TypeLibType type;
    uint8_t kind = 0;
    ok = in.Value(kind) && (kind == TypeLibType::Interface || kind == TypeLibType::CoClass || in.Fail("unknown kind of type")) &&
         in.Guid(type.guid) && in.Text(type.name) && in.Text(type.help);
    type.kind = static_cast<TypeLibType::Kind>(kind);
    uint32_t count = 0;
    if (ok && type.kind == TypeLibType::Interface) {
      uint8_t dual = 0;
      ok = in.Value(dual) && in.Count(count, 4 + 4 + 4 + 4);
      type.dual = dual != 0;
      for (uint32_t m = 0; ok && m < count; ++m) {
        TypeLibMethod method;
        uint32_t params = 0;
        // A parameter takes at least a 4-byte name length plus five bytes of flags, type and
        // depth.
        ok = in.Value(method.dispid) && in.Text(method.name) && in.Text(method.help) && in.Count(params, 4 + 5);
        for (uint32_t p = 0; ok && p < params; ++p) {
          TypeLibParam param;
          ok = in.Text(param.name) && in.Value(param.flags) && in.Value(param.vt) && in.Value(param.depth) &&
               (KnownType(param.vt) || in.Fail("unknown parameter type")) &&
               (param.depth <= 1 || in.Fail("a parameter more than one pointer deep"));
          method.params.push_back(std::move(param));
        }
        type.methods.push_back(std::move(method));
      }
    } else if (ok) {
      ok = in.Count(count, 5);
      for (uint32_t i = 0; ok && i < count; ++i) {
        uint32_t index = 0;
        uint8_t isDefault = 0;
        // Compared with typeCount, not with the types read so far, so a coclass may name a type
        // stored after it.
        ok = in.Value(index) && in.Value(isDefault) && (index < typeCount || in.Fail("a coclass names a missing type"));
        type.implemented.emplace_back(index, isDefault != 0);
      }
    }
    library.types.push_back(std::move(type));
  }
  if (ok && !in.AtEnd()) ok = in.Fail("bytes after the last type");
  // Testing ok before indexing matters: after a failed parse, library.types can be shorter than
  // the indexes assume.
  for (const TypeLibType& type : library.types)
    for (const auto& [index, isDefault] : type.implemented)
      if (ok && library.types[index].kind != TypeLibType::Interface) ok = in.Fail("a coclass implements a coclass");
  // Failure hands back an empty library, never a partial one; error is written only here.
  if (!ok) {
    error = in.Error();
    library = TypeLibDescription();
  }
  return ok;
}

}  // namespace gm::com
