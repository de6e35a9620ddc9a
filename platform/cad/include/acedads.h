// Editor functions of the host's C interface.
#pragma once
#include <adsdef.h>
#include <windef.h>

// The host's main frame window and the window of the current drawing; null while the
// host has none (a host without windows, or before it has opened them).
HWND adsw_acadMainWnd();
HWND adsw_acadDocWnd();

// System variables (CMDECHO, TSTACKSIZE, ERRNO, LASTPOINT, DIMZIN, LUNITS, LUPREC,
// AUNITS, AUPREC, TILEMODE, MEASUREMENT, INSUNITS, TEXTSIZE, CLAYER, and the read-only
// CVPORT, DWGNAME, DWGPREFIX, DWGTITLED, ACADVER). A text
// value comes in a new string the caller frees (acutDelString). RTERROR for an unknown
// name, a value of the wrong type or range, or a read-only variable.
int acedGetVar(const ACHAR* sym, struct resbuf* result);
int acedSetVar(const ACHAR* sym, const struct resbuf* val);

// The host's environment settings (ACAD: the support file search path, folders joined
// by ";"), kept in the user's profile (HKEY_CURRENT_USER\Software\cadshell\Environment).
// RTERROR for an unknown name or a buffer too small for the value and its end.
int acedGetEnv(const ACHAR* sym, ACHAR* var, size_t nBufLen);
template <size_t N>
int acedGetEnv(const ACHAR* sym, ACHAR (&var)[N]) {
  return acedGetEnv(sym, var, N);
}
int acedSetEnv(const ACHAR* sym, const ACHAR* val);

// ---- Prompts. Each shows its prompt and reads the answer (see gm/CadHost.h for
// where answers come from). RTNORM for an answer, RTNONE for an empty one, RTCAN for
// Esc, RTKWORD for a keyword of acedInitGet (read it with acedGetInput). Input the
// prompt cannot take gets the host's message and the prompt again. ----

// Input control for the next prompting call only: RSG_* bits (adscodes.h) and the
// keywords ("Yes No", abbreviations by capitals); RTERROR for a malformed list.
int acedInitGet(int val, const ACHAR* kwl);
// The keyword (or, with RSG_OTHER, the text) that made the last call answer RTKWORD.
int acedGetInput(ACHAR* str, size_t bufsize);
template <size_t N>
int acedGetInput(ACHAR (&str)[N]) {
  return acedGetInput(str, N);
}
// A text: with cronly it may hold blanks (the line is the answer), else a blank ends
// it. An empty answer is RTNORM with "". An answer longer than the buffer is cut to
// fit and answers RTINPUTTRUNCATED.
int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufsize);
template <size_t N>
int acedGetString(int cronly, const ACHAR* prompt, ACHAR (&result)[N]) {
  return acedGetString(cronly, prompt, result, N);
}
// One of the keywords of acedInitGet, as defined there (RTERROR without keywords).
int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t bufsize);
template <size_t N>
int acedGetKword(const ACHAR* prompt, ACHAR (&result)[N]) {
  return acedGetKword(prompt, result, N);
}
// An integer of -32768 to 32767.
int acedGetInt(const ACHAR* prompt, int* result);
int acedGetReal(const ACHAR* prompt, ads_real* result);
// A point: "x,y[,z]", "@dx,dy[,dz]" or "@distance<degrees" from the last point.
int acedGetPoint(const ads_point pt, const ACHAR* prompt, ads_point result);
// A distance: a number, or a point (its distance from pt; without pt a second point
// is asked for).
int acedGetDist(const ads_point pt, const ACHAR* prompt, ads_real* result);
// An angle in radians, 0 to 2 pi counter-clockwise: a number of degrees, or a point
// (the direction from pt; without pt a second point is asked for).
int acedGetAngle(const ads_point pt, const ACHAR* prompt, ads_real* result);

// ---- Selection. The console host picks entities by handle ("2A"), "L"/"LAST" for
// the last entity of the current space. ----

