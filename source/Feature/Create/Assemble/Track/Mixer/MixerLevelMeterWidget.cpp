/*
 * Turns audio levels into bar widths, paints them, and lets the mouse change the gain on the same
 * surface. A level arrives from the router, becomes a Look, and is compared with m_shownLook so
 * that only the differing spans are queued for repaint; paintEvent then works out its Look afresh
 * from the model. A gain gesture runs from beginPreview through gain writes to commitPreview or
 * discardPreview. The writes go straight into the track or the master, so the start gain kept by
 * the preview is what undo and discard return to. That start gain belongs to one track, so a
 * preview must be closed before the track changes.
 */
#include "Feature/Create/Assemble/Track/Mixer/MixerLevelMeterWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/Track/Mixer/SliderValueIndicator.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackLevelRouter.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

using RIRAudioGraphModelUtils::RMSLevel;

namespace {

constexpr float kMinGain = -70.0f;
constexpr float kMaxGain = 6.0f;
constexpr float kSilence = 0.00001f;
// Two bars of 9 pixels at tops 0 and 11 leave a gap of 2 and fill the widget's fixed height of 20.
constexpr int kBarHeight = 9;
constexpr int kRightBarTop = 11;
constexpr int kEndMarkWidth = 10;
const QColor kBackground(0x1A, 0x1B, 0x1F);
const QColor kMutedBar(100, 104, 118);
const QColor kMasterColor(0x90, 0x87, 0xF6);
const QColor kClipColor(0xEB, 0x57, 0x57);
const QColor kFrameColor(0x34, 0x37, 0x40);

double levelToDb(float level)
{
    // The threshold 0.00001 is itself -100 dB, so the floor joins the curve without a jump and
    // log10 never gets zero. A level of 0.5 gives about -6 dB.
    return level > kSilence ? 20.0 * std::log10(double(level)) : -100.0;
}

} // namespace

bool MixerLevelMeterWidget::Look::operator==(const Look &other) const
{
    return left == other.left && right == other.right && inputLeft == other.inputLeft
        && inputRight == other.inputRight && clip == other.clip && color == other.color;
}

MixerLevelMeterWidget::MixerLevelMeterWidget(
    TrackViewState *state, std::shared_ptr<BaseTrack> track, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_track(std::move(track))
    , m_indicator(new SliderValueIndicator(this))
{
    setFixedHeight(20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, moves arrive only while a button is held, and the handle could not light
    // up under a resting pointer.
    setMouseTracking(true);
    // Every pixel is painted here: a level's repaint never reaches the strip behind.
    setAttribute(Qt::WA_OpaquePaintEvent);

    registerWithRouter();

    if (m_state) {
        const auto updateForOwnTrack = [this](const std::shared_ptr<BaseTrack> &changed) {
            if (m_track && changed.get() == m_track.get())
                fullUpdate();
        };
        for (auto signal : {&TrackViewState::trackRecordChanged,
                 &TrackViewState::trackListenChanged, &TrackViewState::trackColorChanged})
            connect(m_state, signal, this, updateForOwnTrack);
        // The master gain command announces an empty track, so the master's meter hears it.
        connect(m_state, &TrackViewState::trackGainChanged, this,
            [this](const std::shared_ptr<BaseTrack> &changed) {
                if (changed.get() == m_track.get())
                    fullUpdate();
            });
        // Mute and solo of any track decide whether this one is heard; the audio model
        // takes them on through the same signals, so the bar colour is read afterwards.
        // One look-up however many tracks a solo click changes.
        const auto muteMayHaveChanged = [this](const std::shared_ptr<BaseTrack> &) {
            if (!m_track || m_lookRefreshQueued)
                return;
            m_lookRefreshQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared before the look-up, so that a change announced from then on queues a
                    // new one. Qt drops the queued call if the widget is destroyed first.
                    m_lookRefreshQueued = false;
                    refreshLook();
                },
                Qt::QueuedConnection);
        };
        connect(m_state, &TrackViewState::trackMuteChanged, this, muteMayHaveChanged);
        connect(m_state, &TrackViewState::trackSoloChanged, this, muteMayHaveChanged);
    }
    // Gives the first level update something to be compared with.
    m_shownLook = lookFor(currentLevel());
}

MixerLevelMeterWidget::~MixerLevelMeterWidget()
{
    unregisterFromRouter();
}

