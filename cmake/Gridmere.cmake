# Warnings are errors in our own code.
function(gridmere_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# A platform library: a shared library so that the host and every module it loads
# share one registry store, one window list and one running object table.
function(gridmere_platform_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_LIBS})
  # Nothing replaces a platform function at load time, so calls inside a library may be
  # inlined rather than go through its procedure linkage table.
  target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  gridmere_warnings(${name})
endfunction()

# A test program: every .cpp of the folder, discovered by ctest. Each test gets its
# own platform folder, so no test sees another's registry or files.
function(gridmere_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gm_testing GTest::gtest GTest::gmock)
  gridmere_warnings(${name})
  # Test programs parse the test framework once per program, and only the code under
  # test is optimised: test bodies gain nothing from it, took half of the release build's
  # time with -O3, and bring GCC 12's false -Warray-bounds on string concatenation at
  # -O1 and -O2.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <filesystem> <functional>
                            <map> <memory> <string> <vector>)
  target_compile_options(${name} PRIVATE -O0)
  # Cases of value-parameterised suites are named by their suites' name generators; the
  # printed parameter values would make test names of hundreds of bytes.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()
