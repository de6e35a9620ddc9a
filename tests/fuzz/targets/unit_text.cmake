gridmere_fuzz_target(unit_text SOURCES targets/unit_text.cpp LIBS gm_cad gm_win32)
