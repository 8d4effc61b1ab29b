/*
 * Stores what the panel tells it about the current track and paints a rounded frame from it. The
 * setters that change the picture end in update(), so painting happens later in paintEvent(),
 * which reads just the frame colour and the drop-hint flag. The seed calls only record their
 * arguments.
 */
#include "Feature/Create/Assemble/Singer/RecipeWidget.h"

#include <QPaintEvent>
#include <QPainter>

#include "Base/Core/QRect/QRectHelper.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

RecipeWidget::RecipeWidget(QWidget *parent)
    : QWidget(parent)
    , m_frameColor(QStringLiteral("#343740"))
{
    setObjectName(QStringLiteral("RecipeWidget"));
}

RecipeWidget::~RecipeWidget() = default;

void RecipeWidget::syncTrackInfo(const QColor &color)
{
    if (m_frameColor == color)
        return;
    m_frameColor = color;
    update();
}

void RecipeWidget::syncSingerMixInfo(std::shared_ptr<SingTrack> track, TrackViewState *state)
{
    // Held weakly, so the editor doesn't keep a track alive: singTrack() returns null once the
    // last owner lets go.
    m_track = track;
    m_state = state;
    update();
}

void RecipeWidget::updateComposition()
{
    update();
}

void RecipeWidget::addComposition()
{
    update();
}

void RecipeWidget::deleteComposition()
{
    update();
}

void RecipeWidget::updateSingerMixBasicInfo()
{
    update();
}

void RecipeWidget::syncInfoState()
{
    update();
}

void RecipeWidget::seedDragMoveOnLeft(bool onLeft)
{
    m_lastSeedDragMoveOnLeft = onLeft;
    ++m_seedDragMoveCount;
}

void RecipeWidget::setSingerDragForAvatar(bool show)
{
    // Repeated calls during a drag cost no repaint unless the hint changes.
    if (m_singerDragForAvatar == show)
        return;
    m_singerDragForAvatar = show;
    update();
}

void RecipeWidget::updateSeedImage(long long seedCode)
{
    m_lastUpdatedSeedCode = seedCode;
}

void RecipeWidget::handleVoiceSeedsDblClk(long long routerId, long long seedCode)
{
    Q_UNUSED(routerId);
    Q_UNUSED(seedCode);
}

void RecipeWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-unit inset keeps the 1-wide stroke, centred on the path, from spilling over the
    // rectangle's edge.
    const QRectF frame = QRectHelper::rectForDrawingBorder(this).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_singerDragForAvatar ? QColor(QStringLiteral("#9087F6")) : m_frameColor,
        1.0, m_singerDragForAvatar ? Qt::DashLine : Qt::SolidLine));
    painter.setBrush(QColor(QStringLiteral("#292C32")));
    painter.drawRoundedRect(frame, 4.0, 4.0);
}
