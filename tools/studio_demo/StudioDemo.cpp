/*
 * Puts the real studio window over a four-track project, drives it into a fixed state and measures
 * where its parts ended up. The constructor has the create manager build the window; show() then
 * loads the project, sizes the window, selects a track and opens the mixer and the panel, letting
 * the interface catch up after each step. A step that fails leaves a line in m_problems and
 * returns to show(), which goes on with the next. layout() reads the live widgets and the current
 * project, and toJson() and describe() turn that reading into output. The current project belongs
 * to the whole process, so the constructor keeps the earlier one and the destructor puts it back.
 */
#include "StudioDemo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/Theme/ThemeHelper.h"
#include "Component/Plugin/Font/FontPlugin.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Syllable.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "Feature/Create/Assemble/Track/Head/TrackHeadArea.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerArea.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerItemWidget.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerMasterWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/DemoMain.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"
#include "support/StandinSignIn.h"

namespace {

using qovtest::rectJson;
using qovtest::windowRect;

// Four colours of the track palette, one per track.
const QString kColours[StudioDemo::kTrackCount] = {QStringLiteral("#B17EF3"),
    QStringLiteral("#4EA2F0"), QStringLiteral("#F4A070"), QStringLiteral("#5BC48C")};
// Indexed by track number like kColours, so the two arrays must stay in the same order.
const QString kNames[StudioDemo::kTrackCount] = {QStringLiteral("Lead"), QStringLiteral("Guitar"),
    QStringLiteral("Empty 1"), QStringLiteral("Empty 2")};

// The descendant of root with the object name; null when root is null or has none.
QWidget *named(const QWidget *root, const char *name)
{
    // Accepting a null root lets lookups be nested: if "topBarArea" is missing, each search inside
    // it also gives null, and the caller ends up with a null rectangle instead of a crash.
    return root ? root->findChild<QWidget *>(QLatin1String(name)) : nullptr;
}

// The first descendant of root of the class; null when there is none.
QWidget *ofClass(const QWidget *root, const char *className)
{
    if (!root)
        return nullptr;
    // Compares the exact class name from the meta-object, so an instance of a subclass with its
    // own Q_OBJECT does not match.
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (qstrcmp(w->metaObject()->className(), className) == 0)
            return w;
    }
    return nullptr;
}

// Ignores visibility: a hidden widget still gives its geometry here, whereas shownRect() gives a
// null rectangle. A null result means that the widget or the window is missing.
QRectF rectIn(const QWidget *widget, const QWidget *window)
{
    return widget && window ? windowRect(widget, window) : QRectF();
}

// An empty result can mean a missing widget, a widget that is not a QLabel, or a label without
// text.
QString labelText(const QWidget *widget)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    return label ? label->text() : QString();
}

// A missing widget or one that is not a button counts as unchecked.
bool isChecked(const QWidget *widget)
{
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return button && button->isChecked();
}

TrackView *trackViewOf(const QWidget *window)
{
    return window ? window->findChild<TrackView *>() : nullptr;
}

// A visible widget's rectangle; null for a hidden or missing one.
QRectF shownRect(const QWidget *widget, const QWidget *window)
{
    // isVisibleTo(window) asks whether the widget would show if the window did, so the answer does
    // not depend on the window itself being on screen.
    return widget && widget->isVisibleTo(window) ? rectIn(widget, window) : QRectF();
}

} // namespace

StudioDemo::StudioDemo()
{
    // Has to be read before loadProject() replaces the current project, because the destructor
    // restores this copy.
    m_savedProject = Project::instance()->getProjectInfo();
    // The program's look at start-up: the dark theme, its fonts and the interface language's
    // font families; and the animation clock, on which the panels slide.
    ThemeHelper::overrideSystemThemeToDark();
    FontPlugin::instance()->loadFontResource();
    qovtest::loadDesignInterfaceLanguage();
    AnimationManager::Start();
    // As the router does when the studio starts: the window first, hidden until a load.
    // A user who has met the guides: their offer and tip are not part of this picture.
    qovtest::setGuides(qovtest::Guides::Confirmed);
    CreateManager *create = CreateManager::instance();
    create->constructMainStudioWidget();
    // Null here is noted rather than fatal: show() then does nothing and layout() returns its
    // defaults, while problem() gives the reason.
    m_studio = create->getMainStudioWidget();
    if (!m_studio)
        note(QStringLiteral("the create manager built no studio window"));
}

