// ATL's registrar: runs a module's .rgs script. The script names root keys (HKCR,
// HKCU, HKLM and their long forms), below them keys with an optional default value
// and "val" values (s text, d number, b hex bytes), and the flags ForceRemove (the
// key is removed first, and wholly on unregistration), NoRemove (kept on
// unregistration) and Delete (removed on registration). Registration writes it all;
// unregistration removes the values and keys it names, a key only when nothing the
// script did not write is left in it. "%NAME%" is replaced before reading ("%%" is %).
// Words are separated by blanks: braces and "=" stand alone.
#include <atlbase.h>
#include <gm/Utf.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// Punctuation and the end carry no text. Quoted is kept apart from Word so that a quoted 'val' or
// 'Delete' is read as a name and not as a keyword.
struct Token {
  enum Kind { Word, Quoted, Open, Close, Equals, End } kind = End;
  std::u16string text;
};

// Holds a reference to the text, not a copy, so the string must outlive the lexer; the callers
// below keep it in a local variable while the parser runs.
class Lexer {
 public:
  explicit Lexer(const std::u16string& text) : m_text(text) {}
  // Skips blanks and NULs, then reads one token from m_pos. Reaching the end is a success that
  // leaves the kind at End, and further calls give End again; false means an unclosed quote.
  bool Next(Token& token, std::string& error) {
    while (m_pos < m_text.size() && (std::iswspace(static_cast<wint_t>(m_text[m_pos])) || m_text[m_pos] == u'\0')) ++m_pos;
    token = Token();
    if (m_pos >= m_text.size()) return true;
    char16_t c = m_text[m_pos];
    if (c == u'\'') {
      ++m_pos;
      token.kind = Token::Quoted;
      for (;;) {
        if (m_pos >= m_text.size()) {
          error = "a quoted text is not closed";
          return false;
        }
        if (m_text[m_pos] == u'\'') {
          // Two quotes in a row stand for one in the text, so 'it''s' gives it's. A single quote
          // ends the token without becoming part of it.
          if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\'') {
            token.text += u'\'';
            m_pos += 2;
            continue;
          }
          ++m_pos;
          return true;
        }
        token.text += m_text[m_pos++];
      }
    }
    // Words run to the next blank or quote; a brace or "=" standing alone is punctuation,
    // so a key named by a braced GUID is a word.
    token.kind = Token::Word;
    while (m_pos < m_text.size() && !std::iswspace(static_cast<wint_t>(m_text[m_pos])) && m_text[m_pos] != u'\'' &&
           m_text[m_pos] != u'\0')
      token.text += m_text[m_pos++];
    if (token.text == u"{") token.kind = Token::Open;
    else if (token.text == u"}") token.kind = Token::Close;
    else if (token.text == u"=") token.kind = Token::Equals;
    if (token.kind != Token::Word) token.text.clear();
    return true;
  }

 private:
  const std::u16string& m_text;
  size_t m_pos = 0;
};

// "present" tells a key without a default value from one whose default value has no bytes. The
// data is held in the form in which it is handed to the registry.
struct Value {
  bool present = false;
  DWORD type = REG_SZ;
  std::vector<BYTE> data;
};

// A key has at most one flag. Subkeys are held by value, so the tree is freed with its root, and
// both lists keep the order of the script.
struct Key {
  enum Flag { None, ForceRemove, NoRemove, Delete } flag = None;
  std::u16string name;
  Value value;  // the default value
  std::vector<std::pair<std::u16string, Value>> values;
  std::vector<Key> keys;
};

struct Root {
  HKEY hive;
  std::vector<Key> keys;
};

bool SameText(const std::u16string& a, const char16_t* b) { return _wcsicmp(a.c_str(), b) == 0; }

// Recursive descent with one token of lookahead: m_token is the next token not yet dealt with, and
// on success a parse method leaves it just behind what it read. m_owner is the stack of keys whose
// braces are open.
class Parser {
 public:
  explicit Parser(const std::u16string& text) : m_lexer(text) {}

