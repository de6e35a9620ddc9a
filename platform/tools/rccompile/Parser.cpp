/*
 * Reads a resource script by recursive descent and collects its dialogs, menus, string tables and
 * file resources in m_out. ParseScript looks at the start of each statement and hands over to the
 * method for its kind. These methods pull tokens from m_lexer with one token of lookahead and
 * share the number, style and name readers. m_language carries the current LANGUAGE from one
 * statement to the next, and m_depth bounds nested expressions. The first error throws RcError,
 * and a definition is added to m_out only after it has been read whole, except for strings, which
 * go in one by one.
 */
#include "Parser.h"

#include "Symbols.h"

#include <gm/Utf.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cctype>
#include <limits>

namespace rc {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Strings keep their value in str and the other kinds in text, hence the separate case. A number
// is shown without its suffix: 10L appears as "10".
std::string Describe(const Token& t) {
  switch (t.kind) {
    case Token::kEnd: return "the end of the script";
    case Token::kString: return "\"" + gm::ToUtf8(t.str) + "\"";
    default: return "\"" + t.text + "\"";
  }
}

NameOrOrdinal Ordinal(uint16_t value) {
  NameOrOrdinal n;
  n.isOrdinal = true;
  n.ordinal = value;
  return n;
}

NameOrOrdinal Text(const std::u16string& text) {
  NameOrOrdinal n;
  n.text = text;
  return n;
}

// The predefined control classes, which templates name by number.
bool PredefinedClass(const std::string& name, NameOrOrdinal& cls) {
  static const struct {
    const char* name;
    uint16_t ordinal;
  } classes[] = {{"BUTTON", 0x80},  {"EDIT", 0x81},      {"STATIC", 0x82},
                 {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
  for (const auto& c : classes)
    if (Upper(name) == c.name) {
      cls = Ordinal(c.ordinal);
      return true;
    }
  // These are macro names from system headers, which the lexer skips, so they arrive here as plain
  // names. They are compared with their case, unlike the classes above.
  static const struct {
    const char* name;
    const char16_t* cls;
  } common[] = {{"WC_LISTVIEW", u"SysListView32"},
                {"UPDOWN_CLASS", u"msctls_updown32"},
                {"PROGRESS_CLASS", u"msctls_progress32"},
                {"WC_TABCONTROL", u"SysTabControl32"}};
  for (const auto& c : common)
    if (name == c.name) {
      cls = Text(c.cls);
      return true;
    }
  return false;
}

struct ControlKind {
  const char* keyword;
  bool hasText;
  uint16_t cls;
  uint32_t defaults;      // besides WS_CHILD | WS_VISIBLE
  // Needed where styles are numbers and not single bits. CBS_SIMPLE is 1 and CBS_DROPDOWN is 2;
  // joined they give 3, which is CBS_DROPDOWNLIST.
  bool replaceWhenGiven;  // a given style replaces the defaults
};

// Keywords must be in capitals, because Control compares them with the upper-cased word. hasText
// decides whether a text and a comma are read before the id.
const ControlKind kControls[] = {
    {"LTEXT", true, 0x82, SS_LEFT | WS_GROUP, false},
    {"RTEXT", true, 0x82, SS_RIGHT | WS_GROUP, false},
    {"CTEXT", true, 0x82, SS_CENTER | WS_GROUP, false},
    {"PUSHBUTTON", true, 0x80, BS_PUSHBUTTON | WS_TABSTOP, false},
    {"DEFPUSHBUTTON", true, 0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, false},
    {"CHECKBOX", true, 0x80, BS_CHECKBOX | WS_TABSTOP, false},
    {"AUTOCHECKBOX", true, 0x80, BS_AUTOCHECKBOX | WS_TABSTOP, false},
    {"STATE3", true, 0x80, BS_3STATE | WS_TABSTOP, false},
    {"AUTO3STATE", true, 0x80, BS_AUTO3STATE | WS_TABSTOP, false},
    {"RADIOBUTTON", true, 0x80, BS_RADIOBUTTON | WS_TABSTOP, false},
    {"AUTORADIOBUTTON", true, 0x80, BS_AUTORADIOBUTTON | WS_TABSTOP, false},
    {"GROUPBOX", true, 0x80, BS_GROUPBOX, false},
    {"EDITTEXT", false, 0x81, ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", false, 0x83, LBS_NOTIFY | WS_BORDER, false},
    {"COMBOBOX", false, 0x85, CBS_SIMPLE | WS_TABSTOP, true},
};

}  // namespace

// Only the token is upper-cased, so name has to be passed in capitals.
bool Parser::IsName(const Token& t, const char* name) const { return t.kind == Token::kName && Upper(t.text) == name; }

bool Parser::IsPunct(const Token& t, const char* p) const { return t.kind == Token::kPunct && t.text == p; }

Token Parser::Expect(Token::Kind kind, const char* what) {
  Token t = m_lexer.Next();
  if (t.kind != kind) throw RcError(t.where, std::string("expected ") + what + ", found " + Describe(t));
  return t;
}

void Parser::Comma() {
  Token t = m_lexer.Next();
  if (!IsPunct(t, ",")) throw RcError(t.where, "expected \",\", found " + Describe(t));
}

// Takes the comma only when it is there. The return value tells callers whether another optional
// field follows.
bool Parser::OptionalComma() {
  if (!IsPunct(m_lexer.Peek(), ",")) return false;
  m_lexer.Next();
  return true;
}

// BEGIN and { are interchangeable, and the opening form is not remembered, so either may be closed
// by END or }.
void Parser::BlockBegin() {
  Token t = m_lexer.Next();
  if (!IsName(t, "BEGIN") && !IsPunct(t, "{")) throw RcError(t.where, "expected BEGIN, found " + Describe(t));
}

// Consumes the closing token when it returns true, and nothing otherwise, so callers can loop on
// it and read one item per round. The end of the script is an error here, which gives an unclosed
// block its own message.
bool Parser::AtBlockEnd() {
  const Token& t = m_lexer.Peek();
  if (t.kind == Token::kEnd) throw RcError(t.where, "BEGIN without END");
  if (IsName(t, "END") || IsPunct(t, "}")) {
    m_lexer.Next();
    return true;
  }
  return false;
}

// Reads one operand. A sign or ~ takes just the next operand, so -2 + 5 is (-2) + 5 = 3.
long long Parser::Term() {
  Token t = m_lexer.Next();
  if (IsPunct(t, "(") || IsPunct(t, "-") || IsPunct(t, "~")) {
    // Each nesting costs stack: a script cannot nest without end.
    if (m_depth >= kMaxNesting)
      throw RcError(t.where, "expression nested more than " + std::to_string(kMaxNesting) + " levels deep");
    ++m_depth;
    long long v = 0;
    if (IsPunct(t, "(")) {
      v = Expression();
      Token close = m_lexer.Next();
      if (!IsPunct(close, ")")) throw RcError(close.where, "expected \")\", found " + Describe(close));
    } else if (IsPunct(t, "-")) {
      // Negation is done as 0 minus the operand, so the overflow check also covers the lowest
      // value, which has no positive counterpart.
      v = Checked(t, 0, Term(), '-');
    } else {
      v = ~Term();
    }
    --m_depth;
    return v;
  }
  if (t.kind == Token::kNumber) return t.number;
  if (t.kind == Token::kName) {
    long long v = 0;
    // The lexer has already replaced #defined names, so a name that gets here is looked up among
    // the known symbols.
    if (LookUpSymbol(t.text, v)) return v;
    throw RcError(t.where, "unknown name \"" + t.text + "\" (not #defined)");
  }
  throw RcError(t.where, "expected a number, found " + Describe(t));
}

// Signed overflow is undefined in C++, so the built-ins compute and test in one step. An op other
// than '+' subtracts.
long long Parser::Checked(const Token& at, long long a, long long b, char op) {
  long long v = 0;
  if (op == '+' ? __builtin_add_overflow(a, b, &v) : __builtin_sub_overflow(a, b, &v))
    throw RcError(at.where, "value out of range");
  return v;
}

// The operators have no precedence and apply from left to right: 1 | 1 + 1 is (1 | 1) + 1 = 2,
// where C gives 3. The first token that is not an operator is left for the caller.
long long Parser::Expression() {
  long long v = Term();
  for (;;) {
    // A copy and not a reference: Term may peek again inside parentheses and overwrite the lexer's
    // held token, while t is still needed for the operator and the error place.
    const Token t = m_lexer.Peek();
    if (IsPunct(t, "|")) {
      m_lexer.Next();
      v |= Term();
    } else if (IsPunct(t, "&")) {
      m_lexer.Next();
      v &= Term();
    } else if (IsPunct(t, "+") || IsPunct(t, "-")) {
      m_lexer.Next();
      v = Checked(t, v, Term(), t.text[0]);
    } else {
      return v;
    }
  }
}

// Terms apply from left to right on top of defaults, and NOT clears bits. With defaults
// 0x50010000, NOT WS_TABSTOP (0x00010000) leaves 0x50000000.
uint32_t Parser::Style(uint32_t defaults) {
  uint32_t v = defaults;
  for (;;) {
    bool negate = false;
    if (IsName(m_lexer.Peek(), "NOT")) {
      m_lexer.Next();
      negate = true;
    }
    // Reads a single term and not an Expression, which would swallow the | and fail on a NOT after
    // it.
    const uint32_t term = static_cast<uint32_t>(Term());
    v = negate ? (v & ~term) : (v | term);
    if (!IsPunct(m_lexer.Peek(), "|")) return v;
    m_lexer.Next();
  }
}

int16_t Parser::Coordinate() {
  // Taken before the expression is read, since afterwards the lookahead is already past it.
  const Location where = m_lexer.Peek().where;
  const long long v = Expression();
  if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
    throw RcError(where, "coordinate " + std::to_string(v) + " is out of range");
  return static_cast<int16_t>(v);
}

// A string gives its text as written, and a number or known symbol gives an ordinal. With IDD_MAIN
// #defined as 101 the result is ordinal 101; the undefined name about gives the text "ABOUT".
NameOrOrdinal Parser::NameOrNumber() {
  const Token& t = m_lexer.Peek();
  if (t.kind == Token::kString) return Text(m_lexer.Next().str);
  if (t.kind == Token::kName) {
    long long v = 0;
    if (!LookUpSymbol(t.text, v)) {
      Token name = m_lexer.Next();
      return Text(gm::FromUtf8(Upper(name.text)));  // an undefined name names the resource itself
    }
  }
  // t refers to the lexer's held token, which Expression replaces, so the place is copied first.
  const Location where = t.where;
  const long long v = Expression();
  if (v < 0 || v > 0xFFFF) throw RcError(where, "resource number " + std::to_string(v) + " is out of range");
  return Ordinal(static_cast<uint16_t>(v));
}

uint16_t Parser::Language() {
  const Location where = m_lexer.Peek().where;
  const long long primary = Expression();
  Comma();
  const long long sub = Expression();
  // A language id has 10 bits for the primary part and 6 for the sub part. 0x09 and 0x01 give (1
  // << 10) | 9 = 0x0409.
  if (primary < 0 || primary > 0x3FF || sub < 0 || sub > 0x3F) throw RcError(where, "invalid LANGUAGE");
  return static_cast<uint16_t>(MAKELANGID(primary, sub));
}

// These words are accepted in any order and number and have no effect on the result.
void Parser::SkipMemoryOptions() {
  static const char* const options[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                        "PURE",    "IMPURE",     "SHARED", "NONSHARED"};
  while (
      std::any_of(std::begin(options), std::end(options), [this](const char* o) { return IsName(m_lexer.Peek(), o); }))
    m_lexer.Next();
}

// A statement starts with LANGUAGE, STRINGTABLE or a resource name. The two keywords are tested
// first, because NameOrNumber would take them for names.
void Parser::ParseScript() {
  for (;;) {
    const Token& t = m_lexer.Peek();
    if (t.kind == Token::kEnd) return;
    if (IsName(t, "LANGUAGE")) {
      m_lexer.Next();
      // Holds for the resources that follow, until the next LANGUAGE at this level.
      m_language = Language();
      continue;
    }
    if (IsName(t, "STRINGTABLE")) {
      m_lexer.Next();
      StringTable();
      continue;
    }
    // Copied now, because reading the name and type moves the lexer on and t would no longer show
    // the start of the statement.
    const Location where = t.where;
    const NameOrOrdinal name = NameOrNumber();
    Token type = m_lexer.Next();
    if (IsName(type, "DIALOG") || IsName(type, "DIALOGEX")) {
      Dialog(name, where, IsName(type, "DIALOGEX"));
    } else if (IsName(type, "MENU")) {
      Menu(name, where);
    } else if (type.kind == Token::kName || type.kind == Token::kNumber) {
      // A type other than a dialog or menu is taken to name a file, so a mistyped keyword usually
      // shows up as a missing file name.
      FileResource(name, type, where);
    } else {
      throw RcError(type.where, "a resource type is expected, found " + Describe(type));
    }
  }
}

void Parser::FileResource(const NameOrOrdinal& name, const Token& type, const Location& where) {
  static const std::pair<const char*, uint16_t> kStandard[] = {{"CURSOR", 1}, {"BITMAP", 2}, {"ICON", 3}};
  FileResourceDef f;
  f.name = name;
  f.language = m_language;
  f.where = where;
  if (type.kind == Token::kNumber) {
    if (type.number < 1 || type.number > 0xFFFF) throw RcError(type.where, "a resource type number is 1 to 65535");
    f.type.isOrdinal = true;
    f.type.ordinal = static_cast<uint16_t>(type.number);
  } else {
    // Any other name is the type's own text (custom types, REGISTRY, TYPELIB).
    for (const auto& [standard, ordinal] : kStandard)
      if (IsName(type, standard)) f.type.isOrdinal = true, f.type.ordinal = ordinal;
    if (!f.type.isOrdinal) {
      // Only a to z are raised, so the result does not depend on the locale: myData becomes
      // MYDATA.
      for (char c : type.text) f.type.text += static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      if (IsName(type, "DIALOGEX") || IsName(type, "STRINGTABLE") || IsName(type, "POPUP"))
        throw RcError(type.where, "unsupported resource type " + Describe(type));
    }
  }
  SkipMemoryOptions();
  // The name has been through the string escapes, so a backslash in a path must be written twice.
  Token file = Expect(Token::kString, "the resource's file name");
  std::string path = m_lexer.ResolveResourceFile(gm::ToUtf8(file.str), file.where);
  std::ifstream in(path, std::ios::binary);
  // The file goes in whole, byte for byte; nothing is split or converted here.
  f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Buffer iterators leave the stream's flags alone, so this test sees a failed open. An empty
  // file passes and gives no bytes.
  if (!in.good() && !in.eof()) throw RcError(file.where, "cannot read \"" + path + "\"");
  m_out.files.push_back(std::move(f));
}

void Parser::Dialog(const NameOrOrdinal& name, const Location& where, bool extended) {
  DialogDef d;
  d.name = name;
  d.where = where;
  // The language in force is the start value; a LANGUAGE line before BEGIN changes it for this
  // dialog only and leaves m_language alone.
  d.language = m_language;
  SkipMemoryOptions();
  d.x = Coordinate();
  Comma();
  d.y = Coordinate();
  Comma();
  d.cx = Coordinate();
  Comma();
  d.cy = Coordinate();
  if (extended && OptionalComma()) d.helpId = static_cast<uint32_t>(Expression());
  // Flags and not a test for zero, so that STYLE 0 or an empty caption still counts as given.
  bool styled = false;
  bool captioned = false;
  // These lines may come in any order. A repeated one overwrites the fields it sets, and the first
  // other token ends the list.
  for (;;) {
    const Token& t = m_lexer.Peek();
    if (IsName(t, "STYLE")) {
      m_lexer.Next();
      d.style = Style(0);
      styled = true;
    } else if (IsName(t, "EXSTYLE")) {
      m_lexer.Next();
      d.exStyle = Style(0);
    } else if (IsName(t, "CAPTION")) {
      m_lexer.Next();
      d.caption = Expect(Token::kString, "a caption").str;
      captioned = true;
    } else if (IsName(t, "FONT")) {
      m_lexer.Next();
      d.hasFont = true;
      d.pointSize = static_cast<uint16_t>(Expression());
      Comma();
      d.typeface = Expect(Token::kString, "a typeface").str;
      // The font's extras depend on their position: italic can only follow a weight, and a charset
      // can only follow italic.
      if (OptionalComma()) {
        d.weight = static_cast<uint16_t>(Expression());
        if (OptionalComma()) {
          d.italic = static_cast<uint8_t>(Expression());
          if (OptionalComma()) d.charset = static_cast<uint8_t>(Expression());
        }
      }
    } else if (IsName(t, "MENU")) {
      m_lexer.Next();
      d.menu = NameOrNumber();
    } else if (IsName(t, "CLASS")) {
      m_lexer.Next();
      d.windowClass = Text(Expect(Token::kString, "a class name").str);
    } else if (IsName(t, "LANGUAGE")) {
      m_lexer.Next();
      d.language = Language();
    } else if (IsName(t, "CHARACTERISTICS") || IsName(t, "VERSION")) {
      m_lexer.Next();
      // The value is read to get past it and then dropped.
      Expression();
    } else {
      break;
    }
  }
  // Settled after the loop, so the order of STYLE, CAPTION and FONT does not matter. Adding these
  // bits inside the loop would let a later STYLE wipe them out.
  if (!styled) d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
  if (captioned) d.style |= WS_CAPTION;
  // This bit tells the system that font data follows in the template.
  if (d.hasFont) d.style |= DS_SETFONT;
  BlockBegin();
  while (!AtBlockEnd()) Control(d);
  for (const DialogDef& other : m_out.dialogs) {
    // Ordinals and texts are different names, so 101 and "101" do not clash. The same name in
    // another language is allowed.
    const bool sameName = other.name.isOrdinal == d.name.isOrdinal &&
                          (d.name.isOrdinal ? other.name.ordinal == d.name.ordinal : other.name.text == d.name.text);
    if (sameName && other.language == d.language)
      throw RcError(where, "the dialog is defined twice in this language (first at line " +
                               std::to_string(other.where.line) + ")");
  }
  m_out.dialogs.push_back(std::move(d));
}

// Reads one control in one of two layouts. CONTROL gives text, id, class, style and then position;
// the short keywords give id and position first, with style last and optional, and take their
// class from kControls.
void Parser::Control(DialogDef& dialog) {
  Token keyword = Expect(Token::kName, "a control statement");
  const std::string word = Upper(keyword.text);
  ControlDef c;
  const uint32_t base = WS_CHILD | WS_VISIBLE;
  // The ordinal form lets a control refer to a resource by number in place of a text.
  auto textOrOrdinal = [this] {
    if (m_lexer.Peek().kind == Token::kString) return Text(m_lexer.Next().str);
    return Ordinal(static_cast<uint16_t>(Expression()));
  };
  auto position = [this, &c] {
    c.x = Coordinate();
    Comma();
    c.y = Coordinate();
    Comma();
    c.cx = Coordinate();
    Comma();
    c.cy = Coordinate();
  };
  // Fields are optional from the right: an extended style needs a style before it, and a help id
  // needs both. COMBOBOX with CBS_DROPDOWN starts from 0x50000000 and gives 0x50000002, without
  // the default tab stop.
  auto tail = [this, &c](uint32_t defaults, bool replace) {
    c.style = defaults;
    if (OptionalComma()) {
      c.style = replace ? Style(WS_CHILD | WS_VISIBLE) : Style(defaults);
      if (OptionalComma()) {
        c.exStyle = Style(0);
        if (OptionalComma()) c.helpId = static_cast<uint32_t>(Expression());
      }
    }
  };
  if (word == "CONTROL") {
    c.title = textOrOrdinal();
    Comma();
    // The cast keeps the low 32 bits, so an id of -1 becomes 0xFFFFFFFF.
    c.id = static_cast<uint32_t>(Expression());
    Comma();
    const Token& cls = m_lexer.Peek();
    if (cls.kind == Token::kString) {
      Token t = m_lexer.Next();
      // A quoted class that is not predefined is kept as text, for classes a program registers
      // itself. A bare name has no such meaning and must be known.
      if (!PredefinedClass(gm::ToUtf8(t.str), c.windowClass)) c.windowClass = Text(t.str);
    } else if (cls.kind == Token::kName) {
      Token t = m_lexer.Next();
      if (!PredefinedClass(t.text, c.windowClass)) throw RcError(t.where, "unknown control class \"" + t.text + "\"");
    } else {
      throw RcError(cls.where, "expected a control class, found " + Describe(cls));
    }
    Comma();
    // Starts from child and visible, so a script can still remove either with NOT, as in NOT
    // WS_VISIBLE.
    c.style = Style(base);
    Comma();
    position();
    if (OptionalComma()) {
      c.exStyle = Style(0);
      if (OptionalComma()) c.helpId = static_cast<uint32_t>(Expression());
    }
    dialog.controls.push_back(c);
    return;
  }
  const ControlKind* kind = nullptr;
  for (const ControlKind& k : kControls)
    if (word == k.keyword) kind = &k;
  if (!kind) throw RcError(keyword.where, "unknown control statement " + Describe(keyword));
  if (kind->hasText) {
    c.title = textOrOrdinal();
    Comma();
  }
  c.id = static_cast<uint32_t>(Expression());
  Comma();
  position();
  c.windowClass = Ordinal(kind->cls);
  tail(base | kind->defaults, kind->replaceWhenGiven);
  dialog.controls.push_back(c);
}

void Parser::StringTable() {
  // A local copy, so a LANGUAGE line inside the table does not reach the resources after it.
  uint16_t language = m_language;
  SkipMemoryOptions();
  for (;;) {
    if (IsName(m_lexer.Peek(), "LANGUAGE")) {
      m_lexer.Next();
      language = Language();
    } else if (IsName(m_lexer.Peek(), "CHARACTERISTICS") || IsName(m_lexer.Peek(), "VERSION")) {
      m_lexer.Next();
      Expression();
    } else {
      break;
    }
  }
  BlockBegin();
  while (!AtBlockEnd()) {
    const Location where = m_lexer.Peek().where;
    // The expression ends by itself at the string, which is why the comma between them can be left
    // out.
    const long long id = Expression();
    if (id < 0 || id > 0xFFFF) throw RcError(where, "string id " + std::to_string(id) + " is out of range");
    OptionalComma();
    const std::u16string text = Expect(Token::kString, "a string").str;
    // Tables of one language share this map, so a repeated id is found even across separate
    // STRINGTABLE blocks. emplace does not overwrite, and its false result marks the duplicate.
    auto& table = m_out.strings[language];
    if (!table.emplace(static_cast<uint16_t>(id), text).second)
      throw RcError(where, "string " + std::to_string(id) + " is defined twice in this language");
  }
}

// Reads one block of items and calls itself for each popup, so the nesting of the result follows
// that of the script.
void Parser::MenuItems(std::vector<MenuItemDef>& items) {
  BlockBegin();
  while (!AtBlockEnd()) {
    Token keyword = Expect(Token::kName, "MENUITEM or POPUP");
    MenuItemDef item;
    if (IsName(keyword, "MENUITEM")) {
      if (IsName(m_lexer.Peek(), "SEPARATOR")) {
        m_lexer.Next();
        item.separator = true;
        items.push_back(item);
        // A separator has no text, id or options, so it skips the rest of the loop.
        continue;
      }
      item.text = Expect(Token::kString, "the item's text").str;
      Comma();
      const Location where = m_lexer.Peek().where;
      const long long id = Expression();
      if (id < 0 || id > 0xFFFF) throw RcError(where, "menu id " + std::to_string(id) + " is out of range");
      item.id = static_cast<uint16_t>(id);
    } else if (IsName(keyword, "POPUP")) {
      item.popup = true;
      item.text = Expect(Token::kString, "the popup's text").str;
    } else {
      throw RcError(keyword.where, "expected MENUITEM or POPUP, found " + Describe(keyword));
    }
    // Options may be parted by commas or just blanks, and they add up: CHECKED, GRAYED sets both
    // bits. The first other word stays unread, as it starts the next item, the popup's block or
    // the END.
    for (;;) {
      OptionalComma();
      const Token& t = m_lexer.Peek();
      if (IsName(t, "CHECKED"))
        item.flags |= MF_CHECKED;
      else if (IsName(t, "GRAYED"))
        item.flags |= MF_GRAYED;
      else if (IsName(t, "INACTIVE"))
        item.flags |= MF_DISABLED;
      else if (IsName(t, "HELP"))
        item.flags |= MF_HELP;
      else if (IsName(t, "MENUBARBREAK"))
        item.flags |= MF_MENUBARBREAK;
      else if (IsName(t, "MENUBREAK"))
        item.flags |= MF_MENUBREAK;
      else
        break;
      m_lexer.Next();
    }
    // The popup's block comes after its options. It is read before the push, because item is moved
    // away there.
    if (item.popup) MenuItems(item.items);
    items.push_back(std::move(item));
  }
}

void Parser::Menu(const NameOrOrdinal& name, const Location& where) {
  MenuDef m;
  m.name = name;
  m.where = where;
  m.language = m_language;
  SkipMemoryOptions();
  // Overrides the language for this menu alone; m_language stays as it was.
  if (IsName(m_lexer.Peek(), "LANGUAGE")) {
    m_lexer.Next();
    m.language = Language();
  }
  MenuItems(m.items);
  if (m.items.empty()) throw RcError(where, "a menu needs at least one item");
  m_out.menus.push_back(std::move(m));
}

}  // namespace rc