// Members are destroyed after this body, so the temporary folder holding the WAV goes only once
// the saved project is current again.
StudioDemo::~StudioDemo()
{
    // The studio stays with the create manager until the process ends; only the project goes.
    if (RIRProjectIO *io = RIRProjectIO::instance())
        io->unloadCurrentProject();
    Project::changeProject(m_savedProject);
}

QWidget *StudioDemo::window() const
{
    return m_studio;
}

// Does more than fill a struct: it writes the WAV into m_dir and sets up the fake engine for it,
// so both are ready before loadProject() makes the project live. A failed write is noted and the
// project is still built.
ProjectInfo StudioDemo::buildProject()
{
    ProjectInfo info = defaultProjectInfo();
    info.duration = kDurationTicks;
    info.beatsPerBar = 4;
    // The single tempo fixes the time scale: 120 bpm is two beats a second, and with 1920 ticks to
    // a bar of four beats that makes 960 ticks a second. The audio length below relies on this
    // figure, so a change of tempo must change it too.
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false)};
    info.trackControlPanelW = 0; // the screen decides
    // Drops whatever tracks the defaults bring, since the order of the appends below decides the
    // indices: the sing track must come first to be kSingTrack and the audio track second to be
    // kAudioTrack.
    info.tracks.clear();

    // A phrase of eight notes climbing and falling, a beat each with a short gap.
    auto sing = std::make_shared<SingTrackInfo>(
        kColours[kSingTrack], EmptySinger::defaultInfo(), LanguageNS::Language::ENG);
    sing->name = kNames[kSingTrack];
    QList<std::shared_ptr<SingNoteInfo>> notes;
    // The array length and the loop bound of 8 must agree.
    const int pitches[] = {60, 62, 64, 65, 67, 65, 64, 62};
    for (int i = 0; i < 8; ++i) {
        // Starts count from 0, not from kSingPatternPos: 0, 960, up to 6720. Each note lasts 840
        // ticks and leaves 120 free before the next, two notes to a bar of 1920. The last ends at
        // 7560, inside the pattern's 7680.
        notes.append(std::make_shared<SingNoteInfo>(i * 960, 840, pitches[i], QStringLiteral("la"),
            Syllable(), LanguageNS::Language::ENG, QList<int>(), QList<int>(), nullptr, 0));
    }
    sing->patterns.append(std::make_shared<SingPatternInfo>(QStringLiteral("Verse"),
        kSingPatternPos, kSingPatternDur, 0, kSingPatternDur, true, notes, ParametersInfo()));
    info.tracks.append(sing);

    auto audio = std::make_shared<AudioTrackInfo>(kColours[kAudioTrack]);
    audio->name = kNames[kAudioTrack];
    // Without a usable temporary folder the path is only a placeholder, which lets the rest of the
    // project be built; the test further down notes the problem.
    const QString wav
        = m_dir.isValid() ? m_dir.filePath(QStringLiteral("guitar.wav")) : QStringLiteral("/none");
    // One description serves both the file on disk and the samples given to the fake engine, so
    // the two cannot drift apart.
    SineSpec sine;
    sine.frequency = 220.0;
    sine.amplitude = 0.5;
    sine.seconds = kAudioSeconds;
    if (!m_dir.isValid() || !writeSineWav(wav, sine))
        note(QStringLiteral("the audio pattern's WAV could not be written"));
    // The fake engine front decodes nothing by itself: it answers with the same sine.
    FakeEngine::configure([&](FakeEngine::Script &script) {
        // Keyed by the same path string that the audio pattern receives below; the two have to
        // stay identical for the engine's answers to belong to that pattern.
        script.fileDurations[wav.toStdString()] = kAudioSeconds;
        script.files[wav.toStdString()] = FakeEngine::Audio {{sineSamples(sine)}, 48000.0, 0};
    });
    // 6.0 s * 960 = 5760 ticks, three bars, so the pattern runs from tick 3840 to 9600. Rounding
    // before the cast keeps a product just under a whole number from losing a tick.
    const int ticks = int(std::lround(kAudioSeconds * 960)); // 120 bpm: 960 ticks a second
    auto pattern = std::make_shared<AudioPatternInfo>(wav, kAudioPatternPos, ticks, 0.0f);
    pattern->name = QStringLiteral("Riff");
    pattern->clipDur = ticks;
    audio->patterns.append(pattern);
    info.tracks.append(audio);

    // Starts after the sing and audio tracks at 0 and 1, so it fills indices 2 and 3.
    for (int t = 2; t < kTrackCount; ++t) {
        auto empty = std::make_shared<EmptyTrackInfo>(kColours[t]);
        empty->name = kNames[t];
        info.tracks.append(empty);
    }
    return info;
}