void MixerLevelMeterWidget::registerWithRouter()
{
    m_router = TrackLevelRouter::instance();
    if (m_router)
        m_router->add(this, m_track.get(), true);
}

void MixerLevelMeterWidget::unregisterFromRouter()
{
    // The QPointer turns null when the router is destroyed first, so a late meter destructor skips
    // the call.
    if (m_router)
        m_router->remove(this, m_track.get());
    m_router = nullptr;
}

void MixerLevelMeterWidget::setTrack(std::shared_ptr<BaseTrack> track)
{
    // Has to run while m_track is still the old track, because the start gain is written back into
    // it. The remembered click is dropped too, or a double click on the new track could undo a
    // step of the old one.
    discardPreview();
    m_clickStep.forget();
    // The router entry is removed under the old track and added under the new one, so m_track may
    // change only between these two calls.
    unregisterFromRouter();
    m_track = std::move(track);
    registerWithRouter();
    fullUpdate();
}

QColor MixerLevelMeterWidget::color() const
{
    return m_track ? m_track->color() : kMasterColor;
}

float MixerLevelMeterWidget::viewGain() const
{
    return m_previewing ? m_previewGain : trackGain();
}

float MixerLevelMeterWidget::trackGain() const
{
    if (m_track)
        return m_track->gain();
    const Project *project = Project::instance();
    return project ? project->master().gain() : 0.0f;
}

void MixerLevelMeterWidget::setTrackGain(float gain)
{
    if (m_track) {
        m_track->setGain(gain);
    } else if (Project *project = Project::instance()) {
        project->master().setGain(gain);
    }
    if (m_state)
        emit m_state->trackGainChanged(m_track);
}

void MixerLevelMeterWidget::beginPreview()
{
    // A repeated call keeps the first start gain, so every move of a drag can call this without
    // splitting the gesture.
    if (m_previewing)
        return;
    m_previewing = true;
    m_startGain = trackGain();
    m_previewGain = m_startGain;
    setTrackGain(m_startGain);
}

void MixerLevelMeterWidget::setPreviewGain(float gain)
{
    // The repaint this triggers here is only queued, so the handle is drawn after m_previewGain
    // has its new value.
    setTrackGain(gain);
    m_previewGain = gain;
}

void MixerLevelMeterWidget::commitPreview()
{
    if (!m_previewing)
        return;
    // A drag from -6 through -4 to -2.5 dB becomes a single command from -6 to -2.5. The track's
    // end value is read from the track, the master's from the preview.
    m_clickStep.push(m_track ? static_cast<QUndoCommand *>(
                         new TrackGainCommand(m_state, m_track, m_startGain, m_track->gain()))
                             : new TrackMasterGainCommand(m_state, m_startGain, viewGain()));
    // Cleared only after the push, because viewGain returns the preview value for the master's
    // command only while previewing.
    m_previewing = false;
    fullUpdate();
}

void MixerLevelMeterWidget::discardPreview()
{
    if (!m_previewing)
        return;
    setTrackGain(m_startGain);
    m_previewing = false;
    fullUpdate();
}

int MixerLevelMeterWidget::scaleLength() const
{
    // At a width of 188 the scale is 177 pixels long. Bars, handle and pointer look-up share this
    // length and have to stay in step.
    return width() - 11;
}

int MixerLevelMeterWidget::barWidthFor(float level) const
{
    const double pos = TimelineUtils::MixerUtils::getPaintPosForLevelTrackGain(
        levelToDb(level), scaleLength(), false);
    // Converting an infinite or NaN position to int would be undefined, so such a level gets the
    // shortest bar.
    if (!std::isfinite(pos))
        return 1;
    // A level far above full scale is still one bar across the widget.
    return int(std::clamp(pos, 0.0, double(width()))) + 1;
}

QRect MixerLevelMeterWidget::getSliderRect() const
{
    const double pos
        = TimelineUtils::MixerUtils::getPaintPosForLevelTrackGain(viewGain(), scaleLength(), false);
    const int n = std::isfinite(pos) ? int(pos) + 1 : 1;
    // The handle's right end follows the position: at 100, n is 101 and the handle covers x 91 to
    // 100. Below n = 11 it stays at x 1 instead of sliding out on the left.
    return QRect(std::max(n, 11) - 10, 1, 10, 19);
}

