gridmere_fuzz_target(variant_text SOURCES targets/variant_text.cpp LIBS gm_mfc gm_com)
