// A module for the loader tests: loaded by path, its export looked up by name.
extern "C" int GmTestModuleAnswer() { return 42; }
