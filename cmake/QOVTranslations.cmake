# The program's translation files: resources/Test/qov_studio_<lang>.ts (the sources, also
# compiled in for the developer tools' converter) made into <build>/Resources/lang/*.qm by
# lrelease, with the toolkit's own Chinese and Japanese files copied beside them.
# Qt's own bin folder: the lrelease on PATH may be a chooser that runs another Qt's.
get_target_property(_qov_qmake Qt6::qmake IMPORTED_LOCATION)
execute_process(COMMAND "${_qov_qmake}" -query QT_INSTALL_BINS
  OUTPUT_VARIABLE _qov_qt_bins OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(QOV_LRELEASE lrelease HINTS "${_qov_qt_bins}" /usr/lib/qt6/bin NO_DEFAULT_PATH)
find_program(QOV_LUPDATE lupdate HINTS "${_qov_qt_bins}" /usr/lib/qt6/bin NO_DEFAULT_PATH)
if(NOT QOV_LRELEASE OR NOT QOV_LUPDATE)
  message(FATAL_ERROR "lrelease and lupdate not found in ${_qov_qt_bins}: install qt6-l10n-tools")
endif()
find_path(QOV_QT_TRANSLATIONS_DIR qtbase_zh_CN.qm
  HINTS /usr/share/qt6/translations "${_qov_qt_bins}/../translations" NO_DEFAULT_PATH)
if(NOT QOV_QT_TRANSLATIONS_DIR OR NOT EXISTS "${QOV_QT_TRANSLATIONS_DIR}/qtbase_ja.qm")
  message(FATAL_ERROR "qtbase_zh_CN.qm and qtbase_ja.qm not found: install qt6-translations-l10n")
endif()

set(QOV_LANG_DIR "${CMAKE_BINARY_DIR}/Resources/lang")
set(_qov_qm_files)
foreach(_lang en jp)
  set(_ts "${CMAKE_SOURCE_DIR}/resources/Test/qov_studio_${_lang}.ts")
  set(_qm "${QOV_LANG_DIR}/qov_studio_${_lang}.qm")
  add_custom_command(OUTPUT "${_qm}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${QOV_LANG_DIR}"
    COMMAND "${QOV_LRELEASE}" -silent "${_ts}" -qm "${_qm}"
    DEPENDS "${_ts}"
    COMMENT "Making qov_studio_${_lang}.qm"
    VERBATIM)
  list(APPEND _qov_qm_files "${_qm}")
endforeach()
foreach(_qt qtbase_zh_CN qtbase_ja)
  set(_qm "${QOV_LANG_DIR}/${_qt}.qm")
  add_custom_command(OUTPUT "${_qm}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${QOV_QT_TRANSLATIONS_DIR}/${_qt}.qm" "${_qm}"
    DEPENDS "${QOV_QT_TRANSLATIONS_DIR}/${_qt}.qm"
    VERBATIM)
  list(APPEND _qov_qm_files "${_qm}")
endforeach()
add_custom_target(qov_translations ALL DEPENDS ${_qov_qm_files})
