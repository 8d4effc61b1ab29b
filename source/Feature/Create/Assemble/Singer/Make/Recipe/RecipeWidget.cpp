/*
 * Lays out the voice-mix editor and keeps it in step with the mix of one track. syncSingerMixInfo
 * stores the track and fills the parts; from then on, requests from the seed area, the name field
 * and the avatar become undo commands that carry the mix's flags before and after the edit. The
 * title bar is read back from the track by syncInfoState, not remembered here. Saving either
 * overwrites the mix's library entry at once or opens a dialog whose answer arrives by signal.
 * Work that depends on settled geometry, such as the scroll bar and the blurred strip, is put off
 * by a short timer or until the widget is shown.
 */
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeWidget.h"

#include <QFrame>
#include <QGraphicsBlurEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QUndoCommand>
#include <QVBoxLayout>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/Core/Scroll/AnimationScrollArea.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeClickToEditWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeHScrollBar.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeLeftWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveDialog.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedsContentWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

namespace {

// Long enough for a pending layout pass to run first; the single shots that use it read scroll bar
// visibility or grab the strip, which are stale before that.
constexpr int kLayoutDelayMs = 20;
constexpr int kDragScrollStep = 7;
// The grab under the left column: its width and height, from y 2 of the seed area.
constexpr int kBlurGrabWidth = 80;
constexpr int kBlurGrabHeight = 300;
// The blur label sits at y 34, the title bar is 32 high, so the grab starts 34 - 32 = 2 px down in
// the seed area to line up with what it covers.
constexpr int kBlurGrabTop = 2;

const char *const kMixCreatedNotification = "TrackConfigSingerMixCreatedNotification";

const QString kNameLabelStyle
    = QStringLiteral("font-style:normal;font-weight:510;font-size:13px;line-height:16px;");

// Qt reads an eight-digit colour as alpha first, so #80202226 is the same dark tone at about half
// opacity, used for a name that is not the mix's own.
QString nameLabelStyle(bool ownName)
{
    return kNameLabelStyle
        + (ownName ? QStringLiteral("color:#202226;") : QStringLiteral("color:#80202226;"));
}

// The selectors match object names set in buildForm. Renaming a widget there silently drops its
// rules here, since nothing checks the strings at build time.
const QString kFormStyle = QStringLiteral(
    "#scrollArea{background-color:#202226;}"
    "#scrollArea QScrollBar:horizontal{height:11px;background:transparent;"
    "padding:0px 4px 3px 4px;margin:0px;border:none;}"
    "#scrollArea QScrollBar::handle:horizontal{background:#202226;"
    "border:1px solid transparent;border-radius:4px;}"
    "#scrollArea QScrollBar::add-line:horizontal,#scrollArea QScrollBar::sub-line:horizontal"
    "{width:0px;height:0px;border:none;background:none;}"
    "#scrollArea QScrollBar::add-page:horizontal,#scrollArea QScrollBar::sub-page:horizontal"
    "{background:none;}"
    "#changedLabel{font-size:13px;font-weight:510;color:#202226;}"
    "#saveAsBtn,#saveBtn{background:transparent;border:none;color:#202226;font-weight:560;"
    "font-size:13px;}"
    "#saveAsBtn:pressed,#saveBtn:pressed,#saveAsBtn:disabled,#saveBtn:disabled"
    "{color:#80202226;}");

QFrame *frame(const char *name, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

// An id without a library entry gives an empty list, so callers need not check that the entry
// still exists.
QList<QString> labelsOfSaved(qint64 id)
{
    const std::shared_ptr<MixSinger> saved = MixSingerLibrary::library()->getSinger(id);
    return saved ? saved->labels() : QList<QString>();
}

} // namespace

RecipeWidget::RecipeWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RecipeWidget"));
    setFocusPolicy(Qt::StrongFocus);
    // The order matters: connectParts and the calls on m_name below use the child pointers that
    // buildForm fills in.
    buildForm();
    connectParts();

