#pragma once

#include "Feature/Create/RIRAsembleElementModel.h"

struct Notification;
class QWidget;
class SingerLibListWidget;
class SingerWebPageFetcher;

// The singer library pane's module model: puts the singer list into the studio window's
// "aiPage", rebuilds it on the singer registries' and the voice-mix library's notifications,
// opens the management page of a custom singer and clears the search filter on every
// project load after the first. It holds no singer data. GUI thread only.
class RIRSingerLibModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    // A null container logs "create filed." and leaves the model inert (no list, no
    // fetcher, no observers). A container must have a layout.
    explicit RIRSingerLibModel(QWidget *container = nullptr);
    ~RIRSingerLibModel() override;

    // initView into a non-null container; false for a null one.
    bool create(QWidget *container);
    // Builds the list into the container's layout once; always true.
    bool initView(QWidget *container);
    // After every project load; the first one in the process keeps the filter. Always true.
    bool reloadModule();

    // Null until built and once the list widget is gone.
    SingerLibListWidget *listWidget() const { return m_listWidget; }
    SingerWebPageFetcher *pageFetcher() const { return m_pageFetcher; }

    // Forgets that a reload has run in this process (for tests of the first reload).
    static void resetFirstReloadForTest();

public slots:
    void tryAskManageSingerPage(int code);
    void onTrackConfigSingerMixCreatedNotification(const Notification &notification);
    void onSingerThumbnailChangedNotification(const Notification &notification);
    void onSingerOfficialLibChangedNotification(const Notification &notification);
    void onMixSingerLibraryChangedNotification(const Notification &notification);

private:
    void reloadLabelsAndList();

    SingerLibListWidget *m_listWidget = nullptr;
    SingerWebPageFetcher *m_pageFetcher = nullptr;
};
