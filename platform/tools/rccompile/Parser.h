// The statements of the resource-script subset: LANGUAGE, DIALOG and DIALOGEX with
// their optional statements and controls, STRINGTABLE, MENU with POPUP and MENUITEM.
#pragma once
#include "Lexer.h"
#include "Resources.h"

namespace rc {

class Parser {
 public:
  Parser(Lexer& lexer, ScriptResources& out) : m_lexer(lexer), m_out(out) {}
  void ParseScript();

 private:
  Token Expect(Token::Kind kind, const char* what);
  bool IsName(const Token& t, const char* name) const;
  bool IsPunct(const Token& t, const char* p) const;
  void Comma();
  bool OptionalComma();
  bool AtBlockEnd();
  void BlockBegin();

  long long Expression();
  long long Term();
  // a + b or a - b; out of range is an error at the token.
  static long long Checked(const Token& at, long long a, long long b, char op);
  uint32_t Style(uint32_t defaults);
  NameOrOrdinal NameOrNumber();
  int16_t Coordinate();
  uint16_t Language();

  void Dialog(const NameOrOrdinal& name, const Location& where, bool extended);
  void Control(DialogDef& dialog);
  void StringTable();
  void Menu(const NameOrOrdinal& name, const Location& where);
  void FileResource(const NameOrOrdinal& name, const Token& type, const Location& where);
  void MenuItems(std::vector<MenuItemDef>& items);
  void SkipMemoryOptions();

  Lexer& m_lexer;
  ScriptResources& m_out;
  uint16_t m_language = 0x0409;
  // Parentheses and signs open within the expression being read.
  int m_depth = 0;
  static constexpr int kMaxNesting = 256;
};

}  // namespace rc
