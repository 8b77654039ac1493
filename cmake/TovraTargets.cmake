# Collects every .cpp below the given folders (relative to the source root).
function(tovra_glob_sources out_var)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND result ${found})
  endforeach()
  list(SORT result)
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# One test program per subsystem: every .cpp in tests/<name>/ builds test_<name>, run by CTest in a
# scratch folder of its own so that tests may write "out/" and other relative paths freely.
function(tovra_add_test_program name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${TOVRA_ENGINE_LIBRARY} tovra_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  if(TOVRA_PCH)
    target_precompile_headers(${target} REUSE_FROM tovra_testsupport)
  endif()
  # A program's sources compiled apart parse the same engine and Google Test headers once each; in batches
  # they parse them once a batch. File-local names must then differ between the sources of one program
  # (tools/check-unity.sh --tests lists the clashes).
  # In a batch every source is an included file, so GCC warns that each fixture kept in a source's anonymous
  # namespace is used by a type of the "main" file: true of every batch, and harmless.
  if(TOVRA_TEST_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${TOVRA_TEST_UNITY_BATCH_SIZE})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  set_property(GLOBAL APPEND PROPERTY TOVRA_ENGINE_PROGRAMS ${target})
  set(workdir "${CMAKE_CURRENT_BINARY_DIR}/work/${name}")
  file(MAKE_DIRECTORY "${workdir}")
  add_test(NAME ${name} COMMAND ${target} WORKING_DIRECTORY "${workdir}")
  # Each test program keeps its own single-instance locks: programs that start the demo run side by side.
  # Saves skip fsync (TOVRA_SKIP_FSYNC): see SyncToDisk in platform/Source/Platform/PlatformServices.h.
  set_tests_properties(${name} PROPERTIES TIMEOUT 900
    ENVIRONMENT "TOVRA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;TOVRA_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOVRA_BUILD_DIR=${CMAKE_BINARY_DIR};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_RUNTIME_DIR=${workdir};TOVRA_SKIP_FSYNC=1")
endfunction()

# The headers precompiled for the engine: the standard library headers most engine files include. Project
# headers stay out, so that a change to one of them does not rebuild every file through the precompiled one.
set(TOVRA_ENGINE_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdarg> <cstddef> <cstdint> <cstring> <deque> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <set> <string> <string_view> <thread> <unordered_map>
  <unordered_set> <utility> <vector>)
# The test programs' precompiled headers: those of the engine and Google Test.
set(TOVRA_TEST_PCH_HEADERS ${TOVRA_ENGINE_PCH_HEADERS} <gtest/gtest.h>)

# Unity batches and precompiled headers for an engine object library (TOVRA_UNITY, TOVRA_PCH), and its
# include check (TOVRA_INCLUDE_CHECK): the same sources compiled each on its own, syntax only, as
# <target>_include_check, so that a file that compiles only after its unity batch-mates' includes fails
# there. The check shares the precompiled standard headers (a missing standard include shows only with
# TOVRA_PCH=OFF) and leaves empty object files behind (cmake/syntax-only.sh), so only the files changed since
# the last build are checked again.
function(tovra_speed_up_engine_build target)
  if(TOVRA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${TOVRA_UNITY_BATCH_SIZE})
  endif()
  if(TOVRA_PCH)
    target_precompile_headers(${target} PRIVATE ${TOVRA_ENGINE_PCH_HEADERS})
  endif()
  if(TOVRA_INCLUDE_CHECK AND (TOVRA_UNITY OR TOVRA_PCH))
    get_target_property(sources ${target} SOURCES)
    add_library(${target}_include_check OBJECT ${sources})
    target_link_libraries(${target}_include_check PRIVATE tovra_engine_usage)
    get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
    set_target_properties(${target}_include_check PROPERTIES POSITION_INDEPENDENT_CODE "${pic}"
      CXX_COMPILER_LAUNCHER "${CMAKE_SOURCE_DIR}/cmake/syntax-only.sh")
    # The same code-generation options, so that the shared precompiled header stays valid for it.
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(options)
      target_compile_options(${target}_include_check PRIVATE ${options})
    endif()
    if(TOVRA_PCH)
      target_precompile_headers(${target}_include_check REUSE_FROM ${target})
    endif()
  endif()
endfunction()
