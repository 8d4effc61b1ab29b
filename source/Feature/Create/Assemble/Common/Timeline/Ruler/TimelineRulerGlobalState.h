#pragma once

#include <QCache>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <memory>

#include "Component/Project/TempoManager.h"

class QMouseEvent;
class TimelineState;

namespace TimelineRulerPrivate {

// The kind of a cached ruler label; its value is part of the cache key.
enum class LabelType : int {
    BarLabel = 0,
    BeatLabel = 1,
    BarSecLabel = 2,
    BeatSecLabel = 3,
    BpmLabelNormal = 4,
    BpmLabelSelected = 5,
    BpmLabelLerpNormal = 6,
    BpmLabelLerpSelected = 7,
};

// What every ruler shares: the label font and its metrics, one pixmap cache for all labels
// and the tempo map the tempo lanes show. GUI thread only.
class TimelineRulerGlobalState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLabelCacheCapacity = 2000;

    explicit TimelineRulerGlobalState(QObject *parent = nullptr);
    ~TimelineRulerGlobalState() override;

    // Null during application teardown.
    static TimelineRulerGlobalState *instance();

    const QFont &labelFont() const { return m_labelFont; }
    const QFontMetricsF &labelFontMetrics() const { return m_labelFontMetrics; }
    double maxFontWidth() const { return m_maxFontWidth; }
    double maxFontHeight() const { return m_maxFontHeight; }
    double pointFontWidth() const { return m_pointFontWidth; }
    double fontDescent() const { return m_fontDescent; }

    // Bar, beat and seconds labels only.
    QPixmap getLabelPixmap(const QString &text, LabelType type, double devicePixelRatio);
    static quint64 generateLabelCacheKey(
        const QString &text, LabelType type, double devicePixelRatio);
    QPixmap generateLabelPixmap(const QString &text, LabelType type, double devicePixelRatio) const;
    // Does not count as a use of the entry.
    bool isLabelCached(const QString &text, LabelType type, double devicePixelRatio) const;

    TempoManager *tempoMgrTgt() const { return m_tempoMgrTgt; }
    void setTempoMgrTgt(TempoManager *target);

    int tempoDragPreviewMoveOffset() const { return m_tempoDragPreviewMoveOffset; }

    // Turns a click on a ruler into its clickSeekAsked request.
    void askSeekByMouseClick(TimelineState *state, QMouseEvent *event);

signals:
    void tempoMgrTgtChanged();
    void tempoDragPreviewMoveOffsetChanged();

private:
    void updateCachedFontMetrics();

    QFont m_labelFont;
    QFontMetricsF m_labelFontMetrics;
    double m_maxFontWidth = 0;
    double m_maxFontHeight = 0;
    double m_pointFontWidth = 0;
    double m_fontDescent = 0;
    QCache<quint64, QPixmap> m_labelCache;
    int m_tempoDragPreviewMoveOffset = 0;
    TempoManager *m_tempoMgrTgt = nullptr;
    TempoManager m_previewTempoMgr;
    QList<std::shared_ptr<const TempoManager::Tempo>> m_previewSelection;
};

} // namespace TimelineRulerPrivate
