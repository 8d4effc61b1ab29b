/*
 * Shows four known tracks in a real track view on the fake engine and works out where headers,
 * mixer strips, meters and the drop line should be painted. The constructor readies the engine,
 * the project, the audio model and the window in that order, and ends with the announcement that
 * headers and strips are made from. show(), openMixer() and showCopyDrag() are meant to follow in
 * that order; each records its stage, and layout() lists pieces according to it. layout() joins
 * the fixed track table with sizes read from the live widgets. A failed step does not stop the run
 * but leaves a text in m_problem, which describe() prints.
 */
#include "TrackViewDemo.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Animation/AnimationManager.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerArea.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerItemWidget.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerLevelMeterWidget.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerPanSlider.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerRecordButton.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerSoloButton.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/DemoMain.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"

namespace {

using qovtest::rectJson;
using qovtest::windowRect;

const QColor kWindowColour(0x1A, 0x1B, 0x1F);
const QColor kMutedBars(100, 104, 118);
const QColor kMasterBars(0x90, 0x87, 0xF6);
// 40 bars of 1920 ticks, 76800 in all.
constexpr int kProjectTicks = 40 * 1920;

// One row of the demo. buildProject() makes the track from it, openMixer() sends its level and
// layout() derives the expected look from it, so an edit here changes all three together.
struct TrackSpec
{
    const char *name;
    bool sing;
    const char *colour;
    bool soloed;
    bool armed;
    TrackViewDemo::Level level;
};

// The position in this table is the row, the index into m_tracks and the index of the mixer strip.
// Two tracks are soloed, which silences Guitar and Bass; Guitar is the armed one, and the left
// level of Bass lies above 1.0 so that one meter shows clipping.
const TrackSpec kTracks[TrackViewDemo::kTrackCount] = {
    {"Lead vocal", true, "#91BCDC", true, false, {0.25f, 0.18f}},
    {"Guitar", false, "#F4A070", false, true, {0.5f, 0.35f}},
    {"Harmony", true, "#99F07B", true, false, {0.125f, 0.2f}},
    {"Bass", false, "#B17EF3", false, false, {1.2f, 0.9f}},
};
const TrackViewDemo::Level kMasterLevel {0.6f, 0.55f};

// A single soloed track is enough to silence each track that is not soloed, so layout() needs this
// answer before it goes through the rows.
bool anySoloed()
{
    for (const TrackSpec &spec : kTracks)
        if (spec.soloed)
            return true;
    return false;
}

// Linear level to decibels: 1.0 gives 0 and 0.5 gives about -6.02. From 0.00001 down the result
// stays at -100, the value the formula reaches there, so the curve has no jump and zero never gets
// to log10.
double toDb(float level)
{
    return level > 0.00001f ? 20.0 * std::log10(double(level)) : -100.0;
}

// The meter's bars for its width: the scale runs over width - 11 pixels.
TrackViewDemo::Meter meterFor(const QRectF &rect, TrackViewDemo::Level level, const QColor &bars)
{
    TrackViewDemo::Meter meter;
    meter.rect = rect;
    meter.level = level;
    meter.barColour = bars;
    const double length = rect.width() - 11;
    using TimelineUtils::MixerUtils::getPaintPosForLevelTrackGain;
    // The position is cut to whole pixels and one is added: 100.7 gives a bar of 101.
    meter.leftBar = int(getPaintPosForLevelTrackGain(toDb(level.left), length, false)) + 1;
    meter.rightBar = int(getPaintPosForLevelTrackGain(toDb(level.right), length, false)) + 1;
    // Either channel is enough, and exactly 1.0 does not count. Bass clips through its left 1.2
    // although its right is 0.9.
    meter.clip = level.left > 1.0f || level.right > 1.0f;
    // Every gain of the demo is the default 0 dB.
    const int n = int(getPaintPosForLevelTrackGain(0.0, length, false)) + 1;
    // In the meter's own coordinates, unlike rect, which is in the window's. The handle is 10 px
    // wide and ends at the 0 dB position; max() keeps its left edge at 1 or more, so n = 200 gives
    // 190 and n = 5 gives 1.
    meter.handle = QRectF(std::max(n, 11) - 10, 1, 10, 19);
    return meter;
}

// The levels are floats widened to double, so 1.2 is written as the nearest float and a reader
// should compare with a tolerance.
QJsonObject meterJson(const TrackViewDemo::Meter &m)
{
    return {{"rect", rectJson(m.rect)}, {"barColour", m.barColour.name()}, {"left", m.level.left},
        {"right", m.level.right}, {"leftBar", m.leftBar}, {"rightBar", m.rightBar},
        {"clip", m.clip}, {"handle", rectJson(m.handle)}};
}

} // namespace