  bool Parse(std::vector<Root>& roots, std::string& error) {
    if (!Advance(error)) return false;
    while (m_token.kind != Token::End) {
      Root root{};
      // Hive gives null for an unknown name, so the assignment is also the test. A root key in
      // quotes is refused.
      if (m_token.kind != Token::Word || !(root.hive = Hive(m_token.text))) return Fail(error, "a root key is expected");
      // Expect consumes the "{" here, because ParseKeys starts at the first token inside the
      // braces.
      if (!Advance(error) || !Expect(Token::Open, error) || !ParseKeys(root.keys, error)) return false;
      roots.push_back(std::move(root));
    }
    return true;
  }

 private:
  static HKEY Hive(const std::u16string& name) {
    if (SameText(name, u"HKCR") || SameText(name, u"HKEY_CLASSES_ROOT")) return HKEY_CLASSES_ROOT;
    if (SameText(name, u"HKCU") || SameText(name, u"HKEY_CURRENT_USER")) return HKEY_CURRENT_USER;
    if (SameText(name, u"HKLM") || SameText(name, u"HKEY_LOCAL_MACHINE")) return HKEY_LOCAL_MACHINE;
    return nullptr;
  }

  // Returns false so that a caller can fail and return in one statement. The message quotes the
  // current token, so a check made before Advance names the word it stumbled on.
  bool Fail(std::string& error, const std::string& what) {
    error = what + (m_token.kind == Token::End ? " at the end of the script" : std::string(" at '") + gm::ToUtf8(m_token.text) + "'");
    return false;
  }
  bool Advance(std::string& error) { return m_lexer.Next(m_token, error); }
  bool Expect(Token::Kind kind, std::string& error) {
    if (m_token.kind != kind) return Fail(error, kind == Token::Open ? "'{' is expected" : "'}' is expected");
    return Advance(error);
  }

  // Keys up to the closing brace, which is consumed.
  bool ParseKeys(std::vector<Key>& keys, std::string& error) {
    // One round reads one "val" or one key. For "Foo = s 'x' { val A = d 1 }" it adds Foo with its
    // default value, then calls itself for the braces, where A goes into the values of Foo.
    for (;;) {
      if (m_token.kind == Token::Close) return Advance(error);
      if (m_token.kind == Token::End) return Fail(error, "'}' is expected");
      if (m_token.kind == Token::Word && SameText(m_token.text, u"val")) {
        if (!Advance(error)) return false;
        if (m_token.kind != Token::Word && m_token.kind != Token::Quoted) return Fail(error, "a value name is expected");
        std::u16string name = m_token.text;
        if (!Advance(error)) return false;
        if (m_token.kind != Token::Equals) return Fail(error, "'=' is expected");
        if (!Advance(error)) return false;
        Value value;
        if (!ParseValue(value, error)) return false;
        // The stack is empty directly below a root key, where there is no Key that could take the
        // value.
        if (m_owner.empty()) return Fail(error, "a value outside a key");
        m_owner.back()->values.emplace_back(name, std::move(value));
        continue;
      }
      Key key;
      // Flags count only when unquoted and in front of the name, so a key called Delete has to be
      // written in quotes. One flag is read: in "NoRemove Delete" the second word is already the
      // name.
      if (m_token.kind == Token::Word) {
        if (SameText(m_token.text, u"ForceRemove")) key.flag = Key::ForceRemove;
        else if (SameText(m_token.text, u"NoRemove")) key.flag = Key::NoRemove;
        else if (SameText(m_token.text, u"Delete")) key.flag = Key::Delete;
        if (key.flag != Key::None && !Advance(error)) return false;
      }
      if (m_token.kind != Token::Word && m_token.kind != Token::Quoted) return Fail(error, "a key name is expected");
      key.name = m_token.text;
      // The registry functions would take a backslash as a path through several keys. An empty
      // name would open the parent itself, and DeleteTree would then start to empty that parent.
      if (key.name.empty() || key.name.find(u'\\') != std::u16string::npos) return Fail(error, "a key name without '\\' is expected");
      if (!Advance(error)) return false;
      if (m_token.kind == Token::Equals) {
        if (!Advance(error) || !ParseValue(key.value, error)) return false;
      }
      // The key is moved into the list before its braces are read, so that m_owner points at its
      // final place. The nested call grows the list inside that key, not this one, so the pointer
      // stays valid until it is popped.
      keys.push_back(std::move(key));
      if (m_token.kind == Token::Open) {
        if (!Advance(error)) return false;
        m_owner.push_back(&keys.back());
        bool ok = ParseKeys(keys.back().keys, error);
        m_owner.pop_back();
        if (!ok) return false;
      }
    }
  }

