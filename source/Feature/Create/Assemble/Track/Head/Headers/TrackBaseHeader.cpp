/*
 * Draws one track's header and turns mouse input on it into selection, mute, menu and drag
 * requests to TrackViewState. Signals from the state, the mixer and the level router lead to
 * update(), and paintEvent then reads track, selection and level afresh. A left press stores
 * m_pressPos, a long enough move starts a drag, and the release settles the selection. m_hovering
 * swaps the solo and record indicators for the inline controls, and an open mixer hides both.
 * Subclasses draw the middle through paintClientArea. The level router entry is tied to the
 * current track and has to change with it.
 */
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"

#include <QApplication>
#include <QDrag>
#include <QHashFunctions>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextOption>

#include <cmath>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/QPixmap/QPixmapHelper.h"
#include "Base/Core/QRect/QRectHelper.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Base/UIKit/ToolTip/CommonToolTipper.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackColorChooserWidgetAction.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderInlineControls.h"
#include "Feature/Create/Assemble/Track/Head/TrackHeadArea.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"
#include "Platform/FramelessHelper/WindowComposition.h"

namespace {

const QColor kBackground(0x20, 0x22, 0x26);
const QColor kSeparator(0x34, 0x37, 0x40);
const QColor kMutedFlag(100, 104, 118);
const QColor kAccent(0x90, 0x87, 0xF6);
const QColor kRecordRed(0xEB, 0x57, 0x57);
constexpr int kNameBottomMargin = 18;
constexpr int kNameSideMargin = 8;
constexpr int kIndicatorX = 73;
constexpr QPoint kInlineControlsPos {54, 14};

QPointF roundedPos(const QMouseEvent *event)
{
    // Hit tests and the drag distance work on whole pixels, so press, release and double click
    // round the position in the same way.
    return QPointF(event->position().toPoint());
}

// A transparent square of the indicator size at the ratio, ready for painting.
QPixmap blankIndicator(qreal ratio)
{
    const int side = qRound(TrackBaseHeader::kIndicatorSize.width() * ratio);
    QPixmap pixmap(side, side);
    // With the ratio set before painting, the callers can draw in logical units: a side of 10 at
    // ratio 1.5 has 15 device pixels but is still painted as 10.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

std::function<Qt::DropAction(QDrag *)> &dragExecutor()
{
    // One executor serves all headers. While it is empty, startDrag runs the drag through
    // QDrag::exec.
    static std::function<Qt::DropAction(QDrag *)> executor;
    return executor;
}

} // namespace

TrackBaseHeader::TrackBaseHeader(std::shared_ptr<BaseTrack> track, TrackViewState *state,
    RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_track(std::move(track))
    , m_scaleCalc(scaleCalc)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(kWidth, m_scaleCalc ? m_scaleCalc->trackHeight() : kWidth);

    // Compares with m_track when the signal arrives, not when it is connected, so the connections
    // stay right after setTrack gives the header another track.
    auto repaintForOwnTrack = [this](const std::shared_ptr<BaseTrack> &changed) {
        if (changed == m_track)
            update();
    };
    if (m_state) {
        connect(
            m_state, &TrackViewState::selectedTracksChanged, this, qOverload<>(&QWidget::update));
        connect(m_state, &TrackViewState::trackMuteChanged, this, repaintForOwnTrack);
        connect(m_state, &TrackViewState::trackColorChanged, this, repaintForOwnTrack);
        connect(m_state, &TrackViewState::trackDefaultLanguageChanged, this,
            [this](const std::shared_ptr<SingTrack> &changed) {
                if (changed == m_track)
                    update();
            });
        connect(m_state, &TrackViewState::trackViewNameMayChanged, this, repaintForOwnTrack);
    }
    // The engine reports levels from its own threads; the router queues them once for all
    // headers and meters instead of once per widget.
    m_levelRouter = TrackLevelRouter::instance();
    // The entry is made with the raw track pointer, and the destructor and setTrack must remove it
    // with that same pointer.
    if (m_levelRouter && m_track)
        m_levelRouter->add(this, m_track.get(), false);
    if (m_state) {
        connect(m_state, &TrackViewState::actionFocusChanged, this, qOverload<>(&QWidget::update));
        connect(m_state, &TrackViewState::mixerToggled, this, [this]() {
            syncInlineControlsVisibility();
            update();
        });
    }
    if (auto *create = CreateManager::instance()) {
        // The callback may run later than this constructor, when the state may be gone, so it
        // holds a guarded pointer and looks up the view only then.
        QPointer<TrackViewState> guardedState(m_state);
        create->runAfterMainStudioWidgetConstructed(this, [this, guardedState]() {
            TrackView *view = guardedState ? guardedState->view() : nullptr;
            if (view)
                connect(view, &TrackView::mixerRunFlagChanged, this, qOverload<>(&QWidget::update));
        });
    }

    // Without tracking, Qt sends moves only while a button is held, and hovering would not bring
    // up the inline controls.
    setMouseTracking(true);

    m_toolTipper = new CommonToolTipper(
        this, CommonToolTip::Delayed, CommonToolTip::Above, QString(), QString());
    // Picks the text and m_toolTipRect together; the rectangle predicate below reads that member,
    // so each branch that returns true has to set both. The mute flag is tested first and wins
    // over the name.
    m_toolTipper->setTriggerPred([this](QWidget *, const QPoint &pos) {
        if (isInMuteFlagArea(pos)) {
            m_toolTipper->setMainText(m_track && m_track->mute() ? tr("取消静音") : tr("静音"));
            m_toolTipRect = QRect(0, 0, kFlagSize, kFlagSize);
            return true;
        }
        // An elided name shows whole over the name.
        const QRect name = nameRect();
        // m_elidedName is what paintEvent last drew. When it equals the full name nothing was cut,
        // and no tool tip is needed.
        if (!m_track || m_elidedName == m_track->name() || !name.contains(pos))
            return false;
        m_toolTipper->setMainText(m_track->name());
        m_toolTipRect = name;
        return true;
    });
    m_toolTipper->setWidgetRectPred([this](QWidget *control) {
        // m_toolTipRect is in the header's coordinates; adding the global position of the header's
        // origin turns it into screen coordinates.
        return m_toolTipRect.translated(control->mapToGlobal(QPoint(0, 0)));
    });

    m_inlineControls = new TrackHeaderInlineControls(m_track, m_state, this);
    // No layout manages the controls, so their size is set by hand.
    m_inlineControls->resize(m_inlineControls->sizeHint());
    // A header that is never shown gets no resize event; the column still asks its rectangle.
    m_inlineControls->move(kInlineControlsPos);
    m_hovering = false;
    m_inlineControls->hide();
    update();
}

TrackBaseHeader::~TrackBaseHeader()
{
    // Runs while m_track is still alive, since members are destroyed only after this body; the
    // router needs the pointer it was given in add.
    if (m_levelRouter)
        m_levelRouter->remove(this, m_track.get());
}

QList<QPixmap> TrackBaseHeader::getIndicatorsToDraw()
{
    QList<QPixmap> indicators;
    // Hovering shows the inline controls in place of the indicators, and the open mixer shows
    // neither.
    if (isInMixer() || m_hovering || !m_track)
        return indicators;
    if (m_track->solo())
        indicators.append(getSoloIndicatorPixmap());
    if (m_track->record())
        indicators.append(getRecordIndicatorPixmap());
    return indicators;
}

QSize TrackBaseHeader::sizeHint() const
{
    return QSize(kWidth, m_scaleCalc ? m_scaleCalc->trackHeight() : height());
}

void TrackBaseHeader::setTrack(std::shared_ptr<BaseTrack> track)
{
    // Has to come before the assignment: afterwards m_track names the new track, and the entry of
    // the old one could not be found by its pointer.
    if (m_levelRouter)
        m_levelRouter->remove(this, m_track.get());
    m_track = std::move(track);
    if (m_levelRouter && m_track)
        m_levelRouter->add(this, m_track.get(), false);
}

int TrackBaseHeader::trackID() const
{
    Project *project = Project::instance();
    // Gives -1 without a project; the shift range in mouseReleaseEvent drops such an index by its
    // bounds check.
    return project ? project->getTrackIndex(m_track) : -1;
}

bool TrackBaseHeader::isInMixer() const
{
    return m_state && m_state->isMixerOpen();
}

void TrackBaseHeader::updateMouseHovering(bool hovering)
{
    m_hovering = hovering;
    syncInlineControlsVisibility();
    update();
}

bool TrackBaseHeader::isInControlRect(const QPoint &pos) const
{
    return m_inlineControls && m_inlineControls->geometry().contains(pos);
}

void TrackBaseHeader::resetDragState()
{
    // The point (0, 0) stands for "no press": mouseMoveEvent starts no drag while m_pressPos holds
    // it.
    m_pressPos = QPointF(0, 0);
    m_isDragSrc = false;
}

void TrackBaseHeader::toggleTrackConfigPanelVisibility(bool ensureShown)
{
    CreateManager *create = CreateManager::instance();
    MainStudioWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    if (!studio) {
        qov_assert_online("CreateManager::instance()->getMainStudioWidget()", __FILE__, __LINE__);
        return;
    }
    studio->toggleTrackConfigPanelVisibility(ensureShown);
}

double TrackBaseHeader::mixerRunValue() const
{
    TrackView *view = m_state ? m_state->view() : nullptr;
    return view ? view->mixerRunFlag() : 0.0;
}

double TrackBaseHeader::headSize() const
{
    return MathUtils::LineLerp(32.0, 44.0, mixerRunValue());
}

double TrackBaseHeader::headTop() const
{
    return MathUtils::LineLerp(18.0, 22.0, mixerRunValue());
}

QPolygonF TrackBaseHeader::getFullFlagTriangle()
{
    // A right triangle in the top left corner, with both legs kFlagSize long. It is the painted
    // flag and also the hit area for muting.
    return QPolygonF({QPointF(0, 0), QPointF(kFlagSize, 0), QPointF(0, kFlagSize)});
}

bool TrackBaseHeader::isInMuteFlagArea(const QPointF &pos)
{
    return getFullFlagTriangle().containsPoint(pos, Qt::OddEvenFill);
}

double TrackBaseHeader::getFlagLevelHeight(float level)
{
    // Maps a linear level to a height on a decibel scale. Level 1.0 is 0 dB and gives 70/76, about
    // 92 % of kFlagSize; 0.1 is -20 dB and gives 50/76, about 66 %; the flag is full near level
    // 2.0. The floor of -30 is what the formula yields at 0.00001, so there is no jump, and it
    // keeps log10 away from zero. Levels under about -70 dB give a negative height.
    const double mean = level;
    const double db = mean > 0.00001 ? 20.0 * std::log10(mean) + 70.0 : -30.0;
    return double(float(db / 76.0)) * kFlagSize;
}

QPolygonF TrackBaseHeader::getFlagTriangleForHeight(int height)
{
    // Fills the flag from its lower corner upwards: a height of 10 gives a top edge 10 long,
    // ending on the flag's slanted side. A negative height puts the points at x 0 or less, outside
    // the widget, so a silent track shows no level.
    const double b = kFlagSize - height;
    return QPolygonF(
        {QPointF(0, b), QPointF(kFlagSize - b, b), QPointF(0, kFlagSize), QPointF(0, b)});
}

QPolygonF TrackBaseHeader::getFlagTriangle(float level)
{
    return getFlagTriangleForHeight(int(getFlagLevelHeight(level)));
}

QRect TrackBaseHeader::nameRect() const
{
    const int nameHeight = QFontMetrics(nameFont()).height();
    // Anchored to the bottom edge: with a height of 88 and a font 14 high, the name starts at 88 -
    // 18 - 14 = 56.
    return QRect(0, height() - kNameBottomMargin - nameHeight, width(), nameHeight);
}

QRectF TrackBaseHeader::clientRect() const
{
    // With the mixer open the client area takes the full height; otherwise it ends where
    // nameRect() begins.
    if (isInMixer())
        return QRectF(0, 0, width(), height());
    const int nameHeight = QFontMetrics(nameFont()).height();
    return QRectF(0, 0, width(), height() - kNameBottomMargin - nameHeight);
}

size_t TrackBaseHeader::generateSoloIndicatorPixmapHash() const
{
    // The key must cover whatever changes the picture. Here that is only the pixel ratio; a
    // drawing that depends on more needs it in the hash, or a stale pixmap is returned.
    return qHash(devicePixelRatioF());
}

size_t TrackBaseHeader::generateRecordIndicatorPixmapHash() const
{
    return qHash(devicePixelRatioF());
}

QPixmap TrackBaseHeader::getSoloIndicatorPixmap()
{
    const size_t key = generateSoloIndicatorPixmapHash();
    // The null check makes the first call draw even if the fresh hash happens to equal the key's
    // starting value.
    if (key == m_soloIndicatorKey && !m_soloIndicator.isNull())
        return m_soloIndicator;
    QPixmap pixmap = blankIndicator(devicePixelRatioF());
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    const QRectF square(QPointF(0, 0), kIndicatorSize);
    painter.drawRoundedRect(square, 2, 2);
    QFont font = QApplication::font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(square, Qt::AlignCenter, QStringLiteral("S"));
    // Painting has to be finished before the pixmap is copied into the cache.
    painter.end();
    m_soloIndicator = pixmap;
    m_soloIndicatorKey = key;
    return m_soloIndicator;
}

QPixmap TrackBaseHeader::getRecordIndicatorPixmap()
{
    const size_t key = generateRecordIndicatorPixmapHash();
    // Cached like the solo indicator, under a key of its own, so moving to a screen with another
    // ratio redraws each of them once.
    if (key == m_recordIndicatorKey && !m_recordIndicator.isNull())
        return m_recordIndicator;
    QPixmap pixmap = blankIndicator(devicePixelRatioF());
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 76));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), kIndicatorSize), 2, 2);
    painter.setBrush(kRecordRed);
    painter.drawEllipse(QRectF(3, 3, 7, 7));
    painter.end();
    m_recordIndicator = pixmap;
    m_recordIndicatorKey = key;
    return m_recordIndicator;
}

