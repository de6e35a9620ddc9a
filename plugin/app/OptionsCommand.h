// The body of the command GRIDMERE_OPTIONS.
#pragma once

// Runs the options dialog modally over the host's main frame.
void ShowOptions();
