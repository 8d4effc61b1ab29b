/*
 * Shows a piano roll over a project with two tracks and computes where its notes, bars, masks and
 * playhead belong, so that painted pixels can be held against the numbers. The constructor builds
 * the tracks first, then the state, then the view on that state. show() has to run before
 * layout(), as it sets the zoom and scroll that layout() reads back through the live view.
 * toJson() and describe() turn such a Layout into output. The destructor returns to the project
 * stored at the start.
 */
#include "PianoRollDemo.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "support/DemoMain.h"

namespace {

using qovtest::rectJson;
using qovtest::windowRect;

const QColor kWindowColour(0x1A, 0x1B, 0x1F);
const QString kTrackColour = QStringLiteral("#3fa9f5");
const QString kOtherTrackColour = QStringLiteral("#f5a93f");

struct NoteSpec
{
    const char *lyric;
    int pos;
    int dur;
    int pitch;
    QList<int> head;
};

std::shared_ptr<SingNote> makeNote(const NoteSpec &spec)
{
    return std::make_shared<SingNote>(std::make_shared<SingNoteInfo>(spec.pos, spec.dur,
        spec.pitch, QString::fromUtf8(spec.lyric), Syllable(), LanguageNS::Language::ENG,
        spec.head, QList<int>(), nullptr, 0));
}

std::shared_ptr<SingPattern> makePattern(int pos, int dur, int clipPos, int clipDur)
{
    return std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
        QStringLiteral("demo"), pos, dur, clipPos, clipDur, true,
        QList<std::shared_ptr<SingNoteInfo>> {}, ParametersInfo()));
}

} // namespace

PianoRollDemo::PianoRollDemo()
{
    qovtest::announceStudioWindow();

    m_savedProject = Project::instance()->getProjectInfo();
    m_track = qovtest::makeDemoSingProject(kPatternPos + kPatternDur + 4 * 1920, kTrackColour);
    // The clip covers ticks 240 to 9600 of the pattern, so just its first 240 ticks are cut off.
    m_pattern = makePattern(kPatternPos, kPatternDur, kClipPos, kClipDur);
    m_track->appendPattern(m_pattern);
    const NoteSpec notes[] = {{"la", 480, 480, 60, {}}, {"-", 960, 480, 60, {}},
        {"li", 1440, 480, 64, {kHeadConsonantTicks}}};
    for (const NoteSpec &spec : notes)
        m_pattern->addNote(makeNote(spec));

    // Another track's pattern in the same time: faint bars on rows 67 and 70.
    m_otherTrack = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>(
        kOtherTrackColour, EmptySinger::defaultInfo(), LanguageNS::Language::ENG));
    Project::instance()->addTrack(m_otherTrack);
    auto other = makePattern(kPatternPos, kPatternDur, 0, kPatternDur);
    m_otherTrack->appendPattern(other);
    // Both patterns start at tick 1920, so these ticks also hold in the edited pattern: "a" spans
    // 600 to 1320 and "o" 2040 to 3000.
    other->addNote(makeNote({"a", 600, 720, 67, {}}));
    other->addNote(makeNote({"o", 2040, 960, 70, {}}));
    TimelineGlobalState *global = TimelineGlobalState::instance();
    Q_EMIT global->tempoChanged();
    Q_EMIT global->beatsPerBarChanged();

    m_window = qovtest::makeDemoWindow(
        QStringLiteral("QOV Studio piano roll"), QSize(kWindowWidth, kWindowHeight), kWindowColour);

    m_trackState = std::make_unique<TrackViewState>();
    m_state = std::make_unique<SingPatternEditState>();
    m_view = new SingPatternEditView(m_state.get());
    m_scene = m_view->scene();
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);

    m_state->setCurrPattern(m_track, m_pattern);
    // The roll is capped at pitch 90 while show() scrolls to row 93, so rows 91 to 93 fall in the
    // masked band that layout() reports.
    if (RIRPianoScaleYAxisCalculator *calcY = m_state->scaleCalcY())
        calcY->setMaxPitch(kMaxPitch);
}

// Left to implicit destruction, the tracks and the pattern would go before the window, and the
// project would change while the view still exists.
PianoRollDemo::~PianoRollDemo()
{
    m_window.reset(); // the view and its scene go with it, before their state
    m_state.reset();
    m_trackState.reset();
    m_track.reset();
    m_pattern.reset();
    m_otherTrack.reset();
    Project::changeProject(m_savedProject);
}