const QFont &TrackBaseHeader::nameFont()
{
    // Built once from the application font at the first call, so that call needs a living
    // QApplication, and a later change of the application font does not reach the names.
    static const QFont font = [] {
        QFont f = QApplication::font();
        f.setPixelSize(11);
        return f;
    }();
    return font;
}

void TrackBaseHeader::showContextMenu(QMouseEvent *event)
{
    // An entry may delete this header's track, and with it the header and the menu, before
    // exec returns.
    QPointer<QMenu> menu(createContextMenu());
    // Blocks until the menu closes. After it, only the guarded local may be touched, as this
    // header may no longer exist.
    menu->exec(event->globalPosition().toPoint());
    if (menu)
        menu->deleteLater();
}

QMenu *TrackBaseHeader::createContextMenu()
{
    auto *menu = new CommonMenu(this);
    if (SystemMenuCenter *center = SystemMenuCenter::instance()) {
        for (auto type : {SystemMenuAction::Copy, SystemMenuAction::Paste, SystemMenuAction::Clone,
                 SystemMenuAction::Cut, SystemMenuAction::Delete}) {
            // Entries for which the center returns no action are left out.
            if (QAction *action = center->createAction(type, menu))
                menu->addAction(action);
        }
    }
    menu->addSeparator();

    // The Double and language entries work on the sing tracks in the selection, whereas mute and
    // solo below work on this header's track alone.
    QList<std::shared_ptr<SingTrack>> singTracks;
    if (m_state) {
        for (const auto &selected : m_state->selectedTracks()) {
            if (selected && selected->type() == TrackTypeNS::Sing)
                singTracks.append(std::static_pointer_cast<SingTrack>(selected));
        }
    }
    if (!singTracks.isEmpty() && m_state) {
        if (QAction *doubleAction = m_state->createDoubleAction(singTracks, menu))
            menu->addAction(doubleAction);
        menu->addSeparator();
    }

    // The entries capture these copies and not this, so they do not depend on the header. The
    // shared pointer keeps the track alive as long as the connections exist, and the state is
    // checked again when an entry is triggered.
    const std::shared_ptr<BaseTrack> track = m_track;
    QPointer<TrackViewState> state(m_state);
    QAction *mute = menu->addAction(track && track->mute() ? tr("解除静音") : tr("静音"));
    connect(mute, &QAction::triggered, menu, [state, track]() {
        if (state)
            state->processMuteActionTrigger(track);
    });
    QAction *solo = menu->addAction(track && track->solo() ? tr("解除独奏") : tr("独奏"));
    solo->setShortcut(QKeySequence(Qt::Key_S));
    solo->installEventFilter(menu);
    connect(solo, &QAction::triggered, menu, [state, track]() {
        if (state)
            state->processSoloActionTrigger(track);
    });
    menu->addSeparator();

    if (!singTracks.isEmpty()) {
        menu->addSeparator();
        auto *languages = new CommonMenu(tr("默认音符语言"), menu);
        for (LanguageNS::Language language : getAllLanguageList()) {
            QAction *entry = languages->addAction(getLanguageFullName(language));
            // A language can be chosen only when the singer of every selected sing track supports
            // it; one that does not is enough to grey it out.
            bool supported = true;
            for (const auto &singTrack : singTracks)
                supported = supported && singTrack->singer().supportLanguages().contains(language);
            entry->setEnabled(supported);
            connect(entry, &QAction::triggered, menu, [state, singTracks, language]() {
                if (!state)
                    return;
                // One parent command groups the changes of the tracks, so a single undo takes back
                // the language of them all.
                auto *parent = new QUndoCommand();
                for (const auto &singTrack : singTracks)
                    new TrackLanguageCommand(
                        state, singTrack, singTrack->defaultLanguage(), language, parent);
                // The stack takes ownership on push. If nothing is pushed, the parent is deleted
                // here, and its children go with it.
                if (parent->childCount() > 0 && RIRUndoStack::instance())
                    RIRUndoStack::instance()->push(parent);
                else
                    delete parent;
            });
        }
        menu->addMenu(languages);
    }
    menu->addSeparator();

    QAction *insert = menu->addAction(tr("下方新建空轨道"));
    insert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(insert, &QAction::triggered, menu, [state]() {
        // The view and its head area are looked up when the entry is triggered, and a missing one
        // makes the entry do nothing.
        TrackView *view = state ? state->view() : nullptr;
        if (TrackHeadArea *area = view ? view->thWidget() : nullptr)
            area->insertEmptyTrackBelowSelectedTracks();
    });
    menu->addSeparator();

    menu->addAction(new TrackColorChooserWidgetAction(m_state, m_track, menu));
    return menu;
}

