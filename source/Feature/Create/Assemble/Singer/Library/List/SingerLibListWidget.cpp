/*
 * Fills the four filtered sections of the singer pane and keeps them in step with the search
 * filter. flushSingersList is the one place that makes items: it empties each section, adds an
 * item per singer, sets the title's count and ends with a filter pass. Editing or deleting a mix
 * therefore changes the library, saves it and then rebuilds. A changed filter only rescores the
 * items already there. The constructor depends on its order: first the form, then the list area
 * inside it, then the first fill.
 */
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Base/UIKit/Scroll/VerticalScrollBar.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/Singer.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/SingerLibListFilterArea.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/CustomSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/MixSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/OfficialSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListSearchFilter.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibSingerTrackCountIndicator.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerListArea.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerTitleButton.h"
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveDialog.h"

namespace {

const QString kWidgetStyle = QStringLiteral(
    ".QFrame{\nborder:none;\n}\n\n#SingerLibListWidget{\n\tbackground-color: #292C32;\n}\n");

void zeroMargins(QBoxLayout *layout)
{
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
}

// The items of a content that show exactly this singer object.
void refreshHeads(SingerItemListContent *content, const Singer *singer)
{
    for (BaseSingerItem *item : content->singerItemList()) {
        if (item->singer().get() == singer)
            item->updateHead();
    }
}

} // namespace

SingerLibListWidget::SingerLibListWidget(QWidget *parent)
    : QWidget(parent)
{
    // Makes m_frame and m_filterArea, which the list area below and searchFilter() rely on.
    buildForm();
    m_listArea = new SingerListArea(m_frame);
    // The floating bar sits in no layout, so the area's resizes are watched to place it by hand.
    m_listArea->installEventFilter(this);
    m_frame->layout()->addWidget(m_listArea);

    // The area never shows its own bar; this one floats over the list's right edge.
    m_scrollBar = new VerticalScrollBar(this);
    QScrollBar *areaBar = m_listArea->verticalScrollBar();
    // The signals connected below report only later changes, so the present state is copied first.
    m_scrollBar->setRange(areaBar->minimum(), areaBar->maximum());
    m_scrollBar->setPageStep(areaBar->pageStep());
    // The bars drive each other without looping, because setValue emits nothing for an unchanged
    // value: dragging this one to 40 sets the area's to 40, whose signal sets 40 here again and
    // ends there.
    connect(areaBar, &QScrollBar::valueChanged, m_scrollBar, &QScrollBar::setValue);
    connect(m_scrollBar, &QScrollBar::valueChanged, areaBar, &QScrollBar::setValue);
    connect(areaBar, &QScrollBar::rangeChanged, m_scrollBar, &QScrollBar::setRange);

    // Menus that are children of the list look like the kit's.
    setStyleSheet(styleSheet() + CommonMenu::generateStyleSheet());
    QStyleHelper::updateStyle(this, this);

    flushSingersList();
    // Connected after the first fill, which runs a filter pass of its own.
    connect(searchFilter(), &SingerLibListSearchFilter::filterChanged, this,
        &SingerLibListWidget::filterSingersByActiveFilter);
}