float MixerLevelMeterWidget::gainForPos(double x) const
{
    // The look-up point lies to the right of the pointer, by the handle's 10 pixels and one more:
    // x 90 is looked up as 101.
    const double gain = TimelineUtils::MixerUtils::getLevelForPaintPosTrackGain(
        int(x + 10) + 1, scaleLength(), false, false);
    // std::clamp would let NaN through, so it is caught first; infinities end up at -70 or 6 dB.
    if (std::isnan(gain))
        return kMinGain;
    return float(std::clamp(gain, double(kMinGain), double(kMaxGain)));
}

QSize MixerLevelMeterWidget::sizeHint() const
{
    return QSize(188, 20);
}

const RIRAudioGraphModel *MixerLevelMeterWidget::model() const
{
    // Falls back to the global model when there is no router, so the meter can still read levels.
    return m_router ? m_router->model() : RIRAudioGraphModel::instance();
}

RMSLevel MixerLevelMeterWidget::currentLevel() const
{
    const RIRAudioGraphModel *model = this->model();
    if (!model)
        return RMSLevel();
    return m_track ? model->getTrackLevel(m_track) : model->getMasterLevel();
}

bool MixerLevelMeterWidget::showsInput(const RMSLevel &level) const
{
    // The input shows only on an armed track that is not monitored and is silent itself. A
    // playback level of 0.0001 on either channel is already enough to hide it.
    if (!m_track || !m_track->record() || m_track->listen())
        return false;
    if (level.left > kSilence || level.right > kSilence)
        return false;
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    return engine && engine->isRecordAvailable();
}

MixerLevelMeterWidget::Look MixerLevelMeterWidget::lookFor(const RMSLevel &level) const
{
    Look look;
    const RIRAudioGraphModel *model = this->model();
    const bool muted = m_track && model && model->isTrackActuallyMuted(m_track);
    look.color = (muted ? kMutedBar : color()).rgba();
    look.left = barWidthFor(level.left);
    look.right = barWidthFor(level.right);
    // Strictly above 1.0, so a peak at exactly full scale does not light the mark.
    look.clip = level.left > 1.0f || level.right > 1.0f;
    // showsInput is true only when the engine exists, hence no null check inside. Input widths
    // left at 0 mean no input bars, since a shown one is at least 1 wide.
    if (showsInput(level)) {
        const RMSLevel input = RIRAudioEngine::instance()->inputSignalLevel();
        look.inputLeft = barWidthFor(input.left);
        look.inputRight = barWidthFor(input.right);
    }
    return look;
}

void MixerLevelMeterWidget::onLevelUpdated(const RMSLevel &level)
{
    scheduleLook(lookFor(level));
}

void MixerLevelMeterWidget::onInputLevelUpdated()
{
    // Input levels cannot alter the look in the other states, so those updates end here before any
    // look-up.
    if (m_track && m_track->record() && !m_track->listen())
        refreshLook();
}

void MixerLevelMeterWidget::refreshLook()
{
    scheduleLook(lookFor(currentLevel()));
}

void MixerLevelMeterWidget::scheduleLook(const Look &look)
{
    if (look == m_shownLook)
        return;
    const Look old = m_shownLook;
    m_shownLook = look;
    // A new colour affects the whole length of both bars, not just their ends.
    if (look.color != old.color) {
        update();
        return;
    }
    // Only the span between the old and the new bar ends changes, per channel.
    const auto channel = [this](int top, int oldBar, int newBar, int oldInput, int newInput) {
        // Starting from an inverted range makes an unchanged channel fail the from < to test and
        // queue nothing. A bar going from 40 to 55 repaints x 40 to 54; a changed input bar widens
        // the span to cover both.
        int from = INT_MAX;
        int to = INT_MIN;
        if (oldBar != newBar) {
            from = std::min(oldBar, newBar);
            to = std::max(oldBar, newBar);
        }
        if (oldInput != newInput) {
            from = std::min({from, oldInput, newInput});
            to = std::max({to, oldInput, newInput});
        }
        if (from < to)
            update(from, top, to - from, kBarHeight);
    };
    channel(0, old.left, look.left, old.inputLeft, look.inputLeft);
    channel(kRightBarTop, old.right, look.right, old.inputRight, look.inputRight);
    if (look.clip != old.clip)
        update(width() - kEndMarkWidth, 0, kEndMarkWidth, height());
}

