// Menus: items with command ids, texts, states and popups, made in code or from a
// menu template resource; a popup menu is answered by the UI driver.
#include <gm/UiDriver.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One entry of a menu. An entry with MF_POPUP uses popup and leaves id at 0; any other entry uses
// id and leaves popup null.
struct MenuItem {
  UINT flags = 0;  // MF_ states and MF_POPUP, MF_SEPARATOR
  UINT_PTR id = 0;
  std::u16string text;
  HMENU popup = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
};

// Links handles to menus. The first handle is 0x20000 and the next 0x20004; next only grows, so a
// destroyed menu's handle does not come back for a new one, and null is not in the map.
struct MenuTable {
  std::mutex mutex;
  std::map<HMENU, std::shared_ptr<Menu>> menus;
  uintptr_t next = 0x20000;
};

// The table is allocated once and not freed, so calls made while static objects are being
// destroyed at exit still find it.
MenuTable& Table() {
  static MenuTable* table = new MenuTable;
  return *table;
}

// The mutex guards the map and is released on return. The shared pointer keeps the menu's items
// alive for the caller even if DestroyMenu erases the handle meanwhile.
std::shared_ptr<Menu> Find(HMENU menu) {
  std::lock_guard lock(Table().mutex);
  auto it = Table().menus.find(menu);
  if (it == Table().menus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  return it->second;
}

HMENU NewMenu() {
  std::lock_guard lock(Table().mutex);
  HMENU handle = reinterpret_cast<HMENU>(Table().next);
  Table().next += 4;
  Table().menus[handle] = std::make_shared<Menu>();
  return handle;
}

// The item at a position, or the item with a command id (searched through the
// popups too); the menu that holds it comes back in owner.
MenuItem* Locate(HMENU menu, UINT item, UINT flags, std::shared_ptr<Menu>* owner = nullptr) {
  // A nested call replaces this menu with the popup's, so each level does its own lookup and a
  // stale handle ends the search of that branch.
  auto m = Find(menu);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = m;
    return &m->items[item];
  }
  for (MenuItem& entry : m->items) {
    // A popup entry has no command id, so it is skipped here and can be reached by position only.
    // The search goes depth first: an id inside an earlier popup wins over the same id further
    // down this menu.
    if (!(entry.flags & MF_POPUP) && entry.id == item) {
      if (owner) *owner = m;
      return &entry;
    }
    if (entry.popup)
      if (MenuItem* found = Locate(entry.popup, item, flags, owner)) return found;
  }
  return nullptr;
}

MenuItem MakeItem(UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  MenuItem item;
  // Only lasting states are stored. MF_BYPOSITION, which tells InsertMenuW how to read its
  // position, is dropped.
  item.flags = uFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBARBREAK |
                         MF_MENUBREAK | MF_HELP);
  if (uFlags & MF_POPUP)
    item.popup = reinterpret_cast<HMENU>(uIDNewItem);
  else
    item.id = uIDNewItem;
  if (!(uFlags & MF_SEPARATOR) && lpNewItem) item.text = lpNewItem;
  return item;
}

// Reads the items of one level of a menu template; false when the template is cut short.
bool ReadTemplate(const BYTE* bytes, size_t size, size_t& pos, HMENU menu) {
  for (;;) {
    WORD option = 0;
    if (pos + 2 > size) return false;
    std::memcpy(&option, bytes + pos, 2);
    pos += 2;
    WORD id = 0;
    // A popup entry has no id word in the template; its text follows the option word directly.
    // Reading an id here would swallow the first character.
    if (!(option & MF_POPUP)) {
      if (pos + 2 > size) return false;
      std::memcpy(&id, bytes + pos, 2);
      pos += 2;
    }
    std::u16string text;
    for (;;) {
      if (pos + 2 > size) return false;
      WORD c = 0;
      std::memcpy(&c, bytes + pos, 2);
      pos += 2;
      if (!c) break;
      text += static_cast<char16_t>(c);
    }
    if (option & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      // The position is shared by reference, so after the popup's last item the outer level goes
      // on with the entry behind it.
      if (!ReadTemplate(bytes, size, pos, sub)) {
        // The popup is not yet attached to its parent, so destroying the parent would not reach
        // it; it has to be released here.
        DestroyMenu(sub);
        return false;
      }
      AppendMenuW(menu, MF_POPUP | (option & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), reinterpret_cast<UINT_PTR>(sub),
                  text.c_str());
    } else if (id == 0 && text.empty()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);  // the template's form of a separator
    } else {
      AppendMenuW(menu, option & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HELP), id, text.c_str());
    }
    // MF_END marks the last entry of its own level. It is tested after the entry is added, so the
    // last entry is kept, and a popup that is last closes its parent's level too.
    if (option & MF_END) return true;
  }
}

}  // namespace

HMENU CreateMenu() { return NewMenu(); }
HMENU CreatePopupMenu() { return NewMenu(); }

BOOL IsMenu(HMENU hMenu) { return Find(hMenu) ? TRUE : FALSE; }

BOOL DestroyMenu(HMENU hMenu) {
  auto menu = Find(hMenu);
  if (!menu) return FALSE;
  {
    // The lock ends before the popups are destroyed, because the calls below take the same
    // non-recursive mutex. Erasing first also stops the recursion if a popup leads back to this
    // menu: its handle is no longer found.
    std::lock_guard lock(Table().mutex);
    Table().menus.erase(hMenu);
  }
  for (const MenuItem& item : menu->items)
    if (item.popup) DestroyMenu(item.popup);
  return TRUE;
}

