# Helpers shared by every folder's CMakeLists.
include(GoogleTest)

# qorvel_library(<name> [DEPS libs...]): static library qorvel_<name> from every
# .cpp in the calling folder; the src/ root is its public include path.
function(qorvel_library name)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(qorvel_${name} STATIC ${_src})
  target_include_directories(qorvel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(Q_DEPS)
    target_link_libraries(qorvel_${name} PUBLIC ${Q_DEPS})
  endif()
endfunction()

# Test code is built lighter than the program: it runs briefly, and its
# debug information is most of what a first build writes.
set(QORVEL_TEST_COMPILE_OPTIONS "-O1;-g0" CACHE STRING "Compile options of the test programs (after the build type's)")

# qorvel_test(<name> [DEPS libs...]): one GoogleTest executable test_<name> from
# every .cpp in the calling folder; CTest lists each of its tests as <name>.<Suite>.<Test>. Tests find their
# fixtures through QORVEL_TEST_DATA and the data template through
# QORVEL_RESOURCES.
function(qorvel_test name)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${_src})
  target_compile_options(test_${name} PRIVATE ${QORVEL_TEST_COMPILE_OPTIONS})
  target_link_libraries(test_${name} PRIVATE ${Q_DEPS} GTest::gtest GTest::gtest_main)
  if(QORVEL_SANITIZE MATCHES "address")
    target_sources(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/sanitizer_options.cpp)
  endif()
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE
    QORVEL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    QORVEL_RESOURCES="${PROJECT_SOURCE_DIR}/resources"
    QORVEL_BUILD_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(test_${name}
    TEST_PREFIX "${name}."
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300
    DISCOVERY_TIMEOUT 60)
endfunction()

# qorvel_bench(<name> <source> [DEPS libs...])
function(qorvel_bench name source)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  add_executable(bench_${name} ${source})
  target_link_libraries(bench_${name} PRIVATE ${Q_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(bench_${name} PRIVATE QORVEL_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
endfunction()