void StudioDemo::loadProject()
{
    RIRProjectIO *io = RIRProjectIO::instance();
    if (!io) {
        note(QStringLiteral("no project service"));
        return;
    }
    // As a project load does: the old project goes, the new one is live, then the news.
    const ProjectInfo info = buildProject();
    // The order matters: the old project is unloaded while it is still current, and listeners of
    // projectLoaded() must find the new one when they ask Project::instance().
    io->unloadCurrentProject();
    Project::changeProject(info);
    // Qt signals are public functions, so the demo can announce the load for the service. Directly
    // connected slots have run when this returns; queued ones need the event loop, which the wait
    // below turns.
    Q_EMIT io->projectLoaded();
    TrackView *view = trackViewOf(m_studio);
    if (!view) {
        note(QStringLiteral("the studio has no arrangement view"));
        return;
    }
    // Waits for exactly one header per track, since later steps index into this list. A timeout is
    // noted and the run continues.
    if (!qovtest::waitUntil(
            [view] { return view->thWidget()->headers().size() == kTrackCount; }, 20000))
        note(QStringLiteral("the arrangement did not show a header per track"));
}

// Needs a non-null m_studio, which show() checks before calling any step.
void StudioDemo::fillScreen()
{
    // The first load shows the window maximised; without a window manager (a bare X server)
    // nothing gives a maximised window the screen, so the demo does.
    if (!m_studio->isVisible())
        m_studio->showMaximized();
    QScreen *screen = m_studio->screen();
    if (!screen) {
        note(QStringLiteral("the window is on no screen"));
        return;
    }
    // The available area leaves out space reserved for task bars or docks, so it can be smaller
    // than the screen.
    const QRect available = screen->availableGeometry();
    // Leaves the window alone when a window manager has already given it this area.
    if (m_studio->geometry() != available)
        m_studio->setGeometry(available);
    // Compares the size only, so a window placed a few pixels off does not count as a failure. The
    // size may arrive late, as a window system can apply it asynchronously.
    if (!qovtest::waitUntil([&] { return m_studio->size() == available.size(); }, 20000))
        note(QStringLiteral("the window does not fill the screen: %1x%2 of %3x%4")
                 .arg(m_studio->width())
                 .arg(m_studio->height())
                 .arg(available.width())
                 .arg(available.height()));
    if (!QTest::qWaitForWindowExposed(m_studio))
        note(QStringLiteral("the window was not exposed"));
    settle();
}