  bool ParseValue(Value& value, std::string& error) {
    if (m_token.kind != Token::Word || m_token.text.size() != 1) return Fail(error, "a value type (s, d or b) is expected");
    // The type letter is copied because Advance overwrites m_token. The text below is a reference
    // into the token, so the last Advance has to wait until the bytes are stored.
    char16_t type = static_cast<char16_t>(std::towlower(m_token.text[0]));
    if (!Advance(error)) return false;
    if (m_token.kind != Token::Word && m_token.kind != Token::Quoted) return Fail(error, "a value is expected");
    const std::u16string& text = m_token.text;
    value.present = true;
    if (type == u's') {
      value.type = REG_SZ;
      // UTF-16 with the low byte first, closed by the two zero bytes that REG_SZ data includes:
      // "Ab" becomes 41 00 62 00 00 00, six bytes.
      for (char16_t c : text) {
        value.data.push_back(static_cast<BYTE>(c & 0xFF));
        value.data.push_back(static_cast<BYTE>(c >> 8));
      }
      value.data.push_back(0);
      value.data.push_back(0);
    } else if (type == u'd') {
      std::string digits = gm::ToUtf8(text);
      char* end = nullptr;
      // Base 0 takes the base from the prefix: "16", "0x10" and "020" give 16. A number too large
      // for 64 bits comes back as the largest one and fails the range test; *end catches trailing
      // characters, as in "12x".
      unsigned long long number = std::strtoull(digits.c_str(), &end, 0);
      if (digits.empty() || *end || number > 0xFFFFFFFFull) return Fail(error, "a number of 32 bits is expected");
      value.type = REG_DWORD;
      DWORD dword = static_cast<DWORD>(number);
      const BYTE* bytes = reinterpret_cast<const BYTE*>(&dword);
      value.data.assign(bytes, bytes + sizeof dword);
    } else if (type == u'b') {
      if (text.size() % 2) return Fail(error, "pairs of hexadecimal digits are expected");
      value.type = REG_BINARY;
      // Two digits make a byte, the high one first: "1F" gives 1 * 16 + 15 = 31. The length is
      // even here, so i + 1 stays inside the text.
      for (size_t i = 0; i < text.size(); i += 2) {
        int high = std::iswxdigit(text[i]) ? std::stoi(gm::ToUtf8(text.substr(i, 1)), nullptr, 16) : -1;
        int low = std::iswxdigit(text[i + 1]) ? std::stoi(gm::ToUtf8(text.substr(i + 1, 1)), nullptr, 16) : -1;
        if (high < 0 || low < 0) return Fail(error, "pairs of hexadecimal digits are expected");
        value.data.push_back(static_cast<BYTE>(high * 16 + low));
      }
    } else {
      return Fail(error, "a value type (s, d or b) is expected");
    }
    return Advance(error);
  }

  Lexer m_lexer;
  Token m_token;
  std::vector<Key*> m_owner;
};

// Works depth first, since RegDeleteKeyW refuses a key that still has subkeys. A missing key comes
// back as ERROR_FILE_NOT_FOUND, which the callers count as done.
LSTATUS DeleteTree(HKEY parent, const std::u16string& name) {
  HKEY key = nullptr;
  LSTATUS status = RegOpenKeyExW(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key);
  if (status != ERROR_SUCCESS) return status;
  for (;;) {
    // The index stays 0 because the remaining subkeys move down after a deletion. The length is
    // input and output at once and must be set anew for each call; 256 holds the longest key name,
    // 255 characters, and its terminator.
    WCHAR child[256];
    DWORD length = 256;
    if (RegEnumKeyExW(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    status = DeleteTree(key, child);
    // Without this return the loop would be handed the same undeletable child at index 0 again and
    // again.
    if (status != ERROR_SUCCESS) {
      RegCloseKey(key);
      return status;
    }
  }
  RegCloseKey(key);
  return RegDeleteKeyW(parent, name.c_str());
}

HRESULT FromStatus(LSTATUS status) { return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status); }

HRESULT SetValue(HKEY key, const char16_t* name, const Value& value) {
  return FromStatus(RegSetValueExW(key, name, 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size())));
}