BOOL InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  auto menu = Find(hMenu);
  if (!menu) return FALSE;
  // A popup must be a live menu when it is attached; otherwise nothing is inserted.
  if ((uFlags & MF_POPUP) && !Find(reinterpret_cast<HMENU>(uIDNewItem))) return FALSE;
  size_t at = menu->items.size();
  if (uFlags & MF_BYPOSITION) {
    // A position past the end means the end: position 9 in a menu of 3 items inserts at 3.
    at = std::min<size_t>(uPosition, menu->items.size());
  } else if (uPosition != static_cast<UINT>(-1)) {
    for (size_t i = 0; i < menu->items.size(); ++i)
      if (!(menu->items[i].flags & MF_POPUP) && menu->items[i].id == uPosition) at = i;
  }
  menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(uFlags, uIDNewItem, lpNewItem));
  return TRUE;
}

BOOL AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  // The position 0xFFFFFFFF is cut down to the item count by InsertMenuW, which puts the item
  // last. MF_BYPOSITION keeps the number from being compared with command ids.
  return InsertMenuW(hMenu, static_cast<UINT>(-1), (uFlags & ~MF_BYPOSITION) | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

// Takes the item out but leaves its popup alive, so the caller can attach that popup elsewhere;
// DeleteMenu destroys it as well.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  std::shared_ptr<Menu> owner;
  MenuItem* item = Locate(hMenu, uPosition, uFlags, &owner);
  if (!item) return FALSE;
  // A command id may be found inside a nested popup, so the erase works on the menu that holds the
  // item, not on hMenu.
  owner->items.erase(owner->items.begin() + (item - owner->items.data()));
  return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  MenuItem* item = Locate(hMenu, uPosition, uFlags);
  if (!item) return FALSE;
  // The popup handle is copied first, because the removal invalidates the item pointer.
  HMENU popup = item->popup;
  if (!RemoveMenu(hMenu, uPosition, uFlags)) return FALSE;
  if (popup) DestroyMenu(popup);
  return TRUE;
}

int GetMenuItemCount(HMENU hMenu) {
  auto menu = Find(hMenu);
  return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
  MenuItem* item = nPos < 0 ? nullptr : Locate(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
  if (!item) return static_cast<UINT>(-1);
  // A popup entry answers -1, the same as a bad position, since it has no command id.
  return item->popup ? static_cast<UINT>(-1) : static_cast<UINT>(item->id);
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  MenuItem* item = nPos < 0 ? nullptr : Locate(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
  return item ? item->popup : nullptr;
}

int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags) {
  MenuItem* item = Locate(hMenu, uIDItem, flags);
  if (!item) return 0;
  // Without a buffer the full length is returned, so a caller can measure first. With cchMax 5,
  // "Options" is copied as "Opti" plus the terminator and 4 is returned.
  if (!lpString || cchMax <= 0) return static_cast<int>(item->text.size());
  const size_t n = std::min(item->text.size(), static_cast<size_t>(cchMax - 1));
  std::memcpy(lpString, item->text.data(), n * sizeof(WCHAR));
  lpString[n] = 0;
  return static_cast<int>(n);
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  MenuItem* item = Locate(hMenu, uId, uFlags);
  if (!item) return static_cast<UINT>(-1);
  UINT state = item->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK);
  // A popup's item count goes into the bits from 8 upwards: 3 items give 0x0300 together with
  // MF_POPUP.
  if (item->popup) state |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(item->popup)) << 8);
  return state;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  // Just the position bit is passed on, as uCheck also carries the new check state.
  MenuItem* item = Locate(hMenu, uIDCheckItem, uCheck & MF_BYPOSITION);
  if (!item) return static_cast<DWORD>(-1);
  const DWORD previous = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  MenuItem* item = Locate(hMenu, uIDEnableItem, uEnable & MF_BYPOSITION);
  if (!item) return -1;
  // The old state is 0 for an enabled item, which differs from the -1 for an item that was not
  // found.
  const BOOL previous = static_cast<BOOL>(item->flags & (MF_GRAYED | MF_DISABLED));
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

HMENU LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName) {
  HRSRC resource = FindResourceW(hInstance, lpMenuName, RT_MENU);
  if (!resource) return nullptr;
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, resource)));
  const size_t size = SizeofResource(hInstance, resource);
  WORD version = 0, offset = 0;
  if (!bytes || size < 4) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  std::memcpy(&version, bytes, 2);
  std::memcpy(&offset, bytes + 2, 2);
  // The second header word counts extra bytes between the 4-byte header and the first item. An
  // offset beyond the resource is caught by the first size check in ReadTemplate.
  size_t pos = 4 + static_cast<size_t>(offset);
  HMENU menu = CreateMenu();
  if (version != 0 || !ReadTemplate(bytes, size, pos, menu)) {
    // Destroying the menu also releases the popups attached so far. The error is set afterwards so
    // that the cleanup cannot replace it.
    DestroyMenu(menu);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return menu;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int, int, int, HWND hWnd, const RECT*) {
  if (!Find(hMenu) || !IsWindow(hWnd)) return FALSE;
  gm::ui::Driver* driver = gm::ui::ActiveDriver();
  if (!driver) {
    std::fprintf(stderr, "gridmere win32: a popup menu has no one to answer it; closed\n");
    return FALSE;
  }
  const UINT command = driver->ChooseMenuItem(hWnd, hMenu);
  // With TPM_RETURNCMD the result is the command itself, or 0 for no choice, and no message is
  // posted.
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  if (!command) return FALSE;
  // The command is posted, so the window handles it when its thread next takes messages, after
  // this call has returned.
  if (!(uFlags & TPM_NONOTIFY)) PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return TRUE;
}