    m_name->setLineEditMaxLength(30);
    m_name->setIsFixedSize(false);
    m_name->setDblClk(true);
    m_name->setLabelText(QStringLiteral("Unsaved Singer"));
    m_name->setLineEditStyle(QStringLiteral(
        "background-color: black;border: 1px solid white;color: white;selection-color: "
        "black;selection-background-color: white;font-weight: 510;font-size: 13px;"
        "line-height: 16px;"));
    m_name->setLabelStyle(nameLabelStyle(false));
    // The model answers an edit by a reload, which sets the label.
    m_name->setNeedSetText(false);
    // Save-as has no meaning before there is a library entry; syncInfoState shows it once the mix
    // is Saved or Changed.
    m_saveAsBtn->hide();
    m_hScrollBar->hide();

    updateBlurRadius();
    // The widget is not visible yet, so this only marks the grab as pending and the first
    // showEvent makes it.
    refreshBlur(0);
}

RecipeWidget::~RecipeWidget()
{
    // The dialogs are created without a parent, so Qt's parent ownership does not cover them. The
    // QPointers read null if a dialog is already gone, and deleting null does nothing.
    delete m_saveDialog.data();
    delete m_saveAsDialog.data();
}

TrackViewState *RecipeWidget::trackState() const
{
    return m_state.data();
}

MakeSingerSaveDialog *RecipeWidget::saveDialog() const
{
    return m_saveDialog.data();
}

MakeSingerSaveDialog *RecipeWidget::saveAsDialog() const
{
    return m_saveAsDialog.data();
}