TrackViewDemo::TrackViewDemo()
{
    // An input device, so that the armed track's record button is live.
    FakeEngine::configure([](FakeEngine::Script &script) {
        script.inputDeviceNames = {"Demo input"};
        script.currentInputDeviceName = "Demo input";
        script.inputChannelNames = {"In 1", "In 2"};
    });
    // The application starts the animation clock at start-up; the mixer slides open on it.
    AnimationManager::Start();
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    // Fired after the script has its input device; the wait below then gives the engine time to
    // report that it can record. If that does not come, the demo is still built and the problem is
    // noted.
    FakeEngine::fireDeviceChanged();
    if (!qovtest::waitUntil([engine] { return engine->isRecordAvailable(); }, 5000))
        m_problem = QStringLiteral("the fake engine's input device is not available");
    // Taken before the demo changes the process-wide project, so that the destructor has something
    // to put back.
    m_savedProject = Project::instance()->getProjectInfo();
    qovtest::makeDemoProject(kProjectTicks);

    // The engine's context first, as a project load makes it; nothing is announced yet.
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    emit RIRProjectIO::instance()->projectLoaded();
    if (!model->available())
        m_problem = QStringLiteral("the engine front has no audio context");

    // The audio model follows the alive arrangement state once the studio is announced.
    m_state = std::make_unique<TrackViewState>();
    qovtest::announceStudioWindow();

    m_window = qovtest::makeDemoWindow(QStringLiteral("QOV Studio track headers and mixer"),
        QSize(kWindowWidth, kWindowHeight), kWindowColour);
    m_view = new TrackView(m_state.get());
    qovtest::fillDemoWindow(m_window.get(), m_view);
    // The studio keeps the mixer's toggle in its vision bar; here it is a hidden button.
    m_mixerButton = new QPushButton(m_window.get());
    m_mixerButton->setCheckable(true);
    m_mixerButton->hide();
    m_view->initExternalMixerButton(m_mixerButton);

    // The tracks must be in the project before announceProjectContent() below, since that call is
    // what the headers, strips and track nodes come from.
    buildProject();
    TimelineGlobalState *global = TimelineGlobalState::instance();
    emit global->tempoChanged();
    emit global->beatsPerBarChanged();
    // Headers, strips and the engine's track nodes are made from the announcement.
    m_state->announceProjectContent();
}

TrackViewDemo::~TrackViewDemo()
{
    // The audio model is process-wide and would otherwise keep the fixed clock that openMixer()
    // gave it.
    RIRAudioGraphModel::instance()->setLevelClockForTest({});
    m_window.reset(); // the view with its headers and strips goes before its state
    m_state.reset();
    // The counterpart of projectLoaded() in the constructor, sent while m_tracks still holds the
    // tracks.
    emit RIRProjectIO::instance()->projectUnloaded();
    // Gives up the demo's own shares of the tracks, so that this list does not keep them alive
    // once the saved project is back.
    m_tracks.clear();
    Project::changeProject(m_savedProject);
}

// Turns each table entry into a live track and keeps it in m_tracks as well, in table order.
// openMixer() relies on that order when it looks up the engine node for a level.
void TrackViewDemo::buildProject()
{
    Project *project = Project::instance();
    for (const TrackSpec &spec : kTracks) {
        std::shared_ptr<BaseTrack> track;
        if (spec.sing) {
            track = std::make_shared<SingTrack>(
                std::make_shared<SingTrackInfo>(QString::fromLatin1(spec.colour),
                    EmptySinger::defaultInfo(), LanguageNS::Language::ENG));
        } else {
            track = std::make_shared<AudioTrack>(
                std::make_shared<AudioTrackInfo>(QString::fromLatin1(spec.colour)));
        }
        // Name, solo and record are set before addTrack(), so the project receives a finished
        // track.
        track->setName(QString::fromLatin1(spec.name));
        track->setSolo(spec.soloed);
        track->setRecord(spec.armed);
        project->addTrack(track);
        m_tracks.append(track);
    }
}

