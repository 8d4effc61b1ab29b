#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QOVvstAudioProcessor;

// Share of the bar for level v: 4/9 on a log scale up to 0.0625 (-24 dB), linear to 8/9 at
// 1.0, full at 2.0. Kept within 0..1.
float levelToProportion(float v);

// Two horizontal level bars (left above right) of the processor's output. The audio thread
// only marks the levels changed; the news reaches the meter on the message thread, as a
// change message or an asynchronous update, and either repaints it.
class LoudnessMeter : public juce::Component,
                      public juce::ChangeListener,
                      public juce::AsyncUpdater
{
public:
    static constexpr juce::uint32 kBarColour = 0xff9087f6;
    static constexpr juce::uint32 kTrackColour = 0xff292c32;
    static constexpr int kTrackHeight = 20;

    explicit LoudnessMeter(QOVvstAudioProcessor &);
    ~LoudnessMeter() override;

    void paint(juce::Graphics &) override;
    void resized() override;
    void changeListenerCallback(juce::ChangeBroadcaster *) override;
    void handleAsyncUpdate() override;

    // The filled part of the upper (left) or lower (right) track for a level.
    juce::Rectangle<int> barBounds(bool upper, float level) const;

private:
    QOVvstAudioProcessor &mProcessor;
};
