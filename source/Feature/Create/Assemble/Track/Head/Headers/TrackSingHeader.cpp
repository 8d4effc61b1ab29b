/*
 * Paints a sing track's avatar and language mark, and takes singer drops. Both pictures are cached
 * under a hash of what they depend on, so a paint redraws them only when that hash changes. Until
 * the singer's avatar is there, a loading picture stands in and a timer asks for another paint.
 * Drag events set a hover flag that lays a dark overlay with text over the avatar, and the drop is
 * passed to TrackSingerDrop.
 */
#include "Feature/Create/Assemble/Track/Head/Headers/TrackSingHeader.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHashFunctions>
#include <QPainter>

#include <cmath>

#include "Base/Core/QImage/QImageHelper.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/Singer/SingerDragPayload.h"
#include "Component/Project/Singer/SingerMix.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/Head/Headers/internal/TrackSingerDrop.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

namespace {

const QString kLoadingPicture
    = QStringLiteral(":/res/Feature/Create/Assemble/TrackView/loading.svg");

double diagonal(const QSizeF &size)
{
    return std::hypot(size.width(), size.height());
}

} // namespace

TrackSingHeader::TrackSingHeader(std::shared_ptr<SingTrack> track, TrackViewState *state,
    RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent)
    : TrackBaseHeader(std::move(track), state, scaleCalc, parent)
{
    setAcceptDrops(true);
    if (state) {
        // The track is looked up when the signal arrives, not captured here, so the filter still
        // fits after setTrack has swapped the track.
        connect(state, &TrackViewState::trackSingerChanged, this,
            [this](const std::shared_ptr<SingTrack> &changed, bool) {
                if (changed == TrackBaseHeader::track())
                    update();
            });
        connect(state, &TrackViewState::singerHeadUpdate, this, qOverload<>(&QWidget::update));
    }
    // Each timeout causes one paint, and that paint starts the timer again if the avatar is still
    // missing, so the polling ends by itself once it arrives.
    m_avatarTimer.setSingleShot(true);
    m_avatarTimer.setInterval(kMissingAvatarRepaintMs);
    connect(&m_avatarTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

std::shared_ptr<SingTrack> TrackSingHeader::track() const
{
    // The cast is unchecked. It relies on the constructor taking only a SingTrack and on setTrack,
    // which accepts any BaseTrack, being given a sing track for this header.
    return std::static_pointer_cast<SingTrack>(TrackBaseHeader::track());
}

size_t TrackSingHeader::generateDecoratedHeadHash() const
{
    const std::shared_ptr<SingTrack> sing = track();
    if (!sing)
        return 0;
    const SingerMix &singer = sing->singer();
    // Whether the head is null is part of the key, so the change from loading picture to avatar
    // rebuilds the cache even if headHash stays the same. Pixel ratio and head size cover a move
    // to another screen and the mixer's opening.
    return qHashMulti(
        0, singer.headHash(), singer.head().isNull(), devicePixelRatioF(), headSize());
}

void TrackSingHeader::paintClientArea(QRectF rect, QPainter *painter)
{
    const std::shared_ptr<SingTrack> sing = track();
    if (!sing)
        return;
    const double s = headSize();
    const SingerMix &singer = sing->singer();

    const size_t key = generateDecoratedHeadHash();
    const bool waiting = singer.head().isNull();
    // The null test forces a build on the first paint, whatever the key happens to be.
    if (key != m_decoratedHeadKey || m_decoratedHead.isNull()) {
        QImage avatar;
        if (waiting) {
            // The canvas is 2 larger than the head and the loading picture 20 smaller, but at
            // least 1. For a head of 60 the canvas is 62, the picture 40 and its offset (62 - 40)
            // / 2 = 11 on both axes.
            avatar = QImage(int(s + 2), int(s + 2), QImage::Format_ARGB32_Premultiplied);
            avatar.fill(Qt::transparent);
            const int side = std::max(1, int(s - 20));
            const QImage loading
                = QImage(kLoadingPicture)
                      .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QPainter avatarPainter(&avatar);
            avatarPainter.drawImage(
                QPointF((avatar.width() - side) / 2.0, (avatar.height() - side) / 2.0), loading);
        } else {
            // The avatar is requested in device pixels to stay sharp: a head of 40 at ratio 1.5
            // asks for 60 by 60.
            const int side = qRound(int(s) * devicePixelRatioF());
            avatar = singer.head(QSize(side, side));
        }
        m_decoratedHead = QImageHelper::getDecoratedSingerHead(avatar, s, 2, this);
        // One black pixel at alpha 204 goes through the same decoration with the same size
        // arguments as the avatar, so the hover overlay can be drawn into the same rectangle. It
        // shares the avatar's key and is rebuilt with it.
        QImage black(1, 1, QImage::Format_ARGB32_Premultiplied);
        black.fill(QColor(0, 0, 0, qRound(0.8 * 255)));
        m_dropOverlay = QImageHelper::getDecoratedSingerHead(black, s, 2, this);
        m_decoratedHeadKey = key;
    }
    // The avatar arrives later; ask for the next look on a timer, since repainting from
    // inside a paint would spin the event loop.
    if (waiting) {
        // A running timer is left alone. Restarting it on each paint would push the timeout back,
        // and repaints closer together than the interval could postpone it endlessly.
        if (!m_avatarTimer.isActive())
            m_avatarTimer.start();
    } else {
        m_avatarTimer.stop();
    }

    const QSizeF size = m_decoratedHead.deviceIndependentSize();
    const QRectF headRect(QPointF(rect.x() + rect.width() / 2 - size.width() / 2, headTop()), size);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(headRect, m_decoratedHead);

    if (m_dropHover) {
        // The painter belongs to the caller, so the opacity, font and pen set for the overlay must
        // not outlast this block.
        painter->save();
        painter->drawImage(headRect, m_dropOverlay);
        painter->setOpacity(0.8);
        const QString text = tr("替换\n歌手");
        QFont font = QApplication::font();
        const QRectF textBounds = QFontMetricsF(font).boundingRect(QRectF(), Qt::AlignCenter, text);
        const double textDiagonal = diagonal(textBounds.size());
        // Scales the font so that the text's diagonal is about 0.9 of a square head's side. With a
        // 10-point font, a text diagonal of 40 and a 60 by 60 head, the result is 10 * (84.85 /
        // 40) / 1.414 * 0.9, about 13.5 points. A font sized in pixels reports a point size of -1
        // and is left unscaled.
        if (textDiagonal > 0 && font.pointSizeF() > 0) {
            const double pointSize = font.pointSizeF() * (diagonal(headRect.size()) / textDiagonal)
                / std::sqrt(2.0) * 0.9;
            if (pointSize > 0)
                font.setPointSizeF(pointSize);
        }
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(headRect.translated(-1, -1), Qt::AlignCenter, text);
        painter->restore();
    }
}

QList<QPixmap> TrackSingHeader::getIndicatorsToDraw()
{
    // The list is drawn top to bottom, so the language mark sits above the base class's
    // indicators.
    QList<QPixmap> indicators {getLangIndicatorPixmap()};
    indicators.append(TrackBaseHeader::getIndicatorsToDraw());
    return indicators;
}

size_t TrackSingHeader::generateLangIndicatorPixmapHash() const
{
    const std::shared_ptr<SingTrack> sing = track();
    return qHashMulti(0, sing ? int(sing->defaultLanguage()) : -1, devicePixelRatioF());
}

QPixmap TrackSingHeader::getLangIndicatorPixmap()
{
    const size_t key = generateLangIndicatorPixmapHash();
    if (key == m_langIndicatorKey && !m_langIndicator.isNull())
        return m_langIndicator;
    const qreal ratio = devicePixelRatioF();
    // The pixmap is allocated in device pixels, 20 for a side of 13 at ratio 1.5. Setting the
    // ratio on it lets the drawing below keep using 13-unit coordinates.
    const int side = qRound(kIndicatorSize.width() * ratio);
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 76));
    const QRectF square(QPointF(0, 0), kIndicatorSize);
    painter.drawRoundedRect(square, 2, 2);
    QFont font = QApplication::font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 127));
    const std::shared_ptr<SingTrack> sing = track();
    if (sing)
        painter.drawText(square, Qt::AlignCenter, getLanguageIndicatorStr(sing->defaultLanguage()));
    // Painting has to end before the pixmap is copied into the cache.
    painter.end();
    m_langIndicator = pixmap;
    m_langIndicatorKey = key;
    return m_langIndicator;
}

void TrackSingHeader::dragEnterEvent(QDragEnterEvent *event)
{
    if (!SingerDragPayload::hasFormat(event->mimeData())) {
        event->ignore();
        return;
    }
    // Unlike the empty header, there is no track limit to check: the drop replaces a singer and
    // adds no sing track.
    event->acceptProposedAction();
    m_dropHover = true;
    update();
}

void TrackSingHeader::dragLeaveEvent(QDragLeaveEvent *event)
{
    TrackBaseHeader::dragLeaveEvent(event);
    m_dropHover = false;
    update();
}

void TrackSingHeader::dropEvent(QDropEvent *event)
{
    TrackSingerDrop::apply(this, event, TrackSingerDrop::Target::SingTrack);
    // No leave follows a drop, refused or not.
    m_dropHover = false;
    update();
}
