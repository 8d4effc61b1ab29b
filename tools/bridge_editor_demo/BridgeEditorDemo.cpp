#include "BridgeEditorDemo.h"

#include "Editor/PluginEditor.h"
#include "PluginProcessor.h"

#include "proto/QOVvstFrame.h"
#include "proto/QOVvstToken.h"

#include <cstdlib>
#include <deque>
#include <string>

namespace juce {
// JUCE's own message pump (juce_events); the modal loops that wrap it are compiled out.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace bridgedemo {

PrivateHome::PrivateHome()
{
    const char *home = std::getenv("HOME");
    mHadHome = home != nullptr;
    if (mHadHome)
        mSavedHome = home;
    // mkdtemp: a private folder nobody could have made beforehand.
    std::string pattern =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("qov_bridge_editor_XXXXXX")
            .getFullPathName().toStdString();
    if (mkdtemp(pattern.data()) != nullptr)
        mFolder = juce::File(pattern);
    setenv("HOME", mFolder.getFullPathName().toRawUTF8(), 1);
}

PrivateHome::~PrivateHome()
{
    if (mHadHome)
        setenv("HOME", mSavedHome.toRawUTF8(), 1);
    else
        unsetenv("HOME");
    if (mFolder != juce::File())
        mFolder.deleteRecursively();
}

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

struct LoopbackStudio::Impl
{
    juce::StreamingSocket socket;
    qovvst::FrameReader reader {qovvst::linkPayloadLimit(64u * 1024u * 1024u)};
    std::deque<qovvst::QOVvstMsg> received;
};

LoopbackStudio::LoopbackStudio() : mImpl(std::make_unique<Impl>()) {}

LoopbackStudio::~LoopbackStudio()
{
    close();
}

bool LoopbackStudio::connect(int port)
{
    if (port <= 0 || port > 65535)
        return false;
    const auto token = qovvst::readTokenFile(static_cast<std::uint16_t>(port));
    if (! token.ok() || ! mImpl->socket.connect("127.0.0.1", port, 5000))
        return false;
    auto hello = qovvst::makeMessage("bridge_hello");
    hello.mutable_bridge_hello()->set_token(token.token);
    const auto frame = qovvst::writeFrame(hello);
    return mImpl->socket.write(frame.data(), static_cast<int>(frame.size())) == static_cast<int>(frame.size());
}

void LoopbackStudio::close()
{
    mImpl->socket.close();
}

std::optional<qovvst::QOVvstMsg> LoopbackStudio::nextMessage(int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    char buffer[4096];
    while (mImpl->received.empty())
    {
        const auto left = static_cast<int>(deadline - juce::Time::getMillisecondCounterHiRes());
        if (left <= 0 || ! mImpl->socket.isConnected())
            return std::nullopt;
        const int ready = mImpl->socket.waitUntilReady(true, juce::jmin(left, 100));
        if (ready < 0)
            return std::nullopt;
        if (ready == 0)
            continue;
        const int n = mImpl->socket.read(buffer, sizeof(buffer), false);
        if (n <= 0)
            return std::nullopt;
        const auto result = mImpl->reader.feed(buffer, static_cast<std::size_t>(n),
                                               [this](const qovvst::QOVvstMsg &msg) { mImpl->received.push_back(msg); });
        if (! result.ok())
            return std::nullopt;
    }
    auto msg = std::move(mImpl->received.front());
    mImpl->received.pop_front();
    return msg;
}

std::optional<qovvst::QOVvstMsg> LoopbackStudio::waitFor(const std::string &topic, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    for (;;)
    {
        const auto left = static_cast<int>(deadline - juce::Time::getMillisecondCounterHiRes());
        if (left <= 0)
            return std::nullopt;
        auto msg = nextMessage(left);
        if (! msg)
            return std::nullopt;
        if (msg->topic() == topic)
            return msg;
    }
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
    PrivateHome home;
    std::vector<Scene> scenes;
    auto add = [&](const juce::String &name, bool ok) { scenes.push_back({name, ok}); };

    QOVvstAudioProcessor owner;
    add("editor_disconnected", writeEditor(owner, folder, "editor_disconnected"));
    add("editor_help_page1", writeEditor(owner, folder, "editor_help_page1",
                                         [](QOVvstAudioProcessorEditor &e) { e.showHelpPage(true, 1); }));
    {
        LoopbackStudio studio;
        const bool linked = studio.connect(owner.port) && pumpUntil([&] { return owner.isConnected(); });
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
