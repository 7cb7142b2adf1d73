# QORVEL_SANITIZE: sanitizers for every target of the build, as a -fsanitize= list ("address,undefined" under
# g++, "float-cast-overflow" under clang). Every report stops the program, so a test that reaches undefined
# behaviour fails.
#
# QORVEL_FUZZ: the libFuzzer programs fuzz/fuzz_<name> (clang only). Every library is then built with the
# coverage that libFuzzer steers by, and with address and undefined-behaviour checks unless QORVEL_SANITIZE
# names others.
if(QORVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QORVEL_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(NOT QORVEL_SANITIZE)
    set(QORVEL_SANITIZE "address,undefined")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(QORVEL_SANITIZE)
  add_compile_options(-fsanitize=${QORVEL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QORVEL_SANITIZE})
  # g++'s sanitizers give false "may be used uninitialized" warnings (e.g. inside <regex>); under QORVEL_WERROR
  # they stay warnings there, and the plain build still fails on them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-error=maybe-uninitialized)
  endif()
endif()
