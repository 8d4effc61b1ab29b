#pragma once

#include <QObject>

// The step-by-step guide through the studio. Its entrance dialog and pages are not built yet:
// offering the guide shows nothing and no guide page is ever showing. GUI thread only.
class RookieGuideManager : public QObject
{
    Q_OBJECT

public:
    // Null during teardown.
    static RookieGuideManager *instance();

    explicit RookieGuideManager(QObject *parent = nullptr);
    ~RookieGuideManager() override;

    // Offers the guided tour unless the user has confirmed it; returns at once.
    void showGuideEntranceDialogIfNeeded();
    // Starts the guided tour at once; the tour itself is not built yet, so it only logs.
    void startRookieGuide();
    // Ends the guide page that is showing, if any.
    void exitRookieGuide();
};
