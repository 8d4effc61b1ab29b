#pragma once

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>

class AudioPatternEditView;
class SingPatternEditView;
class TimelineState;
class TimelineView;

// Small helpers the time editors share. GUI thread only.
namespace TimelineUtils {

// 1 (copy) when Alt (Option on macOS) is among the modifiers, else 0 (move).
int getDragMoveAction(Qt::KeyboardModifiers modifiers);
// The same for the modifiers held right now, asked of the system.
int getDragMoveAction();

// first composed over second (alpha compositing in RGB).
QColor blendAlphaRgb(const QColor &first, const QColor &second);

// "bar.beat" of a global tick, both from 1; there is no bar 0 (the bar before 1 is -1).
QString getBeatStr(int tick);

// Clamps the tick into the scene of the state's view: [0, duration] in scene ticks when
// local, else [begin, begin + duration] in global ticks.
void makeTickValid(TimelineState *state, int &tick, bool local);
void makeTickValid(TimelineState *state, double &tick, bool local);

// Fader curves. Positions are pixels from the quiet end (from the loud end when inverted),
// length the slider's length; levels are dB.
namespace MixerUtils {
// Track fader, -70 dB .. +6 dB (0 dB at 8/9 of the length).
double getLevelForPaintPosTrackGain(double pos, double length, bool inverted, bool clamp);
double getPaintPosForLevelTrackGain(double db, double length, bool inverted);
// Clip-gain slider, -70 dB .. +30 dB (0 dB at 2/3 of the length).
double getLevelForPaintPosAudioGain(double pos, double length, bool inverted, bool clamp);
double getPaintPosForLevelAudioGain(double db, double length, bool inverted);
// One decimal, or "-inf" below -45 dB.
QString getGainStr(double db);
} // namespace MixerUtils

// Suspends a view's saving of its visible range while the program scrolls: setValue(false),
// scroll, and the guard puts the saved switch back when it goes. It holds the view weakly;
// once the view is gone nothing is read or written any more.
class ShouldSaveVisionOnScrollStateSaver
{
public:
    using Getter = std::function<bool(TimelineView *)>;
    using Setter = std::function<void(TimelineView *, bool)>;

    ShouldSaveVisionOnScrollStateSaver(TimelineView *view, Getter getter, Setter setter);
    // The guards of the two editors that save a vision.
    explicit ShouldSaveVisionOnScrollStateSaver(SingPatternEditView *view);
    explicit ShouldSaveVisionOnScrollStateSaver(AudioPatternEditView *view);
    // The guard for the concrete kind of view; any other kind (or none) is a programming
    // error.
    static ShouldSaveVisionOnScrollStateSaver fromTlView(TimelineView *view);
    ~ShouldSaveVisionOnScrollStateSaver();

    ShouldSaveVisionOnScrollStateSaver(ShouldSaveVisionOnScrollStateSaver &&other) noexcept;
    ShouldSaveVisionOnScrollStateSaver(const ShouldSaveVisionOnScrollStateSaver &) = delete;
    ShouldSaveVisionOnScrollStateSaver &operator=(const ShouldSaveVisionOnScrollStateSaver &) = delete;
    ShouldSaveVisionOnScrollStateSaver &operator=(ShouldSaveVisionOnScrollStateSaver &&) = delete;

    void setValue(bool value);
    // The live switch; the saved value once the view is gone.
    bool getValue() const;
    // Writes the saved value back, unless that was done already and force is false.
    void restore(bool force = false);

private:
    QPointer<TimelineView> m_view;
    Getter m_getter;
    Setter m_setter;
    bool m_saved = false;
    bool m_restored = false;
};

} // namespace TimelineUtils
