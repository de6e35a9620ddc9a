// Running host commands from a module.
#pragma once
#include <adsdef.h>

// Runs host commands with their answers: (type, value) pairs ended by RTNONE (or 0).
// Types: RTSTR (a text; "" is Enter), RTSHORT and RTLONG (an int), RTREAL (a double),
// RTPOINT and RT3DPOINT (a pointer to three doubles), RTENAME (an ads_name). The first
// text names the command; what its prompts do not take starts the next command. A
// prompt that finds no answer left cancels the command. RTNORM when the commands ran,
// RTERROR for an unknown command or argument type, RTCAN when a command was cancelled.
int acedCommandS(int rtype, ...);
