/*
 * Draws the processor's two output levels as bars, each over a full-length track. A change only
 * asks for a repaint; paint() then loads the levels itself and barBounds() turns them into widths
 * through levelToProportion(), so a late paint still shows the newest values.
 */
#include "LoudnessMeter.h"

#include "PluginProcessor.h"

#include <cmath>

float levelToProportion(float v)
{
    constexpr float fourNinths = 4.0f / 9.0f;
    constexpr float eightNinths = 8.0f / 9.0f;
    constexpr float oneNinth = 1.0f / 9.0f;

    float p;
    // At 0.015625 log2 is -6, so the share is 36 * 4/9 / 48 = 1/3. Levels below 2^-12 come out
    // negative and are cut to 0 at the end.
    if (! (v >= 0.0625f)) // also NaN and silence: log2 of 0 is minus infinity
        p = v > 0.0f ? (6.0f * std::log2(v) + 72.0f) * fourNinths / 48.0f : 0.0f;
    else if (v < 1.0f)
        p = (v - 0.0625f) * fourNinths / 0.9375f + fourNinths;
    else
        p = (v - 1.0f) * oneNinth + eightNinths;
    return juce::jlimit(0.0f, 1.0f, p);
}

LoudnessMeter::LoudnessMeter(QOVvstAudioProcessor &processor) : mProcessor(processor)
{
    mProcessor.levelBroadcaster.addChangeListener(this);
    setSize(100, 240);
}

LoudnessMeter::~LoudnessMeter()
{
    // The broadcaster must not keep a pointer to a meter that is gone.
    mProcessor.levelBroadcaster.removeChangeListener(this);
    cancelPendingUpdate();
}

juce::Rectangle<int> LoudnessMeter::barBounds(bool upper, float level) const
{
    const int w = getWidth();
    const int h = getHeight();
    const int trackWidth = w - 36;
    // At 280 by 80 the track is 244 wide from x 18, with rows at y 18 and 42, 4 pixels apart.
    const int x = w / 2 - trackWidth / 2;
    const int y = upper ? h / 2 - 22 : h / 2 + 2;
    const int width = static_cast<int>(static_cast<float>(trackWidth) * levelToProportion(level));
    return {x, y, juce::jmax(0, width), kTrackHeight};
}

void LoudnessMeter::paint(juce::Graphics &g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour(juce::Colour(0xff202226));
    g.fillRoundedRectangle(area, 4.0f);
    g.setColour(juce::Colour(0xff343740));
    g.drawRoundedRectangle(area, 4.0f, 1.0f);

    g.setColour(juce::Colour(kTrackColour));
    // Level 2.0 maps to a share of 1, which gives the whole track.
    g.fillRect(barBounds(true, 2.0f));
    g.fillRect(barBounds(false, 2.0f));

    const float left = mProcessor.rmsLeft.load();
    const float right = mProcessor.rmsRight.load();
    g.setColour(juce::Colour(kBarColour));
    g.fillRect(barBounds(true, left));
    g.fillRect(barBounds(false, right));
}

void LoudnessMeter::resized() {}

void LoudnessMeter::changeListenerCallback(juce::ChangeBroadcaster *)
{
    repaint();
}

void LoudnessMeter::handleAsyncUpdate()
{
    repaint();
}
