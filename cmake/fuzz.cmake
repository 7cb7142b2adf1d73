# qorvel_fuzz_target(<name> [DEPS libs...]): the fuzz target fuzz/<name>_fuzz.cpp, which defines
# LLVMFuzzerTestOneInput, with its seed corpus in fuzz/corpus/<name>/.
# - With the tests: fuzz_replay_<name>, the target with a small main that feeds it every seed, and the CTest
#   fuzz.<name>.seeds that runs it (any compiler, no libFuzzer).
# - With QORVEL_FUZZ: fuzz_<name>, the libFuzzer program.
function(qorvel_fuzz_target name)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  set(_target_src ${CMAKE_CURRENT_SOURCE_DIR}/${name}_fuzz.cpp ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_support.cpp)
  set(_corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(QORVEL_BUILD_TESTS)
    add_executable(fuzz_replay_${name} ${_target_src} ${CMAKE_CURRENT_SOURCE_DIR}/replay_main.cpp)
    target_link_libraries(fuzz_replay_${name} PRIVATE ${Q_DEPS})
    target_include_directories(fuzz_replay_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    add_test(NAME fuzz.${name}.seeds COMMAND fuzz_replay_${name} ${_corpus})
    set_tests_properties(fuzz.${name}.seeds PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  if(QORVEL_FUZZ)
    add_executable(fuzz_${name} ${_target_src})
    target_link_libraries(fuzz_${name} PRIVATE ${Q_DEPS})
    target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()
