#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class QOVvstAudioProcessor;
class HelpPanel;
class LoudnessMeter;
class QOVWarning;

// The window the host shows for one bridge instance: link state, port, output level and the
// buttons that steer the link to the studio.
class QOVvstAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::ChangeListener,
                                   public juce::Button::Listener
{
public:
    // Follows the processor: an instance that takes the bridge over moves to Normal, and so
    // does one whose server starts on a later try.
    enum ConnState
    {
        Normal = 0,
        BridgeExists = 1,
        ServerError = 2
    };

    // Fires once per start; the editor points it at onConnectionWaitElapsed.
    class ConnWaitTimer : public juce::Timer
    {
    public:
        std::function<void()> callback;
        void timerCallback() override;
    };

    static constexpr int kConnectionWaitMs = 5000;

    explicit QOVvstAudioProcessorEditor(QOVvstAudioProcessor &);
    ~QOVvstAudioProcessorEditor() override;

    void paint(juce::Graphics &) override;
    void resized() override;
    void changeListenerCallback(juce::ChangeBroadcaster *) override;
    void buttonClicked(juce::Button *) override;

    void updateConnectionState();
    void showHelpPage(bool visible, int page);
    void onConnectionWaitElapsed();

    // How long a launch may take before the warning shows; tests shorten it.
    void setConnectionWaitMs(int ms) { mConnectionWaitMs = ms; }
    ConnState connState() const { return mConnState; }
    // Why the bridge does not work, as the editor and its warning tell it; empty when
    // nothing is wrong.
    juce::String reasonText() const;

private:
    QOVvstAudioProcessor &processor;
    std::unique_ptr<HelpPanel> mHelpPanel;
    ConnWaitTimer mConnWaitTimer;
    ConnState mConnState = Normal;
    std::unique_ptr<juce::Drawable> mLogo;
    std::unique_ptr<QOVWarning> mWarning;
    std::unique_ptr<juce::Label> mLbIpcInfo;
    std::unique_ptr<LoudnessMeter> mLoudnessMeter;
    std::unique_ptr<juce::ImageButton> mBtnShowHelp;
    std::unique_ptr<juce::TextButton> mBtnLaunch;
    std::unique_ptr<juce::TextButton> mBtnDisconnect;
    std::unique_ptr<juce::TextButton> mBtnBringToFront;
    std::unique_ptr<juce::TextButton> mBtnReloadPreset;
    std::unique_ptr<juce::ImageButton> mBtnHelpPrev;
    std::unique_ptr<juce::ImageButton> mBtnHelpNext;
    std::unique_ptr<juce::Label> mLbTellBridgeExist;
    std::unique_ptr<juce::Label> mLbReason;
    int mConnectionWaitMs = kConnectionWaitMs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QOVvstAudioProcessorEditor)
};
