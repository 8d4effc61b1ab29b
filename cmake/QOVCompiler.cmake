# Compiler launcher, warnings and path hygiene shared by every target.

# ccache: the cache lives outside the checkout so it survives fresh clones; paths
# are made relative to the checkout so two clones share hits.
find_program(QOV_CCACHE ccache)
if(QOV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  if(DEFINED ENV{QOV_CCACHE_DIR})
    set(_qov_ccache_dir "$ENV{QOV_CCACHE_DIR}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(_qov_ccache_dir "$ENV{XDG_CACHE_HOME}/qov-studio-ccache")
  else()
    set(_qov_ccache_dir "$ENV{HOME}/.cache/qov-studio-ccache")
  endif()
  set(QOV_CCACHE_DIR "${_qov_ccache_dir}" CACHE PATH "ccache folder (outside the checkout)")
  set(_qov_launcher
      ${CMAKE_COMMAND} -E env
      CCACHE_DIR=${QOV_CCACHE_DIR}
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=true
      ${QOV_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_qov_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_qov_launcher})
endif()

# __FILE__ relative to the checkout: log lines and assertions name "source/..." paths.
# With the build folder inside the checkout Ninja names sources relative to it, so one
# relative map serves every clone (and keeps ccache hits shared between clones).
file(RELATIVE_PATH _qov_source_from_build "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
string(REGEX REPLACE "/+$" "" _qov_source_from_build "${_qov_source_from_build}")
if(_qov_source_from_build MATCHES "^(\\.\\./)*\\.\\.$")
  add_compile_options("-fmacro-prefix-map=${_qov_source_from_build}/=")
else()
  add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")
endif()
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# CI builds carry no debug info; -O1 keeps compile time low while tests run fast.
set(CMAKE_CXX_FLAGS_CI "-O1" CACHE STRING "Flags of the CI build type")
set(CMAKE_C_FLAGS_CI "-O1" CACHE STRING "Flags of the CI build type")
set(CMAKE_EXE_LINKER_FLAGS_CI "" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS_CI "" CACHE STRING "")
mark_as_advanced(CMAKE_CXX_FLAGS_CI CMAKE_C_FLAGS_CI CMAKE_EXE_LINKER_FLAGS_CI CMAKE_SHARED_LINKER_FLAGS_CI)

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()
