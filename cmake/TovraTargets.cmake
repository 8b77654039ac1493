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
  target_link_libraries(${target} PRIVATE tovra_engine tovra_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  set(workdir "${CMAKE_CURRENT_BINARY_DIR}/work/${name}")
  file(MAKE_DIRECTORY "${workdir}")
  add_test(NAME ${name} COMMAND ${target} WORKING_DIRECTORY "${workdir}")
  # Each test program keeps its own single-instance locks: programs that start the demo run side by side.
  set_tests_properties(${name} PROPERTIES TIMEOUT 900
    ENVIRONMENT "TOVRA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;TOVRA_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOVRA_BUILD_DIR=${CMAKE_BINARY_DIR};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_RUNTIME_DIR=${workdir}")
endfunction()
