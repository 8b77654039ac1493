# Fuzz targets. Every tests/fuzz/<Name>Fuzzer.cpp defines LLVMFuzzerTestOneInput and Tovra::Fuzz::MakeSeeds()
# and becomes one target named fuzz_<name> (ObjectStreamFuzzer.cpp: fuzz_object_stream). Engine sources a
# target needs beyond the engine library are named on a comment line of its own:
#   // fuzz-sources: tests/rtti/EventTestClasses.cpp
# and libraries found by pkg-config beyond the engine's on one of this form (FFMPEG is PkgConfig::FFMPEG):
#   // fuzz-libraries: FFMPEG
# Seed files may also be kept in tests/data/fuzz/<name>/.
#
# Normal builds (gcc or clang, usually with TOVRA_SANITIZE): each target links with our own driver
# (tests/fuzz/FuzzSmokeMain.cpp) into fuzz_<name>_smoke, which CTest runs as fuzz_<name>: the seeds, then a
# bounded number of deterministic mutations of them.
# TOVRA_FUZZ=ON (clang only): each target links with libFuzzer into fuzz_<name> for runs by hand
# (tools/fuzz.sh), and the engine is compiled with coverage instrumentation.

set(TOVRA_FUZZ_SMOKE_RUNS 5000 CACHE STRING "Inputs each fuzz smoke test runs at most")
set(TOVRA_FUZZ_SMOKE_SECONDS 3 CACHE STRING "Seconds each fuzz smoke test runs at most")

