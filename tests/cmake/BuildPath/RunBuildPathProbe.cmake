# cmake -DPROBE_SOURCE=<this folder> -P <this file>
# Configures and builds the probe in build folders outside the checkout, with and without
# ccache, and checks that __FILE__ names checkout-relative paths in each.
set(expected "tests/cmake/BuildPath/BuildPathProbe.cpp\ntests/cmake/BuildPath/BuildPathProbe.h\n")
set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp "/tmp")
endif()
string(RANDOM LENGTH 12 tag)
set(WORK "${tmp}/qov-build-path-${tag}")
file(REMOVE_RECURSE "${WORK}")

# case name | extra configure arguments
set(cases
  "ccache|-DQOV_USE_CCACHE=ON"
  "plain|-DQOV_USE_CCACHE=OFF")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 option)
  set(build "${WORK}/${name}")
  # A private, empty cache: the case must pass on a cold compile, not on a stored object.
  set(ENV{QOV_CCACHE_DIR} "${WORK}/ccache")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${PROBE_SOURCE}" -B "${build}" -G Ninja
            -DCMAKE_BUILD_TYPE=CI "${option}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  endif()
  if(rc EQUAL 0)
    execute_process(COMMAND "${build}/build_path_probe"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(rc EQUAL 0 AND NOT out STREQUAL expected)
      string(APPEND failures "${name}: __FILE__ read\n${out}instead of\n${expected}")
    endif()
  endif()
  if(NOT rc EQUAL 0)
    string(APPEND failures "${name}: failed (${rc}):\n${out}\n")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