HRESULT Register(HKEY parent, const Key& key) {
  if (key.flag == Key::Delete) {
    LSTATUS status = DeleteTree(parent, key.name);
    return status == ERROR_FILE_NOT_FOUND ? S_OK : FromStatus(status);
  }
  // Creating the key afterwards starts from an empty one. Without the flag, RegCreateKeyExW opens
  // a key that exists, and the script's values are added to what it holds.
  if (key.flag == Key::ForceRemove) {
    LSTATUS status = DeleteTree(parent, key.name);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return FromStatus(status);
  }
  HKEY handle = nullptr;
  HRESULT hr = FromStatus(RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr));
  if (FAILED(hr)) return hr;
  // A null name addresses the default value. The first failure skips the remaining values and
  // subkeys, but what was written before it stays, and the handle is still closed.
  if (key.value.present) hr = SetValue(handle, nullptr, key.value);
  for (size_t i = 0; SUCCEEDED(hr) && i < key.values.size(); ++i) hr = SetValue(handle, key.values[i].first.c_str(), key.values[i].second);
  for (size_t i = 0; SUCCEEDED(hr) && i < key.keys.size(); ++i) hr = Register(handle, key.keys[i]);
  RegCloseKey(handle);
  return hr;
}

HRESULT Unregister(HKEY parent, const Key& key) {
  // Registration removed this key instead of writing it, so there is nothing to take back.
  if (key.flag == Key::Delete) return S_OK;
  if (key.flag == Key::ForceRemove) {
    LSTATUS status = DeleteTree(parent, key.name);
    return status == ERROR_FILE_NOT_FOUND ? S_OK : FromStatus(status);
  }
  HKEY handle = nullptr;
  LSTATUS status = RegOpenKeyExW(parent, key.name.c_str(), 0, KEY_ALL_ACCESS, &handle);
  if (status == ERROR_FILE_NOT_FOUND) return S_OK;
  if (status != ERROR_SUCCESS) return FromStatus(status);
  HRESULT hr = S_OK;
  // Subkeys go first, as this key can be deleted only once they are gone. A failure ends this
  // loop, yet the named values are still deleted, and hr keeps the first error.
  for (size_t i = 0; SUCCEEDED(hr) && i < key.keys.size(); ++i) hr = Unregister(handle, key.keys[i]);
  for (const auto& [name, value] : key.values) {
    status = RegDeleteValueW(handle, name.c_str());
    if (SUCCEEDED(hr) && status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) hr = FromStatus(status);
  }
  DWORD subkeys = 0, values = 0;
  // The loop above does not delete the default value, so one remaining value is allowed if the
  // script sets a default, and none otherwise. Other values, a remaining subkey or a failed query
  // keep the key.
  bool empty = RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                                nullptr, nullptr) == ERROR_SUCCESS &&
               subkeys == 0 && values <= (key.value.present ? 1u : 0u);
  RegCloseKey(handle);
  if (SUCCEEDED(hr) && key.flag != Key::NoRemove && empty) hr = FromStatus(RegDeleteKeyW(parent, key.name.c_str()));
  return hr;
}