file(GLOB tovra_fuzz_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/fuzz/*Fuzzer.cpp")
list(SORT tovra_fuzz_sources)
# The sources every target shares (FuzzSupport.cpp, and the smoke driver) and the extra ones a target names
# are compiled once, as object libraries each target links, not once a target.
set(tovra_fuzz_shared "${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzSupport.cpp")
if(NOT TOVRA_FUZZ AND TOVRA_TESTS)
  list(APPEND tovra_fuzz_shared "${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzSmokeMain.cpp")
endif()
# The smoke build's sources share one precompiled header of the standard headers the engine's precompiles,
# made by the first object library (FuzzSupport.cpp's): parsing them was most of a smoke target's compile.
# Every smoke source has the same options, so one header serves all of them.
set(tovra_fuzz_pch_owner)
function(tovra_fuzz_precompiled_headers target)
  if(NOT TOVRA_PCH OR TOVRA_FUZZ)
    return()
  endif()
  if(NOT tovra_fuzz_pch_owner)
    target_precompile_headers(${target} PRIVATE ${TOVRA_ENGINE_PCH_HEADERS})
    set(tovra_fuzz_pch_owner ${target} PARENT_SCOPE)
  else()
    target_precompile_headers(${target} REUSE_FROM ${tovra_fuzz_pch_owner})
  endif()
endfunction()

# One object library a source, named after its path: tovra_fuzz_objects_<path with _ for / and .>.
function(tovra_fuzz_objects out_var source)
  file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${source}")
  string(REGEX REPLACE "[/.]" "_" library "tovra_fuzz_objects_${relative}")
  if(NOT TARGET ${library})
    add_library(${library} OBJECT "${source}")
    target_link_libraries(${library} PRIVATE ${TOVRA_ENGINE_LIBRARY} ${ARGN})
    if(TOVRA_FUZZ)
      target_compile_options(${library} PRIVATE ${tovra_fuzz_coverage})
    else()
      target_compile_options(${library} PRIVATE ${TOVRA_TEST_CODE_OPTIONS})
    endif()
    tovra_fuzz_precompiled_headers(${library})
    set(tovra_fuzz_pch_owner ${tovra_fuzz_pch_owner} PARENT_SCOPE)
  endif()
  set(${out_var} ${library} PARENT_SCOPE)
endfunction()

# Indirect calls are not traced: libFuzzer counts a caller and callee pair only as a value-profile feature,
# and the fuzz runs leave value profiling off (-use_value_profile=0), so every traced call through a
# pointer or a virtual function paid a callback whose mark nothing read.
set(tovra_fuzz_coverage -fsanitize=fuzzer-no-link -fno-sanitize-coverage=indirect-calls)

if(TOVRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TOVRA_FUZZ needs clang (CC=clang CXX=clang++); tools/fuzz.sh sets it up.")
  endif()
  if(NOT TOVRA_SANITIZE)
    message(WARNING "TOVRA_FUZZ without TOVRA_SANITIZE finds only crashes, not memory faults.")
  endif()
  # The system movie module is engine code too: its coverage guides the movie target once it is loaded.
  foreach(library IN LISTS TOVRA_ENGINE_OBJECT_LIBRARIES ITEMS tovra_system_movie)
    target_compile_options(${library} PRIVATE ${tovra_fuzz_coverage})
    # The include check reads the library's precompiled header, which clang refuses under other options.
    if(TARGET ${library}_include_check)
      target_compile_options(${library}_include_check PRIVATE ${tovra_fuzz_coverage})
    endif()
  endforeach()
  # Sources whose comparisons do not call back into libFuzzer (tools/fuzz-compare-trace-off.txt says which
  # and why). Their edges still count; a source with an option of its own leaves its unity batch.
  set(tovra_fuzz_compare_list "${CMAKE_SOURCE_DIR}/tools/fuzz-compare-trace-off.txt")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${tovra_fuzz_compare_list}")
  file(STRINGS "${tovra_fuzz_compare_list}" tovra_fuzz_compare_patterns REGEX "^[^#]")
  foreach(library IN LISTS TOVRA_ENGINE_OBJECT_LIBRARIES)
    get_target_property(sources ${library} SOURCES)
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${source}")
      foreach(pattern IN LISTS tovra_fuzz_compare_patterns)
        string(STRIP "${pattern}" pattern)
        if(NOT pattern STREQUAL "" AND relative MATCHES "${pattern}")
          set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
elseif(NOT TOVRA_TESTS)
  return()
endif()

foreach(source IN LISTS tovra_fuzz_sources)
  get_filename_component(stem "${source}" NAME_WE)
  string(REGEX REPLACE "Fuzzer$" "" stem "${stem}")
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" name "${stem}")
  string(TOLOWER "${name}" name)

  set(extra)
  file(STRINGS "${source}" extra_lines REGEX "^// fuzz-sources:")
  foreach(line IN LISTS extra_lines)
    string(REGEX REPLACE "^// fuzz-sources:[ ]*" "" line "${line}")
    separate_arguments(files UNIX_COMMAND "${line}")
    foreach(file IN LISTS files)
      list(APPEND extra "${CMAKE_SOURCE_DIR}/${file}")
    endforeach()
  endforeach()

  set(libraries)
  file(STRINGS "${source}" library_lines REGEX "^// fuzz-libraries:")
  foreach(line IN LISTS library_lines)
    string(REGEX REPLACE "^// fuzz-libraries:[ ]*" "" line "${line}")
    separate_arguments(names UNIX_COMMAND "${line}")
    foreach(library IN LISTS names)
      list(APPEND libraries PkgConfig::${library})
    endforeach()
  endforeach()

  set(objects)
  foreach(shared IN LISTS tovra_fuzz_shared extra)
    tovra_fuzz_objects(library "${shared}" ${libraries})
    list(APPEND objects ${library})
  endforeach()

  if(TOVRA_FUZZ)
    set(target fuzz_${name})
    add_executable(${target} "${source}")
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer -fno-sanitize-coverage=indirect-calls)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    set(target fuzz_${name}_smoke)
    add_executable(${target} "${source}")
    target_compile_options(${target} PRIVATE ${TOVRA_TEST_CODE_OPTIONS})
    tovra_fuzz_precompiled_headers(${target})
    set(workdir "${CMAKE_BINARY_DIR}/tests/work/fuzz_${name}")
    file(MAKE_DIRECTORY "${workdir}")
    add_test(NAME fuzz_${name}
      COMMAND ${target} --runs ${TOVRA_FUZZ_SMOKE_RUNS} --seconds ${TOVRA_FUZZ_SMOKE_SECONDS}
              --seed-dir "${CMAKE_SOURCE_DIR}/tests/data/fuzz/${name}"
      WORKING_DIRECTORY "${workdir}")
    set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 300 LABELS fuzz
      ENVIRONMENT "TOVRA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;TOVRA_SOURCE_DIR=${CMAKE_SOURCE_DIR};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TOVRA_SKIP_FSYNC=1")
    tovra_sanitizer_environment(fuzz_${name})
  endif()
  target_link_libraries(${target} PRIVATE ${objects} ${TOVRA_ENGINE_LIBRARY} ${libraries})
  set_property(GLOBAL APPEND PROPERTY TOVRA_ENGINE_PROGRAMS ${target})
endforeach()
