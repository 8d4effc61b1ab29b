/*
 * Lists the seeds of one router below a title that holds a router menu and a fold control. A
 * reload goes through syncSingerMixInfo, which settles the router and then calls
 * removeAllVoiceSeeds and loadVoiceSeeds in that order; the first saves the row masks by seed code
 * and the second restores them. Lookups and mask changes walk the rows in the contents layout
 * through items(). An overlay bar, placed by hand, stands over the gutter of the real scroll bar,
 * whose signals repaint it.
 */
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedListWidget.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantList>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Scroll/AnimationScrollArea.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedFoldControl.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedListItemWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedMimeData.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedToolButton.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedVScrollBar.h"

namespace {
// The overlay bar stands over the real bar's gutter: below the title and the rows' top
// margin, 11 px in from the right edge.
constexpr int kOverlayTop = 44;
// Measured to the bar's left edge: with a width of 8, a list 300 px wide has the bar from x 289 to
// 297 and 3 px free beside it.
constexpr int kOverlayRightInset = 11;
constexpr int kOverlayWidth = 8;
// Layout settles before the bar is measured after a load.
constexpr int kMeasureDelayMs = 20;

// The real bar has a transparent groove and a handle in the panel's own colour, so it does not
// stand out beneath the overlay.
const QString kScrollAreaStyle = QStringLiteral(
    "#scrollArea{border: none; background: transparent; border-bottom-right-radius: 4px;}"
    "#scrollAreaWidgetContents{background: transparent;}"
    "QScrollBar:vertical{width: 12px; border: none; background: #00202226;}"
    "QScrollBar::handle:vertical{background: #202226; border: 1px solid transparent; "
    "border-radius: 4px; width: 8px;}"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height: 0px;}"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{background: none;}");

// Decides whether a router is worth offering in the menu. Codes that resolve to no seed are passed
// over, and a router without codes yields false.
bool hasMixableSeed(const Router &router)
{
    for (qint64 code : router.seedCodes) {
        const std::shared_ptr<SingerSeed> seed = SingerSeed::getSingerSeed(code);
        if (seed && seed->mixable())
            return true;
    }
    return false;
}
} // namespace

VoiceSeedListWidget::VoiceSeedListWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VoiceSeedListWidget"));
    buildForm();
    // Both states use the panel's background colour, so hovering does not change the control's
    // fill.
    m_foldWid->setNormalColor(QStringLiteral("#202226"));
    m_foldWid->setHoverColor(QStringLiteral("#202226"));

    QScrollBar *realBar = m_scrollArea->verticalScrollBar();
    // Needs the real bar, so it can only be made after buildForm has created the scroll area.
    m_overlayBar = new VoiceSeedVScrollBar(realBar);
    m_overlayBar->setParent(this);
    // Both bars stay hidden until loadVoiceSeeds has made at least one row.
    m_overlayBar->hide();
    realBar->hide();
    // The overlay paints what the real bar would show; it follows every scroll.
    connect(realBar, &QScrollBar::valueChanged, m_overlayBar, qOverload<>(&QWidget::update));
    // The range changes when rows come or go or the area is resized, which can happen without a
    // scroll.
    connect(realBar, &QScrollBar::rangeChanged, m_overlayBar, qOverload<>(&QWidget::update));
    placeOverlayBar();

    connect(m_foldWid, &VoiceSeedFoldControl::foldWidClicked, this,
        &VoiceSeedListWidget::handleFoldClicked);
    connect(m_modSelectBtn, &VoiceSeedToolButton::mousePressed, this,
        &VoiceSeedListWidget::handleModSelectBtnPressed);
    // Qt sends no drag enter events to a widget that does not accept drops, so dragEnterEvent
    // depends on this.
    setAcceptDrops(true);
}

VoiceSeedListWidget::~VoiceSeedListWidget() = default;

