// Codes of the host's C interface: the result codes (adsdef.h) and the input
// control bits of acedInitGet.
#pragma once
#include <adsdef.h>

#define RSG_NONULL 0x0001  // empty input is refused
#define RSG_NOZERO 0x0002  // zero is refused
#define RSG_NONEG 0x0004   // negative values are refused
#define RSG_NOLIM 0x0008   // points outside the drawing limits are accepted
#define RSG_GETZ 0x0010
#define RSG_DASH 0x0020
#define RSG_2D 0x0040
#define RSG_OTHER 0x0080   // any input is accepted (as RTKWORD, read with acedGetInput)
