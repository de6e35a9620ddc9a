#include "XmlPart.h"

#include <gm/Utf.h>
#include <gm/xl/XlError.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace gm::xl {

CXmlPart::CXmlPart(const CPackage& package, const std::string& name) : m_name(name), m_package(package) {
  // The part is inflated straight into the buffer the parser works in and keeps.
  const uint64_t size = package.PartSize(name);
  if (size > SIZE_MAX - 1) throw CXlError(m_name + ": the part is too large");
  void* buffer = pugi::get_memory_allocation_function()(static_cast<size_t>(size) + 1);
  if (!buffer) throw CXlError(m_name + ": not enough memory to read the part");
  try {
    package.ReadPart(name, static_cast<char*>(buffer));
  } catch (...) {
    pugi::get_memory_deallocation_function()(buffer);
    throw;
  }
  // Whitespace-only text is kept when it is an element's only content: a cell holding a blank.
  pugi::xml_parse_result result = m_document.load_buffer_inplace_own(buffer, static_cast<size_t>(size),
                                                                     pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!result)
    throw CXlError(m_name + ": line " + std::to_string(LineOf(result.offset)) + ": " + result.description());
  if (!Root()) throw CXlError(m_name + ": line 1: no root element");
}

int CXmlPart::LineOf(ptrdiff_t offset) const {
  if (offset < 0) return 0;
  // The parser has changed its buffer: lines are counted in the part as it is stored,
  // inflated again, a piece at a time beside the parsed copy, for the first message that
  // needs a line.
  if (!m_linesKnown) {
    size_t start = 0;
    m_package.ReadPartPieces(m_name, [&](std::string_view piece) {
      for (size_t at = piece.find('\n'); at != std::string_view::npos; at = piece.find('\n', at + 1))
        m_lineEnds.push_back(start + at);
      start += piece.size();
    });
    m_linesKnown = true;
  }
  const auto before = std::lower_bound(m_lineEnds.begin(), m_lineEnds.end(), static_cast<size_t>(offset));
  return 1 + static_cast<int>(before - m_lineEnds.begin());
}

std::string CXmlPart::Where(pugi::xml_node node) const { return m_name + ": line " + std::to_string(LineOf(node.offset_debug())); }

void CXmlPart::Fail(pugi::xml_node node, const std::string& what) const { throw CXlError(Where(node) + ": " + what); }

namespace {
const char* LocalName(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}
}  // namespace

bool IsNamed(pugi::xml_node node, const char* localName) {
  return node.type() == pugi::node_element && std::strcmp(LocalName(node.name()), localName) == 0;
}

pugi::xml_node ChildNamed(pugi::xml_node node, const char* localName) {
  for (pugi::xml_node child : node.children())
    if (IsNamed(child, localName)) return child;
  return {};
}

pugi::xml_attribute AttributeNamed(pugi::xml_node node, const char* localName) {
  for (pugi::xml_attribute attribute : node.attributes())
    if (std::strcmp(LocalName(attribute.name()), localName) == 0) return attribute;
  return {};
}

std::string RelationshipId(pugi::xml_node node) {
  for (pugi::xml_attribute attribute : node.attributes())
    if (std::strchr(attribute.name(), ':') && std::strcmp(LocalName(attribute.name()), "id") == 0) return attribute.value();
  return {};
}

std::u16string XmlTextUpTo(const char* text, size_t maxUnits, bool& cut) {
  // Each unit is at most 7 bytes of the file (an "_xHHHH_" escape): one more unit's
  // worth of bytes tells whether the text goes on.
  const std::string_view all(text);
  cut = false;
  if (all.size() <= maxUnits) return XmlText(text);  // never more units than bytes
  const size_t window = (maxUnits + 1) * 7;
  std::u16string out = XmlText(std::string(all.substr(0, window)).c_str());
  cut = out.size() > maxUnits;
  if (cut) {
    // A pair of surrogates is not split.
    size_t keep = maxUnits;
    if (keep > 0 && out[keep - 1] >= 0xD800 && out[keep - 1] <= 0xDBFF) --keep;
    out.resize(keep);
  }
  return out;
}

std::u16string XmlText(const char* text) {
  std::u16string out = FromUtf8(text);
  if (out.find(u"_x") == std::u16string::npos) return out;
  std::u16string decoded;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == u'_' && i + 6 < out.size() && out[i + 1] == u'x' && out[i + 6] == u'_') {
      char16_t value = 0;
      bool hex = true;
      for (size_t k = i + 2; k < i + 6; ++k) {
        char16_t c = out[k];
        int digit = (c >= u'0' && c <= u'9') ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10 : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : -1;
        if (digit < 0) hex = false;
        value = static_cast<char16_t>((value << 4) | (digit & 0xF));
      }
      if (hex) {
        decoded.push_back(value);
        i += 6;
        continue;
      }
    }
    decoded.push_back(out[i]);
  }
  return decoded;
}

}  // namespace gm::xl