void MixerLevelMeterWidget::fullUpdate()
{
    // The baseline is renewed along with the repaint, so the next level is compared with a current
    // look.
    m_shownLook = lookFor(currentLevel());
    update();
}

void MixerLevelMeterWidget::setHover(bool hover)
{
    if (m_hover == hover)
        return;
    m_hover = hover;
    update(getSliderRect());
}

void MixerLevelMeterWidget::showIndicator(const QPointF &globalPos)
{
    m_indicator->setText(TimelineUtils::MixerUtils::getGainStr(viewGain()));
    m_indicator->changePos(globalPos, QRect(mapToGlobal(QPoint(0, 0)), size()));
    m_indicator->show();
}

void MixerLevelMeterWidget::mousePressEvent(QMouseEvent *event)
{
    // The last click's step stays at hand: a double click's second press comes first.
    m_pressed = true;
    beginPreview();
    const QPointF pos = event->position();
    // A press on the handle leaves the gain as it is; a press elsewhere makes it jump there at
    // once.
    if (!getSliderRect().contains(pos.toPoint())) {
        const float gain = gainForPos(pos.x());
        setTrackGain(gain);
        m_previewGain = gain;
    }
    showIndicator(event->globalPosition());
    // Tested again because the jump may have moved the handle under the pointer.
    m_hover = getSliderRect().contains(pos.toPoint());
    update();
    event->accept();
}

void MixerLevelMeterWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (m_pressed) {
        m_hover = true;
        // A change of track mid-drag closed the gesture; what follows is one on the new
        // track, so that it gets its undo step.
        beginPreview();
        setPreviewGain(gainForPos(pos.x()));
        showIndicator(event->globalPosition());
        update();
    } else {
        setHover(getSliderRect().contains(pos.toPoint()));
    }
}

void MixerLevelMeterWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    // The release that ends a double click finds its preview already committed and pushes nothing.
    commitPreview();
    m_indicator->hide();
    event->accept();
}

void MixerLevelMeterWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click of the double click already made its step: the double click
    // replaces it, so that one undo leads back to the gain from before the first press. The
    // second press's preview, when there was one, goes first.
    discardPreview();
    // Must come before beginPreview, which takes the current gain as the start. With -12 dB moved
    // to -3 by the first click, the undo restores -12 and the new step runs from -12 to 0.
    m_clickStep.takeBack();
    beginPreview();
    setTrackGain(0.0f);
    m_previewGain = 0.0f;
    // Moves made before the button is let go again would otherwise start a new drag away from 0
    // dB.
    m_pressed = false;
    commitPreview();
    // The reset is a finished step; a later double click must not take it back.
    m_clickStep.forget();
    event->accept();
}

void MixerLevelMeterWidget::leaveEvent(QEvent *event)
{
    setHover(false);
    QWidget::leaveEvent(event);
}

void MixerLevelMeterWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Bar widths depend on the widget's width, so the old baseline no longer holds. Qt repaints a
    // resized widget by itself.
    m_shownLook = lookFor(currentLevel());
}

void MixerLevelMeterWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), kBackground);

    // The latest level of the model: the queued level signals that follow this paint
    // cover whatever it drew from a level newer than the last one they brought.
    const Look look = lookFor(currentLevel());
    // The input bars go down first, so that the level bars lie over them.
    if (look.inputLeft > 0 || look.inputRight > 0) {
        painter.fillRect(QRect(0, 0, look.inputLeft, kBarHeight), kMutedBar);
        painter.fillRect(QRect(0, kRightBarTop, look.inputRight, kBarHeight), kMutedBar);
    }
    const QColor bar = QColor::fromRgba(look.color);
    painter.fillRect(QRect(0, 0, look.left, kBarHeight), bar);
    painter.fillRect(QRect(0, kRightBarTop, look.right, kBarHeight), bar);
    if (look.clip)
        painter.fillRect(QRect(width() - kEndMarkWidth, 0, kEndMarkWidth, 20), kClipColor);

    const QColor handle = m_hover
        ? QColor(Qt::white)
        : TimelineUtils::blendAlphaRgb(QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.5f), kBackground);
    painter.fillRect(getSliderRect(), handle);

    QPen frame(kFrameColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect());
}