void TrackBaseHeader::setDragExecutorForTest(std::function<Qt::DropAction(QDrag *)> executor)
{
    dragExecutor() = std::move(executor);
}

void TrackBaseHeader::mousePressEvent(QMouseEvent *event)
{
    // An ignored press goes on to the parent widget.
    if (event->button() == Qt::MiddleButton) {
        event->ignore();
        return;
    }
    const QPointF pos = roundedPos(event);
    // Stored before the flag test below, so a press on the mute flag can also begin a drag.
    if (event->button() == Qt::LeftButton)
        m_pressPos = pos;
    if (isInMuteFlagArea(pos) || !m_state)
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Selects on press only if the track is not selected yet. With tracks 1, 2 and 3 selected,
    // pressing on 2 keeps all three, so they can be dragged together; a plain release then narrows
    // the selection to 2. Ctrl, and Shift with an anchor, are left to the release.
    if (!m_state->isTrackSelected(m_track) && !(modifiers & Qt::ControlModifier)
        && (!(modifiers & Qt::ShiftModifier) || m_state->lastSingleSelectTriggeredTrackID() == -1))
        m_state->setSelectedTracks({m_track});
}

void TrackBaseHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // Comes before the early returns below, so that no button leaves an old press position behind.
    resetDragState();
    const QPointF pos = roundedPos(event);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->button()) {
    case Qt::RightButton:
        // A right click inside a selection keeps it, so the menu can act on several tracks;
        // outside it, the clicked track becomes the selection first, because createContextMenu
        // reads the selection.
        if (m_state && !m_state->isTrackSelected(m_track) && !(modifiers & Qt::ControlModifier))
            m_state->setSelectedTracks({m_track});
        if (ActionFocus *focus = ActionFocus::instance()) {
            if (focus->currentFocus() != ActionFocus::Track)
                focus->grabFocus(ActionFocus::Track);
        }
        showContextMenu(event);
        return;
    case Qt::MiddleButton:
        event->ignore();
        return;
    case Qt::LeftButton:
        break;
    default:
        return;
    }
    if (!m_state)
        return;
    // The flag takes the click whatever the modifiers are, and leaves selection and anchor as they
    // were.
    if (isInMuteFlagArea(pos)) {
        m_state->processMuteButtonClick(m_track);
        return;
    }
    const bool shift = modifiers & Qt::ShiftModifier;
    const std::shared_ptr<BaseTrack> anchor = m_state->lastSingleSelectTriggeredTrack();
    // Shift selects the span from the anchor to this track in either direction: anchor 5 and own
    // index 2 give 2, 3, 4, 5. It returns without moving the anchor, so the next Shift click
    // measures from the same track.
    if (shift && anchor && anchor != m_track) {
        Project *project = Project::instance();
        const int count = project ? project->trackCount() : 0;
        const int own = trackID();
        const int anchorIndex = m_state->lastSingleSelectTriggeredTrackID();
        QList<int> range;
        for (int i = std::min(own, anchorIndex); i <= std::max(own, anchorIndex); ++i) {
            // Drops the -1 of a track or anchor that has no index.
            if (i >= 0 && i < count)
                range.append(i);
        }
        m_state->setSelectedTrackIDs(range);
        return;
    }
    // Other clicks make this track the new anchor, and so does a Shift click when there is no
    // anchor yet.
    if (!(shift && m_state->lastSingleSelectTriggeredTrackID() != -1))
        m_state->setLastSingleSelectTriggeredTrack(m_track);
    // Ctrl toggles this track alone. When that empties the selection the anchor is cleared too, or
    // a later Shift click would span from a track that is no longer selected.
    if (modifiers & Qt::ControlModifier) {
        m_state->setTrackSelected(m_track, !m_state->isTrackSelected(m_track));
        if (!m_state->haveSelectedTracks())
            m_state->setLastSingleSelectTriggeredTrackID(-1);
        return;
    }
    m_state->setSelectedTracks({m_track});
}

void TrackBaseHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !isInMuteFlagArea(roundedPos(event)))
        toggleTrackConfigPanelVisibility(false);
}

void TrackBaseHeader::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // While a button is held Qt keeps sending moves from outside the widget, so the position has
    // to be checked.
    m_hovering = rect().contains(pos);
    syncInlineControlsVisibility();
    update();

    // The press went on to the column, but the moves come here: pass them on too, so a
    // middle drag scrolls from wherever it starts.
    if (event->buttons() & Qt::MiddleButton)
        event->ignore();
    if (m_pressPos == QPointF(0, 0))
        return;
    // The distance is the sum of both axes: with a start distance of 10, moving by 6 and 5 starts
    // a drag, by 5 and 5 does not.
    const QPointF delta = QPointF(pos) - m_pressPos;
    if (std::abs(delta.x()) + std::abs(delta.y()) > QApplication::startDragDistance())
        startDrag(pos);
}

void TrackBaseHeader::startDrag(const QPoint &hotSpot)
{
    auto *drag = new QDrag(this);
    // With the mixer open the drag carries an invisible image; otherwise it shows a copy of this
    // header at 20 % opacity.
    if (isInMixer()) {
        FramelessHelper::WindowComposition::setInvisibleDragImage(drag, QSize(1, 1), 1.0, hotSpot);
    } else {
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels with the ratio set, so the picture stays sharp on scaled screens
        // while hotSpot remains in logical units.
        QPixmap picture(qRound(width() * ratio), qRound(height() * ratio));
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        const QPixmap own = grab();
        QPainter painter(&picture);
        painter.setOpacity(0.2);
        painter.drawPixmap(QPointF(0, 0), own);
        painter.end();
        drag->setPixmap(picture);
        drag->setHotSpot(hotSpot);
    }

    // Marked as this process's own, so the header column trusts the indexes.
    drag->setMimeData(TrackViewState::createTrackIndexesMimeData(
        m_state ? m_state->selectedTrackIDs() : QList<int>()));

    // The drag cursor tells the actions apart: the normal one for a move, the clone one for a
    // copy.
    const QCursor anchor
        = CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this);
    drag->setDragCursor(
        QPixmapHelper::croppedPixmap(anchor.pixmap(), QPointF(anchor.hotSpot())), Qt::MoveAction);
    const QCursor clone
        = CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Clone, this);
    drag->setDragCursor(
        QPixmapHelper::croppedPixmap(clone.pixmap(), QPointF(clone.hotSpot())), Qt::CopyAction);

    // Stays true while the drag runs, as the call below returns only when it has ended.
    m_isDragSrc = true;
    // The drop may remove this header's row; only a living header resets itself.
    QPointer<TrackBaseHeader> self(this);
    if (dragExecutor())
        dragExecutor()(drag);
    else
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (self)
        resetDragState();
}

