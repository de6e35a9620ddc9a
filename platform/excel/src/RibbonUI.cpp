/*
 * Turns a customUI document into a flat list of buttons. Parse loads the XML, checks the root's
 * name and namespace, then walks down from ribbon through tabs and tab to group, where ReadGroup
 * appends a record for each button. The tree isn't kept: a button carries the ids of its tab and
 * group instead. Callbacks are stored by name and not called here.
 */
#include "RibbonUI.h"

#include <gm/Utf.h>

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>

namespace gm::xl {
namespace {

const char* const kNamespaces[] = {"http://schemas.microsoft.com/office/2006/01/customui",
                                   "http://schemas.microsoft.com/office/2009/07/customui"};

// Lets elements match whatever prefix the document chose: both "x:button" and "button" give
// "button".
std::string LocalName(const pugi::xml_node& node) {
  std::string name = node.name();
  size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::u16string Attr(const pugi::xml_node& node, const char* name) { return FromUtf8(node.attribute(name).as_string()); }

bool IsFalse(const pugi::xml_node& node, const char* name) {
  // A missing attribute reads as "true", so buttons are enabled and visible unless the XML says
  // otherwise.
  std::string value = node.attribute(name).as_string("true");
  return value == "false" || value == "0";
}

// Controls inside a group that are not buttons are shown but do nothing here.
void ReadGroup(const pugi::xml_node& group, const std::u16string& tab, std::vector<CRibbonButton>& buttons) {
  for (pugi::xml_node control : group.children()) {
    // Comments and text between controls are nodes too; without this test they would be reported
    // as unsupported controls.
    if (control.type() != pugi::node_element) continue;
    std::string kind = LocalName(control);
    if (kind != "button") {
      std::fprintf(stderr, "gridmere excel: ribbon control <%s> is not supported; it is left out\n", kind.c_str());
      continue;
    }
    CRibbonButton button;
    button.id = Attr(control, "id");
    button.label = Attr(control, "label");
    button.tag = Attr(control, "tag");
    button.onAction = Attr(control, "onAction");
    button.getImage = Attr(control, "getImage");
    button.image = Attr(control, "image");
    button.imageMso = Attr(control, "imageMso");
    button.size = Attr(control, "size");
    button.enabled = !IsFalse(control, "enabled");
    button.visible = !IsFalse(control, "visible");
    button.tab = tab;
    button.group = Attr(group, "id");
    buttons.push_back(button);
  }
}

}  // namespace

bool CRibbonUI::Parse(const std::u16string& xml, std::u16string& error) {
  // Cleared before anything can fail, so a rejected document leaves no buttons from an earlier
  // one.
  m_buttons.clear();
  pugi::xml_document doc;
  std::string text = ToUtf8(xml);
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    error = FromUtf8(std::string("offset ") + std::to_string(parsed.offset) + ": " + parsed.description());
    return false;
  }
  pugi::xml_node root = doc.document_element();
  std::string ns;
  std::string qualified = root.name();
  std::string prefix = qualified.find(':') == std::string::npos ? "" : qualified.substr(0, qualified.find(':'));
  // The declaration to read depends on the root's own prefix: "x:customUI" is looked up under
  // "xmlns:x", a plain "customUI" under "xmlns".
  ns = root.attribute(prefix.empty() ? "xmlns" : ("xmlns:" + prefix).c_str()).as_string();
  bool known = false;
  for (const char* candidate : kNamespaces) known = known || ns == candidate;
  if (LocalName(root) != "customUI" || !known) {
    error = u"the document is not a customUI document";
    return false;
  }
  m_loadImage = Attr(root, "loadImage");
  if (root.attribute("onLoad")) std::fprintf(stderr, "gridmere excel: ribbon onLoad callbacks are not supported; it is not called\n");
  for (pugi::xml_node ribbon : root.children()) {
    if (LocalName(ribbon) != "ribbon") continue;
    for (pugi::xml_node tabs : ribbon.children()) {
      if (LocalName(tabs) != "tabs") continue;
      for (pugi::xml_node tab : tabs.children()) {
        if (LocalName(tab) != "tab") continue;
        // Excel's built-in tabs are named by idMso, so that stands in when a tab has no id of its
        // own.
        std::u16string tabId = Attr(tab, "id").empty() ? Attr(tab, "idMso") : Attr(tab, "id");
        for (pugi::xml_node group : tab.children())
          if (LocalName(group) == "group") ReadGroup(group, tabId, m_buttons);
      }
    }
  }
  return true;
}

}  // namespace gm::xl
