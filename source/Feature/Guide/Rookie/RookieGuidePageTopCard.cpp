/*
 * Plays the current step's movie in the upper part of the guide card, with the restart and close
 * buttons on top. sync() takes the movie from the data model and starts it; each frame change asks
 * for a repaint, and paintEvent() draws the finished card from the frame cache or composes it
 * through paintCard() first. The movie is borrowed, so the card stops it and disconnects from it
 * when the step changes. Button clicks leave as signals.
 */
#include "Feature/Guide/Rookie/RookieGuidePageTopCard.h"

#include <QLinearGradient>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QtGlobal>

#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/QPainterPath/QPainterPathHelper.h"
#include "Feature/Guide/Rookie/RookieGuideDataModel.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"

namespace {

constexpr int kCardWidth = 300;
constexpr int kCardHeight = 260;
constexpr int kShadeHeight = 44;

} // namespace

RookieGuidePageTopCard::RookieGuidePageTopCard(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Leaves the area outside the rounded outline see-through.
    setAttribute(Qt::WA_TranslucentBackground);

    m_restartButton = new QPushButton(tr("重新引导"), this);
    m_restartButton->setObjectName(QStringLiteral("restartButton"));
    m_restartButton->setFlat(true);
    m_restartButton->setStyleSheet(QStringLiteral(
        "QPushButton {border: none;color: white;font-size: 13px;font-weight: 400;}"));
    m_restartButton->resize(m_restartButton->sizeHint());
    connect(m_restartButton, &QPushButton::clicked, this, &RookieGuidePageTopCard::restartAsked);

    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFlat(true);
    m_closeButton->setStyleSheet(
        QStringLiteral("QPushButton {border: none;image: "
                       "url(:/res/Feature/Guide/Rookie/close.svg);width: 32px;height: 32px;}"));
    // Sized after the style sheet is set, because the hint comes from it; no layout manages the
    // buttons.
    m_closeButton->resize(m_closeButton->sizeHint());
    connect(m_closeButton, &QPushButton::clicked, this, &RookieGuidePageTopCard::closeAsked);

    layoutButtons();
    if (RookieGuideManager *guide = manager())
        connect(guide, &RookieGuideManager::currentPageIndexChanged, this,
            &RookieGuidePageTopCard::sync);
    sync();
}

RookieGuidePageTopCard::~RookieGuidePageTopCard()
{
    // The movie belongs to the data model and may outlive the card: no one is left to watch it.
    if (m_targetMovie)
        m_targetMovie->stop();
}

RookieGuideManager *RookieGuidePageTopCard::manager() const
{
    return RookieGuideManager::instance();
}

RookieGuideDataModel *RookieGuidePageTopCard::model() const
{
    RookieGuideManager *guide = manager();
    return guide ? guide->dataModel() : nullptr;
}

QSize RookieGuidePageTopCard::sizeHint() const
{
    return {kCardWidth, kCardHeight};
}

QSize RookieGuidePageTopCard::minimumSizeHint() const
{
    return sizeHint();
}

void RookieGuidePageTopCard::sync()
{
    // The pointer clears itself if the model has deleted the movie, so this test also covers a
    // movie that is already gone.
    if (m_targetMovie) {
        m_targetMovie->stop();
        // Without this, the movie of the step just left could still trigger repaints here.
        m_targetMovie->disconnect(this);
    }
    RookieGuideManager *guide = manager();
    RookieGuideDataModel *data = model();
    m_targetMovie = guide && data ? data->getMovie(guide->currentPageIndex()) : nullptr;
    if (m_targetMovie) {
        connect(m_targetMovie, &QMovie::frameChanged, this,
            static_cast<void (QWidget::*)()>(&QWidget::update), Qt::UniqueConnection);
        // Each picture costs 1, so the limit equals the frame count: a 48-frame movie may keep 48
        // pictures. Those of the previous step are pushed out as the least recently used.
        m_frameCache.setMaxCost(std::max(0, m_targetMovie->frameCount()));
        m_targetMovie->start();
    }
    // Needed for a step without a movie too, since no frame signal would then clear the old
    // picture.
    update();
}

void RookieGuidePageTopCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    A_ASSERT(m_targetMovie);
    const int frameCount = m_targetMovie ? m_targetMovie->frameCount() : 0;
    // Covers a missing movie, one without frames and a format that cannot tell its frame count:
    // the card is then plain white with shade and outline.
    if (frameCount <= 0) {
        paintCard(painter, nullptr);
        return;
    }
    const int frame = m_targetMovie->currentFrameNumber() % frameCount;
    const qreal ratio = devicePixelRatioF();
    // Built from everything the picture depends on. The movie's address separates frame 3 of one
    // step from frame 3 of another, and ratio and size make a move to another screen or a resize
    // compose anew.
    const size_t key = qHashMulti(
        0, static_cast<const void *>(m_targetMovie.data()), frame, ratio, width(), height());
    QPixmap *cached = m_frameCache.object(key);
    // Holds the picture on a cache miss, so it can still be drawn if the cache does not take it.
    QPixmap composed;
    if (!cached) {
        // Scaled to device pixels to stay sharp: at a ratio of 1.5 the 300x260 card needs 450x390.
        // The picture is stretched to the card, whatever its own proportions.
        const QPixmap scaled = m_targetMovie->currentPixmap().scaled(
            QSize(int(std::lround(kCardWidth * ratio)), int(std::lround(kCardHeight * ratio))),
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The whole card is kept, shade and outline included: a looping step then repaints
        // with one plain copy per frame.
        composed = QPixmap(
            QSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio))));
        // From here on painting uses logical coordinates, so paintCard() works the same on the
        // pixmap as on the widget.
        composed.setDevicePixelRatio(ratio);
        // A new pixmap has undefined content, and the corners outside the outline are not painted
        // over.
        composed.fill(Qt::transparent);
        QPainter compose(&composed);
        paintCard(compose, &scaled);
        // Painting has to end before the pixmap is copied below, so that the copy can share its
        // data.
        compose.end();
        // A cache too small for even one frame (it follows the frame count) keeps nothing.
        if (m_frameCache.insert(key, new QPixmap(composed), 1))
            cached = m_frameCache.object(key);
    }
    painter.drawPixmap(0, 0, cached ? *cached : composed);
}

void RookieGuidePageTopCard::paintCard(QPainter &painter, const QPixmap *frame) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline
        = QPainterPathHelper::painterPathOfRoundedRect(QRectF(rect()), 10, 10, 0, 0);
    // Stays in force to the end: it trims frame and shade to the corners and cuts the outer half
    // of the 2-pixel outline, leaving 1 pixel inside the edge.
    painter.setClipPath(outline);
    if (frame)
        painter.drawPixmap(rect(), *frame);
    else
        painter.fillRect(rect(), Qt::white);

    QLinearGradient shade(0, 0, 0, 1);
    // Makes the gradient's 0 to 1 span the filled rectangle: half-black at the top, about a
    // quarter at y = 22, gone at 44.
    shade.setCoordinateMode(QGradient::ObjectMode);
    shade.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.5));
    shade.setColorAt(1, Qt::transparent);
    painter.fillRect(QRect(0, 0, width(), kShadeHeight), shade);

    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

void RookieGuidePageTopCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void RookieGuidePageTopCard::layoutButtons()
{
    m_restartButton->move(10, 8);
    // Flush with the top right corner: a 32-wide button on the 300-wide card sits at x = 268. It
    // depends on the width, hence the call from resizeEvent().
    m_closeButton->move(width() - m_closeButton->width(), 0);
}
