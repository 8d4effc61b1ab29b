/*
 * Connects the singer list widget to the rest of the studio. The constructor builds the list, then
 * the page fetcher, then registers the notification observers; from there the notifications drive
 * either a rebuild of the list or an update of one singer's head. A request from the list to
 * manage a singer goes through the fetcher, whose result is handed to the page opener. The
 * container may destroy the list before the model goes, so the handlers check m_listWidget before
 * they use it.
 */
#include "Feature/Create/Assemble/Singer/Library/RIRSingerLibModel.h"

#include <QLayout>
#include <QWidget>

#include "Base/Core/Log/QOVLog.h"
#include "Component/NotificationCenter/Notification.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Plugin/Singer/SingerPlugin.h"
#include "Component/Plugin/Singer/SingerWebPageFetcher.h"
#include "Component/Project/Singer/SingerIndex.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelf.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelfDataModel.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/SingerLibListFilterArea.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerWebPageOpener.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

namespace {

// Spelled out here, while the other three notification names come from included headers; it has to
// match the name used by whoever posts it.
const QString kMixCreated = QStringLiteral("TrackConfigSingerMixCreatedNotification");

// Once per process: the first project after start-up keeps what the user typed.
bool s_reloadedOnce = false;

} // namespace

RIRSingerLibModel::RIRSingerLibModel(QWidget *container)
    : RIRAsembleElementModel(container)
{
    // Returning early leaves both pointers null, which the handlers and slots accept.
    if (!container) {
        QOV_LOG_WARN << "create filed.";
        return;
    }
    // Must come before the connections below, because one of them uses m_listWidget as its sender.
    initView(container);
    m_pageFetcher = new SingerWebPageFetcher(this);
    // The model is the context object here, so the connection ends with it.
    connect(m_pageFetcher, &SingerWebPageFetcher::fetchFinished, this, &SingerWebPageOpener::open);
    connect(m_listWidget, &SingerLibListWidget::showManageSingerAsked, this,
        &RIRSingerLibModel::tryAskManageSingerPage);
    NotificationCenter *center = NotificationCenter::instance();
    center->addObserver(
        this, kMixCreated, &RIRSingerLibModel::onTrackConfigSingerMixCreatedNotification);
    center->addObserver(this, SingerThumbnailChangedNotification,
        &RIRSingerLibModel::onSingerThumbnailChangedNotification);
    center->addObserver(this, SingerOfficialLibChangedNotification,
        &RIRSingerLibModel::onSingerOfficialLibChangedNotification);
    center->addObserver(this, MixSingerLibraryChangedNotification,
        &RIRSingerLibModel::onMixSingerLibraryChangedNotification);
    // The arrangement reports the singers that made a track; the pane has nothing to change
    // for it but notes it, as a drop or a double click from the list ends here.
    if (TrackViewState *state = TrackViewState::aliveObjectIfAny()) {
        // The model serves merely as the context that ends the connection when it is destroyed.
        // The connection is made if the state object is already alive at this point.
        connect(state, &TrackViewState::addTrackBySingerSucceed, this, [](SingerIndex index) {
            QOV_LOG_DEBUG << "a singer made a track:" << index.group << index.id;
        });
    }
}

RIRSingerLibModel::~RIRSingerLibModel()
{
    QOV_LOG_INFO;
    // Withdraws the registrations made in the constructor, so that no notification is delivered to
    // a destroyed model.
    if (NotificationCenter *center = NotificationCenter::instance())
        center->removeObserver(this);
}

bool RIRSingerLibModel::create(QWidget *container)
{
    if (!container)
        return false;
    initView(container);
    return true;
}

bool RIRSingerLibModel::initView(QWidget *container)
{
    // A second call changes nothing, even with another container: create() on a model whose
    // constructor already built the list returns true and leaves the list where it is.
    if (m_listWidget)
        return true;
    m_listWidget = new SingerLibListWidget(container);
    if (QLayout *layout = container->layout())
        layout->addWidget(m_listWidget);
    // The list is a child of the container and dies with it. Clearing the pointer here turns later
    // notifications into no-ops instead of calls on a deleted widget.
    connect(m_listWidget, &QObject::destroyed, this, [this] { m_listWidget = nullptr; });
    return true;
}

bool RIRSingerLibModel::reloadModule()
{
    // The flag is shared by all models in the process, and the first call uses it up even when
    // there is no list. For example, a filter typed before the first project loads survives that
    // load and is cleared by the second.
    if (!s_reloadedOnce) {
        s_reloadedOnce = true;
        return true;
    }
    if (m_listWidget)
        m_listWidget->filterArea()->resetSearchFilter();
    return true;
}

void RIRSingerLibModel::resetFirstReloadForTest()
{
    s_reloadedOnce = false;
}

void RIRSingerLibModel::tryAskManageSingerPage(int code)
{
    if (!m_pageFetcher)
        return;
    // The id has to be set before fetch, which takes no argument. The answer comes back through
    // fetchFinished, connected in the constructor.
    m_pageFetcher->setSingerId(code);
    m_pageFetcher->fetch();
}

void RIRSingerLibModel::onTrackConfigSingerMixCreatedNotification(const Notification &)
{
    if (m_listWidget)
        m_listWidget->flushSingersList();
}

void RIRSingerLibModel::onSingerThumbnailChangedNotification(const Notification &notification)
{
    // The payload names the singer whose picture changed, so its head is updated without flushing
    // the whole list.
    if (m_listWidget)
        m_listWidget->updateHead(notification.payload.value<SingerIndex>());
}

void RIRSingerLibModel::onSingerOfficialLibChangedNotification(const Notification &)
{
    reloadLabelsAndList();
}

void RIRSingerLibModel::onMixSingerLibraryChangedNotification(const Notification &)
{
    reloadLabelsAndList();
}

void RIRSingerLibModel::reloadLabelsAndList()
{
    if (!m_listWidget)
        return;
    // The labels first: their reload drops the style selection, which the rebuild then sees.
    m_listWidget->filterArea()->styleLabelShelf()->model()->informAllLabelsHasChanged();
    m_listWidget->flushSingersList();
}
