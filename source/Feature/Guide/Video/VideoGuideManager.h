#pragma once

#include <QObject>

// The video guides for new users. Its balloon tip is not built yet: asking for it shows
// nothing. GUI thread only.
class VideoGuideManager : public QObject
{
    Q_OBJECT

public:
    // Null during teardown.
    static VideoGuideManager *instance();

    explicit VideoGuideManager(QObject *parent = nullptr);
    ~VideoGuideManager() override;

    // Shows the tip pointing to the video guides unless the user has confirmed it; returns at
    // once.
    void showBalloonTipIfNeeded();
};
