// Basics shared by the class library's headers: diagnostics macros, POSITION,
// the few Windows types the library's declarations use.
#pragma once
#include <windef.h>
#include <winerror.h>
#include <tchar.h>

#include <cassert>

// Collection positions: an opaque cursor, as in the real library.
struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

#define AFX_API
#define AFX_CDECL
#define PASCAL
#define AFXAPI

#ifndef NDEBUG
#define ASSERT(f) assert(f)
#define VERIFY(f) assert(f)
#define ASSERT_VALID(p) assert((p) != nullptr)
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)0)
#endif
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#define UNUSED_ALWAYS(x) (void)(x)
#define UNUSED(x) (void)(x)

// TRACE writes to the debug output (stderr while GRIDMERE_TRACE is set); its
// text is a format string with the arguments of CString::Format.
#define TRACE(...) ::AfxTrace(__VA_ARGS__)
#define TRACE0(sz) ::AfxTrace(sz)
#define TRACE1(sz, p1) ::AfxTrace(sz, p1)
#define TRACE2(sz, p1, p2) ::AfxTrace(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) ::AfxTrace(sz, p1, p2, p3)
