// A module whose entry point reports each call in the environment variable
// GM_ENTRY_EVENTS ("A" attach, "D" detach) and refuses to load while
// GM_ENTRY_REFUSE is set.
#include <windows.h>

#include <cstdlib>
#include <string>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD fdwReason, LPVOID) {
  const char* events = std::getenv("GM_ENTRY_EVENTS");
  std::string text = events ? events : "";
  text += fdwReason == DLL_PROCESS_ATTACH ? "A" : fdwReason == DLL_PROCESS_DETACH ? "D" : "?";
  setenv("GM_ENTRY_EVENTS", text.c_str(), 1);
  return fdwReason == DLL_PROCESS_ATTACH && std::getenv("GM_ENTRY_REFUSE") ? FALSE : TRUE;
}