// Sets zoom and scroll twice: first so that selection, caret and playhead are applied to a roll
// already in place, and again after the events that follow, which may move it.
void PianoRollDemo::show()
{
    m_window->show();
    QCoreApplication::processEvents();
    m_view->setScaleX(kScaleFactorX);
    m_view->alignTickToX(0, 0);
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
    if (RIRPianoScaleYAxisCalculator *calcY = m_state->scaleCalcY()) {
        const double top = calcY->getPaintYForSemitone(kTopRow + 1);
        // The scene's top edge matches the scroll bar's minimum, so the distance from that edge is
        // added to it: y 260 with top and minimum both at 20 gives 260. int() drops a fraction,
        // which does not upset layout(), as that reads the live transform.
        m_view->verticalScrollBar()->setValue(
            int(top - m_scene->sceneRect().top()) + m_view->verticalScrollBar()->minimum());
    }
    for (const auto &note : m_pattern->notes()) {
        if (note->lyric() == QLatin1String("la")) {
            if (SingNoteGraphicsObject *item = m_scene->getNoteItemFor(note))
                item->setSelected(true);
        }
    }
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::Note);
    TimelineGlobalState::instance()->setCaret(0, kPatternPos + 120);
    // Raised by hand in place of the engine, so nothing has to play. The signal carries a time,
    // hence the conversion of project tick 1920 + 1680 = 3600.
    Q_EMIT RIRAudioEngine::instance()->playbackPositionChanged(
        Project::instance()->pos2Time(kPatternPos + kPlayheadSceneTick));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // The view settles its saved vision once shown; the demo's zoom and scroll come after.
    m_view->setScaleX(kScaleFactorX);
    m_view->alignTickToX(0, 0);
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
    if (RIRPianoScaleYAxisCalculator *calcY = m_state->scaleCalcY()) {
        const double top = calcY->getPaintYForSemitone(kTopRow + 1);
        m_view->verticalScrollBar()->setValue(
            int(top - m_scene->sceneRect().top()) + m_view->verticalScrollBar()->minimum());
    }
    QCoreApplication::processEvents();
    // Taken again, as the events handled since the first grab may have moved the focus.
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::Note);
    m_view->viewport()->update();
    QCoreApplication::processEvents();
}