// Runs four rounds because handling one event can post others, such as a layout request that leads
// to a paint. It does not wait for time to pass, so an animation needs waitUntil() instead.
void TrackViewDemo::settle() const
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void TrackViewDemo::show()
{
    m_window->show();
    settle();
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->minimum());
    // Selection and action focus are set together because layout() reports the selected header as
    // the focused one too.
    m_state->setSelectedTrackIDs({kSelectedTrack});
    ActionFocus::instance()->grabFocus(ActionFocus::Track);
    enterStage(Stage::Headers);
}

// Levels go in first and the mixer opens after, so the strips have their values when they come
// into sight. The tracks must have been announced by then, because a level is addressed to the
// engine node of its track.
void TrackViewDemo::openMixer()
{
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    // A fixed clock: each level is the first of its node, so the meter throttle lets it in.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'000'000, Qt::UTC);
    model->setLevelClockForTest([now] { return now; });
    bool sent = true;
    for (int i = 0; i < kTrackCount; ++i) {
        const qint64 node = model->getTrackNodeID(m_tracks.at(i));
        const Level level = kTracks[i].level;
        // The earlier result stands last in the condition, so the remaining levels are still sent
        // after one has failed. The node test stands first, so nothing is fired at a track that
        // has no node.
        sent = node != RIRAudioGraphModel::kNullNodeID
            && FakeEngine::fireTrackRMS(node, level.left, level.right) && sent;
    }
    sent = FakeEngine::fireMasterRMS(kMasterLevel.left, kMasterLevel.right) && sent;
    // Firing a level does not mean that the model holds it yet, so the stored values are polled.
    // The comparison is exact: the track levels must come back just as they were sent.
    const bool arrived = qovtest::waitUntil(
        [&] {
            for (int i = 0; i < kTrackCount; ++i) {
                const auto stored = model->getTrackLevel(m_tracks.at(i));
                if (stored.left != kTracks[i].level.left || stored.right != kTracks[i].level.right)
                    return false;
            }
            return model->getMasterLevel().left == kMasterLevel.left;
        },
        5000);
    if (!sent || !arrived)
        m_problem = QStringLiteral("the levels did not reach the audio model");

    // click() works on a hidden button as long as it is enabled. It toggles, so calling
    // openMixer() a second time would switch the button off again.
    m_mixerButton->click();
    // Not animating is also true before the slide begins, so the mixer must be visible and its run
    // flag practically at 1 as well.
    const bool opened = qovtest::waitUntil(
        [this] {
            return !m_view->isMixerAnimating() && m_view->mixer()->isVisible()
                && m_view->mixerRunFlag() > 0.999;
        },
        5000);
    // Noted only if nothing failed earlier, so that describe() keeps the first cause from this
    // method.
    if (!opened && m_problem.isEmpty())
        m_problem = QStringLiteral("the mixer did not open");
    enterStage(Stage::Mixer);
}

// No real drag takes place: the drop action and the indicator's row are written straight into the
// view state. It does not open the mixer either, while layout() lists strips for this stage, so
// openMixer() belongs before it.
void TrackViewDemo::showCopyDrag()
{
    m_state->setThDropAction(Qt::CopyAction);
    m_state->setThDropIndicatorIndex(kCopyIndicatorIndex);
    enterStage(Stage::CopyDrag);
}

// The first settle() lets pending changes reach the widgets. update() merely schedules a repaint,
// and the second settle() is what carries it out before a grab.
void TrackViewDemo::enterStage(Stage stage)
{
    m_stage = stage;
    settle();
    m_window->update();
    settle();
}

