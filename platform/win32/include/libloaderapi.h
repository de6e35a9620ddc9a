// Resources of a module: dialog templates, string tables and menus in the binary
// forms Windows documents, compiled from resource scripts into the module (see
// gm/ModuleResources.h). A resource is named by a text (compared without regard to
// case) or by a number (MAKEINTRESOURCE).
#pragma once
#include <windef.h>

DECLARE_HANDLE(HRSRC);

#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

// The resource in the thread's user-interface language; when the module has no
// version in that language: the neutral version, then English (United States),
// then any. Null and ERROR_RESOURCE_TYPE_NOT_FOUND / ERROR_RESOURCE_NAME_NOT_FOUND
// when the module has none (ERROR_RESOURCE_DATA_NOT_FOUND for a module without
// resources). A null module stands for the program.
HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
// Exactly the language asked for (ERROR_RESOURCE_LANG_NOT_FOUND otherwise); a
// neutral language (0) behaves as FindResourceW.
HRSRC FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
// Resources are read-only data of the module; they need no unlocking or freeing.
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);

// Get*ModuleHandleExW: only the forms that leave the reference count unchanged.
#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004
BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule);

#define FindResource FindResourceW
#define FindResourceEx FindResourceExW