// Note rectangles come from ticks and pitches through the calculators and not from the painted
// items, which makes them an independent measure. Just the selected flag is asked of an item.
PianoRollDemo::Layout PianoRollDemo::layout() const
{
    Layout out;
    const QWidget *window = m_window.get();
    const QWidget *viewport = m_view->viewport();
    out.viewport = windowRect(viewport, window);
    const RIRPianoScaleYAxisCalculator *calcY = m_state->scaleCalcY();
    out.rowHeight = calcY->semitoneHeight();
    out.trackColour = m_track->color();
    out.otherTrackColour = m_otherTrack->color();

    // Scene to window: the viewport's transform, then the viewport's place in the window.
    const QTransform transform = m_view->viewportTransform();
    // Reads out.viewport by reference, so that field must be filled before the first call. With
    // the viewport's left edge at 80, a scene x that the transform maps to 100 ends at 180.
    const auto toWindow = [&](const QRectF &sceneRect) {
        return transform.mapRect(sceneRect).translated(out.viewport.topLeft());
    };
    const auto rowRect = [&](double row, double fromTick, double toTick) {
        // Pitch grows upwards while y grows downwards, so a row runs from the y of the next higher
        // semitone down to its own.
        const double top = calcY->getPaintYForSemitone(row + 1);
        const double left = m_scene->getPaintXForTick(fromTick);
        return QRectF(left, top, m_scene->getPaintXForTick(toTick) - left, out.rowHeight);
    };

    for (const auto &note : m_pattern->notes()) {
        Note n;
        n.lyric = note->lyric();
        n.pos = note->pos();
        n.end = note->pos() + note->dur();
        n.pitch = note->pitch();
        const SingNoteGraphicsObject *item = m_scene->getNoteItemFor(note);
        n.selected = item && item->isSelected();
        n.rect = toWindow(rowRect(n.pitch, n.pos, n.end));
        out.notes.append(n);
    }

    const int offset = m_pattern->pos();
    const double h = out.rowHeight;
    m_otherTrack->foreachPattern([&](std::shared_ptr<SingPattern> pattern) {
        pattern->foreachNote([&](std::shared_ptr<SingNote> note) {
            // Brings the other pattern's ticks into the edited pattern's, whose start is scene
            // tick 0: note "a" gives 1920 + 600 - 1920 = 600.
            const double s = pattern->pos() + note->pos() - offset;
            const double e = s + note->dur();
            const double left = m_scene->getPaintXForTick(s);
            // The bar is 4 px high around the middle of the row: with 20 px rows and a paint y of
            // 400 it covers 388 to 392. Taking the width as the x of e - s relies on tick 0 being
            // at x 0.
            const QRectF bar(left, calcY->getPaintYForSemitone(note->pitch()) - h / 2 - 2,
                m_scene->getPaintXForTick(e - s), 4);
            out.otherBars.append({note->pitch(), toWindow(bar)});
        });
    });

    const QRectF visibleScene = m_view->mapToScene(viewport->rect()).boundingRect();
    for (int pitch = 0; pitch < RIRPianoScaleYAxisCalculator::kNormalToneCount; ++pitch) {
        if (!SingPatternEditUtils::isBlackKey(pitch))
            continue;
        const QRectF row(visibleScene.left(), calcY->getPaintYForSemitone(pitch) - h,
            visibleScene.width(), h);
        // A row that is partly scrolled out is kept but trimmed to the part in sight.
        if (row.intersects(visibleScene))
            out.blackKeyRows.append(toWindow(row & visibleScene));
    }
    const QRectF before(0, 0, m_scene->getPaintXForTick(kClipPos), m_scene->sceneRectHeightProvider());
    out.clipMaskBefore = toWindow(before & visibleScene);
    // Ends at the top edge of row 90, so the highest allowed row itself stays outside the mask.
    const QRectF above(0, 0, m_scene->sceneRect().width(), calcY->getPaintYForSemitone(kMaxPitch) - h);
    out.maxPitchMask = toWindow(above & visibleScene);
    // The tick is already relative to the pattern, so unlike in show() no pattern position is
    // added.
    out.playheadX = out.viewport.left()
        + transform.map(QPointF(m_scene->getPaintXForTick(kPlayheadSceneTick), 0)).x();
    return out;
}

// Black key rows carry no pitch and run from the lowest one upwards, in the order layout() found
// them. Colours are written as #rrggbb, without alpha.
QJsonObject PianoRollDemo::toJson(const Layout &l)
{
    QJsonArray notes;
    for (const Note &n : l.notes)
        notes.append(QJsonObject {{"lyric", n.lyric}, {"pos", n.pos}, {"end", n.end},
            {"pitch", n.pitch}, {"selected", n.selected}, {"rect", rectJson(n.rect)}});
    QJsonArray bars;
    for (const Bar &b : l.otherBars)
        bars.append(QJsonObject {{"pitch", b.pitch}, {"rect", rectJson(b.rect)}});
    QJsonArray rows;
    for (const QRectF &r : l.blackKeyRows)
        rows.append(rectJson(r));
    return {{"viewport", rectJson(l.viewport)}, {"rowHeight", l.rowHeight},
        {"trackColour", l.trackColour.name()}, {"otherTrackColour", l.otherTrackColour.name()},
        {"notes", notes}, {"otherBars", bars}, {"blackKeyRows", rows},
        {"clipMaskBefore", rectJson(l.clipMaskBefore)}, {"maxPitchMask", rectJson(l.maxPitchMask)},
        {"playheadX", l.playheadX}};
}

QString PianoRollDemo::describe() const
{
    const Layout l = layout();
    QString notes;
    // Each entry starts with a space, as the final text puts the list right after a semicolon. A
    // star marks a selected note.
    for (const Note &n : l.notes)
        notes += QStringLiteral(" \"%1\"@(%2,%3 %4x%5)%6")
                     .arg(n.lyric)
                     .arg(n.rect.x())
                     .arg(n.rect.y())
                     .arg(n.rect.width())
                     .arg(n.rect.height())
                     .arg(n.selected ? "*" : "");
    return qovtest::describeWindow(m_window.get(), l.viewport)
        + QStringLiteral("; rows %1 px;%2; %3 faint bars; playhead x %4; X factor %5")
              .arg(l.rowHeight)
              .arg(notes)
              .arg(l.otherBars.size())
              .arg(l.playheadX)
              .arg(m_view->scaleCalcX()->scaleFactor());
}
