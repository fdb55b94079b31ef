# add_gauge_gtests(TARGET [SHARDS N] [PREFIX TEXT])
#
# Registers the tests of a GoogleTest program with CTest. Natively each test is a CTest test of
# its own (gtest_discover_tests), named PREFIX + its GoogleTest name. Under an emulator
# (TARGET_EMULATOR: the 32-bit build run by qemu-i386), where starting the program costs more
# than most of its tests take (0.3 s against milliseconds), the program runs whole in N CTest
# tests (default 1), each a share of its tests (GoogleTest's sharding), named PREFIX + TARGET +
# .shard-I; a failing share prints the tests that failed.
include(GoogleTest)

function(add_gauge_gtests target)
  cmake_parse_arguments(T "" "SHARDS;PREFIX" "" ${ARGN})
  if(NOT TARGET_EMULATOR)
    gtest_discover_tests(${target} TEST_PREFIX "${T_PREFIX}" DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    return()
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(name ${T_PREFIX}${target}.shard-${shard})
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard};GTEST_BRIEF=1")
  endforeach()
endfunction()