void RecipeWidget::buildForm()
{
    // Before any child: a style sheet set later styles every child again.
    setStyleSheet(kFormStyle);
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);

    m_mainWid = new QWidget(this);
    m_mainWid->setObjectName(QStringLiteral("rwMainWid"));
    m_mainWid->setAttribute(Qt::WA_StyledBackground);
    verticalLayout->addWidget(m_mainWid);
    auto *verticalLayout2 = new QVBoxLayout(m_mainWid);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setContentsMargins(0, 0, 0, 0);
    verticalLayout2->setSpacing(0);

    QFrame *titleFrame = frame("rwTitleFrame", m_mainWid);
    titleFrame->setFixedHeight(32);
    verticalLayout2->addWidget(titleFrame);
    auto *horizontalLayout4 = new QHBoxLayout(titleFrame);
    horizontalLayout4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout4->setContentsMargins(10, 0, 8, 0);

    QFrame *titleLeft = frame("titleLeftFrame", titleFrame);
    horizontalLayout4->addWidget(titleLeft, 1);
    auto *horizontalLayout5 = new QHBoxLayout(titleLeft);
    horizontalLayout5->setObjectName(QStringLiteral("horizontalLayout_5"));
    horizontalLayout5->setContentsMargins(0, 0, 2, 0);
    horizontalLayout5->setSpacing(0);
    QFrame *nameFrame = frame("nameFrame", titleLeft);
    // The fixed width keeps the place of the "*" when the mark is hidden, so the name does not
    // shift sideways as the mix goes between Saved and Changed.
    nameFrame->setFixedWidth(6);
    auto *nameFrameLayout = new QHBoxLayout(nameFrame);
    nameFrameLayout->setContentsMargins(0, 0, 0, 0);
    m_changedLabel = new QLabel(QStringLiteral("*"), nameFrame);
    m_changedLabel->setObjectName(QStringLiteral("changedLabel"));
    m_changedLabel->setAlignment(Qt::AlignCenter);
    nameFrameLayout->addWidget(m_changedLabel, 0, Qt::AlignCenter);
    horizontalLayout5->addWidget(nameFrame);
    m_name = new RecipeClickToEditWidget(titleLeft);
    m_name->setObjectName(QStringLiteral("mixSingerNameWid"));
    horizontalLayout5->addWidget(m_name, 1);

    QFrame *btnFrame = frame("rwTitleBtnFrame", titleFrame);
    horizontalLayout4->addWidget(btnFrame);
    auto *horizontalLayout2 = new QHBoxLayout(btnFrame);
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout2->setSpacing(12);
    m_saveAsBtn = new QPushButton(tr("另存为"), btnFrame);
    m_saveAsBtn->setObjectName(QStringLiteral("saveAsBtn"));
    m_saveBtn = new QPushButton(tr("保存"), btnFrame);
    m_saveBtn->setObjectName(QStringLiteral("saveBtn"));
    for (QPushButton *button : {m_saveAsBtn, m_saveBtn}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        horizontalLayout2->addWidget(button);
    }

    QFrame *btmFrame = frame("rwBtmFrame", m_mainWid);
    verticalLayout2->addWidget(btmFrame, 1);
    auto *horizontalLayout3 = new QHBoxLayout(btmFrame);
    horizontalLayout3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout3->setContentsMargins(1, 0, 1, 1);
    horizontalLayout3->setSpacing(0);
    auto *recipeRWidget = new QWidget(btmFrame);
    recipeRWidget->setObjectName(QStringLiteral("recipeRWidget"));
    horizontalLayout3->addWidget(recipeRWidget);
    auto *verticalLayout3 = new QVBoxLayout(recipeRWidget);
    verticalLayout3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout3->setContentsMargins(0, 0, 0, 0);
    verticalLayout3->setSpacing(0);

    m_scrollArea = new AnimationScrollArea(recipeRWidget);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setWidgetResizable(true);
    m_seeds = new RecipeSeedsContentWidget();
    // Only a starting size: with setWidgetResizable(true) the scroll area resizes its content
    // itself. setWidget below also takes ownership, which is why the seed area is made without a
    // parent.
    m_seeds->setGeometry(0, 0, 397, 266);
    m_scrollArea->setWidget(m_seeds);
    verticalLayout3->addWidget(m_scrollArea);

    // Keeps the native bar clear of the left column.
    auto *placeholder = new QWidget();
    // The width of 83 is also the x at which placeScrollBar starts the custom bar; change both
    // together.
    placeholder->setFixedSize(83, 10);
    auto *placeholderLayout = new QVBoxLayout(placeholder);
    placeholderLayout->setContentsMargins(0, 0, 0, 0);
    placeholderLayout->addSpacerItem(
        new QSpacerItem(83, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    m_scrollArea->addScrollBarWidget(placeholder, Qt::AlignLeft);

    // A child of the panel and not of the scroll area, so it stays put while the strip scrolls.
    // Siblings stack in order of creation, which places it above the strip and below the left
    // column made next.
    m_blurLabel = new QLabel(this);
    m_blurLabel->setObjectName(QStringLiteral("blurLabel"));
    m_blurLabel->setGeometry(5, 34, 74, 300);
    m_blurLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_blur = new QGraphicsBlurEffect(m_blurLabel);
    m_blurLabel->setGraphicsEffect(m_blur);

    m_left = new RecipeLeftWidget(this);
    m_left->setGeometry(1, 32, 79, 317);

    m_hScrollBar = new RecipeHScrollBar(m_scrollArea->horizontalScrollBar());
    // Belongs to the panel but to no layout, so placeScrollBar has to set its geometry on each
    // resize and show.
    m_hScrollBar->setParent(this);
    m_hScrollBar->setObjectName(QStringLiteral("recipeHScrollBar"));
}

// Called once, after buildForm. The first connections keep the display in step and pass signals
// on; the later ones turn each request into an undo step. In those, the inner lambdas capture by
// reference, which holds because pushStep runs them before it returns.
void RecipeWidget::connectParts()
{
    QScrollBar *bar = m_scrollArea->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &RecipeWidget::refreshBlur);
    connect(m_seeds, &RecipeSeedsContentWidget::selectedSeedsUpdated, this,
        &RecipeWidget::handleSelectedSeedsUpdated);
    connect(m_seeds, &RecipeSeedsContentWidget::scrollContents, this,
        [this](QWheelEvent *event) { m_scrollArea->baseWheelEvent(event); });
    connect(m_seeds, &RecipeSeedsContentWidget::voiceSeedDropComplete, this, [this] {
        if (m_seeds->getRecipeSeedsCount() > 0 && !m_left->getIsEnabled())
            handleRecipeEmptyOrNot(true, false);
        // The scroll range has not grown for the new seed at this point, so the jump to the end is
        // left to the rangeChanged handler below.
        m_scrollToEnd = true;
    });
    connect(m_seeds, &RecipeSeedsContentWidget::recipeSeedsRemoved, this,
        &RecipeWidget::recipeSeedsRemoved);
    connect(m_seeds, &RecipeSeedsContentWidget::recipeSeedsAdded, this,
        &RecipeWidget::recipeSeedsAdded);
    connect(m_seeds, &RecipeSeedsContentWidget::seedDragging, this, &RecipeWidget::seedDragging);
    // The flag makes the jump happen once per drop. If the maximum grows from 0 to 160 after a
    // drop, the bar goes to 160; a later range change, for instance from a resize, leaves the
    // user's position alone.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        resyncScrollBarLater();
        if (m_scrollToEnd) {
            bar->setValue(maximum);
            m_scrollToEnd = false;
        }
    });
    connect(m_left, &RecipeLeftWidget::recipeCopied, m_seeds,
        &RecipeSeedsContentWidget::handleRecipeLeftCopied);
    connect(m_left, &RecipeLeftWidget::recipePasted, m_seeds,
        &RecipeSeedsContentWidget::handleRecipeLeftPasted);

    connect(m_seeds, &RecipeSeedsContentWidget::recipeSeedCompChanged, this,
        [this](const QList<SingerCompositionInfo> &from, const QList<SingerCompositionInfo> &to) {
            pushStep([&](QUndoCommand *parent) {
                // The result of new is not kept because a QUndoCommand given a parent adds itself
                // to that parent, which then owns it. This holds for all the commands built this
                // way below.
                new SingerCompositionCommand(
                    m_track, currentFlags(), changedFlags(), from, to, parent);
            });
        });
    connect(m_seeds, &RecipeSeedsContentWidget::recipeSeedAdd, this,
        [this](const QList<SingerSeedItem> &addList, bool changeRouter, long long fromRouterId,
            long long toRouterId) {
            // The router command carries the current flags on both sides, so it leaves the mix's
            // state alone; the add command after it carries the move to the changed state. Both
            // read the flags while the step is being built, before the push.
            pushStep([&](QUndoCommand *parent) {
                if (changeRouter)
                    new SingerRouterChangeCommand(
                        m_track, currentFlags(), currentFlags(), fromRouterId, toRouterId, parent);
                new SingerSeedAddCommand(m_track, currentFlags(), changedFlags(), addList, parent);
            });
        });
    connect(m_seeds, &RecipeSeedsContentWidget::recipeSeedDelete, this,
        [this](const QList<SingerSeedItem> &delList) {
            pushStep([&](QUndoCommand *parent) {
                new SingerSeedDeleteCommand(
                    m_track, currentFlags(), changedFlags(), delList, parent);
            });
        });
    connect(m_seeds, &RecipeSeedsContentWidget::recipeSeedAddAndDelete, this,
        [this](const QList<SingerSeedItem> &addList, const QList<SingerSeedItem> &delList,
            bool changeRouter, long long fromRouterId, long long toRouterId) {
            // Children are redone in the order they are created and undone in reverse: delete,
            // router, add forwards, then add, router, delete backwards. Reordering them would make
            // the router change apply to a different set of seeds.
            pushStep([&](QUndoCommand *parent) {
                if (!delList.isEmpty())
                    new SingerSeedDeleteCommand(
                        m_track, currentFlags(), changedFlags(), delList, parent);
                if (changeRouter)
                    new SingerRouterChangeCommand(
                        m_track, currentFlags(), currentFlags(), fromRouterId, toRouterId, parent);
                new SingerSeedAddCommand(m_track, currentFlags(), changedFlags(), addList, parent);
            });
        });
    connect(m_seeds, &RecipeSeedsContentWidget::recipeSeedCompChangedAndAdd, this,
        [this](const QList<SingerCompositionInfo> &from, const QList<SingerCompositionInfo> &to,
            const QList<SingerSeedItem> &addList) {
            // Either list may be empty, for example when a drop only raises the share of seeds
            // already present, and then no command is made for it.
            pushStep([&](QUndoCommand *parent) {
                if (!from.isEmpty())
                    new SingerCompositionCommand(
                        m_track, currentFlags(), changedFlags(), from, to, parent);
                if (!addList.isEmpty())
                    new SingerSeedAddCommand(
                        m_track, currentFlags(), changedFlags(), addList, parent);
            });
        });
    connect(m_name, &RecipeClickToEditWidget::textEdited, this, &RecipeWidget::requestName);
    connect(m_left, &RecipeLeftWidget::avatarSelected, this, &RecipeWidget::requestAvatar);

    connect(m_saveBtn, &QPushButton::clicked, this, &RecipeWidget::onSaveClicked);
    connect(m_saveAsBtn, &QPushButton::clicked, this, &RecipeWidget::onSaveAsClicked);
}

