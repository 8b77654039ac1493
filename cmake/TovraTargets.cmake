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
  # TOVRA_TEST_LIBRARY_<name> (tests/CMakeLists.txt) names the engine library a program tests: it links that
  # and those below it instead of the whole engine, and the test support of that library
  # (TOVRA_TESTSUPPORT_<library>), else the platform's.
  if(DEFINED TOVRA_TEST_LIBRARY_${name})
    set(library ${TOVRA_TEST_LIBRARY_${name}})
    set(support tovra_testsupport_platform)
    if(DEFINED TOVRA_TESTSUPPORT_${library})
      set(support ${TOVRA_TESTSUPPORT_${library}})
    endif()
    target_link_libraries(${target} PRIVATE ${TOVRA_LINK_${library}} ${support})
  else()
    target_link_libraries(${target} PRIVATE ${TOVRA_ENGINE_LIBRARY} tovra_testsupport)
  endif()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock tovra_test_main)
  # The programs of the scene and above reuse the scene support's precompiled headers (tests/CMakeLists.txt).
  if(TOVRA_PCH)
    set(pch_support tovra_testsupport_platform)
    if(NOT DEFINED TOVRA_TEST_LIBRARY_${name} OR support STREQUAL "tovra_testsupport_scene"
       OR support STREQUAL "tovra_testsupport_game")
      set(pch_support tovra_testsupport_scene)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${pch_support})
  endif()
  # A program's sources compiled apart parse the same engine and Google Test headers once each; in batches
  # they parse them once a batch. File-local names must then differ between the sources of one program
  # (tools/check-unity.sh --tests lists the clashes).
  # In a batch every source is an included file, so GCC warns that each fixture kept in a source's anonymous
  # namespace is used by a type of the "main" file: true of every batch, and harmless.
  # TOVRA_TEST_BATCH_SIZE_<name> (tests/CMakeLists.txt) gives a program batches of another size.
  if(TOVRA_TEST_UNITY)
    set(batch_size ${TOVRA_TEST_UNITY_BATCH_SIZE})
    if(DEFINED TOVRA_TEST_BATCH_SIZE_${name})
      set(batch_size ${TOVRA_TEST_BATCH_SIZE_${name}})
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${batch_size})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  set_property(GLOBAL APPEND PROPERTY TOVRA_ENGINE_PROGRAMS ${target})
  set(workdir "${CMAKE_CURRENT_BINARY_DIR}/work/${name}")
  # TOVRA_TEST_SHARDS_<name> (tests/CMakeLists.txt) splits a long program into that many CTest entries,
  # <name>_part1 and on, each running every Nth test (Google Test's sharding) in a work folder of its own, so
  # that the parts run side by side and none alone comes near the timeout on a loaded machine.
  set(shards 1)
  if(DEFINED TOVRA_TEST_SHARDS_${name})
    set(shards ${TOVRA_TEST_SHARDS_${name}})
  endif()
  # TOVRA_TEST_SECONDS_<name> (tests/CMakeLists.txt) is about how long a long program's tests take on one
  # core, all parts together. A build folder without test history (a fresh clone) has CTest start its tests in
  # the order they were added, so the long ones came last and one of them ran on alone at the end; given
  # their cost, CTest starts them first and the short ones fill the other cores.
  set(cost 0)
  if(DEFINED TOVRA_TEST_SECONDS_${name})
    math(EXPR cost "${TOVRA_TEST_SECONDS_${name}} / ${shards}")
  endif()
  if(shards GREATER 1)
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
      math(EXPR part "${index} + 1")
      tovra_register_test(${name}_part${part} ${target} "${workdir}/part${part}"
        "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
      set_tests_properties(${name}_part${part} PROPERTIES COST ${cost})
    endforeach()
  else()
    tovra_register_test(${name} ${target} "${workdir}" "")
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
endfunction()

# Each test program keeps its own single-instance locks: programs that start the demo run side by side.
# Saves skip fsync (TOVRA_SKIP_FSYNC): see SyncToDisk in platform/Source/Platform/PlatformServices.h.
# A sanitized test takes the test command's sanitizer settings whichever way it is run (tools/run-tests.sh,
# plain ctest, an editor's test runner), each before any the developer gives, so the developer's own win: the
# leak check must not follow __tls_get_addr (see tools/run-tests.sh) and the outside libraries' leaks are named.
function(tovra_sanitizer_environment name)
  if(TOVRA_SANITIZE)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
      "ASAN_OPTIONS=string_prepend:detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0:"
      "UBSAN_OPTIONS=string_prepend:print_stacktrace=1:halt_on_error=1:"
      "LSAN_OPTIONS=string_prepend:suppressions=${CMAKE_SOURCE_DIR}/tools/lsan-suppressions.txt:")
  endif()
