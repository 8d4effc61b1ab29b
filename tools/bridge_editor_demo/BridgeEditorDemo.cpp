#include "BridgeEditorDemo.h"

#include "Editor/PluginEditor.h"
#include "PluginProcessor.h"

#include <string>

namespace juce {
// JUCE's own message pump (juce_events); the modal loops that wrap it are compiled out.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace bridgedemo {

void pumpPending()
{
    while (juce::dispatchNextMessageOnSystemQueue(true))
    {
    }
}

bool pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    }
    return true;
}


juce::Component *childNamed(juce::Component &parent, const juce::String &name, int nth)
{
    for (auto *child : parent.getChildren())
        if (child->getName() == name && nth-- == 0)
            return child;
    return nullptr;
}

juce::Image snapshot(juce::Component &component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

bool writePng(const juce::Image &image, const juce::File &file)
{
    file.getParentDirectory().createDirectory();
    juce::TemporaryFile temp(file);
    {
        auto out = temp.getFile().createOutputStream();
        if (out == nullptr)
            return false;
        juce::PNGImageFormat png;
        if (! png.writeImageToStream(image, *out))
            return false;
        out->flush();
        if (out->getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

namespace {
bool writeEditor(QOVvstAudioProcessor &processor, const juce::File &folder, const juce::String &name,
                 const std::function<void(QOVvstAudioProcessorEditor &)> &prepare = {})
{
    QOVvstAudioProcessorEditor editor(processor);
    if (prepare)
        prepare(editor);
    pumpPending();
    return writePng(snapshot(editor), folder.getChildFile(name + ".png"));
}
} // namespace

std::vector<Scene> writeScenes(const juce::File &folder)
{
    PluginTestSupport::ScopedHome home;
    std::vector<Scene> scenes;
    auto add = [&](const juce::String &name, bool ok) { scenes.push_back({name, ok}); };

    QOVvstAudioProcessor owner;
    add("editor_disconnected", writeEditor(owner, folder, "editor_disconnected"));
    add("editor_help_page1", writeEditor(owner, folder, "editor_help_page1",
                                         [](QOVvstAudioProcessorEditor &e) { e.showHelpPage(true, 1); }));
    {
        PluginTestSupport::StudioPeer studio;
        const bool linked = studio.connectAndGreet(owner.port) && pumpUntil([&] { return owner.isConnected(); });
        // Some level on the meter, as a playing studio would give.
        owner.rmsLeft = 0.5f;
        owner.rmsRight = 0.0625f;
        add("editor_connected", linked && writeEditor(owner, folder, "editor_connected"));
        owner.rmsLeft = 0.0f;
        owner.rmsRight = 0.0f;
        owner.dropConnection();
    }
    {
        // This process's first processor holds the bridge: a second one finds it taken.
        QOVvstAudioProcessor second;
        add("editor_bridge_exists", writeEditor(second, folder, "editor_bridge_exists"));
    }
    {
        // A processor whose server did not start reads a negative port.
        const int port = owner.port;
        owner.port = -1;
        add("editor_server_error", writeEditor(owner, folder, "editor_server_error"));
        owner.port = port;
    }
    return scenes;
}

} // namespace bridgedemo