// ---- operations of the panel -----------------------------------------------------------

void RecipeWidget::syncTrackInfo(const QColor &color)
{
    // The alpha of the colour is not used. A colour of 32, 34, 38 becomes "rgb(32, 34, 38)". The
    // id selector in the sheet keeps the background and border off the child widgets.
    const QString rgb
        = QStringLiteral("rgb(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
    QStyleHelper::setStyleSheet(m_mainWid,
        QStringLiteral("#rwMainWid{background-color: %1;border: 1px solid %2;}").arg(rgb, rgb));
}

// Both members are replaced before the check, so a null track also lets go of the old one, and
// later edits and updates then return early. The seed area must get the track before the branches
// below, because they ask it for the seed count and for unavailable seeds.
void RecipeWidget::syncSingerMixInfo(std::shared_ptr<SingTrack> track, TrackViewState *state)
{
    m_track = std::move(track);
    m_state = state;
    if (!m_track || !m_state)
        return;
    giveAvatarSource();
    m_seeds->setSingerMixRecipe(m_track);
    // Runs late because syncInfoState grabs the strip, which has to be laid out first. With this
    // as the receiver, the timer does nothing if the panel is destroyed in the meantime.
    QTimer::singleShot(kLayoutDelayMs, this, &RecipeWidget::syncInfoState);

    if (m_seeds->getRecipeSeedsCount() <= 0) {
        handleRecipeEmptyOrNot(false, true);
        m_name->setEnabled(true);
    } else if (m_seeds->hasUnavailableSeeds()) {
        // A mix with unavailable seeds is not offered for editing. Disabling the column also
        // clears its avatar flag, and unlike for an empty mix the flag is not set again, so
        // neither the boxes nor the avatar are usable.
        m_name->setEnabled(false);
        m_saveAsBtn->hide();
        m_saveBtn->setEnabled(false);
        m_left->setEnabled(false);
        m_left->setBlankMix(false);
        giveAvatarSource();
    } else {
        handleRecipeEmptyOrNot(true, false);
        m_name->setEnabled(true);
    }
}

void RecipeWidget::updateComposition()
{
    if (!m_track)
        return;
    syncInfoState();
    // The whole current composition is passed, here and in the two methods below, not the
    // difference made by the command.
    m_seeds->updateComposition(m_track->singer().getComposition());
}

void RecipeWidget::addComposition()
{
    if (!m_track)
        return;
    syncInfoState();
    m_seeds->addComposition(m_track->singer().getComposition());
}

void RecipeWidget::deleteComposition()
{
    if (!m_track)
        return;
    syncInfoState();
    m_seeds->deleteComposition(m_track->singer().getComposition());
}

// Derives the title bar from the mix's state alone, so it can be called at any time. Unsaved gives
// save only; Saved gives save-as only; Changed gives the "*", save-as and save. A state outside
// these three would leave both buttons off.
void RecipeWidget::syncInfoState()
{
    if (!m_track)
        return;
    m_seeds->update();
    const SingerMix &mix = m_track->singer();
    const SingerState state = mix.state();
    const auto [name, ownName] = mix.finalName();
    m_name->setLabelStyle(nameLabelStyle(ownName));
    m_name->setLabelText(name);
    m_changedLabel->setVisible(state == SingerState::Changed);
    refreshBlur(m_scrollArea->horizontalScrollBar()->value());
    const bool saved = state == SingerState::Saved || state == SingerState::Changed;
    m_saveAsBtn->setVisible(saved);
    m_saveAsBtn->setEnabled(saved);
    m_saveBtn->setEnabled(state == SingerState::Unsaved || state == SingerState::Changed);
}

void RecipeWidget::updateSingerMixBasicInfo()
{
    if (!m_track)
        return;
    syncInfoState();
    giveAvatarSource();
}

void RecipeWidget::seedDragMoveOnLeft(bool onLeft)
{
    QScrollBar *bar = m_scrollArea->horizontalScrollBar();
    // QScrollBar clamps the value to its range, so repeated steps at an end do no harm: from 4, a
    // step to the left asks for -3 and lands on 0.
    bar->setValue(bar->value() + (onLeft ? -kDragScrollStep : kDragScrollStep));
}

void RecipeWidget::setSingerDragForAvatar(bool show)
{
    m_left->setSingerDragForAvatar(show);
}

void RecipeWidget::updateSeedImage(long long seedCode)
{
    m_seeds->updateSeedImage(seedCode);
}

void RecipeWidget::handleRecipeEmptyOrNot(bool notEmpty, bool blank)
{
    // Has to come first: disabling the column clears its avatar and blank-mix flags, so setting
    // them before this call would lose them. With seeds present, blank is ignored and the save
    // buttons are left to syncInfoState.
    m_left->setEnabled(notEmpty);
    resyncScrollBarLater();
    if (notEmpty)
        return;
    m_left->setButAvatarEnabled(true);
    m_left->setBlankMix(blank);
    m_saveAsBtn->hide();
    m_saveBtn->setEnabled(false);
}

void RecipeWidget::handleVoiceSeedsDblClk(long long seedCode, long long routerId)
{
    // Keeps a double click in the seed list from changing a mix that has unavailable seeds.
    if (!m_seeds->hasUnavailableSeeds())
        m_seeds->handleVoiceSeedsDblClk(seedCode, routerId);
}

// ---- looks -----------------------------------------------------------------------------

void RecipeWidget::giveAvatarSource()
{
    // The source outlives no track: a replaced track gives an empty picture.
    const std::weak_ptr<SingTrack> weak = m_track;
    // Only the weak pointer is captured, so the source neither keeps the track alive nor needs the
    // panel. The head is read at each call and therefore follows later avatar changes.
    m_left->setSingerMixAvatar([weak](const QSize &size) {
        const std::shared_ptr<SingTrack> track = weak.lock();
        return track ? track->singer().head(size) : QImage();
    });
}

// The column is switched only when needed: an empty strip puts it in blank-mix mode, and the first
// seed brings it back. canSelectMod is true only for an empty strip.
void RecipeWidget::handleSelectedSeedsUpdated()
{
    const int count = m_seeds->getRecipeSeedsCount();
    if (count <= 0)
        handleRecipeEmptyOrNot(false, true);
    else if (!m_left->getIsEnabled())
        handleRecipeEmptyOrNot(true, false);
    emit canSelectMod(count <= 0);
    resyncScrollBarLater();
    const int value = m_scrollArea->horizontalScrollBar()->value();
    if (value != 0)
        refreshBlur(value);
}

void RecipeWidget::resyncScrollBarLater()
{
    // Several calls may queue several shots; resyncScrollBar only copies the present visibility,
    // so running it again changes nothing.
    QTimer::singleShot(kLayoutDelayMs, this, &RecipeWidget::resyncScrollBar);
}

void RecipeWidget::resyncScrollBar()
{
    // isVisibleTo asks whether the native bar would show if the scroll area did. Plain isVisible
    // would be false whenever the panel itself is hidden and would wrongly hide the custom bar.
    m_hScrollBar->setVisible(m_scrollArea->horizontalScrollBar()->isVisibleTo(m_scrollArea));
}

void RecipeWidget::placeScrollBar()
{
    const int w = width();
    const int h = height();
    // QRect built from two points includes both corners. For a panel of 400 by 350, x runs from 83
    // to 397 and y from 339 to 346, a bar of 315 by 8. The 315 is the w - 85 passed below, and w -
    // 2 is the scroll area's width after the two 1 px side margins.
    m_hScrollBar->setGeometry(QRect(QPoint(83, h - 11), QPoint(w - 3, h - 4)));
    m_hScrollBar->setLength(w - 85, w - 2);
    m_hScrollBar->raise();
    resyncScrollBar();
}

// The rectangle is in the coordinates of the whole strip, so the scroll value is the x of what now
// lies under the column: at 120 it takes x 120 to 199. While hidden the value is dropped, because
// showEvent reads the bar again.
void RecipeWidget::refreshBlur(int scrollValue)
{
    if (!isVisible()) {
        m_blurPending = true;
        return;
    }
    m_blurPending = false;
    m_blurLabel->setPixmap(
        m_seeds->grab(QRect(scrollValue, kBlurGrabTop, kBlurGrabWidth, kBlurGrabHeight)));
}

// Scales the blur with the screen: 4 at a ratio of 1, 6 at 1.5, 8 at 2. m_lastRatio starts at 0,
// so the first call sets the radius. paintEvent calls this to follow a move to another screen, and
// the early return keeps ordinary repaints from touching the effect.
void RecipeWidget::updateBlurRadius()
{
    const double ratio = devicePixelRatioF();
    if (ratio == m_lastRatio)
        return;
    m_lastRatio = ratio;
    m_blur->setBlurRadius(4 * ratio);
}

void RecipeWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeScrollBar();
}

void RecipeWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeScrollBar();
    if (m_blurPending)
        refreshBlur(m_scrollArea->horizontalScrollBar()->value());
}

void RecipeWidget::paintEvent(QPaintEvent *event)
{
    updateBlurRadius();
    QWidget::paintEvent(event);
}

// ---- undo steps ------------------------------------------------------------------------

SingerMixFlagInfo RecipeWidget::currentFlags() const
{
    // Needs a track. The callers make sure of that: pushStep tests it before building, and
    // requestName tests it itself.
    return m_track->singer().flagInfo();
}

SingerMixFlagInfo RecipeWidget::changedFlags() const
{
    // Works on a copy; the track keeps its flags until the command is applied.
    SingerMixFlagInfo flags = currentFlags();
    flags.state = RecipeSeedsContentWidget::getNextSingerState(flags.state);
    // The server's description no longer fits a changed recipe.
    flags.mixinfo.clear();
    return flags;
}

// Without a track, build is not called, so it may use m_track freely. The stack takes over the
// parent command and with it the children.
void RecipeWidget::pushStep(const std::function<void(QUndoCommand *parent)> &build)
{
    if (!m_track)
        return;
    auto *parent = new QUndoCommand();
    build(parent);
    RIRUndoStack::instance()->push(parent);
}

