#pragma once

#include <QPixmap>
#include <QWidget>

// The strip over the singer list that shows how many of a project's 20 sing tracks are in
// use: one small figure per track, the used ones in the accent colour. It follows the live
// project from the first project load on. GUI thread only.
class SingerLibSingerTrackCountIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCellCount = 20;

    explicit SingerLibSingerTrackCountIndicator(QWidget *parent = nullptr);

    int usedCount() const { return m_usedCount; }
    // The cell pictures at the widget's ratio; null until the first sync.
    const QPixmap &usedCell() const { return m_usedCell; }
    const QPixmap &freeCell() const { return m_freeCell; }
    // Where the first cell's 4 x 8 rectangle starts (may be left of 0 in a narrow strip).
    QPoint firstCellOrigin() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // The live project's sing-track count.
    void syncCount();
    void setUsedCount(int count);
    // Draws both cell pictures again unless both exist at the widget's current ratio.
    void syncAssetIfNeeded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_usedCount = 0;
    QPixmap m_usedCell;
    QPixmap m_freeCell;
};
