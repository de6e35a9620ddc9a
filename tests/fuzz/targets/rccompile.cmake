gridmere_fuzz_target(rccompile SOURCES targets/rccompile.cpp LIBS rccompile_core)
