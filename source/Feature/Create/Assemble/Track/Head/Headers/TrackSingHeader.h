#pragma once

#include <QImage>
#include <QTimer>

#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"

class SingTrack;

// The header of a sing track: the singer's round avatar and the default-language mark; a
// singer dropped on it becomes the track's singer. GUI thread only.
class TrackSingHeader : public TrackBaseHeader
{
    Q_OBJECT

public:
    // While the singer's avatar has not arrived, the header repaints this often.
    static constexpr int kMissingAvatarRepaintMs = 100;

    TrackSingHeader(std::shared_ptr<SingTrack> track, TrackViewState *state,
        RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent = nullptr);

    std::shared_ptr<SingTrack> track() const;

    void paintClientArea(QRectF rect, QPainter *painter) override;
    QList<QPixmap> getIndicatorsToDraw() override;

    size_t generateDecoratedHeadHash() const;
    QPixmap getLangIndicatorPixmap();
    size_t generateLangIndicatorPixmapHash() const;

    bool isDropHovering() const { return m_dropHover; }
    // Whether a repaint waits for the avatar.
    bool isWaitingForAvatar() const { return m_avatarTimer.isActive(); }

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool m_dropHover = false;
    QImage m_decoratedHead;
    QImage m_dropOverlay;
    size_t m_decoratedHeadKey = 0;
    QPixmap m_langIndicator;
    size_t m_langIndicatorKey = 0;
    // Single shot; restarted by a paint that found no avatar, never from inside the paint.
    QTimer m_avatarTimer;
};
