# Compiler launcher, warnings and path hygiene shared by every target.

# The checkout is found from this file, not CMAKE_SOURCE_DIR, so a small project that
# includes this module (the build-path probe among the tests) gets the same flags.
get_filename_component(QOV_CHECKOUT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# ccache: the cache lives outside the checkout so it survives fresh clones; paths
# are made relative to the checkout so two clones share hits.
option(QOV_USE_CCACHE "Compile through ccache when it is installed" ON)
find_program(QOV_CCACHE ccache)
if(QOV_USE_CCACHE AND QOV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  if(DEFINED ENV{QOV_CCACHE_DIR})
    set(_qov_ccache_dir "$ENV{QOV_CCACHE_DIR}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(_qov_ccache_dir "$ENV{XDG_CACHE_HOME}/qov-studio-ccache")
  else()
    set(_qov_ccache_dir "$ENV{HOME}/.cache/qov-studio-ccache")
  endif()
  set(QOV_CCACHE_DIR "${_qov_ccache_dir}" CACHE PATH "ccache folder (outside the checkout)")
  # Precompiled headers are hashed by content; their defines and time macros are not,
  # which is safe here because no header of ours uses __DATE__ or __TIME__. The inode cache
  # keeps each file's hash by device, inode and times: without it every unit re-reads its
  # precompiled header (150-190 MB) to hash it, which was most of a build's system time.
  set(_qov_launcher
      ${CMAKE_COMMAND} -E env
      CCACHE_DIR=${QOV_CCACHE_DIR}
      CCACHE_BASEDIR=${QOV_CHECKOUT}
      CCACHE_NOHASHDIR=true
      CCACHE_INODECACHE=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${QOV_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_qov_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_qov_launcher})
endif()

# __FILE__ relative to the checkout: log lines and assertions name "source/..." paths
# whatever the build folder. The compiler sees the checkout in two forms: absolute (sources
# and -I folders as CMake writes them when the build folder is outside the checkout), and
# relative to the build folder (Ninja's paths when it is inside, and ccache's rewrite of
# every absolute path below CCACHE_BASEDIR). Map both, and the resolved path when symlinks
# make it differ. ccache rewrites the absolute map too, so clones still share hits.
set(_qov_checkout_forms "${QOV_CHECKOUT}")
get_filename_component(_qov_checkout_real "${QOV_CHECKOUT}" REALPATH)
get_filename_component(_qov_build_real "${CMAKE_BINARY_DIR}" REALPATH)
foreach(_qov_from "${CMAKE_BINARY_DIR}" "${_qov_build_real}")
  foreach(_qov_to "${QOV_CHECKOUT}" "${_qov_checkout_real}")
    file(RELATIVE_PATH _qov_rel "${_qov_from}" "${_qov_to}")
    list(APPEND _qov_checkout_forms "${_qov_rel}" "${_qov_to}")
  endforeach()
endforeach()
list(REMOVE_ITEM _qov_checkout_forms "")
list(REMOVE_DUPLICATES _qov_checkout_forms)
foreach(_qov_form IN LISTS _qov_checkout_forms)
  string(REGEX REPLACE "/+$" "" _qov_form "${_qov_form}")
  add_compile_options("-fmacro-prefix-map=${_qov_form}/=")
endforeach()
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# lld links a test program in a fraction of the CPU time of the default linker, and the tree
# links a few hundred programs against the large application library.
option(QOV_USE_LLD "Link with lld when the compiler can" ON)
if(QOV_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" QOV_HAVE_LLD)
  if(QOV_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# CI builds carry no debug info; -O1 keeps compile time low while tests run fast.
# project() already caches these, empty, for the CI build type, so a plain cached set would
# leave CI builds at -O0.
foreach(_qov_flags CMAKE_CXX_FLAGS_CI CMAKE_C_FLAGS_CI)
  if(NOT ${_qov_flags})
    set(${_qov_flags} "-O1" CACHE STRING "Flags of the CI build type" FORCE)
  endif()
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_CI "" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS_CI "" CACHE STRING "")
mark_as_advanced(CMAKE_CXX_FLAGS_CI CMAKE_C_FLAGS_CI CMAKE_EXE_LINKER_FLAGS_CI CMAKE_SHARED_LINKER_FLAGS_CI)

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()