void RecipeWidget::requestAvatar(int id)
{
    pushStep([&](QUndoCommand *parent) {
        const SingerMixBasicInfo old = m_track->singer().basicInfo();
        // The pair is name and head: this replaces the head and keeps the old name, while
        // requestName does the reverse.
        new SingerBasicInfoCommand(
            m_track, currentFlags(), changedFlags(), old, {old.name, id}, parent);
    });
}

void RecipeWidget::requestName(const QString &text)
{
    if (!m_track)
        return;
    const SingerMixBasicInfo old = m_track->singer().basicInfo();
    RIRUndoStack::instance()->push(
        new SingerBasicInfoCommand(m_track, currentFlags(), changedFlags(), old, {text, old.head}));
}

// ---- saving ----------------------------------------------------------------------------

bool RecipeWidget::libraryFull() const
{
    // With 19 entries there is room for one more; with 20 the toast appears and the answer is
    // true. Because asking can show a message, call this only when a new entry is really about to
    // be made.
    if (MixSingerLibrary::library()->getAllSinger().size() < kMaxSavedMixes)
        return false;
    QOVRouterToast::show(tr("最多保存20个声线混合"), QOVRouterToast::Normal, 3.0, nullptr);
    return true;
}

void RecipeWidget::afterSave()
{
    syncInfoState();
    NotificationCenter::instance()->post(
        QString::fromLatin1(kMixCreatedNotification), QVariant(0), nullptr);
}

