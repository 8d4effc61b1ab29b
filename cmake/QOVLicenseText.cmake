# Writes the plain-text legal notices that the program shows (Resources/LICENSE.txt) from the
# third-party notices of the source tree: headings become underlined lines, Markdown marks go,
# the quoted licence texts stay as they are.
#   cmake -DINPUT=<THIRD_PARTY_NOTICES.md> -DOUTPUT=<LICENSE.txt> -P QOVLicenseText.cmake
if(NOT INPUT OR NOT OUTPUT)
  message(FATAL_ERROR "QOVLicenseText.cmake needs INPUT and OUTPUT")
endif()
file(READ "${INPUT}" _text)
set(_text "\n${_text}")
string(REGEX REPLACE "\n# ([^\n]*)" "\n\\1\n========================================" _text "${_text}")
string(REGEX REPLACE "\n## ([^\n]*)" "\n\\1\n----------------------------------------" _text "${_text}")
string(REPLACE "**" "" _text "${_text}")
string(REPLACE "`" "" _text "${_text}")
string(SUBSTRING "${_text}" 1 -1 _text)
set(_header "QOV Studio: legal notices of the open-source components\n\n")
# Written beside and renamed, so that a failed run never leaves half a file.
file(WRITE "${OUTPUT}.part" "${_header}${_text}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
