gridmere_fuzz_target(addin_workbook SOURCES targets/addin_workbook.cpp LIBS gm_addin gm_addin_res gm_excel)
