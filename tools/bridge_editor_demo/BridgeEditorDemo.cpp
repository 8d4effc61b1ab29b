/*
 * Takes a plug-in processor through a fixed series of states and saves a picture of its editor in
 * each. writeScenes sets up a state, writeEditor builds a fresh editor on it, runs the waiting
 * messages and passes a snapshot to writePng. The order of the scenes matters: the processor with
 * the failed server is gone before the owner is made, and the second processor is made while the
 * owner still lives.
 */
#include "BridgeEditorDemo.h"

#include "Editor/PluginEditor.h"
#include "PluginProcessor.h"

#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace juce {
// JUCE's own message pump (juce_events); the modal loops that wrap it are compiled out.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace bridgedemo {

void pumpPending()
{
    // With true the call returns false on an empty queue instead of waiting, which ends the loop;
    // messages posted by the ones being run are taken too.
    while (juce::dispatchNextMessageOnSystemQueue(true))
    {
    }
}

bool pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    // The condition is tested before the deadline, so one that already holds gives true even with
    // a time-out of 0.
    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        // Sleeps only when the queue was empty, so a backlog runs without pauses.
        if (! juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    }
    return true;
}


juce::Component *childNamed(juce::Component &parent, const juce::String &name, int nth)
{
    // nth goes down only on a name match: with nth 1 the first match makes it 0 and the second is
    // returned.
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
    // The picture replaces the target only once it is completely written, so a failed write leaves
    // an earlier PNG as it was.
    juce::TemporaryFile temp(file);
    {
        // The stream lives in this inner block so that it is closed before the file is moved.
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

    {
        // A server that could not start: the port it is told to use is held by another socket.
        const int busy = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Binding to port 0 lets the system pick a free port; getsockname then reads the chosen
        // one back into address.
        const bool held = ::bind(busy, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(busy, 1) == 0 && ::getsockname(busy, reinterpret_cast<sockaddr *>(&address), &length) == 0;
        const BridgeSupervisor::Settings previous = BridgeSupervisor::settings();
        BridgeSupervisor::Settings settings = previous;
        settings.listenPort = ntohs(address.sin_port);
        BridgeSupervisor::setSettings(settings);
        {
            QOVvstAudioProcessor failed;
            add("editor_server_error", held && failed.port < 0 && writeEditor(failed, folder, "editor_server_error"));
        }
        // Put back after the failed processor is gone and before the owner is built, which would
        // otherwise be told to use the held port.
        BridgeSupervisor::setSettings(previous);
        ::close(busy);
    }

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
    return scenes;
}

} // namespace bridgedemo
