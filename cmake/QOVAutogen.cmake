# AUTOMOC under Ninja re-runs only when a file it already knows changes, so a header that a
# glob adds to an existing build folder would never be moc'd. When a target's file list
# changes, drop its autogen stamp so the next build scans again.
function(qov_refresh_autogen_on_new_files target)
  string(MD5 digest "${ARGN}")
  set(record "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.sources.md5")
  set(old "")
  if(EXISTS "${record}")
    file(READ "${record}" old)
  endif()
  if(NOT old STREQUAL digest)
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    file(WRITE "${record}" "${digest}")
  endif()
endfunction()
