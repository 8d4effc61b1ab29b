/*
 * Puts the pattern-edit toolbar over a piano roll in one dark window, brings both to a known state
 * and hands out pictures and measurements of them. The constructor stores the current project,
 * sets up a demo one and feeds the toolbar by hand. show() has to run next, because the musical
 * scale, zoom, scroll and hover pitch are set there. grab(), layout() and describe() then read the
 * live widgets, with layout() supplying the rectangles that grab() cuts out of the view. The
 * destructor returns to the stored project.
 */
#include "PatternToolbarDemo.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Theme/ThemeHelper.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/PianoRollWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/Controls/Mute/PianoToolMuteControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolMoreMenu.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolSpbControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolBaseControl.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "support/DemoMain.h"

namespace {

const QColor kWindowColour(0x1A, 0x1B, 0x1F);
const QString kTrackColour = QStringLiteral("#3fa9f5");

struct NoteSpec
{
    const char *lyric;
    int pos;
    int dur;
    int pitch;
};

// The notes end at 1440, 2880 and 4320, so 480 ticks stay free between neighbours and all three
// fit in the 7680 ticks of the pattern.
const NoteSpec kNotes[] = {{"la", 480, 960, 60}, {"li", 1920, 960, 64}, {"lo", 3360, 960, 67}};

// Works through several levels of nesting, where geometry() would relate to the direct parent
// alone. mapTo() demands that the ancestor really is a parent of the widget.
QRect rectIn(const QWidget *widget, const QWidget *ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// Handling events can post new ones, such as layout requests and repaints, hence three passes.
// Timers that are not yet due are not waited for.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

PatternToolbarDemo::PatternToolbarDemo()
{
    qovtest::announceStudioWindow();
    ThemeHelper::overrideSystemThemeToDark();

    m_savedProject = Project::instance()->getProjectInfo();
    m_track = qovtest::makeDemoSingProject(kPatternPos + kPatternDur + 4 * 1920, kTrackColour);
    m_track->setDefaultLanguage(LanguageNS::Language::CHN);
    m_pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
        QStringLiteral("Verse"), kPatternPos, kPatternDur, 0, kPatternDur, true,
        QList<std::shared_ptr<SingNoteInfo>> {}, ParametersInfo()));
    m_track->appendPattern(m_pattern);
    for (const NoteSpec &spec : kNotes) {
        m_pattern->addNote(std::make_shared<SingNote>(std::make_shared<SingNoteInfo>(spec.pos,
            spec.dur, spec.pitch, QString::fromUtf8(spec.lyric), Syllable(),
            LanguageNS::Language::CHN, QList<int>(), QList<int>(), nullptr, 0)));
    }
    Project::instance()->setPianoCells(kGrid);
    TimelineGlobalState *global = TimelineGlobalState::instance();
    Q_EMIT global->tempoChanged();
    Q_EMIT global->beatsPerBarChanged();

    m_window = qovtest::makeDemoWindow(QStringLiteral("QOV Studio pattern-edit toolbar"),
        QSize(kWindowWidth, kWindowHeight), kWindowColour);
    m_trackState = std::make_unique<TrackViewState>();
    m_state = std::make_unique<SingPatternEditState>();

    m_toolbar = new PatternEditToolbar(m_window.get());
    // Made without a parent, after the state it gets a plain pointer to. Adding it to the window's
    // layout below hands it to the window, which then deletes it.
    m_view = new SingPatternEditView(m_state.get());
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_view, 1);
    m_state->setCurrPattern(m_track, m_pattern);

    // Fed as the toolbar model feeds it for a sing pattern.
    m_toolbar->setTrackAndPatternID(0, 0, TrackTypeNS::Sing);
    m_toolbar->setPatternColor(m_track->color());
    m_toolbar->setPatternTitle(m_pattern->name());
    m_toolbar->updateUnSupportLanguages();
    m_toolbar->setLangBtn({});
    m_toolbar->handlePianoFold();
    m_toolbar->setPatternTitleCanEdit(true);
    m_toolbar->setSegmentPerBeatValueLabel(Project::instance()->pianoCells());
}