void StudioDemo::selectSingTrack()
{
    TrackView *view = trackViewOf(m_studio);
    // Returns without a note because loadProject() has already recorded the missing view or
    // headers.
    if (!view || view->thWidget()->headers().size() <= kSingTrack)
        return;
    // A click on the header's left part, below its mute flag, as a user selects a track.
    TrackBaseHeader *header = view->thWidget()->headers().at(kSingTrack);
    // The point is in the header's own coordinates: 10 px from the left and 12 px above the
    // bottom, so for a header 80 px high it is (10, 68). QTest sends a press and a release, so the
    // header's own mouse handling does the selecting.
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(10, header->height() - 12));
    settle();
    TrackViewState *state = TrackViewState::aliveObject();
    Project *project = Project::instance();
    // The cast gives null for a track that holds no patterns, and the count check has to come
    // before getPatternAt(0).
    auto track = std::dynamic_pointer_cast<PatternTrack>(project->getTrackAt(kSingTrack));
    if (!state || !track || track->patternCount() == 0) {
        note(QStringLiteral("no sing pattern to edit"));
        return;
    }
    // Noted only: the pattern is still put in the editor below, so one failed click does not spoil
    // the rest of the picture.
    if (!state->isTrackSelected(kSingTrack))
        note(QStringLiteral("the click on the sing track's header did not select it"));
    // Set directly on the state, since the click was aimed at the track's header and not at a
    // pattern.
    state->setCurrentPattern(track, track->getPatternAt(0));
    settle();
}

void StudioDemo::openMixer()
{
    TrackView *view = trackViewOf(m_studio);
    QAbstractButton *button = m_studio->getMixerButton();
    if (!view || !button) {
        note(QStringLiteral("no mixer toggle"));
        return;
    }
    // The button is a toggle, so clicking it while checked would close the mixer.
    if (!button->isChecked())
        button->click();
    // Both conditions are needed: the mixer is already visible while it slides, and "not
    // animating" is also true before the slide begins. Measuring earlier would catch strips in
    // passing positions.
    if (!qovtest::waitUntil(
            [view] { return !view->isMixerAnimating() && view->mixer()->isVisible(); }, 20000))
        note(QStringLiteral("the mixer did not open"));
}

void StudioDemo::openPanel()
{
    m_studio->showMixSingerPanel(true);
    // The content is searched for inside the frame, so a missing frame makes both null and one
    // test covers them.
    QWidget *frame = named(m_studio, "singerMixFrame");
    QWidget *content = named(frame, "trackControlWidget");
    if (!frame || !content) {
        note(QStringLiteral("no track configuration panel in the window"));
        return;
    }
    if (!qovtest::waitUntil(
            [&] {
                // The frame slides open until it is as wide as its content: 120 px against 416 px
                // keeps waiting, 416 against 416 ends it. Requiring a width above 0 rejects the
                // match of 0 with 0 before any layout has run.
                return m_studio->isMixSingerVisible() && frame->isVisible()
                    && frame->width() == content->width() && content->width() > 0;
            },
            20000))
        note(QStringLiteral("the track configuration panel did not open: frame %1 px, panel %2 px")
                 .arg(frame->width())
                 .arg(content->width()));
}

