// A package part parsed as XML, with errors that name the part and the line.
#pragma once
#include <gm/xl/Package.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace gm::xl {

class CXmlPart {
 public:
  // Throws CXlError "part: line N: what pugixml found".
  CXmlPart(const CPackage& package, const std::string& name);
  const std::string& Name() const { return m_name; }
  pugi::xml_node Root() const { return m_document.document_element(); }
  // Throws CXlError "part: line N: what" for the node's line.
  [[noreturn]] void Fail(pugi::xml_node node, const std::string& what) const;
  // "part: line N" of a node.
  std::string Where(pugi::xml_node node) const;
  int LineOf(ptrdiff_t offset) const;

 private:
  std::string m_name;
  const CPackage& m_package;
  pugi::xml_document m_document;
  // Where the part's lines end, found when a message first asks for a line.
  mutable std::vector<size_t> m_lineEnds;
  mutable bool m_linesKnown = false;
};

// Elements and attributes by local name, whatever prefix the producer chose.
bool IsNamed(pugi::xml_node node, const char* localName);
pugi::xml_node ChildNamed(pugi::xml_node node, const char* localName);
pugi::xml_attribute AttributeNamed(pugi::xml_node node, const char* localName);
// The relationship id of an element (r:id in whatever prefix).
std::string RelationshipId(pugi::xml_node node);
// Text of the file format's strings: UTF-8 to UTF-16, with the _xHHHH_ escapes decoded.
std::u16string XmlText(const char* text);
// The same, decoding no more of the text than gives maxUnits UTF-16 units; cut tells
// whether the text was longer.
std::u16string XmlTextUpTo(const char* text, size_t maxUnits, bool& cut);

}  // namespace gm::xl