void SingerLibListWidget::buildForm()
{
    setObjectName(QStringLiteral("SingerLibListWidget"));
    resize(214, 524);
    // Ignored means the size hint does not count: the surrounding layout chooses the width, up to
    // the maximum below.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    setMaximumWidth(580);
    setStyleSheet(kWidgetStyle);

    auto *horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    zeroMargins(horizontalLayout);
    m_mainFrame = new QFrame(this);
    m_mainFrame->setObjectName(QStringLiteral("mainFrame"));
    m_mainFrame->setFrameShape(QFrame::StyledPanel);
    m_mainFrame->setFrameShadow(QFrame::Raised);
    m_mainFrame->setStyleSheet(QStringLiteral("#mainFrame{\nborder-right: 1px solid #343740;\n}"));
    horizontalLayout->addWidget(m_mainFrame);

    auto *verticalLayout = new QVBoxLayout(m_mainFrame);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    zeroMargins(verticalLayout);

    m_filterArea = new SingerLibListFilterArea(m_mainFrame);
    m_filterArea->setObjectName(QStringLiteral("filterArea"));
    verticalLayout->addWidget(m_filterArea);

    auto *countFrame = new QFrame(m_mainFrame);
    countFrame->setObjectName(QStringLiteral("countFrame"));
    countFrame->setFixedHeight(24);
    countFrame->setFrameShape(QFrame::NoFrame);
    countFrame->setFrameShadow(QFrame::Plain);
    auto *countLayout = new QHBoxLayout(countFrame);
    countLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    zeroMargins(countLayout);
    m_countWidget = new SingerLibSingerTrackCountIndicator(countFrame);
    m_countWidget->setObjectName(QStringLiteral("countWidget"));
    countLayout->addWidget(m_countWidget);
    verticalLayout->addWidget(countFrame);

    m_frame = new QFrame(m_mainFrame);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_frame->setMinimumHeight(100);
    m_frame->setStyleSheet(QStringLiteral("#frame{\nbackground-color: rgb(26, 27, 31);\n}"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    // Left empty here; the constructor puts the list area into it.
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    zeroMargins(frameLayout);
    verticalLayout->addWidget(m_frame);
}

SingerLibListSearchFilter *SingerLibListWidget::searchFilter() const
{
    // The pane keeps no filter of its own, so this works only once buildForm has made the filter
    // area.
    return m_filterArea->searchFilter();
}

void SingerLibListWidget::flushSingersList()
{
    SingerItemListContent *mixes = m_listArea->voiceMixSingerContent();
    // The old items are hidden at once but deleted later by the event loop. That matters because
    // this can run inside a signal of one of them: an edit picked from an item's menu ends up
    // here.
    mixes->clearItems();
    MixSingerLibrary *library = MixSingerLibrary::library();
    for (const std::shared_ptr<MixSinger> &singer : library->getAllSinger()) {
        auto *item = new MixSingerItem(singer, mixes);
        // The captured pointer keeps the mix alive as long as the connection, which ends with the
        // item or with this pane, whichever goes first.
        connect(item, &MixSingerItem::editSingerTriggered, this,
            [this, singer] { editMixSinger(singer); });
        connect(item, &MixSingerItem::deleteSingerTriggered, this,
            [this, singer] { deleteMixSinger(singer); });
        mixes->addItem(item);
    }
    // The titles show the library's total, not the number of items the filter leaves.
    m_listArea->voiceMixTitleButton()->setCount(int(library->singerCount()));

    SingerItemListContent *mine = m_listArea->customMySingerContent();
    mine->clearItems();
    for (const std::shared_ptr<CustomSinger> &singer : CustomSinger::allMySingers()) {
        auto *item = new CustomSingerItem(singer, mine);
        // The signal carries a number, so the handler captures just that and does not hold the
        // singer.
        const int code = int(singer->id());
        connect(item, &CustomSingerItem::manageSingerTriggered, this,
            [this, code] { emit showManageSingerAsked(code); });
        mine->addItem(item);
    }
    m_listArea->customMyTitleButton()->setCount(CustomSinger::allMySingerCount());

    SingerItemListContent *team = m_listArea->customCollaborateSingerContent();
    team->clearItems();
    // Unlike the user's own singers, these get no handler for managing them.
    for (const std::shared_ptr<CustomSinger> &singer : CustomSinger::allCollaborateSingers())
        team->addItem(new CustomSingerItem(singer, team));
    m_listArea->customCollaborateTitleButton()->setCount(CustomSinger::allCollaborateSingerCount());

    SingerItemListContent *official = m_listArea->officialSingerContent();
    official->clearItems();
    for (const std::shared_ptr<OfficialSinger> &singer : OfficialSinger::allOfficialSingers())
        official->addItem(new OfficialSingerItem(singer, official));
    m_listArea->officialTitleButton()->setCount(OfficialSinger::allSingerCount());

    // New items start visible with weight 0, so a filter that is still set has to be applied to
    // them. It also has to come before the log line, whose counts are those left after filtering.
    filterSingersByActiveFilter();
    // What the pane lists after each rebuild, for reading a run's log.
    QOV_LOG_INFO << "singer list rebuilt: mixes" << mixes->visibleItemCount() << "mine"
                 << mine->visibleItemCount() << "team" << team->visibleItemCount() << "official"
                 << official->visibleItemCount();
}

void SingerLibListWidget::filterSingersByActiveFilter()
{
    const bool empty = searchFilter()->isEmpty();
    m_listArea->setNewCountVisible(empty);
    // The blank voice is in none of the four contents and gets no score; it shows exactly while no
    // filter is set.
    m_listArea->emptySingerFrame()->setVisible(empty);
    filterContent(m_listArea->voiceMixSingerContent());
    filterContent(m_listArea->officialSingerContent());
    filterContent(m_listArea->customMySingerContent());
    filterContent(m_listArea->customCollaborateSingerContent());
}

void SingerLibListWidget::filterContent(SingerItemListContent *content)
{
    const SingerLibListSearchFilter *filter = searchFilter();
    // Drops the result of the previous pass: an item hidden while the keyword was "abc" has to be
    // able to return when it is shortened to "ab".
    content->resetItems();
    for (BaseSingerItem *item : content->singerItemList()) {
        // Handing over the item's own search text saves folding the name and labels again for each
        // keystroke.
        const int score = filter->matches(item->singer(), item->searchText());
        if (score == 0)
            content->setItemVisible(item, false);
        else
            content->setWeight(item, score);
    }
    // Scores take effect only here: items A, B, C, D with 2, 0, 3, 2 come out as C, A, D, with B
    // hidden.
    content->refresh();
}

void SingerLibListWidget::updateHead(const SingerIndex &index)
{
    const std::shared_ptr<Singer> singer = Singer::getSinger(index);
    QOV_LOG_DEBUG << "singer head" << singer->head();
    if (index.group == OfficialSinger::GROUP) {
        // Items are found by the address of their singer, so this reaches only those holding the
        // very object the lookup returned.
        refreshHeads(m_listArea->officialSingerContent(), singer.get());
    } else if (index.group == CustomSinger::GROUP) {
        const std::shared_ptr<CustomSinger> custom = CustomSinger::getSinger(index.id);
        if (!custom)
            return;
        // Only one of the two custom sections is searched, chosen by whose singer it is.
        refreshHeads(custom->isMine() ? m_listArea->customMySingerContent()
                                      : m_listArea->customCollaborateSingerContent(),
            custom.get());
    }
    // Voice-mix items draw the avatar catalogue's pictures: nothing to refresh.
}

void SingerLibListWidget::editMixSinger(const std::shared_ptr<MixSinger> &singer)
{
    if (!singer)
        return;
    const SingerMixInfo before = singer->info();
    // Lives on the stack, as exec returns only when the user is done with it.
    MakeSingerSaveDialog dialog(nullptr);
    dialog.loadAvatar(before.head);
    dialog.setSingerName(before.name);
    dialog.setSingerTags(singer->labels());
    dialog.initNativeLangBtns(
        singer->supportedLanguages(singer->defaultRouter()), singer->language());
    dialog.setWindowModality(Qt::ApplicationModal);
    ScreenUtils::moveToMainWidgetCenter(&dialog);
    // Leaving the dialog any other way changes nothing in the library.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Starts from the old info so that everything but the name and the head carries over
    // unchanged.
    SingerMixInfo info = before;
    info.name = dialog.getSingerName();
    info.head = dialog.getAvatarId();
    LanguageNS::Language language = dialog.getSelectedLanguage();
    // A dialog left without a checked language keeps the mix's own.
    if (language == LanguageNS::Language::INVALID)
        language = singer->language();
    MixSingerLibrary *library = MixSingerLibrary::library();
    library->saveSinger(language, dialog.getSingerTags(), info);
    // Written at once, as a delete is: an edit must not wait for the window to close.
    library->saveToLocal();
    // Comes last, after the library holds the new values the items are made from. The singer
    // reference is not used past this point, since the rebuild discards the item whose connection
    // holds it.
    flushSingersList();
}

void SingerLibListWidget::deleteMixSinger(const std::shared_ptr<MixSinger> &singer)
{
    if (!singer)
        return;
    // The handler below gets the id alone: this method returns while the dialog is still open, and
    // the reference may be gone by the time the user answers.
    const qint64 id = singer->id();
    auto *dialog = new CommonAlertDialog(nullptr);
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_ask.svg"));
    dialog->setTitle(tr("声线混合删除后不可恢复，确定要删除吗？"));
    // Gets no handler in this pane, so choosing it leaves the library as it is.
    auto *cancel = new CommonAlertAction;
    cancel->setTitle(tr("取消"));
    cancel->setStyle(CommonAlertAction::Secondary);
    dialog->addAction(cancel);
    auto *confirm = new CommonAlertAction;
    confirm->setTitle(tr("确认"));
    confirm->setStyle(CommonAlertAction::Primary);
    dialog->addAction(confirm);
    // With the pane as context the connection ends when the pane is destroyed, so a late answer
    // cannot call into a deleted object.
    connect(confirm, &CommonAlertAction::actionClicked, this, [this, id] {
        MixSingerLibrary *library = MixSingerLibrary::library();
        // The order counts: the saved state and the rebuilt list are both taken from the library
        // after the mix is gone from it.
        library->deleteSinger(id);
        library->saveToLocal();
        flushSingersList();
    });
    ScreenUtils::moveToMainWidgetCenter(dialog);
    dialog->show();
    // Without a parent window nothing keeps the dialog in front, so it is raised explicitly.
    dialog->raise();
}

bool SingerLibListWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listArea && event->type() == QEvent::Resize)
        placeScrollBar();
    // The resize is only observed: the base returns false, and the area goes on to handle it.
    return QWidget::eventFilter(watched, event);
}

void SingerLibListWidget::placeScrollBar()
{
    const QRect frame = m_frame->geometry();
    // In this widget's coordinates: the frame sits inside mainFrame.
    const QPoint topLeft = m_frame->mapTo(this, QPoint(0, 0));
    // Both corners belong to the rectangle, hence the -1. A frame of 214 by 400 at (0, 100) gives
    // x 202 to 213, 12 pixels wide, and y 103 to 496, which leaves 3 pixels free at each end.
    m_scrollBar->setGeometry(QRect(QPoint(topLeft.x() + frame.width() - 12, topLeft.y() + 3),
        QPoint(topLeft.x() + frame.width() - 1, topLeft.y() + frame.height() - 1 - 3)));
    // The bar and mainFrame are siblings that overlap, so the bar has to be on top to be seen and
    // clicked.
    m_scrollBar->raise();
}

void SingerLibListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Its own rectangle, not its place in the parent: an offset pane would push the frame out.
    m_mainFrame->setGeometry(rect());
}

void SingerLibListWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Set again on each show, so the frame fills the pane even when no resize came just before.
    m_mainFrame->setGeometry(rect());
}
