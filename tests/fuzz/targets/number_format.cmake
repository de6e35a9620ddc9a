gridmere_fuzz_target(number_format SOURCES targets/number_format.cpp LIBS gm_excel)
