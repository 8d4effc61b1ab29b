/*
 * Draws the plug-in's buttons and labels with three typefaces loaded from the binary resources.
 * The draw methods get their fonts from getTextButtonFont and getLabelFont, and what differs
 * between components comes from their colours, state and properties. A typeface that fails to load
 * stays null, and the font methods then fall back to a font that does not need it. The instance()
 * object is created on first use and deleted at JUCE's shutdown, so no reference to it may be used
 * after that.
 */
#include "QOVLookAndFeel.h"

#include "BinaryData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
juce::Typeface::Ptr typefaceFromResource(const char *name)
{
    int size = 0;
    const char *data = BinaryData::getNamedResource(name, size);
    if (data == nullptr || size <= 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size));
}

// Multiplies the alpha the colour already has, so a translucent colour stays proportionally
// translucent: 255 at factor 0.5 is 127.5 and rounds to 128. The clamp comes before the cast
// because a component property can supply the factor, and converting an out-of-range float to
// uint8 is undefined.
juce::uint8 scaledAlpha(juce::Colour colour, float factor)
{
    const float alpha = std::round(static_cast<float>(colour.getAlpha()) * factor);
    return static_cast<juce::uint8>(std::clamp(alpha, 0.0f, 255.0f));
}
} // namespace

QOVLookAndFeel::QOVLookAndFeel()
    : mBookTypeface(typefaceFromResource("Jost400Book_ttf")),
      mBoldTypeface(typefaceFromResource("Jost700Bold_ttf")),
      mLightTypeface(typefaceFromResource("Jost300Light_ttf"))
{
    // Fonts made from a height alone use the default sans-serif face, which JUCE looks up in the
    // default LookAndFeel. They come out in this typeface only while this object is that default.
    if (mBookTypeface != nullptr)
        setDefaultSansSerifTypeface(mBookTypeface);
}

QOVLookAndFeel::~QOVLookAndFeel() = default;

namespace
{
// Goes with JUCE's shutdown (the host releasing the plug-in's last instance), before the
// desktop that refers to it; a later load builds it again.
struct SharedLookAndFeel : juce::DeletedAtShutdown
{
    QOVLookAndFeel lookAndFeel;
    static SharedLookAndFeel *current;

    ~SharedLookAndFeel() override
    {
        // This body runs before the member is destroyed, so the default is given up while the
        // object is still whole. A default set by someone else is left alone.
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
            juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        current = nullptr;
    }
};
SharedLookAndFeel *SharedLookAndFeel::current = nullptr;
} // namespace

QOVLookAndFeel &QOVLookAndFeel::instance()
{
    // Not a static object: a LookAndFeel needs JUCE's statics, which a static object could
    // precede. The desktop is made first so that it is deleted after this.
    if (SharedLookAndFeel::current == nullptr)
    {
        juce::Desktop::getInstance();
        // No owner is kept here: the DeletedAtShutdown base registers the object, and JUCE deletes
        // it.
        SharedLookAndFeel::current = new SharedLookAndFeel();
    }
    return SharedLookAndFeel::current->lookAndFeel;
}

void QOVLookAndFeel::drawButtonBackground(juce::Graphics &g, juce::Button &button,
                                          const juce::Colour &backgroundColour,
                                          bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Half a pixel off each side puts the centre of the one-pixel outline on pixel centres, so it
    // stays sharp and inside the button.
    const auto bounds = button.getLocalBounds().toFloat().reduced(0.5f, 0.5f);
    constexpr float cornerSize = 2.0f;

    auto baseColour = backgroundColour.withMultipliedSaturation(button.hasKeyboardFocus(true) ? 1.3f : 0.9f);
    baseColour = baseColour.withAlpha(scaledAlpha(baseColour, button.isEnabled() ? 1.0f : 0.5f));

    // Pressed wins when both flags are set, giving the stronger contrast of 0.2.
    if (shouldDrawButtonAsDown || shouldDrawButtonAsHighlighted)
        baseColour = baseColour.contrasting(shouldDrawButtonAsDown ? 0.2f : 0.05f);

    const auto outline = button.findColour(juce::ComboBox::outlineColourId);

    if (! (button.isConnectedOnLeft() || button.isConnectedOnRight() || button.isConnectedOnTop()
           || button.isConnectedOnBottom()))
    {
        g.setColour(baseColour);
        g.fillRoundedRectangle(bounds, cornerSize);
        g.setColour(outline);
        g.drawRoundedRectangle(bounds, cornerSize, 1.0f);
        return;
    }

    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop();
    const bool bottom = button.isConnectedOnBottom();
    juce::Path path;
    // A corner is rounded only if neither of the sides meeting there is connected. A button joined
    // on its right alone keeps round left corners and gets square right ones, so a row of buttons
    // reads as one strip.
    path.addRoundedRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerSize,
                             cornerSize, ! (left || top), ! (right || top), ! (left || bottom),
                             ! (right || bottom));
    g.setColour(baseColour);
    g.fillPath(path);
    g.setColour(outline);
    g.strokePath(path, juce::PathStrokeType(1.0f));
}

