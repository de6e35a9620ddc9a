/*
 * Turns a result-buffer list into a tree of tests and checks entities against it. Parse collects
 * open groups on a stack and, once the list proves balanced, moves the finished root into m_root.
 * Matches then walks the tree with Evaluate, which recurses through the logical groups and looks
 * at the entity's type, layer, colour or extended data at the leaves. Items side by side at the
 * top level must all match.
 */
#include "SelectionFilter.h"

#include <acutads.h>
#include <gm/Utf.h>
#include <rxclass.h>

#include "EditorText.h"
#include "WildcardMatch.h"

namespace gm::cad {
namespace {

const ACHAR* TextOf(const resbuf* rb) { return rb->resval.rstring ? rb->resval.rstring : u""; }

}  // namespace

bool SelectionFilter::Parse(const resbuf* pList, std::string& error) {
  // A failed Parse leaves this empty root, which matches every entity, so its result has to be
  // checked before Matches is used.
  m_root = Node{};
  // Open groups: the root, then every "<..." not yet closed.
  std::vector<Node> open(1);
  for (const resbuf* rb = pList; rb; rb = rb->rbnext) {
    switch (rb->restype) {
      case 0:
      case RTDXF0: open.back().children.push_back({Node::Kind::kType, {TextOf(rb)}, 0, {}}); break;
      case 8: open.back().children.push_back({Node::Kind::kLayer, {TextOf(rb)}, 0, {}}); break;
      case 62: open.back().children.push_back({Node::Kind::kColor, {}, rb->resval.rint, {}}); break;
      case -3: {
        Node node{Node::Kind::kXData, {}, 0, {}};
        // rb itself moves over the 1001 items and stops on the last, so the outer loop goes on
        // with the item after them. A 1001 without a -3 before it is refused as an unknown code.
        while (rb->rbnext && rb->rbnext->restype == 1001) {
          rb = rb->rbnext;
          node.patterns.emplace_back(TextOf(rb));
        }
        if (node.patterns.empty()) {
          error = "-3 without an application name";
          return false;
        }
        open.back().children.push_back(std::move(node));
        break;
      }
      case -4: {
        const std::u16string op = Upper(Trim(TextOf(rb)));
        if (op == u"<AND" || op == u"<OR" || op == u"<XOR" || op == u"<NOT") {
          Node node;
          node.kind = op == u"<AND"   ? Node::Kind::kAll
                      : op == u"<OR"  ? Node::Kind::kAny
                      : op == u"<XOR" ? Node::Kind::kOneOf
                                      : Node::Kind::kNot;
          open.push_back(std::move(node));
          break;
        }
        if (op != u"AND>" && op != u"OR>" && op != u"XOR>" && op != u"NOT>") {
          error = "-4 \"" + gm::ToUtf8(op) + "\" is not implemented";
          return false;
        }
        const Node::Kind closes = op == u"AND>"   ? Node::Kind::kAll
                                  : op == u"OR>"  ? Node::Kind::kAny
                                  : op == u"XOR>" ? Node::Kind::kOneOf
                                                  : Node::Kind::kNot;
        // The root is of kind kAll too; the size check keeps a stray "AND>" from closing it.
        if (open.size() < 2 || open.back().kind != closes) {
          error = "-4 \"" + gm::ToUtf8(op) + "\" closes no open group";
          return false;
        }
        // For "<OR", two layers, "OR>", the stack grows from 1 to 2, the group gathers two
        // children, then leaves the stack and becomes one child of the root.
        Node done = std::move(open.back());
        open.pop_back();
        const size_t n = done.children.size();
        // Evaluate takes the first child of a kNot and the first two of a kOneOf without looking
        // at the count, so it is settled here.
        if ((closes == Node::Kind::kNot && n != 1) || (closes == Node::Kind::kOneOf && n != 2) || n == 0) {
          error = "-4 \"" + gm::ToUtf8(op) + "\" has the wrong number of operands";
          return false;
        }
        open.back().children.push_back(std::move(done));
        break;
      }
      default: error = "group code " + std::to_string(rb->restype) + " is not implemented"; return false;
    }
  }
  if (open.size() != 1) {
    error = "a -4 group is not closed";
    return false;
  }
  m_root = std::move(open.front());
  return true;
}

bool SelectionFilter::Matches(const AcDbEntity* pEntity) const { return Evaluate(m_root, pEntity); }

bool SelectionFilter::Evaluate(const Node& node, const AcDbEntity* pEntity) {
  switch (node.kind) {
    case Node::Kind::kAll:
      // Without children, as after parsing a null list, the answer is true.
      for (const Node& child : node.children)
        if (!Evaluate(child, pEntity)) return false;
      return true;
    case Node::Kind::kAny:
      for (const Node& child : node.children)
        if (Evaluate(child, pEntity)) return true;
      return false;
    case Node::Kind::kNot: return !Evaluate(node.children.front(), pEntity);
    case Node::Kind::kOneOf: return Evaluate(node.children[0], pEntity) != Evaluate(node.children[1], pEntity);
    case Node::Kind::kType: return WildcardMatch(pEntity->isA()->dxfName(), node.patterns.front(), true);
    case Node::Kind::kLayer: {
      ACHAR* layer = pEntity->layer();
      const bool matches = layer && WildcardMatch(layer, node.patterns.front(), true);
      // The string from layer() belongs to the caller and is freed only after the match has used
      // it.
      acutDelString(layer);
      return matches;
    }
    case Node::Kind::kColor: return pEntity->colorIndex() == node.number;
    case Node::Kind::kXData: {
      std::vector<std::u16string> apps;
      if (resbuf* xdata = pEntity->xData()) {
        for (const resbuf* rb = xdata; rb; rb = rb->rbnext)
          if (rb->restype == 1001 && rb->resval.rstring) apps.emplace_back(rb->resval.rstring);
        acutRelRb(xdata);
      }
      // Every pattern needs an application that fits it, but one application may serve several
      // patterns.
      for (const std::u16string& pattern : node.patterns) {
        bool found = false;
        for (const std::u16string& app : apps) found = found || WildcardMatch(app, pattern, true);
        if (!found) return false;
      }
      return true;
    }
  }
  return false;
}

}  // namespace gm::cad
