# Small helpers so each folder's CMakeLists.txt stays a few lines long.

# vortaline_library(name [DEPS lib...]): a static library of every .cpp in the calling folder.
function(vortaline_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder whose code has not arrived yet: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# vortaline_test(name SOURCES file... [DEPS lib...]): one GoogleTest executable, its cases found by CTest.
function(vortaline_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  # The binary knows where this build puts the generated data, so it finds it run on its own too.
  target_compile_definitions(${name} PRIVATE VORTALINE_TEST_DATA_DIR="${VORTALINE_DATA_DIR}")
  # A case that skips (a tool it needs is missing) shows as skipped in ctest's summary, not passed.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "VORTALINE_DATA=${VORTALINE_DATA_DIR}"
                                  SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
                       DISCOVERY_TIMEOUT 60)
endfunction()

# Adds every folder below the calling one that has a CMakeLists.txt, in name order.
macro(vortaline_add_subfolders)
  file(GLOB _vortaline_subfolders LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _vortaline_subfolders)
  foreach(_vortaline_sub ${_vortaline_subfolders})
    if(IS_DIRECTORY ${_vortaline_sub} AND EXISTS ${_vortaline_sub}/CMakeLists.txt)
      add_subdirectory(${_vortaline_sub})
    endif()
  endforeach()
endmacro()
