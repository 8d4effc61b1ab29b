# The plug-in's fonts and artwork, compiled into it. The PNG icons are rendered from the SVG
# sources in Resources/svg (ImageMagick: convert -background none X.svg PNG32:X.png); the
# plug-in and its tests use only the committed PNGs.
# The engine's folder has loaded JUCE already: its helper functions are global, but its
# imported code generator is visible only there.
if(NOT COMMAND juce_add_binary_data)
  find_package(JUCE CONFIG REQUIRED)
endif()
if(NOT TARGET juce::juceaide)
  find_program(QOV_JUCEAIDE juceaide PATHS "${JUCE_DIR}/../../juce" NO_DEFAULT_PATH REQUIRED)
  add_executable(juce::juceaide IMPORTED)
  set_target_properties(juce::juceaide PROPERTIES IMPORTED_LOCATION "${QOV_JUCEAIDE}")
endif()

juce_add_binary_data(qovbridge_binary_data
  HEADER_NAME BinaryData.h
  NAMESPACE BinaryData
  SOURCES
    "${CMAKE_CURRENT_LIST_DIR}/Resources/Jost400Book.ttf"
    "${CMAKE_CURRENT_LIST_DIR}/Resources/Jost700Bold.ttf"
    "${CMAKE_CURRENT_LIST_DIR}/Resources/Jost300Light.ttf"
    "${CMAKE_CURRENT_LIST_DIR}/Resources/HelpIcon.png"
    "${CMAKE_CURRENT_LIST_DIR}/Resources/HelpIconOver.png"
    "${CMAKE_CURRENT_LIST_DIR}/Resources/ArrowLeft.png"
    "${CMAKE_CURRENT_LIST_DIR}/Resources/ArrowLeftOver.png"
    "${CMAKE_CURRENT_LIST_DIR}/Resources/ArrowRight.png"
    "${CMAKE_CURRENT_LIST_DIR}/Resources/ArrowRightOver.png"
    "${CMAKE_CURRENT_LIST_DIR}/Resources/Close.png"
    "${CMAKE_CURRENT_LIST_DIR}/Resources/CloseOver.png"
    "${CMAKE_CURRENT_LIST_DIR}/Resources/Logo.svg")
# The LV2 module is a shared object.
set_target_properties(qovbridge_binary_data PROPERTIES POSITION_INDEPENDENT_CODE ON)
