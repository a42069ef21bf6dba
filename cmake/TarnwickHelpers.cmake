# tarnwick_include_root(NAME)
# The include folder of the library NAME made from the current source folder:
# build/include/NAME/<folder> links to the folder itself, so that "core/game.h"
# is found only by libraries that link the core.
function(tarnwick_include_root name)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${rel})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${rel} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${root})
endfunction()

# tarnwick_library(NAME folder_target DEPS ...)
# One library per folder, built from every .cpp file in it (sub-folders excluded).
# DEPS are the folder targets below it. Each library sees only its own folder
# and those of the libraries it links, so a wrong-way include does not compile
# (tests/layering checks the same over every file, tests and tools aside).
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
  tarnwick_include_root(${name})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# tarnwick_test(NAME SOURCES ... LIBS ... [DISPLAY] [LABELS ...] [TIMEOUT seconds])
# A GoogleTest executable whose cases CTest runs one by one. TIMEOUT replaces
# CTest's --timeout for its cases.
# DISPLAY tests open real windows: each test process starts its own X server
# (see tests/support/test_display.h), so they can run side by side.
function(tarnwick_test name)
  cmake_parse_arguments(A "DISPLAY" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} tarnwick_test_support GTest::gtest GTest::gmock)
  set(props "")
  if(A_TIMEOUT)
    list(APPEND props TIMEOUT ${A_TIMEOUT})
    target_compile_definitions(${name} PRIVATE TARNWICK_TEST_TIMEOUT_S=${A_TIMEOUT})
  endif()
  set(labels "")
  if(A_DISPLAY)
    set(labels LABELS display)
  elseif(A_LABELS)
    set(labels LABELS "${A_LABELS}")
  endif()
  # A case that needs root is in a test suite whose name ends in "AsRoot"
  # (FolderLockAsRoot.X): it skips, saying why, when not run as root, and it
  # carries the label "root" alone, by which `make test` run as root runs
  # these cases again as root after the whole suite ran as an ordinary user.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-*AsRoot.*" PROPERTIES ${props} ${labels})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "*AsRoot.*" PROPERTIES ${props} LABELS root)
endfunction()