// One entity: RTNORM with its name (the pick point is the origin), RTERROR for an
// empty answer (ERRNO 52) or a handle that names no entity of a layout (ERRNO 7).
int acedEntSel(const ACHAR* str, ads_name entres, ads_point ptres);
// A selection set: str null asks "Select objects: " (handles, L, ALL, P, R, A; an
// empty answer ends), "X" takes every entity of every layout, "L" the last entity,
// "P" the previous set; the filter (see SelectionFilter) keeps what matches. RTERROR
// when nothing is selected, for a filter or mode this host does not implement, and
// when 128 sets are in use; RTCAN for Esc.
// The last entity of the current space (the one added last); RTERROR when it has none.
int acdbEntLast(ads_name result);
int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const struct resbuf* filter, ads_name ss);
int acedSSFree(const ads_name sname);
int acedSSLength(const ads_name sname, Adesk::Int32* len);
int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres);
// With no set a new set (empty when no entity is given); with a set the entity is added.
int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result);
int acedSSDel(const ads_name ename, const ads_name ss);
// Asks for a point as the set is dragged; scnf gets the point and an identity matrix
// to fill, and may answer RTCAN to stop. Like the real editor it moves nothing: the
// caller applies the transformation (acedXformSS). RTNORM with the point.
int acedDragGen(const ads_name ss, const ACHAR* pmt, int cursor, int (*scnf)(ads_point pt, ads_matrix mt),
                ads_point p);
// Transforms every entity of the set; RTERROR for a matrix that is not uniformly
// scaled and orthogonal, or an entity that cannot be transformed.
int acedXformSS(const ads_name ssname, ads_matrix genmat);
// The console host draws nothing: RTNORM when the entity or set exists and the mode
// (1 redraw, 2 undraw, 3 highlight, 4 unhighlight) is known; a null name redraws all.
// Modes 3 and 4 set the entity's highlight (gm::cad::HighlightedEntities shows it).
int acedRedraw(const ads_name ent, int mode);

// Converts a point (or with disp a displacement) between coordinate systems given as
// RTSHORT codes: 0 world, 1 the current UCS, 2 display (this host shows the world in
// plan view, so display equals world). RTERROR for other systems.
int acedTrans(const ads_point pt, const struct resbuf* from, const struct resbuf* to, int disp, ads_point result);
// A temporary vector; the console host draws nothing and answers RTNORM.
int acedGrDraw(const ads_point from, const ads_point to, int color, int hl);
// The file dialog: flags bit 1 asks for a file to save. RTNORM with the path as RTSTR in
// result (the caller frees it), RTCAN when the person cancels.
int acedGetFileD(const ACHAR* title, const ACHAR* defawlt, const ACHAR* ext, int flags, struct resbuf* result);
// An absolute path that exists, or the name found in the drawing's folder or the
// current directory; RTERROR when it is not found or does not fit.
int acedFindFile(const ACHAR* fname, ACHAR* result, size_t size);
// Deletes an entity, or brings a deleted one back.
int acdbEntDel(const ads_name ent);
// Makes an object of the working database from its definition list. This host makes
// block definitions: (0 "BLOCK") with its name (2), base point (10) and flags (70; bit 1
// anonymous, as is a name beginning with "*") opens one, (0 "ENDBLK") completes it:
// RTNORM for a named block, RTKWORD for an anonymous one, whose name the host gave
// ("*U<n>") acedGetInput then reads. RTERROR for a malformed list, a name in use, an
// ENDBLK without its BLOCK, and for the lists of entities (not implemented here: a line
// on stderr), which also drop an open block definition.
int acdbEntMake(const struct resbuf* ent);
// Reports the failure of an application's step on the command line.
void acdbFail(const ACHAR* str);

// ---- Host interaction ----
// The colour of a palette index (0..255) as 0x00RRGGBB; 0 outside the palette.
Adesk::UInt32 acedGetRGB(int color);
// A message box owned by the host's main window.
int acedAlert(const ACHAR* str);
// Menu bar commands: "Pn.m=?" (RTNORM when pull-down n has an item m, else RTERROR),
// "Pn=+GROUP.ID" (inserts that pull-down before position n), "Pn=-" (removes it).
int acedMenuCmd(const ACHAR* str);
// The deprecated form of acedCommandS (acedCmdNF.h); it behaves the same.
int acedCommand(int rtype, ...);
// Queues an expression for when the host is idle (at the command prompt). This host
// runs (command "NAME" "answer" ...) only; RTERROR for anything else.
int ads_queueexpr(const ACHAR* expr);
