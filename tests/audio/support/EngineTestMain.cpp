// Main of the engine test executables: a private home and temporary folder for the whole
// run (nothing touches the real home), only the virtual sound devices, then GoogleTest. No Qt.
//
// engine_tests (QOV_ENGINE_CORE_TESTS) also starts the engine's message thread before
// anything can ask for JUCE's message manager, and registers the test device type "ASIO"
// that drives general mode. engine_sdk_tests sees only the shared library's facades; the
// library starts its message thread itself.
#ifdef QOV_ENGINE_CORE_TESTS
#include "EngineMessageThread.h"
#include "device/VirtualAudioIODeviceType.h"
#endif

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char *argv[])
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern = (error ? std::filesystem::path("/tmp") : base) / "qov-engine-test-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot create a temporary home folder\n");
        return 1;
    }
    const std::filesystem::path root(pattern);
    const std::filesystem::path home = root / "home";
    const std::filesystem::path tmp = root / "tmp";
    std::filesystem::create_directories(home, error);
    std::filesystem::create_directories(tmp, error);
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("QOV_AUDIO_DEVICE_TYPE", "Virtual", 1);
#ifdef QOV_ENGINE_CORE_TESTS
    qov::EngineMessageThread::start();
    qov::VirtualDevices::addTestTypeName("ASIO");
#endif

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(root, error);
    return result;
}
