# Shared build rules of the modules under src/.

set(TARNWICK_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# How every unit that takes in asio (header-only, without Boost) configures it. asio decides
# whether std::aligned_alloc exists from a macro of the standard library that only a standard
# header defines: a unit that includes asio first (a precompiled header opening with <asio.hpp>)
# and one that includes <cstddef> first would build asio's inline allocator two ways, and the
# program would allocate with operator new and free with free. Said on the command line, every
# unit agrees.
set(TARNWICK_ASIO_DEFINITIONS ASIO_STANDALONE ASIO_NO_DEPRECATED ASIO_HAS_STD_ALIGNED_ALLOC=1)

# tarnwick_wanted(<name> <out-var>): is the module part of this build?
function(tarnwick_wanted name out)
  if(TARNWICK_MODULES STREQUAL "" OR name IN_LIST TARNWICK_MODULES)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# tarnwick_module(<name>
#     [SOURCES_DIRS dir...]   extra folders (relative) whose *.cpp belong to the library
#     [DEPS target...]        public link dependencies
#     [PRIVATE_DEPS target...]
#     [TEST_DEPS target...]   extra dependencies of the test executable
#     [TEST_ENV VAR=value...] environment of every test of the module)
#
# Builds tarnwick_<name> from the *.cpp files of the current folder (and SOURCES_DIRS), and
# tarnwick_<name>_tests from tests/*.cpp when that folder has any. Headers are included as
# "<module>/<file>.hpp" relative to src/.
function(tarnwick_module name)
  cmake_parse_arguments(M "" "" "SOURCES_DIRS;DEPS;PRIVATE_DEPS;TEST_DEPS;TEST_ENV" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS M_SOURCES_DIRS)
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  set(target tarnwick_${name})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    target_compile_options(${target} PRIVATE ${TARNWICK_WARNINGS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
  add_library(tarnwick::${name} ALIAS ${target})

  if(TARNWICK_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tests)
      set(test_target ${target}_tests)
      add_executable(${test_target} ${tests})
      target_link_libraries(${test_target} PRIVATE ${target} ${M_TEST_DEPS} GTest::gmock GTest::gtest_main)
      target_compile_options(${test_target} PRIVATE ${TARNWICK_WARNINGS})
      target_compile_definitions(${test_target} PRIVATE
        TARNWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        TARNWICK_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
      gtest_discover_tests(${test_target}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${M_TEST_ENV}" TIMEOUT 300)
    endif()
  endif()
endfunction()

# tarnwick_bench(<target> SOURCES <files> DEPS <targets> [OPTIONS <compile options>])
# A Google Benchmark program; pass benchmark::benchmark_main in DEPS when it has no main of its own.
function(tarnwick_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS;OPTIONS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
  target_compile_options(${name} PRIVATE ${TARNWICK_WARNINGS} ${B_OPTIONS})
endfunction()