void VoiceSeedListWidget::buildForm()
{
    // The height of the title, so the list can shrink to the title alone when the part below it is
    // hidden.
    setMinimumHeight(32);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_mainWid = new QWidget(this);
    m_mainWid->setObjectName(QStringLiteral("vswMainWid"));
    m_mainWid->setMinimumHeight(32);
    m_mainWid->setAttribute(Qt::WA_StyledBackground);
    m_mainWid->setStyleSheet(QStringLiteral(
        "#vswMainWid{background-color: #202226; border: 1px solid #343740; border-radius: 4px;}"));
    outer->addWidget(m_mainWid);
    auto *main = new QVBoxLayout(m_mainWid);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    auto *titleWid = new QWidget(m_mainWid);
    titleWid->setObjectName(QStringLiteral("vswTitleWid"));
    titleWid->setFixedHeight(32);
    titleWid->setStyleSheet(
        QStringLiteral("#vswTitleWid{border-top-left-radius: 4px; border-top-right-radius: 4px;}"));
    auto *title = new QHBoxLayout(titleWid);
    title->setContentsMargins(14, 2, 2, 0);
    title->setSpacing(0);
    m_titleLabel = new QLabel(tr("声线种子"), titleWid);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setStyleSheet(QStringLiteral(
        "#titleLabel{font-weight: 510; font-size: 13px; line-height: 16px; color: #FFFFFF;}"));
    title->addWidget(m_titleLabel);
    title->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_modSelectBtn = new VoiceSeedToolButton(titleWid);
    m_modSelectBtn->setObjectName(QStringLiteral("modSelectBtn"));
    m_modSelectBtn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    title->addWidget(m_modSelectBtn, 0, Qt::AlignVCenter);
    title->addItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_foldWid = new VoiceSeedFoldControl(titleWid);
    m_foldWid->setObjectName(QStringLiteral("foldWid"));
    m_foldWid->setFixedSize(64, 28);
    title->addWidget(m_foldWid);
    main->addWidget(titleWid);

    m_btmWidget = new QWidget(m_mainWid);
    m_btmWidget->setObjectName(QStringLiteral("btmWidget"));
    m_btmWidget->setStyleSheet(QStringLiteral("#btmWidget{border-bottom-right-radius: 4px;}"));
    auto *bottom = new QVBoxLayout(m_btmWidget);
    // The top margin of 12 and the title's 32 add up to kOverlayTop (44); a change to either has
    // to be carried over there.
    bottom->setContentsMargins(14, 12, 1, 1);
    bottom->setSpacing(0);
    m_scrollArea = new AnimationScrollArea(m_btmWidget);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets the contents follow the width of the area, so rows stretch with the list.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setStyleSheet(kScrollAreaStyle);
    m_contents = new QWidget();
    m_contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_contentsLayout = new QVBoxLayout(m_contents);
    m_contentsLayout->setSpacing(8);
    // The bottom margin equals the height of one row, so the last row can be scrolled clear of the
    // lower edge.
    m_contentsLayout->setContentsMargins(0, 0, 0, 54);
    // This spacer must stay the last item, since loadVoiceSeeds inserts each row just before it.
    // It has no widget, so the loops that look for rows pass over it.
    m_contentsLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The scroll area takes ownership of the contents, which were made without a parent.
    m_scrollArea->setWidget(m_contents);
    bottom->addWidget(m_scrollArea);
    main->addWidget(m_btmWidget);
}

// ---- rows ------------------------------------------------------------------------------

void VoiceSeedListWidget::syncSingerMixInfo(long long routerId, bool force)
{
    long long id = routerId;
    // A negative id asks for whichever router comes first.
    if (id < 0) {
        const QList<qint64> ids = SingerSeed::getAllRouterId();
        // With no routers at all, the title's router name and the rows are cleared. This counts as
        // a completed sync as well.
        if (ids.isEmpty()) {
            m_modSelectBtn->setTextLabel(QString());
            removeAllVoiceSeeds();
            ++m_syncCount;
            return;
        }
        id = ids.first();
    }
    // Compared after the negative id is resolved, so asking for the first router while it is
    // listed also returns here. The rows stay as they are and the sync is not counted; force is
    // the way to reload the same router.
    if (id == m_routerId && !force)
        return;
    // Must be set before loadVoiceSeeds, which takes its seeds and the title's name from it.
    m_routerId = id;
    removeAllVoiceSeeds();
    loadVoiceSeeds();
    ++m_syncCount;
}

void VoiceSeedListWidget::removeAllVoiceSeeds()
{
    // Only the masks of the rows removed now may be carried over, not those of an earlier removal.
    m_rememberedMasks.clear();
    // Runs backwards because takeAt shifts the items behind the one taken, which would make a
    // forward loop skip rows.
    for (int i = m_contentsLayout->count() - 1; i >= 0; --i) {
        auto *row = qobject_cast<VoiceSeedListItemWidget *>(m_contentsLayout->itemAt(i)->widget());
        if (!row)
            continue;
        // Read before dispose, which may delete the row at once.
        m_rememberedMasks.insert(row->getSeedCode(), row->isMaskOn());
        // Deletes only the layout item, not the row. The row must leave the layout even if dispose
        // keeps it alive for a running drag, or items() would still report it beside its
        // replacement.
        delete m_contentsLayout->takeAt(i);
        row->dispose();
    }
    m_overlayBar->hide();
    m_scrollArea->verticalScrollBar()->hide();
}

