// The shell's opening of documents, web pages and mail (ShellExecuteW). Here the
// desktop's opener (xdg-open, found on PATH) takes the target; where there is none
// the target is written on one line of standard output for the person to open.
#pragma once
#include <windef.h>

// Results of ShellExecuteW: above 32 means success.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

// Opens lpFile with the verb "open" (or a null verb, which means the same): a URL
// (a scheme of two or more characters and a colon: "https:", "mailto:") is handed on
// as it is; anything else is a file or folder, relative to lpDirectory (else the
// current folder), which must exist (SE_ERR_FNF, SE_ERR_PNF). The opener runs on its
// own, detached: the call does not wait for it. Other verbs and parameters for a
// program are not implemented (SE_ERR_NOASSOC and a line on stderr). nShowCmd and
// hwnd are accepted and have no effect here.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                        INT nShowCmd);
#define ShellExecute ShellExecuteW
