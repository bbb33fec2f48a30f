# Helpers that keep each room's build file short.  A room's sources are every .cpp under src/<room>/,
# except files named main.cpp (program entries) and *_fuzz.cpp (fuzz targets).

# orvane_room(<room> [DEPS <libs>...] [EXCLUDE <files>...]) -> static library orvane_<room>, include root src/;
# EXCLUDE names sources of the room (relative to src/<room>/) that another library builds.
function(orvane_room room)
  cmake_parse_arguments(R "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${room}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX "_fuzz\\.cpp$")
  foreach(excluded ${R_EXCLUDE})
    list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/src/${room}/${excluded})
  endforeach()
  add_library(orvane_${room} STATIC ${srcs})
  target_include_directories(orvane_${room} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(R_DEPS)
    target_link_libraries(orvane_${room} PUBLIC ${R_DEPS})
  endif()
endfunction()

# orvane_tests(<room> [DEPS <libs>...]) -> test executable test_<room> from tests/<room>/*.cpp (not recursive).
# Tests find their fixtures through ORVANE_TEST_DATA_DIR (the test folder) and work in a scratch folder of their
# own (tests/support/scratch_working_folder.cpp), wherever they are started from.
function(orvane_tests room)
  cmake_parse_arguments(R "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${room}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_fuzz\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${room} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/scratch_working_folder.cpp)
  target_link_libraries(test_${room} PRIVATE ${R_DEPS} GTest::gtest GTest::gtest_main)
  set_target_properties(test_${room} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(test_${room} PRIVATE ${PROJECT_SOURCE_DIR}/tests)  # support/ headers
  target_compile_definitions(test_${room} PRIVATE
    ORVANE_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/${room}"
    ORVANE_BIN_DIR="${ORVANE_BIN_DIR}")
  set(workdir ${CMAKE_BINARY_DIR}/testrun/${room})
  file(MAKE_DIRECTORY ${workdir})
  gtest_discover_tests(test_${room} WORKING_DIRECTORY ${workdir} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" TIMEOUT 600 FIXTURES_REQUIRED orvane_application_folder)
endfunction()

# orvane_benchmarks(<room> [DEPS <libs>...]) -> bench_<room> from bench/<room>/*.cpp
function(orvane_benchmarks room)
  cmake_parse_arguments(R "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/${room}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(bench_${room} ${srcs})
  target_link_libraries(bench_${room} PRIVATE ${R_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(bench_${room} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(bench_${room} PRIVATE ${PROJECT_SOURCE_DIR}/tests)  # support/ headers
  target_compile_definitions(bench_${room} PRIVATE ORVANE_BIN_DIR="${ORVANE_BIN_DIR}")
endfunction()