void TrackBaseHeader::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovering = false;
    syncInlineControlsVisibility();
    update();
}

void TrackBaseHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // QWidget can deliver a resize before the constructor has made the controls.
    if (m_inlineControls)
        m_inlineControls->move(kInlineControlsPos);
}

void TrackBaseHeader::syncInlineControlsVisibility()
{
    // Has to be called after each change of m_hovering or of the mixer state, since nothing else
    // here shows the controls.
    if (m_inlineControls)
        m_inlineControls->setVisible(!isInMixer() && m_hovering);
}

void TrackBaseHeader::onLevelUpdated(const RIRAudioGraphModelUtils::RMSLevel &level)
{
    onTrackLevelUpdated(level.left, level.right);
}

void TrackBaseHeader::onTrackLevelUpdated(float left, float right)
{
    // Levels arrive often, so a repaint is asked for only when the height changes by a whole
    // pixel. The cut to int matches getFlagTriangle, so skipped updates would have drawn the same
    // triangle.
    const int height = int(getFlagLevelHeight((left + right) * 0.5f));
    if (height != m_flagLevelHeight) {
        m_flagLevelHeight = height;
        update();
    }
}

bool TrackBaseHeader::anyTrackSoloed() const
{
    Project *project = Project::instance();
    if (!project)
        return false;
    // The null test keeps an empty track pointer from being dereferenced.
    return project->findTrackIf([](std::shared_ptr<BaseTrack> track) {
        return track && track->solo();
    }) != nullptr;
}

void TrackBaseHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // True only with both a state and a track; the focus frame at the end uses m_state without
    // another check because of this.
    const bool selected = m_state && m_track && m_state->isTrackSelected(m_track);
    const QColor trackColor = m_track ? m_track->color() : kBackground;

    if (selected) {
        // The track colour at 30 % is blended with the background into one fill colour.
        QColor tint = trackColor;
        tint.setAlphaF(0.3f);
        painter.fillRect(rect(), TimelineUtils::blendAlphaRgb(tint, kBackground));
    } else {
        painter.fillRect(rect(), kBackground);
    }
    // Drawn before antialiasing is turned on, which keeps the line crisp.
    painter.setPen(kSeparator);
    const QRectF border = QRectHelper::rectForDrawingBorder(this);
    painter.drawLine(border.bottomLeft(), border.bottomRight());

    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);

    // The name is elided again only when name, font or width changed.
    const QFont &font = nameFont();
    const QFontMetrics metrics(font);
    const QString name = m_track ? m_track->name() : QString();
    // The margin is taken off once for both sides: a width of 88 leaves 80 for the name.
    const size_t key = qHashMulti(0, name, font, w - kNameSideMargin);
    if (key != m_nameKey) {
        m_elidedName = metrics.elidedText(name, Qt::ElideMiddle, int(w - kNameSideMargin));
        m_nameText.setText(m_elidedName);
        // Plain text makes a name that contains markup appear literally; QStaticText would
        // otherwise detect rich text by itself.
        m_nameText.setTextFormat(Qt::PlainText);
        m_nameText.setTextWidth(kWidth);
        m_nameText.setTextOption(QTextOption(Qt::AlignCenter));
        m_nameKey = key;
    }
    painter.setFont(font);
    painter.setOpacity(1.0);
    // The name fades out as the mixer opens: a run value of 0.25 leaves it at 75 % alpha.
    painter.setPen(MathUtils::Alpha(QColor(Qt::white), float(1.0 - mixerRunValue())));
    painter.drawStaticText(nameRect().topLeft(), m_nameText);
    painter.setPen(Qt::NoPen);

    // The subclass draws with this same painter. An override has to restore opacity, transform and
    // clipping, because the steps below set only pen and brush before drawing the flag.
    paintClientArea(clientRect(), &painter);

    double y = 2;
    for (const QPixmap &indicator : getIndicatorsToDraw()) {
        painter.drawPixmap(QPointF(kIndicatorX, y), indicator);
        // Stacks the indicators with gaps of 2, in logical units: one 13 high at y 2 puts the next
        // at 17.
        y = int(y + indicator.deviceIndependentSize().height()) + 2;
    }

    painter.setPen(Qt::NoPen);
    QColor flagColor = trackColor;
    // Mute outranks solo: a muted track is grey, and an audible one without solo is dimmed while
    // another track is soloed. anyTrackSoloed comes last in the test because it searches the
    // project's tracks.
    if (m_track && m_track->mute()) {
        flagColor = kMutedFlag;
    } else if (m_track && !m_track->solo() && anyTrackSoloed()) {
        flagColor.setAlphaF(0.3f);
    }
    painter.setBrush(flagColor);
    painter.drawPolygon(getFullFlagTriangle());

    RIRAudioGraphModelUtils::RMSLevel level;
    if (auto *model = RIRAudioGraphModel::instance())
        level = model->getTrackLevel(m_track);
    const float mean = (level.left + level.right) * 0.5f;
    painter.setBrush(Qt::white);
    // Half-transparent white lets the flag colour show through the level.
    painter.setOpacity(0.5);
    painter.drawPolygon(getFlagTriangle(mean));

    if (selected && m_state->trackHasFocus()) {
        painter.setOpacity(1.0);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the outline, so the rectangle starts at 1 to keep the
        // whole stroke inside: at a width of 88 it runs from 1 to 86 and covers 0 to 87.
        painter.drawRect(QRectF(QPointF(1, 1), QPointF(w - 2, h - 2)));
    }
}