// The members are reset by hand because implicit destruction would come after changeProject() and
// would drop the pattern and the track before the window.
PatternToolbarDemo::~PatternToolbarDemo()
{
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::None);
    m_window.reset(); // toolbar and view go with it, before their state
    m_state.reset();
    m_trackState.reset();
    m_track.reset();
    m_pattern.reset();
    Project::changeProject(m_savedProject);
}

bool PatternToolbarDemo::show()
{
    m_window->move(60, 40);
    m_window->show();
    // Away from the window: hover looks come only from what the demo sets.
    QCursor::setPos(4, 4);
    settle();

    // The scale switch as a user turns it on: hover the control, click its switch.
    bool followed = false;
    if (PianoToolFoldControl *fold = m_view->foldControl()) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // Sent and not posted, so the control has dealt with the hover before its switch is used.
        QCoreApplication::sendEvent(fold, &enter);
        if (QPushButton *button = fold->ui().scaleSwitchBtn) {
            // A click toggles, so pressing a switch that is already on would turn the scale off.
            if (!button->isChecked())
                button->click();
        }
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(fold, &leave);
    }
    settle();
    RIRPianoScaleYAxisCalculator *calcY = m_state->scaleCalcY();
    // Read before the fallback below, so the result tells whether the scale was on without it,
    // even though it ends up on either way.
    followed = calcY && calcY->isMusicalScaleOn();
    if (calcY && !followed) {
        calcY->setMusicalScaleOn(true);
        if (PianoRollWidget *keys = m_view->pianoRollWidget())
            keys->setMusicalScale();
    }

    // The view settles its saved vision once shown; the demo's zoom and scroll come after.
    for (int round = 0; round < 2; ++round) {
        // Pending view events run first so that they cannot undo what follows. Zoom precedes
        // scroll because the y of a row depends on the scale factor, and the second round covers
        // changes that the first one set off.
        settle();
        if (calcY)
            m_view->setScaleY(calcY->minScaleFactor());
        // The y of semitone 94 is the top edge of row 93, which makes row 93 the first in sight.
        m_view->alignSemitoneToY(kTopRow + 1, 0);
    }
    if (PianoRollWidget *keys = m_view->pianoRollWidget()) {
        // The pointer over C4's key, as the key column learns it from a move.
        const QPointF at(50, calcY->getPaintYForSemitone(kHoverPitch)
                                 - calcY->semitoneHeight() / 2);
        QMouseEvent move(QEvent::MouseMove, at, keys->mapToGlobal(at), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(keys, &move);
        // Unlike the scale fallback, this one does not show in the return value.
        if (keys->hoverPitch() != kHoverPitch)
            keys->setHoverPitch(kHoverPitch);
        keys->update();
    }
    settle();
    return followed;
}

double PatternToolbarDemo::rowBottomY(int row) const
{
    // The key column's own y is the scene's y; the keys shot starts at the viewport's top.
    const PianoRollWidget *keys = m_view->pianoRollWidget();
    const RIRPianoScaleYAxisCalculator *calcY = m_state->scaleCalcY();
    if (!keys || !calcY)
        return 0;
    // With the column at -100, a paint y of 400 and the viewport at 30, the result is 270.
    return keys->y() + calcY->getPaintYForSemitone(row) - m_view->viewport()->y();
}

// The pixmap follows the device pixel ratio, so at ratio 2 it has twice the width and height of
// the logical rectangles in Layout. An unknown shot gives a null pixmap.
QPixmap PatternToolbarDemo::grab(Shot shot) const
{
    const Layout l = layout();
    switch (shot) {
    case ToolbarShot:
        return m_toolbar->grab();
    case KeysShot:
        return m_view->grab(l.keysRect);
    case ControlsShot:
        return m_view->grab(l.controlsRect);
    }
    return {};
}

