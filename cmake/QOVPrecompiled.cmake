# Precompiled headers: the Qt, standard and GoogleTest headers most units include, parsed
# once per group of targets instead of once per unit. Sources still include what they use;
# a unit that compiles only thanks to this list is a fault the QOV_PRECOMPILED_HEADERS=OFF
# build shows.
option(QOV_PRECOMPILED_HEADERS "Precompile the heavy common headers" ON)
if(QOV_PRECOMPILED_HEADERS)
  # A header the compiler refuses (flags differ from the owner's) silently costs its time.
  add_compile_options(-Winvalid-pch)
endif()

set(QOV_PCH_STD
  <algorithm> <atomic> <cmath> <cstdint> <functional> <memory> <string> <utility> <vector>)
set(QOV_PCH_QT
  ${QOV_PCH_STD}
  <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray>
  <QJsonDocument> <QJsonObject> <QList> <QObject> <QPointer> <QString> <QStringList>
  <QTimer> <QUrl> <QVariant>
  <QColor> <QImage> <QMouseEvent> <QPainter> <QPixmap>
  <QApplication> <QFrame> <QHBoxLayout> <QLabel> <QVBoxLayout> <QWidget>)
set(QOV_PCH_QT_TESTS
  ${QOV_PCH_QT}
  <gtest/gtest.h> <QSignalSpy> <QTemporaryDir> <QTest>)
# JUCE's module headers cost most of an engine or plug-in unit's time.
set(QOV_PCH_ENGINE
  ${QOV_PCH_STD} <chrono> <mutex> <thread>
  <juce_audio_processors/juce_audio_processors.h> <juce_audio_devices/juce_audio_devices.h>
  <juce_audio_formats/juce_audio_formats.h> <juce_dsp/juce_dsp.h>)
set(QOV_PCH_ENGINE_TESTS
  ${QOV_PCH_ENGINE} <gtest/gtest.h>)
# The plug-in's own target has only the modules it needs (no devices, formats or dsp).
set(QOV_PCH_BRIDGE
  ${QOV_PCH_STD} <chrono> <mutex> <thread>
  <juce_audio_processors/juce_audio_processors.h> <juce_gui_basics/juce_gui_basics.h>)
set(QOV_PCH_BRIDGE_TESTS
  ${QOV_PCH_BRIDGE} <gtest/gtest.h>)

# qov_precompile(<target> <header list variable> [REUSE <target>])
# With REUSE the target takes the other target's precompiled header (same flags required).
function(qov_precompile target list)
  cmake_parse_arguments(P "" "REUSE" "" ${ARGN})
  if(NOT QOV_PRECOMPILED_HEADERS)
    return()
  endif()
  if(P_REUSE)
    target_precompile_headers(${target} REUSE_FROM ${P_REUSE})
  else()
    target_precompile_headers(${target} PRIVATE ${${list}})
  endif()
endfunction()