void VoiceSeedListWidget::loadVoiceSeeds()
{
    const QList<std::shared_ptr<SingerSeed>> seeds = SingerSeed::getAllSeedInRouter(m_routerId);
    // Sets the title even when the router turns out to have no seed to show.
    m_modSelectBtn->setTextLabel(SingerSeed::getRouter(m_routerId).name);

    int made = 0;
    for (const std::shared_ptr<SingerSeed> &seed : seeds) {
        if (!seed || !seed->showable())
            continue;
        const qint64 code = seed->code();
        auto *row = new VoiceSeedListItemWidget(m_contents);
        row->setSeedCode(code);
        row->setSeedImg(seed->head());
        row->setSeedName(seed->name());
        row->setSeedTags(seed->labels());
        row->setSeedCollected(seed->isCollected());
        row->setRouterId(m_routerId);
        // A seed listed before the reload keeps its mask and a new one starts without: with 5
        // masked and 7 not, a reload to 5, 7 and 9 masks only 5.
        row->setSeedMask(m_rememberedMasks.value(code, false));
        // Inserts before the trailing spacer, which keeps the order of the seeds: the first row
        // finds one item and goes to index 0, the second finds two and goes to index 1.
        m_contentsLayout->insertWidget(m_contentsLayout->count() - 1, row, 1);

        // Captures the code by value, so the handler does not depend on the row. With no library
        // the click has no effect here.
        connect(row, &VoiceSeedListItemWidget::collectBtnClicked, this, [code](bool checked) {
            MixSingerLibrary *library = MixSingerLibrary::library();
            if (!library)
                return;
            if (checked)
                library->collectSeed(code);
            else
                library->uncollectSeed(code);
        });
        connect(
            row, &VoiceSeedListItemWidget::seedDragging, this, &VoiceSeedListWidget::seedDragging);
        // The row reports only its seed code; the router added is the one listed when the signal
        // arrives.
        connect(row, &VoiceSeedListItemWidget::voiceSeedDblClk, this,
            [this](qint64 seedCode) { emit voiceSeedDblClk(seedCode, m_routerId); });
        ++made;
    }
    // The masks serve one reload only; from here on the rows themselves hold the state.
    m_rememberedMasks.clear();

    if (made > 0) {
        m_overlayBar->show();
        // The overlay is a sibling of the main widget, which covers the same area, so it has to be
        // on top to be seen.
        m_overlayBar->raise();
        m_scrollArea->verticalScrollBar()->show();
        // With this as the context, the call is dropped if the list is destroyed before the timer
        // fires.
        QTimer::singleShot(kMeasureDelayMs, this, &VoiceSeedListWidget::placeOverlayBar);
    }
}

QList<VoiceSeedListItemWidget *> VoiceSeedListWidget::items() const
{
    // Built anew from the layout on every call, in display order. A row that dispose keeps for its
    // drag has left the layout and is not included.
    QList<VoiceSeedListItemWidget *> rows;
    for (int i = 0; i < m_contentsLayout->count(); ++i) {
        if (auto *row
            = qobject_cast<VoiceSeedListItemWidget *>(m_contentsLayout->itemAt(i)->widget()))
            rows.append(row);
    }
    return rows;
}

VoiceSeedListItemWidget *VoiceSeedListWidget::itemOf(long long seedCode) const
{
    // Returns the first row with the code, or null when the seed is not listed, which callers have
    // to check.
    for (VoiceSeedListItemWidget *row : items()) {
        if (row->getSeedCode() == seedCode)
            return row;
    }
    return nullptr;
}

QList<long long> VoiceSeedListWidget::inMixSeeds() const
{
    // Reads the masks of the listed rows, so a seed of the mix that has no row here is not
    // reported.
    QList<long long> codes;
    for (VoiceSeedListItemWidget *row : items()) {
        if (row->isMaskOn())
            codes.append(row->getSeedCode());
    }
    return codes;
}

void VoiceSeedListWidget::handleRecipeSeedsRemoved(QList<long long> seedCodes)
{
    setMasks(seedCodes, false);
}

void VoiceSeedListWidget::handleRecipeSeedsAdded(QList<long long> seedCodes)
{
    setMasks(seedCodes, true);
}

