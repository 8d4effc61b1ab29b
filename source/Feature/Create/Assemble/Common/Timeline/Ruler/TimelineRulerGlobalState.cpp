#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerGlobalState.h"

#include <QApplication>
#include <QHashFunctions>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"

namespace TimelineRulerPrivate {

namespace {
constexpr int kLabelPixelSize = 9;

bool isBarOrBeatType(LabelType type)
{
    return type == LabelType::BarLabel || type == LabelType::BeatLabel
        || type == LabelType::BarSecLabel || type == LabelType::BeatSecLabel;
}
} // namespace

TimelineRulerGlobalState::TimelineRulerGlobalState(QObject *parent)
    : QObject(parent)
    , m_labelFontMetrics(QFont())
{
    m_labelCache.setMaxCost(kLabelCacheCapacity);
    m_tempoMgrTgt = Project::instance();
    updateCachedFontMetrics();
}

TimelineRulerGlobalState::~TimelineRulerGlobalState() = default;

TimelineRulerGlobalState *TimelineRulerGlobalState::instance()
{
    return singletonInstance<TimelineRulerGlobalState>();
}

void TimelineRulerGlobalState::updateCachedFontMetrics()
{
    m_labelFont = QApplication::font();
    m_labelFont.setPixelSize(kLabelPixelSize);
    m_labelFontMetrics = QFontMetricsF(m_labelFont);
    m_maxFontWidth = 0;
    // Digits 0 to 8 only, as the labels have always been measured.
    for (char digit = '0'; digit <= '8'; ++digit)
        m_maxFontWidth
            = std::max(m_maxFontWidth, m_labelFontMetrics.horizontalAdvance(QString(QChar(digit))));
    m_maxFontHeight = m_labelFontMetrics.height();
    m_pointFontWidth = m_labelFontMetrics.horizontalAdvance(QStringLiteral("."));
    m_fontDescent = m_labelFontMetrics.descent();
}

quint64 TimelineRulerGlobalState::generateLabelCacheKey(
    const QString &text, LabelType type, double devicePixelRatio)
{
    return quint64(qHashMulti(0, text, static_cast<int>(type), devicePixelRatio));
}

QPixmap TimelineRulerGlobalState::getLabelPixmap(
    const QString &text, LabelType type, double devicePixelRatio)
{
    A_ASSERT(type == LabelType::BarLabel || type == LabelType::BeatLabel
        || type == LabelType::BarSecLabel || type == LabelType::BeatSecLabel);
    const quint64 key = generateLabelCacheKey(text, type, devicePixelRatio);
    if (QPixmap *cached = m_labelCache.object(key))
        return *cached;
    QPixmap *made = new QPixmap(generateLabelPixmap(text, type, devicePixelRatio));
    const QPixmap copy = *made;
    const bool inserted = m_labelCache.insert(key, made, 1);
    A_ASSERT(inserted);
    return copy;
}

bool TimelineRulerGlobalState::isLabelCached(
    const QString &text, LabelType type, double devicePixelRatio) const
{
    return m_labelCache.contains(generateLabelCacheKey(text, type, devicePixelRatio));
}

QPixmap TimelineRulerGlobalState::generateLabelPixmap(
    const QString &text, LabelType type, double devicePixelRatio) const
{
    if (!isBarOrBeatType(type))
        A_UNREACHABLE();
    const double width = text.size() * m_maxFontWidth;
    const double height = m_maxFontHeight - m_fontDescent + 1;
    QPixmap pixmap(
        int(std::round(width * devicePixelRatio)), int(std::round(height * devicePixelRatio)));
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setFont(m_labelFont);
    QColor color(Qt::white);
    color.setAlphaF(type == LabelType::BarLabel || type == LabelType::BeatLabel ? 0.5 : 0.3);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, width, height), Qt::AlignLeft | Qt::AlignTop, text);
    return pixmap;
}

void TimelineRulerGlobalState::setTempoMgrTgt(TempoManager *target)
{
    if (m_tempoMgrTgt == target)
        return;
    m_tempoMgrTgt = target;
    emit tempoMgrTgtChanged();
}

void TimelineRulerGlobalState::askSeekByMouseClick(TimelineState *state, QMouseEvent *event)
{
    if (!state || !event)
        return;
    TimelineView *view = state->view();
    TimelineGraphicsScene *scene = state->scene();
    const Project *project = Project::instance();
    if (!view || !scene || !project || !view->tlWidget())
        return;
    const int sceneTick
        = view->getCellConsideredTickForPaintX(std::round(event->position().x()), CellMode::Round);
    const double tick = std::clamp(
        scene->sceneTickToGlobal(sceneTick), 0.0, double(std::max(0, project->duration())));
    const double seconds = project->pos2Time(tick);
    const bool follow = !(state->isPlaying() && event->button() == Qt::RightButton);
    emit view->tlWidget()->clickSeekAsked(seconds, tick, follow);
}

} // namespace TimelineRulerPrivate