// Mixes two sources: colours, names, solo and level come from kTracks, while heights, widths and
// scroll come from the widgets. Places are in window coordinates, except the header indicators and
// the meter handles, which are relative to their header or meter.
TrackViewDemo::Layout TrackViewDemo::layout() const
{
    Layout out;
    out.stage = m_stage;
    const QWidget *window = m_window.get();
    const RIRTrackScaleYAxisCalculator *calcY = m_view->trackScaleCalcY();
    out.view = windowRect(m_view, window);
    out.viewport = windowRect(m_view->viewport(), window);
    out.rowHeight = calcY->trackHeight();
    out.headerWidth = TrackBaseHeader::kWidth;
    out.rulerHeight = m_view->tlWidget()->sizeHint().height();
    out.mixerWidth = m_view->mixer()->sizeHint().width();
    const int scroll = m_view->verticalScrollBar()->value();
    // Rows begin below the ruler and move up with the scroll bar. With the view at 0, a ruler of
    // 60, a row offset of 100 and a scroll of 20, the row's top is 140.
    const auto rowTop = [&](int index) {
        return out.view.top() + out.rulerHeight + calcY->getPaintYForTrackIndex(index) - scroll;
    };

    const bool soloing = anySoloed();
    for (int i = 0; i < kTrackCount; ++i) {
        const TrackSpec &spec = kTracks[i];
        Header h;
        h.name = QString::fromLatin1(spec.name);
        h.colour = QColor(QString::fromLatin1(spec.colour));
        h.selected = i == kSelectedTrack;
        h.soloed = spec.soloed;
        h.armed = spec.armed;
        h.focus = h.selected;
        // A track is silent only because others are soloed; with no solo at all, none would be.
        h.silenced = soloing && !spec.soloed;
        h.rect = QRectF(out.view.left(), rowTop(i), out.headerWidth, out.rowHeight);
        double y = 2;
        // Each call hands out a 13 px box and moves y below it, so the boxes stack at 2, 17 and
        // 32. An indicator that is absent takes no room: on a soloed sing track solo sits at 17,
        // while Guitar, with no language box, has its record box at 2.
        const auto nextIndicator = [&y] {
            const QRectF r(73, y, 13, 13);
            y = int(y + 13) + 2;
            return r;
        };
        if (spec.sing)
            h.languageIndicator = nextIndicator();
        // The solo and record indicators belong to the closed mixer only. In the other stages the
        // header's flag carries a level instead.
        if (m_stage == Stage::Headers) {
            if (h.soloed)
                h.soloIndicator = nextIndicator();
            if (h.armed)
                h.recordIndicator = nextIndicator();
        } else {
            // d = 20 log10(mean) + 70 over 76 dB on the 24 px flag, truncated.
            const double mean = (double(spec.level.left) + double(spec.level.right)) * 0.5;
            // Lead vocal has a mean of 0.215, so d is about 56.65, and 56.65 / 76 * 24 = 17.89 is
            // cut to 17. From 0.00001 down d stays at -30, where the formula arrives by itself,
            // and the height turns negative.
            const double d = mean > 0.00001 ? 20 * std::log10(mean) + 70 : -30;
            h.flagLevelHeight = int(float(d / 76) * 24);
        }
        out.headers.append(h);
    }
    // The row after the last track, found by asking for the index one past the end.
    out.addRow = QRectF(out.view.left(), rowTop(kTrackCount), out.headerWidth, out.rowHeight);

    const double mixerLeft = out.view.left() + out.headerWidth;
    out.master = QRectF(mixerLeft, out.view.top(), out.mixerWidth, out.rulerHeight);
    // The meter gets the width that the margins and the caption leave over.
    const double masterMeterWidth
        = out.mixerWidth - kMasterLeftMargin - kMasterCaptionWidth - kMasterRightMargin;
    // The meter is 20 high, centred in the strip.
    out.masterMeter
        = meterFor(QRectF(mixerLeft + kMasterLeftMargin + kMasterCaptionWidth,
                       out.view.top() + (out.rulerHeight - 20) / 2, masterMeterWidth, 20),
            kMasterLevel, kMasterBars);

    if (m_stage != Stage::Headers) {
        for (int i = 0; i < kTrackCount; ++i) {
            // A row without a strip is passed over, so out.strips can be shorter than out.headers.
            const MixerItemWidget *item = m_view->mixer()->stripAt(i);
            if (!item)
                continue;
            Strip s;
            s.rect = QRectF(mixerLeft, rowTop(i), out.mixerWidth, out.rowHeight);
            const int soloWidth = item->soloButton()->sizeHint().width();
            const int recordWidth = item->recordButton()->sizeHint().width();
            const int panWidth = item->panSlider()->sizeHint().width();
            s.solo = QRectF(s.rect.left(), s.rect.top(), soloWidth, out.rowHeight);
            s.record = QRectF(s.solo.right(), s.rect.top(), recordWidth, out.rowHeight);
            // Across: the size hints and spacers; down: where the strip's grid put them.
            const QRectF meterPlace = windowRect(item->levelMeter(), window);
            const QRectF panPlace = windowRect(item->panSlider(), window);
            const double panLeft = s.record.right() + kStripGapBeforePan;
            s.pan = QRectF(panLeft, panPlace.top(), panWidth, panPlace.height());
            // The meter has no width of its own here: it fills the space between the gap after the
            // pan slider and the closing gap at the strip's right edge.
            const double meterLeft = s.pan.right() + kStripGapBeforeMeter;
            const double meterWidth = s.rect.right() - kStripGapAfterMeter - meterLeft;
            // Reads the header of the same row, so the headers must be complete before this loop.
            // Guitar and Bass get the muted colour, the soloed tracks their own.
            const QColor bars = out.headers.at(i).silenced ? kMutedBars : out.headers.at(i).colour;
            s.meter = meterFor(QRectF(meterLeft, meterPlace.top(), meterWidth, meterPlace.height()),
                kTracks[i].level, bars);
            // Taken from the live button and not from the table; it depends on the input device
            // that the constructor set up.
            s.recordEnabled = item->recordButton()->isEnabled();
            out.strips.append(s);
        }
    }
    if (m_stage == Stage::CopyDrag) {
        // Two pixels high, at the top edge of the indicated row. It is measured from the
        // viewport's top, so the ruler height is not added as it is for the rows.
        out.copyLine = QRectF(out.viewport.left(),
            out.viewport.top() + calcY->getPaintYForTrackIndex(kCopyIndicatorIndex) - scroll,
            out.viewport.width(), 2);
    }
    return out;
}

