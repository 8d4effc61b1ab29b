// Writes PNGs of the bridge plug-in's editor in its states into a folder: the first argument,
// else $QOV_BRIDGE_EDITOR_DEMO_DIR, else "bridge_editor_demo" in the working folder.
#include "BridgeEditorDemo.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    bridgedemo::tolerateBareXServer();
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String dir = argc > 1 ? juce::String(argv[1]) : juce::String();
    if (dir.isEmpty())
        if (const char *env = std::getenv("QOV_BRIDGE_EDITOR_DEMO_DIR"))
            dir = env;
    if (dir.isEmpty())
        dir = "bridge_editor_demo";
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(dir);

    int failed = 0;
    for (const auto &scene : bridgedemo::writeScenes(folder))
    {
        std::printf("%s %s\n", scene.written ? "wrote" : "FAILED", scene.name.toRawUTF8());
        failed += scene.written ? 0 : 1;
    }
    std::printf("folder: %s\n", folder.getFullPathName().toRawUTF8());
    return failed == 0 ? 0 : 1;
}
