#pragma once

#include <QObject>

// The step-by-step guide through the studio. For now it only takes the request to end a
// running guide, until the guide pages land. GUI thread only.
class RookieGuideManager : public QObject
{
    Q_OBJECT

public:
    // Null during teardown.
    static RookieGuideManager *instance();

    explicit RookieGuideManager(QObject *parent = nullptr);
    ~RookieGuideManager() override;

    // Ends the guide page that is showing, if any.
    void exitRookieGuide();
};
