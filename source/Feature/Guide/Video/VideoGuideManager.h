#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class VideoGuideBalloonTip;

// The one-time tip under the studio's account control saying the video tutorials are there.
// Owns the confirmed flag and the one shown tip. GUI thread only.
class VideoGuideManager : public QObject
{
    Q_OBJECT

public:
    static inline const QString kSettingsFile = QStringLiteral("video_guide");

    // Null during teardown.
    static VideoGuideManager *instance();

    explicit VideoGuideManager(QObject *parent = nullptr);
    ~VideoGuideManager() override;

    // The user-defaults file that holds the confirmed flag.
    static QString configPath();
    bool hasBeenConfirmed() const;
    void setHasBeenConfirmed(bool confirmed);
    bool needToShow() const { return !hasBeenConfirmed(); }

    // Shows the tip unless the user has confirmed it; returns at once. While another guide
    // is on screen the tip waits for its turn (GuideTurns).
    void showBalloonTipIfNeeded();
    // Shows the tip whatever the flag says, unless one is shown already, in its turn like
    // above. Without a studio window it only logs.
    void showBalloonTip();
    // Closes a shown tip unconfirmed and drops a waiting one, for a guide that takes the
    // studio now; that guide asks for the tip again when it ends.
    void setBalloonTipAside();

    // The shown tip; null when none is.
    VideoGuideBalloonTip *balloonTip() const;

private:
    void showBalloonTipNow();

    QPointer<VideoGuideBalloonTip> m_balloonTip;
};
