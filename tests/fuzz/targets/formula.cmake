gridmere_fuzz_target(formula SOURCES targets/formula.cpp LIBS gm_excel)