endfunction()

function(tovra_register_test name target workdir extra_environment)
  file(MAKE_DIRECTORY "${workdir}")
  add_test(NAME ${name} COMMAND ${target} WORKING_DIRECTORY "${workdir}")
  set(environment "TOVRA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data" "TOVRA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "TOVRA_BUILD_DIR=${CMAKE_BINARY_DIR}" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "XDG_RUNTIME_DIR=${workdir}"
    TOVRA_SKIP_FSYNC=1 ${extra_environment})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900 ENVIRONMENT "${environment}")
  tovra_sanitizer_environment(${name})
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
# the last build are checked again, and of those only the ones whose text, command or set of reached files
# changed (a record beside each object file). The target tovra_include_check builds every library's check,
# which the build of everything leaves out with TOVRA_INCLUDE_CHECK_IN_ALL=OFF. The precompiled headers are
# those of pch_target (compiled once for all the engine's libraries, which share every flag) when it is
# another target.
function(tovra_speed_up_engine_build target pch_target)
  if(TOVRA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${TOVRA_UNITY_BATCH_SIZE})
  endif()
  if(TOVRA_PCH)
    if(pch_target STREQUAL target)
      target_precompile_headers(${target} PRIVATE ${TOVRA_ENGINE_PCH_HEADERS})
    else()
      target_precompile_headers(${target} REUSE_FROM ${pch_target})
    endif()
  endif()
  if(TOVRA_INCLUDE_CHECK AND (TOVRA_UNITY OR TOVRA_PCH))
    get_target_property(sources ${target} SOURCES)
    add_library(${target}_include_check OBJECT ${sources})
    target_link_libraries(${target}_include_check PRIVATE tovra_engine_usage)
    add_dependencies(tovra_include_check ${target}_include_check)
    if(NOT TOVRA_INCLUDE_CHECK_IN_ALL)
      set_target_properties(${target}_include_check PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
    set_target_properties(${target}_include_check PROPERTIES POSITION_INDEPENDENT_CODE "${pic}"
      CXX_COMPILER_LAUNCHER "${CMAKE_SOURCE_DIR}/cmake/syntax-only.sh")
    # The same code-generation options, so that the shared precompiled header stays valid for it.
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(options)
      target_compile_options(${target}_include_check PRIVATE ${options})
    endif()
    if(TOVRA_PCH)
      target_precompile_headers(${target}_include_check REUSE_FROM ${pch_target})
    endif()
  endif()
endfunction()

# The engine's libraries, low to high, as the second column of cmake/layers.txt names them (several layers
# may share one). Each is an object library tovra_<library>_objects of the sources its layers hold (a source
# belongs to the layer that names the longest folder prefix of its path), with its own unity batches and
# include check. What a program links to use a library and those below it is TOVRA_LINK_<library>: with
# TOVRA_SHARED_ENGINE the shared library tovra_<library> (libtovra_<library>.so), which links the one below
# it, else the object libraries themselves (object files reach only the targets that link them directly, so
# each is named). The target tovra_<library> is the name a developer types: it builds what the programs link
# (without shared libraries, a target that builds the object libraries up to that one). A shared library
# must define or link every symbol it uses (-z defs), so code that calls into a higher layer does not link.
# Sets TOVRA_ENGINE_LAYERS (the library names, low to high), TOVRA_ENGINE_OBJECT_LIBRARIES (their object
# libraries) and TOVRA_ENGINE_SHARED_LIBRARIES.
function(tovra_add_engine_libraries map)
  file(STRINGS "${map}" lines)
  set(roots)
  set(libraries)
  set(folders)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    if(line MATCHES "^sources:(.*)$")
      separate_arguments(found UNIX_COMMAND "${CMAKE_MATCH_1}")
      list(APPEND roots ${found})
      continue()
    endif()
    separate_arguments(words UNIX_COMMAND "${line}")
    list(GET words 1 library)
    list(SUBLIST words 2 -1 named)
    # A library between two layers of another would sit both above and below it.
    if(NOT library IN_LIST libraries)
      list(APPEND libraries ${library})
    else()
      list(GET libraries -1 last)
      if(NOT last STREQUAL library)
        message(FATAL_ERROR "${map}: the layers of the library ${library} are not next to each other")
      endif()
    endif()
    foreach(folder IN LISTS named)
      string(REGEX REPLACE "/+$" "" folder "${folder}")
      list(APPEND folders "${folder}")
      set(library_of_${folder} ${library})
    endforeach()
  endforeach()

  tovra_glob_sources(all ${roots})
  foreach(source IN LISTS all)
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${source}")
    # The longest folder of either list that holds the source decides.
    set(unoptimised OFF)
    set(decided_length 0)
    foreach(list_name IN ITEMS TOVRA_UNOPTIMISED_ENGINE_FOLDERS TOVRA_OPTIMISED_ENGINE_FOLDERS)
      foreach(folder IN LISTS ${list_name})
        string(REGEX REPLACE "/+$" "" folder "${folder}")
        string(LENGTH "${folder}/" length)
        string(SUBSTRING "${relative}" 0 ${length} prefix)
        if(prefix STREQUAL "${folder}/" AND length GREATER decided_length)
          set(decided_length ${length})
          if(list_name STREQUAL "TOVRA_UNOPTIMISED_ENGINE_FOLDERS")
            set(unoptimised ON)
          else()
            set(unoptimised OFF)
          endif()
        endif()
      endforeach()
    endforeach()
    set(best "")
    set(best_length 0)
    foreach(folder IN LISTS folders)
      string(LENGTH "${folder}/" length)
      if(length GREATER best_length)
        string(SUBSTRING "${relative}" 0 ${length} prefix)
        if(prefix STREQUAL "${folder}/")
          set(best "${folder}")
          set(best_length ${length})
        endif()
      endif()
    endforeach()
    if(best STREQUAL "")
      message(FATAL_ERROR "${relative} lies in no layer of ${map}")
    endif()
    if(unoptimised)
      list(APPEND unoptimised_sources_${library_of_${best}} "${source}")
    else()
      list(APPEND sources_${library_of_${best}} "${source}")
    endif()
  endforeach()

  # With sanitizers clang links its runtime only into programs, and fuzzing's coverage hooks come with the
  # program too: there a shared library leaves those symbols open.
  set(all_defined ON)
  if(TOVRA_FUZZ OR (TOVRA_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    set(all_defined OFF)
  endif()
  list(GET libraries 0 first)
  set(below "")
  set(objects "")
  set(shared "")
  foreach(library IN LISTS libraries)
    set(target tovra_${library})
    set(object_target ${target}_objects)
    add_library(${object_target} OBJECT ${sources_${library}})
    target_link_libraries(${object_target} PUBLIC tovra_engine_usage)
    list(APPEND objects ${object_target})
    set(library_objects ${object_target})
    if(unoptimised_sources_${library})
      set(unoptimised_target ${target}_unoptimised_objects)
      add_library(${unoptimised_target} OBJECT ${unoptimised_sources_${library}})
      target_link_libraries(${unoptimised_target} PUBLIC tovra_engine_usage)
      target_compile_options(${unoptimised_target} PRIVATE -O0)
      list(APPEND objects ${unoptimised_target})
      list(APPEND library_objects ${unoptimised_target})
    endif()
    if(TOVRA_SHARED_ENGINE)
      set_target_properties(${object_target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
      # Position-independent code with default visibility lets a program replace any exported engine function,
      # so the compiler would call even the smallest member of the same file instead of inlining it (the
      # stream readers and writers are nothing but such members). No program replaces engine functions (the
      # engine_symbols test checks it).
      target_compile_options(${object_target} PRIVATE -fno-semantic-interposition)
      if(unoptimised_sources_${library})
        set_target_properties(${unoptimised_target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        target_compile_options(${unoptimised_target} PRIVATE -fno-semantic-interposition)
      endif()
      add_library(${target} SHARED)
      target_link_libraries(${target} PUBLIC ${library_objects} ${below})
      if(all_defined)
        target_link_options(${target} PRIVATE LINKER:-z,defs)
      endif()
      set(below ${target})
      list(APPEND shared ${target})
      set(TOVRA_LINK_${library} ${target} PARENT_SCOPE)
    else()
      add_custom_target(${target})
      add_dependencies(${target} ${objects})
      set(TOVRA_LINK_${library} ${objects} PARENT_SCOPE)
    endif()
    tovra_speed_up_engine_build(${object_target} tovra_${first}_objects)
    if(unoptimised_sources_${library})
      # Its own precompiled headers: the optimisation level is part of what a precompiled header was built for.
      tovra_speed_up_engine_build(${unoptimised_target} ${unoptimised_target})
    endif()
  endforeach()
  set(TOVRA_ENGINE_LAYERS ${libraries} PARENT_SCOPE)
  set(TOVRA_ENGINE_OBJECT_LIBRARIES ${objects} PARENT_SCOPE)
  set(TOVRA_ENGINE_SHARED_LIBRARIES ${shared} PARENT_SCOPE)
endfunction()
