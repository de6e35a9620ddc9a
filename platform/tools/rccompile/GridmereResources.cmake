# gridmere_resources(<target> SCRIPTS <file.rc>... [DEPENDS <file>...] [INCLUDES <dir>...])
# Compiles the resource scripts into <target>, an object library whose one source
# registers them as the resources of the module (or test program) it is linked into.
# DEPENDS names the headers and resource files the scripts read; INCLUDES further
# folders where they are looked for.
function(gridmere_resources target)
  cmake_parse_arguments(ARG "" "" "SCRIPTS;DEPENDS;INCLUDES" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(scripts)
  foreach(script ${ARG_SCRIPTS})
    get_filename_component(path ${script} ABSOLUTE)
    list(APPEND scripts ${path})
  endforeach()
  set(includes -I ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes -I ${dir})
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND rccompile -o ${output} ${includes} ${scripts}
    DEPENDS rccompile ${scripts} ${ARG_DEPENDS}
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  add_library(${target} OBJECT ${output})
  target_link_libraries(${target} PUBLIC gm_win32)
endfunction()