// Replaces "%NAME%" from the map; quotes in replacements are doubled, as they stand
// inside quoted texts.
bool Replace(const std::u16string& script, const _ATL_REGMAP_ENTRY* pMap, std::u16string& out, std::string& error) {
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] != u'%') {
      out += script[i];
      continue;
    }
    // In "a%X%b" i is 1 and end is 3, which makes the name "X"; the loop then goes on at "b".
    // Inserted text is not searched again, so a "%" in a replacement stays as it is.
    size_t end = script.find(u'%', i + 1);
    if (end == std::u16string::npos) {
      error = "a '%' without its closing '%'";
      return false;
    }
    std::u16string name = script.substr(i + 1, end - i - 1);
    i = end;
    if (name.empty()) {
      out += u'%';
      continue;
    }
    const _ATL_REGMAP_ENTRY* found = nullptr;
    // There is no break, so the last entry with the name wins, whatever its case.
    // UpdateRegistryFromResource puts MODULE first, which lets an entry of the caller override it.
    for (const _ATL_REGMAP_ENTRY* entry = pMap; entry && entry->szKey; ++entry)
      if (_wcsicmp(entry->szKey, name.c_str()) == 0) found = entry;
    if (!found) {
      error = std::string("no replacement for %") + gm::ToUtf8(name) + "%";
      return false;
    }
    for (const OLECHAR* c = found->szData ? found->szData : u""; *c; ++c) {
      out += *c;
      if (*c == u'\'') out += u'\'';
    }
  }
  return true;
}

}  // namespace

namespace gm::atl {

// Runs the same replacing and parsing as UpdateRegistryFromText but leaves the registry alone. A
// null script gives false without setting the error text.
bool CheckRegistrarScript(LPCOLESTR lpszScript, const _ATL_REGMAP_ENTRY* pMap, std::string& error) {
  std::u16string text;
  std::vector<Root> roots;
  return lpszScript && Replace(lpszScript, pMap, text, error) && Parser(text).Parse(roots, error);
}

HRESULT UpdateRegistryFromText(LPCOLESTR lpszScript, BOOL bRegister, const _ATL_REGMAP_ENTRY* pMap) {
  if (!lpszScript) return E_POINTER;
  std::u16string text;
  std::string error;
  std::vector<Root> roots;
  // The whole script is read before the first key is touched, so a syntax error changes nothing in
  // the registry.
  if (!Replace(lpszScript, pMap, text, error) || !Parser(text).Parse(roots, error)) {
    std::fprintf(stderr, "gridmere atl: the registrar script cannot be read: %s\n", error.c_str());
    return DISP_E_EXCEPTION;
  }
  HRESULT result = S_OK;
  for (const Root& root : roots) {
    for (const Key& key : root.keys) {
      HRESULT hr = bRegister ? Register(root.hive, key) : Unregister(root.hive, key);
      // Registration stops at the first failure; unregistration removes what it can.
      if (FAILED(hr)) {
        if (bRegister) return hr;
        if (SUCCEEDED(result)) result = hr;
      }
    }
  }
  return result;
}

HRESULT UpdateRegistryFromResource(HINSTANCE hInstance, LPCOLESTR lpszRes, BOOL bRegister, const _ATL_REGMAP_ENTRY* pMap) {
  // A step runs only if the one before it succeeded, so a missing resource ends as null bytes and
  // a single check is enough.
  HRSRC resource = FindResourceW(hInstance, lpszRes, u"REGISTRY");
  HGLOBAL loaded = resource ? LoadResource(hInstance, resource) : nullptr;
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!bytes) return HRESULT_FROM_WIN32(ERROR_RESOURCE_DATA_NOT_FOUND);
  WCHAR path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(hInstance, path, MAX_PATH);
  // A path that does not fit is cut and reported with the buffer's size, so MAX_PATH counts as a
  // failure; otherwise a shortened path would be registered.
  if (length == 0 || length >= MAX_PATH) return HRESULT_FROM_WIN32(length ? ERROR_INSUFFICIENT_BUFFER : GetLastError());
  // Scripts are kept as UTF-8 text.
  std::u16string script = gm::FromUtf8(std::string(bytes, SizeofResource(hInstance, resource)));
  // The entry points into the local path buffer, which lives until the call below returns. Replace
  // finds the end of the map by a null key, hence the closing entry.
  std::vector<_ATL_REGMAP_ENTRY> map{{u"MODULE", path}};
  for (const _ATL_REGMAP_ENTRY* entry = pMap; entry && entry->szKey; ++entry) map.push_back(*entry);
  map.push_back({nullptr, nullptr});
  return UpdateRegistryFromText(script.c_str(), bRegister, map.data());
}

}  // namespace gm::atl
