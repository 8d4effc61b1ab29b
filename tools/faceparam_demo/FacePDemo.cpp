/*
 * Builds a fixed singing project and shows the editor area over it, so that the parameter panel
 * can be grabbed and its pixels predicted. The constructor replaces the process-wide project,
 * fills one pattern with notes and curves, and hands it to the editor state that the area works
 * on. show() then fixes the panel height, zoom and scroll, and showShot() picks a parameter for
 * grabPanel() and layout() to read. Pattern ticks go through timeOf() to global seconds, for the
 * curves as for the x positions. The destructor takes the widgets down before their state and puts
 * the earlier project back.
 */
#include "FacePDemo.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Theme/ThemeHelper.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePContainer.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/Draw/FacePDrawToolArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabsArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "support/DemoMain.h"

namespace {

const QColor kWindowColour(0x1A, 0x1B, 0x1F);
const QString kTrackColour = QStringLiteral("#3fa9f5");
constexpr double kPi = 3.14159265358979323846;

// One note of the demo, with pos and dur in ticks from the pattern's start; head lists the lengths
// of its head consonants in ticks.
struct NoteSpec
{
    const char *lyric;
    int pos;
    int dur;
    int pitch;
    QList<int> head;
};

// The second row is the note that kBreathNote (1) fetches. The rest before it runs from 960 to
// 1440, and those 480 ticks have room for its 60-tick consonant and 300-tick breath.
const NoteSpec kNotes[] = {{"la", 480, 480, 60, {}},
    {"a", 1440, 720, 62, {FacePDemo::kHeadConsonantTicks}}, {"li", 2400, 960, 64, {}},
    {"lo", 3840, 960, 62, {}}};

// Adds the pattern's place in the project before converting: pattern tick 480 is project tick
// 2400, or 2.5 s at 960 ticks a second. The answer comes from the current project's tempo, so the
// demo project must be in place first. Fractions of a tick are dropped.
double timeOf(double patternTick)
{
    return Project::instance()->pos2Time(int(FacePDemo::kPatternPos + patternTick));
}

// Points every 60 ticks over the pattern, in global seconds.
template <typename F>
QList<QPointF> sampled(F valueAt)
{
    QList<QPointF> points;
    // Both ends are included, which makes 9600 / 60 + 1 = 161 points and puts the last one exactly
    // at the pattern's end.
    for (int t = 0; t <= FacePDemo::kPatternDur; t += 60)
        points.append(QPointF(timeOf(t), valueAt(t)));
    return points;
}

// Needs the notes already in the pattern, since it walks them for the pitch and fetches one by
// index for the breath.
void fillPattern(SingPattern &p)
{
    const float begin = float(timeOf(0));
    const float end = float(timeOf(FacePDemo::kPatternDur));
    // Swings between 0.30 and 0.60 every 1920 ticks: 0.30 at tick 0, 0.45 at 480, 0.60 at 960.
    p.setDefaultEnergy(
        sampled([](int t) { return 0.45 + 0.15 * std::sin(2 * kPi * (t - 480) / 1920.0); }),
        begin, end);
    p.setDefaultBreathiness(
        sampled([](int t) { return 0.3 + 0.05 * std::sin(2 * kPi * t / 1440.0); }), begin, end);
    p.setDefaultFalsetto(sampled([](int) { return 0.25; }), begin, end);
    p.setDefaultTension(
        sampled([](int t) { return 0.5 + 0.1 * std::cos(2 * kPi * t / 2400.0); }), begin, end);
    // Each note gets a level line from its start to its end and nothing outside it; "li" is 64
    // from 2400 to 3360.
    for (int i = 0; i < p.noteCount(); ++i) {
        const auto note = p.getNoteAt(i);
        const float from = float(timeOf(note->pos()));
        const float to = float(timeOf(note->pos() + note->dur()));
        p.setDefaultPitch({QPointF(from, note->pitch()), QPointF(to, note->pitch())}, from, to);
    }

    // The envelope leaves 1.0 at 3700, 140 ticks before "lo" begins, and is back at 1.0 at 4700,
    // 100 ticks before it ends. The plateau from 3900 to 4500 therefore lies wholly inside the
    // note.
    p.setBreathiness({QPointF(timeOf(3700), 1.0),
        QPointF(timeOf(FacePDemo::kPlateauFrom), FacePDemo::kPlateauEnvelope),
        QPointF(timeOf(FacePDemo::kPlateauTo), FacePDemo::kPlateauEnvelope),
        QPointF(timeOf(4700), 1.0)});
    // "li" ends at 3360, so the last 340 ticks of this stretch lie in the rest.
    p.setRealEnergy({QPointF(timeOf(FacePDemo::kDirectFrom), FacePDemo::kDirectValue),
        QPointF(timeOf(FacePDemo::kDirectTo), FacePDemo::kDirectValue)});
    p.getNoteAt(FacePDemo::kBreathNote)->setBrLen(FacePDemo::kBreathTicks);
}

} // namespace