void VoiceSeedListWidget::setMasks(const QList<long long> &seedCodes, bool on)
{
    // Codes without a row are ignored, and rows whose code is not in the list keep their mask.
    for (VoiceSeedListItemWidget *row : items()) {
        if (seedCodes.contains(row->getSeedCode()))
            row->setSeedMask(on);
    }
}

void VoiceSeedListWidget::updateSeedImage(long long seedCode)
{
    // Recorded even when the seed has no row and nothing is redrawn.
    m_lastUpdatedSeedCode = seedCode;
    VoiceSeedListItemWidget *row = itemOf(seedCode);
    if (!row)
        return;
    const std::shared_ptr<SingerSeed> seed = SingerSeed::getSingerSeed(seedCode);
    if (!seed)
        return;
    // Fetches the picture from the seed again; the setter also renews the row's drag cursor, so
    // list and drag show the same image.
    row->setSeedImg(seed->head());
    QOV_LOG_INFO << "update seed image: complete!";
}

// ---- title -----------------------------------------------------------------------------

void VoiceSeedListWidget::setCanSelectMod(bool canSelect)
{
    m_modSelectBtn->setBtnEnabled(canSelect);
}

bool VoiceSeedListWidget::getCanSelectMod() const
{
    return m_modSelectBtn->getBtnEnabled();
}

bool VoiceSeedListWidget::isFold() const
{
    return m_foldWid->isFold();
}

void VoiceSeedListWidget::handleFoldClicked()
{
    // The control's value is used directly as visibility: true shows the part below the title and
    // false leaves the title alone.
    const bool shown = isFold();
    // Sent before the visibility changes, so directly connected receivers run while the old layout
    // still stands.
    emit voiceSeedsWidFold(shown);
    m_btmWidget->setVisible(shown);
}

void VoiceSeedListWidget::handleModSelectBtnPressed()
{
    auto *menu = new CommonMenu();
    menu->setNoReplayForWidget(m_modSelectBtn);
    const QString current = m_modSelectBtn->getTextLabel();
    for (const Router &router : SingerSeed::getAllRouter()) {
        // Hidden routers and those without a single mixable seed are not offered.
        if (!router.shown || !hasMixableSeed(router))
            continue;
        QAction *action = menu->addAction(router.name);
        action->setCheckable(true);
        // The triggered handler reads these by position, id first and name second, so both places
        // must change together.
        action->setData(QVariantList {router.id, router.name});
        // Matched by name against the title's label, not by id.
        action->setChecked(router.name == current);
    }
    VoiceSeedToolButton *button = m_modSelectBtn;
    // Keeps the button looking pressed for as long as the menu is open. The button is also the
    // context, so the connections end with it.
    connect(menu, &QMenu::aboutToShow, button, [button] { button->setBtnChecked(true); });
    connect(menu, &QMenu::aboutToHide, button, [button] { button->setBtnChecked(false); });
    // One handler serves all entries and learns the router from the action's data; an action
    // without that pair is ignored.
    connect(menu, &QMenu::triggered, this, [this](QAction *action) {
        const QVariantList data = action->data().toList();
        if (data.size() < 2)
            return;
        // Only the listed seeds change, not the mix.
        syncSingerMixInfo(data.at(0).toLongLong(), false);
        // Also reached when the sync returned early because the router was already listed.
        m_modSelectBtn->setTextLabel(data.at(1).toString());
    });

    button->setBtnChecked(!button->getBtnChecked());
    // Opens the menu a few pixels below the button, aligned with its left edge.
    menu->exec(button->mapToGlobal(button->rect().bottomLeft() + QPoint(0, 4)));
}

// ---- geometry and drops ----------------------------------------------------------------

void VoiceSeedListWidget::placeOverlayBar()
{
    // The bar is in no layout, so it has to be placed again whenever sizes may have changed: on a
    // resize and shortly after a load.
    const int h = m_scrollArea->height();
    m_overlayBar->setLength(h, h);
    m_overlayBar->setGeometry(width() - kOverlayRightInset, kOverlayTop, kOverlayWidth, h);
}

void VoiceSeedListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Follows the new width at once.
    placeOverlayBar();
}

void VoiceSeedListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // Shows the move cursor over the list; a drop here does nothing.
    if (hasVoiceSeedPayload(event->mimeData())) {
        // Rows offer only the move action, so accepting it selects the cursor that the row's
        // startDrag set for a move in place of the forbidden one.
        event->acceptProposedAction();
        return;
    }
    QWidget::dragEnterEvent(event);
}
