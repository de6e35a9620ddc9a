// The shared parts of the prompting functions: the settings of acedInitGet for the
// next call, the keyword a call ended with (acedGetInput) and point input.
#pragma once
#include <adsdef.h>

#include "KeywordList.h"

#include <string>

namespace gm::cad {

struct InputControl {
  int flags = 0;
  KeywordList keywords;
};

// The settings acedInitGet made for this call; every prompting call takes them, so
// they hold for one call only. Also forgets the keyword of an earlier call.
InputControl TakeInputControl();
// What acedGetInput hands back after a call that answered RTKWORD.
void SetInputKeyword(const std::u16string& keyword);

// Answers RTKWORD when the input names a keyword (or, with RSG_OTHER, for any input);
// 0 when it does neither.
int KeywordResult(const InputControl& control, const std::u16string& input);

// Reads a point: "x,y[,z]", "@dx,dy[,dz]" or "@distance<angle" (degrees) from the last
// point, or "@" for the last point itself. RTNORM (LASTPOINT becomes the point),
// RTNONE for empty input, RTKWORD, RTCAN.
int AskPoint(const std::u16string& prompt, const InputControl& control, ads_point result);

}  // namespace gm::cad