// Works from the given layout alone, so one taken at an earlier stage can still be written later.
// Pieces that a stage lacks keep their keys and come out as default rectangles, so a reader finds
// the same keys each time.
QJsonObject TrackViewDemo::toJson(const Layout &l)
{
    QJsonArray headers;
    for (const Header &h : l.headers)
        headers.append(QJsonObject {{"name", h.name}, {"colour", h.colour.name()},
            {"selected", h.selected}, {"soloed", h.soloed}, {"armed", h.armed}, {"focus", h.focus},
            {"silenced", h.silenced}, {"rect", rectJson(h.rect)},
            {"languageIndicator", rectJson(h.languageIndicator)},
            {"soloIndicator", rectJson(h.soloIndicator)},
            {"recordIndicator", rectJson(h.recordIndicator)},
            {"flagLevelHeight", h.flagLevelHeight}});
    QJsonArray strips;
    for (const Strip &s : l.strips)
        strips.append(QJsonObject {{"rect", rectJson(s.rect)}, {"solo", rectJson(s.solo)},
            {"record", rectJson(s.record)}, {"pan", rectJson(s.pan)}, {"meter", meterJson(s.meter)},
            {"recordEnabled", s.recordEnabled}});
    // Picked by the number of the stage, so the names must stand in the order of the Stage
    // enumeration.
    static const char *stages[] = {"headers", "mixer", "copy-drag"};
    return {{"stage", stages[int(l.stage)]}, {"view", rectJson(l.view)},
        {"viewport", rectJson(l.viewport)}, {"rowHeight", l.rowHeight},
        {"headerWidth", l.headerWidth}, {"rulerHeight", l.rulerHeight},
        {"mixerWidth", l.mixerWidth}, {"headers", headers}, {"addRow", rectJson(l.addRow)},
        {"strips", strips}, {"master", rectJson(l.master)},
        {"masterMeter", meterJson(l.masterMeter)}, {"copyLine", rectJson(l.copyLine)}};
}

QString TrackViewDemo::describe() const
{
    const Layout l = layout();
    QString strips;
    // Each strip gives its index and its two bar lengths in pixels, such as 3:120/118, with clip
    // added when the meter shows it.
    for (int i = 0; i < l.strips.size(); ++i)
        strips += QStringLiteral(" %1:%2/%3%4")
                      .arg(i)
                      .arg(l.strips.at(i).meter.leftBar)
                      .arg(l.strips.at(i).meter.rightBar)
                      .arg(l.strips.at(i).meter.clip ? QStringLiteral(" clip") : QString());
    // The mixer counts as closed when the layout has no strips. The problem text is filled in
    // last, so a percent sign in it cannot be taken for a place to fill.
    return qovtest::describeWindow(m_window.get(), l.viewport)
        + QStringLiteral("; rows %1 px; mixer %2 px wide%3; bars%4; %5")
              .arg(l.rowHeight)
              .arg(l.mixerWidth)
              .arg(l.strips.isEmpty() ? QStringLiteral(" (closed)") : QString())
              .arg(strips.isEmpty() ? QStringLiteral(" none") : strips)
              .arg(m_problem.isEmpty() ? QStringLiteral("levels in") : m_problem);
}
