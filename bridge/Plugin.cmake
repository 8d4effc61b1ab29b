# The DAW plug-in as an LV2 bundle: QOVBridge.lv2 with libQOVBridge.so and the manifest JUCE
# generates for it (manifest.ttl, dsp.ttl, ui.ttl), copied with a `version` file and the
# project's own description (project.ttl, which the manifest points to) to
# <build>/Resources/lv2/QOVBridge.lv2, where the installer takes it from.
#
# Included from bridge/CMakeLists.txt after qovbridge_core; compiles the same sources.

# audio/ has found JUCE already; its functions and targets are global.
if(NOT COMMAND juce_add_plugin)
  find_package(JUCE CONFIG REQUIRED)
endif()

# The plug-in's version is the one the program installs and compares against.
file(STRINGS "${CMAKE_SOURCE_DIR}/source/Component/AppInfo/AppInfo.cpp" _qov_vst_version_line
     REGEX "m_vstCurrentVersion\\(QStringLiteral\\(\"[0-9.]+\"\\)\\)")
string(REGEX REPLACE ".*QStringLiteral\\(\"([0-9.]+)\"\\).*" "\\1" QOV_VST_VERSION
       "${_qov_vst_version_line}")
if(NOT QOV_VST_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "bridge plug-in: no version in AppInfo.cpp (m_vstCurrentVersion)")
endif()
set(QOV_VST_VERSION "${QOV_VST_VERSION}" CACHE INTERNAL "the bridge plug-in's version")
set(QOV_BRIDGE_LV2_URI "https://qov.studio/plugins/QOVBridge" CACHE INTERNAL
    "the bridge plug-in's LV2 URI")

juce_add_plugin(QOVBridge
  FORMATS LV2
  PRODUCT_NAME "QOVBridge"
  PLUGIN_NAME "QOV Bridge"
  COMPANY_NAME "QOV Studio"
  COMPANY_WEBSITE "https://qov.studio/"
  BUNDLE_ID "studio.qov.QOVBridge"
  DESCRIPTION "QOV Studio in the host: plays the studio's mix in step with the host"
  VERSION "${QOV_VST_VERSION}"
  PLUGIN_MANUFACTURER_CODE Qovs
  PLUGIN_CODE Qovb
  IS_SYNTH TRUE
  NEEDS_MIDI_INPUT TRUE
  NEEDS_MIDI_OUTPUT FALSE
  IS_MIDI_EFFECT FALSE
  EDITOR_WANTS_KEYBOARD_FOCUS FALSE
  COPY_PLUGIN_AFTER_BUILD FALSE
  LV2URI "${QOV_BRIDGE_LV2_URI}")

file(GLOB_RECURSE _qov_bridge_plugin_sources CONFIGURE_DEPENDS
     "${CMAKE_CURRENT_SOURCE_DIR}/Source/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/Source/*.h")
target_sources(QOVBridge PRIVATE ${_qov_bridge_plugin_sources})
target_include_directories(QOVBridge PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Source")

# Debian's JUCE defines JucePlugin_LV2URI as the plug-in's name before it reads the generated
# one, which lilv then refuses as a URI: the real one comes first.
target_compile_definitions(QOVBridge PUBLIC
  "JucePlugin_LV2URI=\"${QOV_BRIDGE_LV2_URI}\""
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_VST3_CAN_REPLACE_VST2=0)

# protobuf comes as the shared library: Debian's libprotobuf.a is not position independent.
target_link_libraries(QOVBridge
  PRIVATE
    qovvst_proto
    juce::juce_audio_plugin_client
    juce::juce_audio_processors
    freetype png jpeg ${CMAKE_DL_LIBS})
if(TARGET qovbridge_binary_data)
  target_link_libraries(QOVBridge PRIVATE qovbridge_binary_data)
endif()
set_target_properties(QOVBridge PROPERTIES POSITION_INDEPENDENT_CODE ON)
# JUCE's own sources compile inside the plug-in's targets, and its headers come in through
# plain include paths: third-party code, its warnings are not ours to fix.
file(GLOB _qov_bridge_juce_sources "${JUCE_MODULES_DIR}/juce_*/juce_*.cpp"
     "${JUCE_MODULES_DIR}/juce_audio_plugin_client/LV2/*.cpp")
set_source_files_properties(${_qov_bridge_juce_sources} PROPERTIES COMPILE_OPTIONS "-w")
target_include_directories(QOVBridge SYSTEM BEFORE PRIVATE "${JUCE_MODULES_DIR}")
# The plug-in's own units share one header; JUCE's module sources set their own options
# before including their module, so they never take it.
qov_precompile(QOVBridge QOV_PCH_BRIDGE)
set_source_files_properties(${_qov_bridge_juce_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

# After JUCE's manifest step (added first): the finished bundle with its version.
set(QOV_BRIDGE_LV2_BUNDLE "${CMAKE_BINARY_DIR}/Resources/lv2/QOVBridge.lv2" CACHE INTERNAL
    "the built LV2 bundle")
get_target_property(_qov_bridge_lv2_dir QOVBridge_LV2 LIBRARY_OUTPUT_DIRECTORY)
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/QOVBridge.version" "${QOV_VST_VERSION}")
# What JUCE's generator cannot say: the plug-in is a project with a home page. Typed as a
# doap:Project, also the maintainer and release JUCE writes are in their properties' domain.
# No licence is named: the studio's terms come with the studio.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/QOVBridge.project.ttl"
  "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
  "\n"
  "<${QOV_BRIDGE_LV2_URI}>\n"
  "\ta doap:Project ;\n"
  "\tdoap:homepage <https://qov.studio/> .\n")
# The manifest is JUCE's; the copy gets one more line that makes hosts read project.ttl.
# JUCE declares MIDI on an instrument's atom input, and Ardour maps that port only where the
# track has MIDI: on an audio track it never sees a time:Position and the plug-in would stand
# still. The plug-in reads no MIDI, so the copy's input takes positions and patches alone.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/QOVBridgeManifest.cmake"
  "file(APPEND \"\${BUNDLE}/manifest.ttl\"\n"
  "  \"\\n<${QOV_BRIDGE_LV2_URI}>\\n\\trdfs:seeAlso <project.ttl> .\\n\")\n"
  "file(READ \"\${BUNDLE}/dsp.ttl\" _dsp)\n"
  "string(REPLACE \"\\t\\t\\tmidi:MidiEvent ,\\n\" \"\" _dsp_without_midi \"\${_dsp}\")\n"
  "if(_dsp_without_midi STREQUAL _dsp)\n"
  "  message(FATAL_ERROR \"dsp.ttl: no MIDI line on the atom input to take out\")\n"
  "endif()\n"
  "file(WRITE \"\${BUNDLE}/dsp.ttl\" \"\${_dsp_without_midi}\")\n")
add_custom_command(TARGET QOVBridge_LV2 POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${QOV_BRIDGE_LV2_BUNDLE}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${_qov_bridge_lv2_dir}" "${QOV_BRIDGE_LV2_BUNDLE}"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_BINARY_DIR}/QOVBridge.version"
          "${QOV_BRIDGE_LV2_BUNDLE}/version"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_BINARY_DIR}/QOVBridge.project.ttl"
          "${QOV_BRIDGE_LV2_BUNDLE}/project.ttl"
  COMMAND ${CMAKE_COMMAND} "-DBUNDLE=${QOV_BRIDGE_LV2_BUNDLE}"
          -P "${CMAKE_CURRENT_BINARY_DIR}/QOVBridgeManifest.cmake"
  COMMENT "Copying the LV2 bundle to Resources/lv2/QOVBridge.lv2"
  VERBATIM)
