// The Win32 stand-in: the parts of the Windows API that the system calls.
#pragma once
#include <windef.h>
#include <winerror.h>
#include <tchar.h>
#include <winbase.h>
#include <winreg.h>
#include <winuser.h>
#include <wingdi.h>
#include <winnls.h>
#include <libloaderapi.h>
#include <shellapi.h>
#include <gm/WinUserDialogs.h>