juce::Font QOVLookAndFeel::getTextButtonFont(juce::TextButton &button, int)
{
    const auto &properties = button.getProperties();
    const float height = properties.contains("font_height")
                             ? static_cast<float>(properties["font_height"])
                             : mDefaultFontHeight;
    // A property that was never set reads as a void var, which converts to false, so no contains()
    // check is needed here.
    if (static_cast<bool>(properties["bold"]) && mBoldTypeface != nullptr)
        return juce::Font(mBoldTypeface).withHeight(height);
    return juce::Font(height);
}

void QOVLookAndFeel::drawButtonText(juce::Graphics &g, juce::TextButton &button, bool, bool)
{
    g.setFont(getTextButtonFont(button, button.getHeight()));

    const auto &properties = button.getProperties();
    const auto colour = button.findColour(button.getToggleState() ? juce::TextButton::textColourOnId
                                                                  : juce::TextButton::textColourOffId);
    float alphaFactor = 1.0f;
    // Here contains() matters: an unset property would convert to 0 and make the disabled text
    // invisible.
    if (! button.isEnabled())
        alphaFactor = properties.contains("disabled_alpha") ? static_cast<float>(properties["disabled_alpha"])
                                                            : 0.5f;
    g.setColour(colour.withAlpha(scaledAlpha(colour, alphaFactor)));

    // The indent is 30% of the height, capped at 4: a 36-pixel button leaves 28 pixels for text, a
    // 10-pixel one is indented by 3 and leaves 4. The offset shifts that area without resizing it.
    const int yIndent = juce::jmin(4, juce::roundToInt(button.getHeight() * 0.3f));
    const int offsetY = static_cast<int>(properties["text_offset_y"]);
    const int width = button.getWidth();
    if (width > 0)
        g.drawFittedText(button.getButtonText(), 0, yIndent + offsetY, width, button.getHeight() - yIndent * 2,
                         juce::Justification::centred, 2);
}

void QOVLookAndFeel::drawLabel(juce::Graphics &g, juce::Label &label)
{
    g.fillAll(label.findColour(juce::Label::backgroundColourId));

    // During editing the label's text editor shows the text, so drawing it here too would double
    // it.
    if (! label.isBeingEdited())
    {
        const float alphaFactor = label.isEnabled() ? 1.0f : 0.5f;
        g.setFont(getLabelFont(label));
        const auto textColour = label.findColour(juce::Label::textColourId);
        g.setColour(textColour.withAlpha(scaledAlpha(textColour, alphaFactor)));
        const auto textArea = getLabelBorderSize(label).subtractedFrom(label.getLocalBounds());
        // A minimum scale of 1 forbids squeezing the glyphs sideways; long text wraps instead,
        // with no practical line limit.
        g.drawFittedText(label.getText(), textArea, label.getJustificationType(),
                         std::numeric_limits<int>::max(), 1.0f);
        const auto outline = label.findColour(juce::Label::outlineColourId);
        g.setColour(outline.withAlpha(scaledAlpha(outline, alphaFactor)));
    }
    else if (label.isEnabled())
    {
        g.setColour(label.findColour(juce::Label::outlineColourId));
    }

    g.drawRect(label.getLocalBounds());
}

// Bold wins over light when both are set. Only the height carries over from the label's own font
// to those two; its other settings apply just on the last path.
juce::Font QOVLookAndFeel::getLabelFont(juce::Label &label)
{
    const auto &properties = label.getProperties();
    const float height = label.getFont().getHeight();
    if (static_cast<bool>(properties["bold"]) && mBoldTypeface != nullptr)
        return juce::Font(mBoldTypeface).withHeight(height);
    if (static_cast<bool>(properties["light"]) && mLightTypeface != nullptr)
        return juce::Font(mLightTypeface).withHeight(height);
    return label.getFont();
}