FacePDemo::FacePDemo()
{
    qovtest::announceStudioWindow();
    ThemeHelper::overrideSystemThemeToDark();

    // Must be read before the demo project replaces the current one, as the destructor restores
    // from it.
    m_savedProject = Project::instance()->getProjectInfo();
    // 1920 + 9600 + 7680 = 19200 ticks, which leaves four bars free after the pattern.
    m_track = qovtest::makeDemoSingProject(kPatternPos + kPatternDur + 4 * 1920, kTrackColour);
    m_pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
        QStringLiteral("demo"), kPatternPos, kPatternDur, 0, kPatternDur, true,
        QList<std::shared_ptr<SingNoteInfo>> {}, ParametersInfo()));
    m_track->appendPattern(m_pattern);
    for (const NoteSpec &spec : kNotes) {
        m_pattern->addNote(std::make_shared<SingNote>(std::make_shared<SingNoteInfo>(spec.pos,
            spec.dur, spec.pitch, QString::fromUtf8(spec.lyric), Syllable(),
            LanguageNS::Language::ENG, spec.head, QList<int>(), nullptr, 0)));
    }
    // Comes after the loop because the curves depend on the notes.
    fillPattern(*m_pattern);
    TimelineGlobalState *global = TimelineGlobalState::instance();
    // Sent by hand so that whatever listens to the shared timeline state hears of the new
    // project's tempo and beats before the editor area is built.
    Q_EMIT global->tempoChanged();
    Q_EMIT global->beatsPerBarChanged();

    m_window = qovtest::makeDemoWindow(QStringLiteral("QOV Studio parameter panel"),
        QSize(kWindowWidth, kWindowHeight), kWindowColour);
    m_trackState = std::make_unique<TrackViewState>();
    m_state = std::make_unique<SingPatternEditState>();
    // The area keeps working on this state through a plain pointer, so the state has to outlive
    // it. Adding the area to the layout makes it a child of the window, which then deletes it.
    m_area = new SingPatternEditArea(m_state.get());
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_area);
    // Handed over last, when the pattern is complete and the area is there to show it.
    m_state->setCurrPattern(m_track, m_pattern);
}

FacePDemo::~FacePDemo()
{
    // The action focus is process-wide and outlives this window, so it is released first.
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::None);
    m_window.reset(); // the area goes with it, before its state
    m_state.reset();
    m_trackState.reset();
    m_track.reset();
    m_pattern.reset();
    // Put back last, after the demo's widgets, state, track and pattern have been let go.
    Project::changeProject(m_savedProject);
}

FacePContainer *FacePDemo::panel() const
{
    // Needs no null check: the constructor sets m_area and the window keeps it alive until the
    // destructor.
    return m_area->paramsContainer();
}

FacePView *FacePDemo::view() const
{
    return panel()->view();
}

void FacePDemo::show()
{
    // Away from the pointer: the panel shows a value read-out under it.
    m_window->move(80, 80);
    m_window->show();
    QCursor::setPos(8, 8);
    QCoreApplication::processEvents();
    if (auto *splitter = m_area->findChild<QSplitter *>()) {
        // With a handle of 6 pixels the roll gets 720 - 200 - 6 = 514, so the sizes add up to the
        // window's height and the panel keeps its 200. The layout's zero margins and spacing are
        // part of that sum.
        const int roll = kWindowHeight - kPanelHeight - splitter->handleWidth();
        splitter->setSizes({roll, kPanelHeight});
    }
    // The view settles its saved vision once shown; the demo's zoom and scroll come after.
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::processEvents();
        if (SingPatternEditView *roll = m_state->view()) {
            // The zoom is set before the scroll, so that the start is aligned at the final scale.
            // The second round repeats both after the events that the first one caused.
            roll->setScaleX(kScaleFactorX);
            roll->alignTickToX(0, 0);
            roll->horizontalScrollBar()->setValue(roll->horizontalScrollBar()->minimum());
        }
    }
    QCoreApplication::processEvents();
}

