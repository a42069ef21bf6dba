# tarnwick_library(NAME folder_target DEPS ...)
# One library per folder, built from every .cpp file in it (sub-folders excluded).
# DEPS are the folder targets below it; a wrong-way dependency is a link error.
function(tarnwick_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// this folder has no code yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# tarnwick_test(NAME SOURCES ... LIBS ... [DISPLAY] [LABELS ...])
# A GoogleTest executable whose cases CTest runs one by one.
# DISPLAY tests open real windows: each test process starts its own X server
# (see tests/support/test_display.h), so they can run side by side.
function(tarnwick_test name)
  cmake_parse_arguments(A "DISPLAY" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} tarnwick_test_support GTest::gtest GTest::gmock)
  set(props "")
  if(A_DISPLAY)
    list(APPEND props LABELS display)
  elseif(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
