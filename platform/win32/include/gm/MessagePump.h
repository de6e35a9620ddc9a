// The host's message pump: whenever the host waits for input it dispatches the
// messages posted to the windows of its thread, so a posted message can act (and
// answer a waiting prompt) before the next input is read.
#pragma once

namespace gm {

// Dispatches every message posted to the calling thread's windows, also those
// posted while it runs, and returns how many it dispatched. Messages posted
// without a window are dropped; a pending WM_QUIT stays for GetMessageW.
int PumpPostedMessages();

// Dispatches one WM_TIMER of every timer of the calling thread that is due (the host
// does it between commands) and returns how many it dispatched.
int DispatchDueTimers();

}  // namespace gm