void StudioDemo::settle() const
{
    // Handling events can post new ones, such as a layout request after a deletion, hence several
    // rounds instead of one.
    for (int i = 0; i < 4; ++i) {
        // Deferred deletions are sent explicitly because processEvents() does not reliably deliver
        // them. Otherwise widgets already given up with deleteLater() could still be found by
        // findChild().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The overview's reset after a load fires after 10 ms; layouts settle in a few turns.
    QTest::qWait(50);
    // Picks up what the timers that fired during the wait have posted.
    QCoreApplication::processEvents();
}

void StudioDemo::show()
{
    if (!m_studio)
        return;
    // The order is deliberate: the header to click exists only after the load, and the window has
    // its final size before the click and before the mixer and panel slide open, so their end
    // positions are not moved by a later resize.
    loadProject();
    fillScreen();
    selectSingTrack();
    openMixer();
    openPanel();
    // Everything once more in its final place.
    m_studio->update();
    // update() only schedules a repaint; the events handled here carry it out.
    settle();
}

// Takes a snapshot without changing the window. A widget that is not found leaves a null
// rectangle, empty text or false instead of stopping the reading, so a renamed object shows up as
// a gap in the result.
StudioDemo::Layout StudioDemo::layout() const
{
    Layout out;
    const QWidget *w = m_studio;
    if (!w)
        return out;
    out.window = QRectF(QPointF(0, 0), QSizeF(w->size()));
    // The panel width is chosen by the full screen width, not the available one: a 1920 px screen
    // with a 60 px side dock has 1860 px available but still expects 416.
    if (const QScreen *screen = w->screen()) {
        out.screen = QRectF(screen->availableGeometry());
        out.expectedPanelWidth
            = screen->geometry().width() >= 1920 ? kPanelWidthWide : kPanelWidthNarrow;
    } else {
        out.expectedPanelWidth = kPanelWidthNarrow;
    }
    out.maximized = w->isMaximized();

    const QWidget *topBar = named(w, "topBarArea");
    out.topBar = rectIn(topBar, w);
    out.transport = rectIn(named(topBar, "controlWidget"), w);
    const QWidget *time = named(topBar, "timeLabel");
    out.timeLabel = rectIn(time, w);
    out.timeText = labelText(time);
    const QWidget *ms = named(topBar, "msLabel");
    out.msLabel = rectIn(ms, w);
    out.msText = labelText(ms);
    out.exportButton = rectIn(named(topBar, "exportAudioCtrl"), w);
    out.userButton = rectIn(named(topBar, "userCtrl"), w);
    out.separatorLeft = rectIn(named(topBar, "line"), w);
    out.separatorRight = rectIn(named(topBar, "line_2"), w);
    // Measured only when shown, so hidden window buttons give a null rectangle instead of stale
    // geometry.
    out.windowButtons = shownRect(named(topBar, "windowsControlBtns"), w);

    const QWidget *vision = named(w, "visionBarArea");
    out.visionBar = rectIn(vision, w);
    out.controlFrame = rectIn(named(vision, "controlFrame"), w);
    const QWidget *singerToggle = named(vision, "singerLibPanelCtrl");
    const QWidget *panelToggle = named(vision, "trackConfigPanelCtrl");
    const QWidget *mixerToggle = named(vision, "mixerPanelCtrl");
    out.singerToggle = rectIn(singerToggle, w);
    out.trackConfigToggle = rectIn(panelToggle, w);
    out.mixerToggle = rectIn(mixerToggle, w);
    out.singerChecked = isChecked(singerToggle);
    out.trackConfigChecked = isChecked(panelToggle);
    out.mixerChecked = isChecked(mixerToggle);
    out.projectState = rectIn(named(vision, "projStateWidget"), w);
    out.projectName = labelText(named(vision, "projNameLabel"));
    out.saveHint = labelText(named(vision, "timeDescLabel"));
    // Found by class name instead of object name. The string has to follow the class: without a
    // match the overview rectangle is null and no boxes are computed.
    const QWidget *overview = ofClass(vision, "RIRGlobalVisionWidget");
    out.overview = rectIn(overview, w);

    // The overview's boxes where its layout puts them: a row per pattern track, at most 12 px
    // high from y = 3, x along the width less 3 px by the share of the duration.
    Project *project = Project::instance();
    // Held as a double so that the divisions of tick values below keep their fractions.
    const double duration = project->duration();
    // Keeps project indices, while the row of a box is its place in this list: other kinds of
    // track take no row, yet box.track still names the right one.
    QList<int> patternTracks;
    for (int i = 0; i < project->trackCount(); ++i) {
        if (std::dynamic_pointer_cast<PatternTrack>(project->getTrackAt(i)))
            patternTracks.append(i);
    }
    // Guards the divisions below: by the duration and by the number of rows.
    if (!out.overview.isNull() && duration >= 1 && !patternTracks.isEmpty()) {
        const int n = int(patternTracks.size());
        // With an overview 44 px high, two tracks would get (40 - 1) / 2 = 19.5 and are capped at
        // 12; four get (40 - 2) / 4 = 9.5.
        const double rowHeight = std::min(12.0, ((out.overview.height() - 4) - 0.5 * n) / n);
        // The exact comparison is sound because std::min returns the 12.0 itself when the cap
        // applies.
        const double gap = rowHeight == 12.0 ? 1.0 : 0.5;
        const double scale = out.overview.width() - 3;
        double cursor = 3;
        for (int index : std::as_const(patternTracks)) {
            // Cannot be null here: the index was collected with this same cast.
            auto track = std::dynamic_pointer_cast<PatternTrack>(project->getTrackAt(index));
            track->foreachPattern([&](std::shared_ptr<BasePattern> pattern) {
                OverviewBox box;
                box.track = index;
                box.colour = track->color();
                // Only sing patterns are asked whether they need rendering; others keep the
                // default of true.
                if (auto sing = std::dynamic_pointer_cast<SingPattern>(pattern))
                    box.rendered = !TimelineGlobalState::instance()->patternNeedRendering(sing);
                // The box begins where the clipped part begins. With a scale of 960 px and a clip
                // start of 0, the sing pattern at 1920 of 30720 ticks starts at 60 px, and its
                // 7680 ticks are 240 px wide.
                const double x = (pattern->pos() + pattern->clipPos()) / duration * scale;
                const double width = pattern->clipDur() / duration * scale;
                box.rect = QRectF(
                    out.overview.left() + x, out.overview.top() + cursor, width, rowHeight - gap);
                out.overviewBoxes.append(box);
            });
            // Rows advance by the height plus the gap while a box is the height less the gap,
            // leaving two gaps between boxes: capped rows start at 3 and 16, are 11 px high and
            // stand 2 px apart.
            cursor += gap + rowHeight;
        }
    }

    out.singerColumn = shownRect(named(w, "singerFrame"), w);
    const QWidget *panelFrame = named(w, "singerMixFrame");
    out.panelFrame = shownRect(panelFrame, w);
    // Visibility alone is not enough, as a frame slid shut to width 0 can still count as visible.
    out.panelShown = panelFrame && panelFrame->isVisibleTo(w) && panelFrame->width() > 0;
    const QWidget *panel = named(panelFrame, "trackControlWidget");
    out.panel = shownRect(panel, w);
    out.panelTopFrame = shownRect(named(panel, "topFrame"), w);
    const QWidget *edit = named(w, "rightStudioFrame");
    out.editArea = rectIn(edit, w);
    out.upperPage = rectIn(named(edit, "topWidget"), w);
    out.lowerArea = rectIn(named(edit, "botWwidget"), w);
    out.toolbar = rectIn(named(edit, "toolsWidget"), w);
    out.lowerPage = rectIn(named(edit, "bottomWidget"), w);

    if (const TrackView *view = trackViewOf(w)) {
        // May be null; the headers are then still listed, each as not selected.
        const TrackViewState *state = TrackViewState::aliveObjectIfAny();
        for (const TrackBaseHeader *h : view->thWidget()->headers()) {
            Header header;
            const std::shared_ptr<BaseTrack> track = h->track();
            header.name = track ? track->name() : QString();
            header.colour = track ? track->color() : QColor();
            header.rect = rectIn(h, w);
            header.selected = state && track && state->isTrackSelected(track);
            out.headers.append(header);
        }
        // The same condition that openMixer() waits for, so it is false in the middle of a slide
        // even though the strips below are already listed.
        out.mixerOpen = view->mixer()->isVisible() && !view->isMixerAnimating();
        if (view->mixer()->isVisible()) {
            for (const MixerItemWidget *strip : view->mixer()->strips())
                out.mixerStrips.append(rectIn(strip, w));
        }
        out.mixerMaster = shownRect(view->masterWidget(), w);
    }
    return out;
}

// Depends on nothing but its argument, so a stored Layout can be written out after the window has
// changed.
QJsonObject StudioDemo::toJson(const Layout &l)
{
    QJsonArray headers;
    // QColor::name() gives "#rrggbb" without alpha; a header without a track has an invalid
    // colour, which comes out as "#000000".
    for (const Header &h : l.headers)
        headers.append(QJsonObject {{"name", h.name}, {"colour", h.colour.name()},
            {"rect", rectJson(h.rect)}, {"selected", h.selected}});
    QJsonArray boxes;
    for (const OverviewBox &b : l.overviewBoxes)
        boxes.append(QJsonObject {{"track", b.track}, {"colour", b.colour.name()},
            {"rendered", b.rendered}, {"rect", rectJson(b.rect)}});
    QJsonArray strips;
    for (const QRectF &r : l.mixerStrips)
        strips.append(rectJson(r));
    // Each key must be unique, as an object keeps one value per key. Null rectangles are passed to
    // rectJson() like the others, so no key is left out for a missing widget.
    return {{"window", rectJson(l.window)}, {"screen", rectJson(l.screen)},
        {"expectedPanelWidth", l.expectedPanelWidth}, {"maximized", l.maximized},
        {"topBar", rectJson(l.topBar)}, {"transport", rectJson(l.transport)},
        {"timeLabel", rectJson(l.timeLabel)}, {"timeText", l.timeText},
        {"msLabel", rectJson(l.msLabel)}, {"msText", l.msText},
        {"exportButton", rectJson(l.exportButton)}, {"userButton", rectJson(l.userButton)},
        {"separatorLeft", rectJson(l.separatorLeft)},
        {"separatorRight", rectJson(l.separatorRight)},
        {"windowButtons", rectJson(l.windowButtons)}, {"visionBar", rectJson(l.visionBar)},
        {"controlFrame", rectJson(l.controlFrame)}, {"singerToggle", rectJson(l.singerToggle)},
        {"trackConfigToggle", rectJson(l.trackConfigToggle)},
        {"mixerToggle", rectJson(l.mixerToggle)}, {"singerChecked", l.singerChecked},
        {"trackConfigChecked", l.trackConfigChecked}, {"mixerChecked", l.mixerChecked},
        {"projectState", rectJson(l.projectState)}, {"projectName", l.projectName},
        {"saveHint", l.saveHint}, {"overview", rectJson(l.overview)}, {"overviewBoxes", boxes},
        {"singerColumn", rectJson(l.singerColumn)}, {"panelFrame", rectJson(l.panelFrame)},
        {"panel", rectJson(l.panel)}, {"panelTopFrame", rectJson(l.panelTopFrame)},
        {"panelShown", l.panelShown}, {"editArea", rectJson(l.editArea)},
        {"upperPage", rectJson(l.upperPage)}, {"lowerArea", rectJson(l.lowerArea)},
        {"toolbar", rectJson(l.toolbar)}, {"lowerPage", rectJson(l.lowerPage)},
        {"headers", headers}, {"mixerStrips", strips}, {"mixerMaster", rectJson(l.mixerMaster)},
        {"mixerOpen", l.mixerOpen}};
}

QString StudioDemo::describe() const
{
    // Reads the window afresh on each call, so the line reflects the state now, not at the end of
    // show().
    const Layout l = layout();
    // The four texts go in through one arg() call, which replaces %6 to %9 in a single pass;
    // chained calls would treat a "%8" inside a project name as a placeholder.
    return qovtest::describeWindow(m_studio, l.editArea)
        + QStringLiteral("; %1 headers, %2 strips, panel %3 px, singer column %4 px, overview "
                         "%5 boxes; \"%6\" \"%7\"; time %8%9")
              .arg(l.headers.size())
              .arg(l.mixerStrips.size())
              .arg(l.panel.width())
              .arg(l.singerColumn.width())
              .arg(l.overviewBoxes.size())
              .arg(l.projectName, l.saveHint, l.timeText, l.msText);
}