bool FacePDemo::showShot(Shot shot)
{
    FacePContainer *container = panel();
    const FaceP::Category category = shot == AirShot ? FaceP::PA_Air
        : shot == EnergyShot                         ? FaceP::PA_Energy
                                                     : FaceP::PA_Breath;
    // For the breath shot this value goes unused, since mode and tool are set only for the other
    // two.
    const FaceP::FacePEditMode mode = shot == EnergyShot ? FaceP::PM_Direct : FaceP::PM_Envelop;
    container->tabsArea()->setCurrParameter(category);
    if (category != FaceP::PA_Breath) {
        container->drawToolArea()->setEditMode(mode);
        container->drawToolArea()->setEditTool(FaceP::PT_Pen);
    }
    QCoreApplication::processEvents();
    // Judged before the fallback below, so the result tells what the controls did by themselves.
    // The tool is not compared.
    bool followed = m_state->paramsFront() == category;
    if (category != FaceP::PA_Breath)
        followed = followed && m_state->paramsEditMode() == mode;
    if (!followed) {
        m_state->setParamsFront(category);
        if (category != FaceP::PA_Breath) {
            m_state->setParamsEditMode(mode);
            m_state->setParamsEditTool(FaceP::PT_Pen);
        }
    }
    QCursor::setPos(8, 8);
    // update() only asks for a repaint; the event round after it does the painting.
    view()->update();
    QCoreApplication::processEvents();
    return followed;
}

QPixmap FacePDemo::grabPanel() const
{
    // The pixmap has the screen's pixel ratio: at ratio 2, logical x 100 is column 200 of the
    // image.
    return panel()->grab();
}

double FacePDemo::xAtTick(double patternTick) const
{
    // With the zoom and scroll that show() sets, a beat of 480 ticks is 96 pixels, so tick 1440
    // lies at 288.
    return m_state->computeRawX(float(timeOf(patternTick)));
}

FacePDemo::Layout FacePDemo::layout() const
{
    Layout out;
    const FacePView *v = view();
    // Mapped into the panel's coordinates, so the rectangle can be looked up directly in what
    // grabPanel() returns.
    out.viewRect = QRect(v->mapTo(panel(), QPoint(0, 0)), v->size());
    out.trackColour = m_track->getColor();
    out.subColour = m_track->getSubColor();
    out.front = m_state->paramsFront();
    out.mode = m_state->paramsEditMode();
    const auto note = m_pattern->getNoteAt(kBreathNote);
    out.breathStartX = xAtTick(note->brPos());
    out.consonantX = xAtTick(note->cPos());
    return out;
}

QString FacePDemo::shotName(Shot shot)
{
    switch (shot) {
    case AirShot:
        return QStringLiteral("air");
    case EnergyShot:
        return QStringLiteral("energy");
    case BreathShot:
        return QStringLiteral("breath");
    }
    return QString();
}

QString FacePDemo::shotPath(const QString &output, Shot shot)
{
    // The ending is matched in any case but always written in lower case: "out/Face.PNG" gives
    // "out/Face_air.png" for the air shot.
    if (output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        const QString base = output.left(output.size() - 4);
        return base + QLatin1Char('_') + shotName(shot) + QStringLiteral(".png");
    }
    return QDir(output).filePath(shotName(shot) + QStringLiteral(".png"));
}

QString FacePDemo::describe() const
{
    const Layout l = layout();
    // Each chained arg() fills the lowest marker left, so the values must stay in the order of
    // their numbers.
    return QStringLiteral("window %1x%2 ratio %3; panel %4x%5, curve view at (%6, %7) %8x%9; "
                          "front %10, mode %11; breath %12..%13 px; X factor %14")
        .arg(m_window->width())
        .arg(m_window->height())
        .arg(m_window->devicePixelRatioF())
        .arg(panel()->width())
        .arg(panel()->height())
        .arg(l.viewRect.x())
        .arg(l.viewRect.y())
        .arg(l.viewRect.width())
        .arg(l.viewRect.height())
        .arg(int(l.front))
        .arg(int(l.mode))
        .arg(l.breathStartX)
        .arg(l.consonantX)
        .arg(kScaleFactorX);
}