void RecipeWidget::onSaveClicked()
{
    if (!m_track)
        return;
    const SingerMix &mix = m_track->singer();
    MixSingerLibrary *library = MixSingerLibrary::library();
    // A changed mix whose entry still exists is overwritten without a dialog and keeps the entry's
    // labels. This comes before libraryFull, since overwriting adds no entry and must work at 20
    // saved mixes too. An unsaved mix, or one whose entry was removed, goes on to the dialog.
    if (mix.state() == SingerState::Changed && library->getSinger(mix.id())) {
        SingerMixInfo record = mix.info();
        record.state = SingerState::Saved;
        library->saveSinger(m_track->defaultLanguage(), labelsOfSaved(mix.id()), record);
        // The two records given to the command differ only in their state, Changed before and
        // Saved after.
        SingerMixInfo old = record;
        old.state = SingerState::Changed;
        RIRUndoStack::instance()->push(new TrackSingerCommand(m_state, m_track, old, record));
        library->saveToLocal();
        afterSave();
        return;
    }
    // A dialog that is still open blocks a second one; dropDialog clears the pointer and so allows
    // the next.
    if (libraryFull() || m_saveDialog)
        return;
    m_saveDialog = openSaveDialog({});
    connect(m_saveDialog, &QDialog::accepted, this, &RecipeWidget::handleSaveDialogAccepted);
    connect(m_saveDialog, &QDialog::rejected, this, &RecipeWidget::handleSaveDialogRejected);
}