// Parts that are absent keep their defaults, such as an empty rectangle or hover pitch -1. Toolbar
// rectangles count from the toolbar's corner, the keys and controls rectangles from the view's.
PatternToolbarDemo::Layout PatternToolbarDemo::layout() const
{
    Layout out;
    out.trackColour = m_track->color();
    const PatternEditToolbar::Ui &ui = m_toolbar->form();
    if (ui.patternColorLabel)
        out.colourStrip = rectIn(ui.patternColorLabel, m_toolbar);
    if (PatternToolBaseControl *tool = m_toolbar->currentMouseButton()) {
        out.checkedTool = rectIn(tool, m_toolbar);
        out.checkedToolName = tool->objectName();
    }
    if (ui.spbWidget) {
        out.gridControl = rectIn(ui.spbWidget, m_toolbar);
        out.gridText = ui.spbWidget->getSegmentPerBeatValue();
    }
    if (ui.noteLangWid) {
        out.langButton = rectIn(ui.noteLangWid, m_toolbar);
        out.langText = ui.noteLangWid->langLabel();
    }
    const RIRPianoScaleYAxisCalculator *calcY = m_state->scaleCalcY();
    out.scaleOn = calcY && calcY->isMusicalScaleOn();
    out.rowHeight = calcY ? calcY->semitoneHeight() : 0;
    const int top = m_view->viewport()->y();
    if (const PianoRollWidget *keys = m_view->pianoRollWidget()) {
        out.hoverPitch = keys->hoverPitch();
        out.keysRect = QRect(0, top, keys->width(), m_view->viewport()->height());
    }
    // Anchor for the other rows: with 10 px rows and row 93 at the very top this is 940, and row
    // 60 ends at 940 - 600 = 340.
    out.rowBottom0 = rowBottomY(0);
    QRect controls;
    for (const QWidget *w : {static_cast<const QWidget *>(m_view->muteControl()),
             static_cast<const QWidget *>(m_view->foldControl()),
             static_cast<const QWidget *>(m_view->moreMenu())}) {
        // Joining with the null starting rectangle yields the other one, so the result is the
        // smallest box around the controls that are not hidden.
        if (w && !w->isHidden())
            controls |= w->geometry();
    }
    out.controlsRect = controls;
    return out;
}

QString PatternToolbarDemo::shotName(Shot shot)
{
    switch (shot) {
    case ToolbarShot:
        return QStringLiteral("toolbar");
    case KeysShot:
        return QStringLiteral("keys");
    case ControlsShot:
        return QStringLiteral("controls");
    }
    return QString();
}

QString PatternToolbarDemo::shotPath(const QString &output, Shot shot)
{
    if (output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        // The extension is matched in either case and is four characters long: "out/a.PNG" becomes
        // "out/a_keys.png" for the keys shot.
        const QString base = output.left(output.size() - 4);
        return base + QLatin1Char('_') + shotName(shot) + QStringLiteral(".png");
    }
    return QDir(output).filePath(shotName(shot) + QStringLiteral(".png"));
}

QString PatternToolbarDemo::describe() const
{
    const Layout l = layout();
    // Each arg() fills the lowest number left, so the calls must keep the order of the
    // placeholders. The one with three strings fills %6 to %8 at once.
    return QStringLiteral("window %1x%2 ratio %3; toolbar %4x%5, tool %6, grid \"%7\", "
                          "language \"%8\"; keys %9x%10, row %11 px, scale %12, hover %13")
        .arg(m_window->width())
        .arg(m_window->height())
        .arg(m_window->devicePixelRatioF())
        .arg(m_toolbar->width())
        .arg(m_toolbar->height())
        .arg(l.checkedToolName, l.gridText, l.langText)
        .arg(l.keysRect.width())
        .arg(l.keysRect.height())
        .arg(l.rowHeight)
        .arg(l.scaleOn ? QStringLiteral("on") : QStringLiteral("off"))
        .arg(l.hoverPitch);
}
