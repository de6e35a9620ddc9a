// Menu groups, the menu bar and the menu commands of the host. The groups a user
// loaded are remembered in the profile (HKEY_CURRENT_USER\Software\cadshell\MenuGroups:
// group name = menu file), and so is the menu bar, as the host's workspace keeps it
// (HKEY_CURRENT_USER\Software\cadshell\Workspace, MenuBar: GROUP.ID lines, in order).
#include <aced.h>
#include <gm/CadHost.h>
#include <gm/HostFace.h>
#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <windows.h>

#include "CommandTable.h"
#include "EditorInput.h"
#include "EditorText.h"
#include "MenuFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gm::cad {
namespace {

constexpr const WCHAR* kProfileKey = u"Software\\cadshell\\MenuGroups";
constexpr const WCHAR* kWorkspaceKey = u"Software\\cadshell\\Workspace";
constexpr const WCHAR* kMenuBarValue = u"MenuBar";
constexpr size_t kMaxMenuFile = 1 << 20;

// Refers to a pull-down by group address and index, so a group's entries must leave the bar before
// the group is destroyed or its pull-downs are replaced.
struct BarEntry {
  const MenuGroup* group;  // the base menu or a loaded group (groups never move: a list)
  size_t pullDown;
};

// The vector holds pointers, so a group keeps its address when others come or go; base keeps its
// own by being overwritten in place.
struct MenuState {
  MenuGroup base;
  std::vector<std::unique_ptr<MenuGroup>> groups;
  std::vector<BarEntry> bar;
};

MenuState& State() {
  static MenuState state;
  return state;
}

// Searches the loaded groups only. Callers for whom the base menu counts compare its name
// themselves.
MenuGroup* FindGroup(const std::u16string& name) {
  for (auto& group : State().groups)
    if (SameText(group->name, name)) return group.get();
  return nullptr;
}

bool ReadMenuFile(const std::u16string& path, MenuGroup& group, std::string& error) {
  std::ifstream in(gm::NativePath(path.c_str()), std::ios::binary);
  if (!in) {
    error = "the file cannot be opened";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (text.str().size() > kMaxMenuFile) {
    error = "the file is larger than 1 MB";
    return false;
  }
  if (!ParseMenuFile(text.str(), group, error)) return false;
  // Set after parsing, because ParseMenuFile replaces the whole group, file included.
  group.file = path;
  return true;
}

// Stores the file under the group's name. A registry failure is not reported: the group stays
// loaded but is not remembered.
void Remember(const MenuGroup& group) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kProfileKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return;
  // The byte count includes the terminating zero: a path of ten characters makes 22 bytes.
  RegSetValueExW(key, group.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(group.file.c_str()),
                 static_cast<DWORD>((group.file.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
}

void Forget(const std::u16string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kProfileKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueW(key, name.c_str());
  RegCloseKey(key);
}

// The menu bar as the workspace keeps it: one GROUP.ID line per pull-down.
void RememberBar() {
  std::u16string text;
  for (const BarEntry& entry : State().bar)
    text += entry.group->name + u"." + entry.group->pullDowns[entry.pullDown].id + u"\n";
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kWorkspaceKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExW(key, kMenuBarValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
}

// Puts the remembered pull-downs back on the bar; those of groups no longer loaded are
// left out. Without a remembered bar the bar stays as it is.
void RestoreBar() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kWorkspaceKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
  DWORD type = 0;
  DWORD size = 0;
  std::u16string text;
  if (RegQueryValueExW(key, kMenuBarValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    text.resize(size / sizeof(WCHAR));
    if (RegQueryValueExW(key, kMenuBarValue, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
      text.clear();
  }
  RegCloseKey(key);
  // A bar remembered as empty still holds its terminating zero, so text is not empty here and the
  // bar is cleared below. Only a value that is missing, unreadable or not a string keeps the
  // present bar.
  if (type != REG_SZ || text.empty()) return;
  MenuState& state = State();
  std::vector<BarEntry> bar;
  size_t start = 0;
  // Only lines closed by a line feed are read, which leaves out the terminating zero behind the
  // last one.
  for (size_t end = text.find(u'\n'); end != std::u16string::npos; start = end + 1, end = text.find(u'\n', start)) {
    const std::u16string line = text.substr(start, end - start);
    const size_t dot = line.rfind(u'.');
    if (dot == std::u16string::npos) continue;
    const MenuGroup* group = SameText(line.substr(0, dot), state.base.name) ? &state.base : FindGroup(line.substr(0, dot));
    if (!group) continue;
    for (size_t p = 0; p < group->pullDowns.size(); ++p)
      if (SameText(group->pullDowns[p].id, line.substr(dot + 1))) bar.push_back(BarEntry{group, p});
  }
  state.bar = std::move(bar);
}

bool IsOnBar(const MenuGroup* group, size_t pullDown) {
  for (const BarEntry& entry : State().bar)
    if (entry.group == group && entry.pullDown == pullDown) return true;
  return false;
}

// Reads a decimal number at text[i]; false when there is none.
bool ReadNumber(const std::u16string& text, size_t& i, int& value) {
  // At most six digits are taken, so value cannot overflow; a seventh stays in the text, where the
  // caller expects a "." or "=".
  const size_t start = i;
  value = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - start < 6) value = value * 10 + (text[i++] - u'0');
  return i > start;
}

// The macro of a menu item as typed text: ^C is Esc, ";" is Enter, an Enter ends it.
std::u16string TypedMacro(const std::u16string& macro) {
  // ^C^C_LINE;0,0 becomes Esc, Esc, _LINE, Enter, 0,0 and a closing Enter. A "^" before another
  // character stays as it is.
  std::u16string typed;
  for (size_t i = 0; i < macro.size(); ++i) {
    if (macro[i] == u'^' && i + 1 < macro.size() && (macro[i + 1] == u'C' || macro[i + 1] == u'c')) {
      typed += u'\x03';
      ++i;
    } else {
      typed += macro[i] == u';' ? u'\n' : macro[i];
    }
  }
  return typed + u"\n";
}

// The command a macro runs: its first word after the Esc codes, without "_" and "."
// prefixes; empty when it runs none.
std::u16string MacroCommand(const std::u16string& macro) {
  // For ^C^C_LINE;0,0 the two pairs move i to 4 and the word ends at the ";". The result is _LINE,
  // prefix included; MenuItemOfCommand deals with the prefix.
  size_t i = 0;
  while (i + 1 < macro.size() && macro[i] == u'^' && (macro[i + 1] == u'C' || macro[i + 1] == u'c')) i += 2;
  const size_t end = macro.find_first_of(u" ;", i);
  return macro.substr(i, end == std::u16string::npos ? std::u16string::npos : end - i);
}

// A menu text as read: the access-key marks go.
std::u16string Shown(const std::u16string& text) {
  std::u16string shown;
  for (char16_t c : text)
    if (c != u'&') shown += c;
  return shown;
}

}  // namespace

std::u16string MenuItemOfCommand(const std::u16string& localName) {
  // Searches the base menu first, then the groups in the order they were loaded, and takes the
  // first match; the pull-down need not be on the bar.
  std::vector<const MenuGroup*> groups{&State().base};
  for (const auto& group : State().groups) groups.push_back(group.get());
  for (const MenuGroup* group : groups)
    for (const PullDownMenu& pullDown : group->pullDowns)
      for (const MenuItem& item : pullDown.items) {
        std::u16string word = MacroCommand(item.macro);
        while (!word.empty() && (word[0] == u'_' || word[0] == u'.')) {
          const bool global = word[0] == u'_';
          word.erase(0, 1);
          // "_NAME" is a global name; the command's local name is what is listed.
          if (global) {
            if (const AcEdCommand* pCommand = CommandTable::Instance().Find(word.c_str(), true))
              word = pCommand->localName();
            break;
          }
        }
        if (!item.label.empty() && SameText(word, localName)) return Shown(pullDown.title) + u" > " + Shown(item.label);
      }
  return {};
}

bool SetBaseMenu(const std::string& menuText, std::string& error) {
  // Parsed into a local group, so a text that does not parse leaves the old menu and the bar
  // alone.
  MenuGroup base;
  if (!ParseMenuFile(menuText, base, error)) return false;
  MenuState& state = State();
  // The old entries hold indices into pull-downs about to be replaced, so they go first.
  std::erase_if(state.bar, [&](const BarEntry& entry) { return entry.group == &state.base; });
  state.base = std::move(base);
  // The new pull-downs go to the front in their own order: with two of them, a bar showing X
  // becomes first, second, X.
  for (size_t i = 0; i < state.base.pullDowns.size(); ++i)
    state.bar.insert(state.bar.begin() + static_cast<ptrdiff_t>(i), BarEntry{&state.base, i});
  return true;
}

std::vector<std::u16string> MenuBarTitles() {
  std::vector<std::u16string> titles;
  for (const BarEntry& entry : State().bar) titles.push_back(entry.group->pullDowns[entry.pullDown].title);
  return titles;
}

bool LoadMenuGroup(const std::u16string& path) {
  auto group = std::make_unique<MenuGroup>();
  std::string error;
  std::u16string full = path;
  std::error_code ec;
  // The absolute path is what gets remembered, so the file is found again from another current
  // directory; if it cannot be formed, the path as given serves.
  const std::filesystem::path absolute = std::filesystem::absolute(gm::NativePath(path.c_str()), ec);
  if (!ec) full = gm::FromUtf8(absolute.string());
  if (!ReadMenuFile(full, *group, error)) {
    WriteCommandLine(u"\nCannot load the menu file " + path + u": " + gm::FromUtf8(error) + u".");
    return false;
  }
  // Names must stay unique, because bar lines, registry values and FindGroup identify a group by
  // name alone.
  if (SameText(group->name, State().base.name) || FindGroup(group->name)) {
    WriteCommandLine(u"\nThe menu group " + group->name + u" is loaded already.");
    return false;
  }
  WriteCommandLine(u"\nMenu group " + group->name + u" loaded.");
  // Must come before the move below, after which group is null.
  Remember(*group);
  State().groups.push_back(std::move(group));
  return true;
}

bool UnloadMenuGroup(const std::u16string& name) {
  MenuGroup* group = FindGroup(name);
  if (!group) return false;
  // The order matters: bar entries point at the group, RememberBar reads through the remaining
  // entries and Forget needs the group's name, so the group itself is destroyed last.
  std::erase_if(State().bar, [group](const BarEntry& entry) { return entry.group == group; });
  RememberBar();
  Forget(group->name);
  std::erase_if(State().groups, [group](const auto& g) { return g.get() == group; });
  return true;
}

void RestoreMenuGroups() {
  HKEY key = nullptr;
  // Collected first and loaded after the key is closed, because Forget deletes values of the same
  // key and would shift the indices of a running enumeration.
  std::vector<std::pair<std::u16string, std::u16string>> remembered;
  const bool any = RegOpenKeyExW(HKEY_CURRENT_USER, kProfileKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
  for (DWORD index = 0; any; ++index) {
    WCHAR name[256];
    WCHAR data[1024];
    DWORD nameSize = 256;
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    const LONG rc = RegEnumValueW(key, index, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    // A value that does not fit the buffers or is not a string is passed over and stays in the
    // registry.
    if (rc != ERROR_SUCCESS || type != REG_SZ) continue;
    // Registry strings need not end in a zero, so one is written behind the data; a completely
    // full buffer gives up its last character.
    data[std::min<size_t>(dataSize / sizeof(WCHAR), 1023)] = 0;
    remembered.emplace_back(name, data);
  }
  if (any) RegCloseKey(key);
  for (const auto& [name, file] : remembered) {
    auto group = std::make_unique<MenuGroup>();
    std::string error;
    if (FindGroup(name)) continue;
    // A file whose group now has another name counts as lost too, since the remembered name would
    // no longer match it.
    if (!ReadMenuFile(file, *group, error) || !SameText(group->name, name)) {
      WriteCommandLine(u"\nThe menu group " + name + u" is no longer loaded: its file " + file +
                       u" cannot be read.");
      Forget(name);
      continue;
    }
    State().groups.push_back(std::move(group));
  }
  // Comes last because RestoreBar drops the lines of groups it does not find; for the same reason
  // the base menu has to be set before this runs if its pull-downs are to be restored.
  RestoreBar();
}

// Both positions count from 1. A separator takes up a position but cannot be picked.
bool PickMenuItem(int barPosition, int itemPosition) {
  const auto& bar = State().bar;
  if (barPosition < 1 || static_cast<size_t>(barPosition) > bar.size()) return false;
  const BarEntry& entry = bar[static_cast<size_t>(barPosition - 1)];
  const PullDownMenu& menu = entry.group->pullDowns[entry.pullDown];
  if (itemPosition < 1 || static_cast<size_t>(itemPosition) > menu.items.size()) return false;
  const MenuItem& item = menu.items[static_cast<size_t>(itemPosition - 1)];
  if (item.label.empty()) return false;
  QueueTypedText(TypedMacro(item.macro), true);
  return true;
}

}  // namespace gm::cad

bool acedIsMenuGroupLoaded(const ACHAR* pszGroupName) {
  return pszGroupName && gm::cad::FindGroup(pszGroupName) != nullptr;
}

int acedMenuCmd(const ACHAR* str) {
  using namespace gm::cad;
  const std::u16string text = Upper(Trim(str ? str : u""));
  auto& bar = State().bar;
  size_t i = 1;
  int position = 0;
  // ReadNumber leaves i behind the number: for P12=- position is 12 and i is 3.
  if (text.size() < 3 || text[0] != u'P' || !ReadNumber(text, i, position) || position < 1) {
    std::fprintf(stderr, "acedMenuCmd(%s): only the pull-down forms Pn.m=?, Pn=+group.id and Pn=- are implemented\n",
                 gm::ToUtf8(str).c_str());
    return RTERROR;
  }
  const size_t index = static_cast<size_t>(position - 1);
  if (i >= text.size()) return RTERROR;
  if (text[i] == u'.') {
    int item = 0;
    ++i;
    if (!ReadNumber(text, i, item) || text.substr(i) != u"=?") return RTERROR;
    if (index >= bar.size()) return RTERROR;
    // P2.3=? asks whether the second pull-down on the bar has a third item; separators count as
    // items here.
    const PullDownMenu& menu = bar[index].group->pullDowns[bar[index].pullDown];
    return item >= 1 && static_cast<size_t>(item) <= menu.items.size() ? RTNORM : RTERROR;
  }
  if (text.substr(i) == u"=-") {
    if (index >= bar.size()) return RTERROR;
    bar.erase(bar.begin() + static_cast<ptrdiff_t>(index));
    RememberBar();
    return RTNORM;
  }
  if (text.compare(i, 2, u"=+") != 0) return RTERROR;
  // Cut from the text in its own case at the offset found in the upper-case one, so both are
  // trimmed alike: for P1=+Abc.pop1, i is 2 and the target is Abc.pop1.
  const std::u16string target = Trim(std::u16string(str)).substr(i + 2);  // the group name keeps its case
  const size_t dot = target.rfind(u'.');
  if (dot == std::u16string::npos) return RTERROR;
  const MenuGroup* group = FindGroup(target.substr(0, dot));
  if (!group) return RTERROR;
  for (size_t p = 0; p < group->pullDowns.size(); ++p) {
    if (!SameText(group->pullDowns[p].id, target.substr(dot + 1))) continue;
    if (IsOnBar(group, p)) return RTERROR;  // a pull-down shows once
    // A position beyond the end appends: on a bar of three, P9=+ puts the pull-down fourth.
    bar.insert(bar.begin() + static_cast<ptrdiff_t>(std::min(index, bar.size())), BarEntry{group, p});
    RememberBar();
    return RTNORM;
  }
  return RTERROR;
}