void RecipeWidget::onSaveAsClicked()
{
    if (libraryFull() || !m_track || m_saveAsDialog)
        return;
    // The tags of the existing entry are offered as a start; a plain save opens with none.
    m_saveAsDialog = openSaveDialog(labelsOfSaved(m_track->singer().id()));
    connect(m_saveAsDialog, &QDialog::accepted, this, &RecipeWidget::handleSaveAsDialogAccepted);
    connect(m_saveAsDialog, &QDialog::rejected, this, &RecipeWidget::handleSaveAsDialogRejected);
}

MakeSingerSaveDialog *RecipeWidget::openSaveDialog(const QStringList &tags)
{
    const SingerMix &mix = m_track->singer();
    // Needs a track, which both callers have checked. The dialog has no parent and belongs to the
    // panel through the caller's QPointer until dropDialog or the destructor. show returns at
    // once, unlike exec, so the caller connects accepted and rejected afterwards.
    auto *dialog = new MakeSingerSaveDialog();
    dialog->loadAvatar(mix.basicInfo().head);
    dialog->setSingerName(mix.name());
    dialog->setSingerTags(tags);
    dialog->initNativeLangBtns(mix.router().supportedLanguages, m_track->defaultLanguage());
    dialog->setModal(true);
    ScreenUtils::moveToMainWidgetCenter(dialog);
    dialog->raise();
    dialog->show();
    return dialog;
}

void RecipeWidget::handleSaveDialogAccepted()
{
    // The member itself is passed by reference, so dropDialog clears the right one of the two
    // pointers.
    acceptDialog(m_saveDialog);
}

void RecipeWidget::handleSaveDialogRejected()
{
    dropDialog(m_saveDialog);
}

void RecipeWidget::handleSaveAsDialogAccepted()
{
    acceptDialog(m_saveAsDialog);
}

void RecipeWidget::handleSaveAsDialogRejected()
{
    dropDialog(m_saveAsDialog);
}

void RecipeWidget::acceptDialog(QPointer<MakeSingerSaveDialog> &dialog)
{
    if (!dialog || !m_track)
        return;
    SingerMix &mix = m_track->singer();
    // Read before the record's state is overwritten for the library, because the undo side of the
    // command needs it.
    const SingerState state = mix.state();
    // The chosen name and avatar are the mix's from here on, also after an undo of the save:
    // the undo only unlinks the mix from the new entry (id -1) and gives back its state.
    mix.setName(dialog->getSingerName());
    mix.setHead(dialog->getAvatarId());
    SingerMixInfo unlinked = mix.info();
    unlinked.id = -1;
    unlinked.state = SingerState::Saved;
    MixSingerLibrary *library = MixSingerLibrary::library();
    const std::shared_ptr<MixSinger> stored
        = library->saveSinger(dialog->getSelectedLanguage(), dialog->getSingerTags(), unlinked);
    if (stored) {
        // The same record now serves as the undo side. For a Changed mix stored under the new id
        // 12, the command goes from id -1, Changed, to id 12, Saved. If the library returns null,
        // no command is pushed and nothing is written to disk.
        unlinked.state = state;
        SingerMixInfo saved = mix.info();
        saved.id = stored->info().id;
        saved.state = SingerState::Saved;
        RIRUndoStack::instance()->push(new TrackSingerCommand(m_state, m_track, unlinked, saved));
        library->saveToLocal();
    }
    afterSave();
    dropDialog(dialog);
}

void RecipeWidget::dropDialog(QPointer<MakeSingerSaveDialog> &dialog)
{
    // This runs inside the dialog's own accepted or rejected signal, so deleting it directly would
    // destroy the sender during its emission. Clearing the pointer at once lets a new dialog open
    // before the old one is actually deleted.
    if (dialog)
        dialog->deleteLater();
    dialog = nullptr;
}
