/*
 * Converts ticks, colours and fader positions for the time editors, and provides a guard that puts
 * a view's scroll-saving switch back. The tick clamps take their limits from the scene of the
 * given state. Both fader pairs run through one pair of curve functions and differ only in the
 * shape constants passed in. The guard reads the switch when it is built, lets it be changed
 * meanwhile, and writes the first value back on restore or destruction. It reaches the view
 * through two callbacks, so one class serves both editor types.
 */
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"

namespace TimelineUtils {

namespace {

constexpr int kTicksPerBeat = 480;

// Floored division and remainder (remainder 0 .. divisor - 1) for a positive divisor.
int floorDiv(int a, int b)
{
    // Integer division truncates toward zero, so an inexact negative quotient comes out one too
    // high: -1 / 480 gives 0 and is corrected to -1. Exact quotients such as -960 / 480 = -2 stay
    // as they are.
    const int q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int floorMod(int a, int b)
{
    // The remainder takes the sign of the dividend: -1 % 4 is -1, and adding the divisor gives 3.
    const int r = a % b;
    return r < 0 ? r + b : r;
}

bool sceneBounds(TimelineState *state, bool local, double &low, double &high)
{
    A_ASSERT(state && state->scene());
    // On failure low and high are left untouched, so a caller must test the result before using
    // them.
    if (!state || !state->scene())
        return false;
    const TimelineGraphicsScene *scene = state->scene();
    // Local ticks count from the scene's own start. A scene that begins at 1920 and lasts 960
    // gives 0..960 local and 1920..2880 global.
    const double begin = local ? 0.0 : scene->tickBegin();
    low = begin;
    high = begin + scene->tickDur();
    return true;
}

template <typename T>
T clampTick(T tick, T low, T high)
{
    // Lower bound first, so a scene of negative length still yields its upper bound.
    return std::min(std::max(tick, low), high);
}

// A fader: 0 dB at zeroFrac of the length with a 2 px dead zone round it, maxDb at the loud
// end, linear from -24 dB at kneeFrac to 0 dB, logarithmic below the knee to -70 dB at 1 px.
struct FaderShape
{
    // zeroFrac must lie above kneeFrac and below 1, because the curves divide by zero - knee and
    // by length - zero.
    double zeroFrac;
    double kneeFrac;
    double maxDb;
};

constexpr FaderShape kTrackFader {8.0 / 9.0, 4.0 / 9.0, 6.0};
constexpr FaderShape kAudioFader {2.0 / 3.0, 1.0 / 3.0, 30.0};
constexpr double kMinDb = -70.0;
constexpr double kKneeDb = -24.0;
constexpr double kDeadZonePx = 2.0;

// The branches run from loud to quiet. With the track shape and a length of 180, 0 dB sits at 160
// and the knee at 80: position 170 gives 10 / 20 * 6 = 3 dB, and 120 gives 40 / 80 * 24 - 24 = -12
// dB.
double levelForPos(const FaderShape &shape, double pos, double length, bool inverted, bool clamp)
{
    // Mirroring first lets the rest assume that a larger position is louder.
    if (inverted)
        pos = length - pos;
    const double zero = shape.zeroFrac * length;
    const double knee = shape.kneeFrac * length;

    double db = 0;
    if (pos > zero + kDeadZonePx)
        db = (pos - zero) / (length - zero) * shape.maxDb;
    else if (pos > zero - kDeadZonePx && pos < zero + kDeadZonePx)
        db = 0;
    else if (pos > knee)
        db = (pos - knee) / (zero - knee) * -kKneeDb + kKneeDb;
    else
        db = std::log(pos) / std::log(knee) * (kKneeDb - kMinDb) + kMinDb;

    // The logarithm turns position 0 into an infinity and a negative position into NaN; with a
    // knee above 1 px, clamping makes both -70 dB. Without clamp such values, and levels beyond
    // the ends, reach the caller unchanged.
    if (clamp) {
        if (std::isnan(db) || db < kMinDb)
            db = kMinDb;
        else if (db > shape.maxDb)
            db = shape.maxDb;
    }
    return db;
}

// Inverts the segments of levelForPos: at length 180 on the track shape, 3 dB gives 160 + 3 / 6 *
// 20 = 170 and -12 dB gives 120. The power branch yields 1 px at -70 dB and the knee at -24 dB.
// Nothing is clamped, so a level above maxDb lands past the loud end.
double posForLevel(const FaderShape &shape, double db, double length, bool inverted)
{
    const double zero = shape.zeroFrac * length;
    const double knee = shape.kneeFrac * length;

    double pos = 0;
    if (db > 0)
        pos = zero + db / shape.maxDb * (length - zero);
    else if (db == 0)
        pos = zero;
    else if (db > kKneeDb)
        pos = (db - kKneeDb) / -kKneeDb * (zero - knee) + knee;
    else
        pos = std::pow(knee, (db - kMinDb) / (kKneeDb - kMinDb));

    return inverted ? length - pos : pos;
}

} // namespace

int getDragMoveAction(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::AltModifier) ? 1 : 0;
}

int getDragMoveAction()
{
    return getDragMoveAction(QGuiApplication::queryKeyboardModifiers());
}

QColor blendAlphaRgb(const QColor &first, const QColor &second)
{
    const QColor c1 = first.spec() == QColor::Rgb ? first : first.toRgb();
    const QColor c2 = second.spec() == QColor::Rgb ? second : second.toRgb();
    const double a1 = c1.alphaF();
    const double a2 = c2.alphaF();
    // The second colour shows only through what the first leaves open: two alphas of 0.5 give 0.5
    // + 0.5 * 0.5 = 0.75.
    const double alpha = a1 + a2 * (1 - a1);
    // Two fully transparent colours compose to transparent black, not to a division by zero.
    if (alpha <= 0)
        return QColor::fromRgbF(0, 0, 0, 0);

    const auto channel = [&](double x1, double x2) {
        // Dividing by alpha takes the alpha weighting out of the sum again, since QColor holds
        // plain channels. The clamp absorbs rounding just outside 0..1.
        return std::clamp((x1 * a1 + x2 * a2 * (1 - a1)) / alpha, 0.0, 1.0);
    };
    return QColor::fromRgbF(static_cast<float>(channel(c1.redF(), c2.redF())),
        static_cast<float>(channel(c1.greenF(), c2.greenF())),
        static_cast<float>(channel(c1.blueF(), c2.blueF())),
        static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

QString getBeatStr(int tick)
{
    // A project that is not loaded yet has no bar length; count every beat as a bar rather
    // than divide by zero.
    const int beatsPerBar = std::max(1, Project::instance()->beatsPerBar());
    // Flooring keeps beats in order across tick 0. With four beats per bar, tick 1920 is beat 4,
    // shown as 2.1, while tick -1 is beat -1 in bar -1, shown as -1.4.
    const int beats = floorDiv(tick, kTicksPerBeat);
    const int bar = floorDiv(beats, beatsPerBar);
    const int beat = floorMod(beats, beatsPerBar) + 1;
    const int shownBar = bar >= 0 ? bar + 1 : bar;
    return QStringLiteral("%1.%2").arg(shownBar).arg(beat);
}

void makeTickValid(TimelineState *state, int &tick, bool local)
{
    double low = 0;
    double high = 0;
    if (!sceneBounds(state, local, low, high))
        return;
    // The bounds become int first because clampTick needs one type for all three arguments.
    tick = clampTick(
        tick, MathUtils::SaturatingTruncToInt(low), MathUtils::SaturatingTruncToInt(high));
}

void makeTickValid(TimelineState *state, double &tick, bool local)
{
    double low = 0;
    double high = 0;
    if (!sceneBounds(state, local, low, high))
        return;
    tick = clampTick(tick, low, high);
}

namespace MixerUtils {

double getLevelForPaintPosTrackGain(double pos, double length, bool inverted, bool clamp)
{
    return levelForPos(kTrackFader, pos, length, inverted, clamp);
}

double getPaintPosForLevelTrackGain(double db, double length, bool inverted)
{
    return posForLevel(kTrackFader, db, length, inverted);
}

double getLevelForPaintPosAudioGain(double pos, double length, bool inverted, bool clamp)
{
    return levelForPos(kAudioFader, pos, length, inverted, clamp);
}

double getPaintPosForLevelAudioGain(double db, double length, bool inverted)
{
    return posForLevel(kAudioFader, db, length, inverted);
}

// The faders go down to -70 dB, but the stretch below -45 dB is shown as silence; -45 itself still
// prints as -45.0.
QString getGainStr(double db)
{
    // A NaN level (silence measured as log 0) reads as silence too.
    if (std::isnan(db) || db < -45)
        return QCoreApplication::translate("TimelineUtils::MixerUtils", "-inf");
    return QString::number(db, 'f', 1);
}

} // namespace MixerUtils

ShouldSaveVisionOnScrollStateSaver::ShouldSaveVisionOnScrollStateSaver(
    TimelineView *view, Getter getter, Setter setter)
    : m_view(view)
    , m_getter(std::move(getter))
    , m_setter(std::move(setter))
{
    A_ASSERT(view && m_getter && m_setter);
    // The value to put back is read here, so the guard must be built before the switch is changed.
    if (m_view && m_getter)
        m_saved = m_getter(m_view.data());
}

// The static_casts are valid because the callbacks only ever receive m_view, which this
// constructor set from a SingPatternEditView.
ShouldSaveVisionOnScrollStateSaver::ShouldSaveVisionOnScrollStateSaver(SingPatternEditView *view)
    : ShouldSaveVisionOnScrollStateSaver(
          view,
          [](TimelineView *v) {
              return static_cast<SingPatternEditView *>(v)->shouldSaveVisionOnScroll();
          },
          [](TimelineView *v, bool value) {
              static_cast<SingPatternEditView *>(v)->setShouldSaveVisionOnScroll(value);
          })
{ }

ShouldSaveVisionOnScrollStateSaver::ShouldSaveVisionOnScrollStateSaver(AudioPatternEditView *view)
    : ShouldSaveVisionOnScrollStateSaver(
          view,
          [](TimelineView *v) {
              return static_cast<AudioPatternEditView *>(v)->shouldSaveVisionOnScroll();
          },
          [](TimelineView *v, bool value) {
              static_cast<AudioPatternEditView *>(v)->setShouldSaveVisionOnScroll(value);
          })
{ }

ShouldSaveVisionOnScrollStateSaver ShouldSaveVisionOnScrollStateSaver::fromTlView(TimelineView *view)
{
    // qobject_cast yields null for another class and for a null view, so both fall through to
    // A_UNREACHABLE.
    if (auto *sing = qobject_cast<SingPatternEditView *>(view))
        return ShouldSaveVisionOnScrollStateSaver(sing);
    if (auto *audio = qobject_cast<AudioPatternEditView *>(view))
        return ShouldSaveVisionOnScrollStateSaver(audio);
    A_UNREACHABLE();
}

ShouldSaveVisionOnScrollStateSaver::ShouldSaveVisionOnScrollStateSaver(
    ShouldSaveVisionOnScrollStateSaver &&other) noexcept
    : m_view(std::move(other.m_view))
    , m_getter(std::move(other.m_getter))
    , m_setter(std::move(other.m_setter))
    , m_saved(other.m_saved)
    , m_restored(other.m_restored)
{
    // The moved-from guard must not write the value back a second time.
    other.m_restored = true;
}

ShouldSaveVisionOnScrollStateSaver::~ShouldSaveVisionOnScrollStateSaver()
{
    if (!m_restored)
        restore(false);
}

void ShouldSaveVisionOnScrollStateSaver::setValue(bool value)
{
    // m_saved stays as it was, so however often the switch is changed, restore returns to the
    // value found at construction.
    if (m_view && m_setter)
        m_setter(m_view.data(), value);
}

bool ShouldSaveVisionOnScrollStateSaver::getValue() const
{
    if (m_view && m_getter)
        return m_getter(m_view.data());
    return m_saved;
}

void ShouldSaveVisionOnScrollStateSaver::restore(bool force)
{
    // m_restored stays true after the first write. A setValue made after that is not undone by the
    // destructor, only by restore(true).
    if (m_restored && !force)
        return;
    setValue(m_saved);
    m_restored = true;
}

} // namespace TimelineUtils
