# The .xlsx package as it comes (zip), and its parts stored plainly so that mutations
# reach the XML.
foreach(form xlsx xlsx_parts)
  gridmere_fuzz_target(${form} SOURCES targets/${form}.cpp targets/XlsxWorkbook.cpp LIBS gm_excel)
  foreach(program fuzz_${form}_replay fuzz_${form})
    if(TARGET ${program})
      target_compile_definitions(${program} PRIVATE GRIDMERE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    endif()
  endforeach()
endforeach()
