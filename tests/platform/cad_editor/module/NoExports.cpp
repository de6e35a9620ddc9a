// A library that is no module: it exports none of the entry functions.
extern "C" int GmNotAModule() { return 1; }
