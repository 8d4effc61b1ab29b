#pragma once

#include <QCache>
#include <QMovie>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QPainter;
class QPushButton;
class RookieGuideDataModel;
class RookieGuideManager;

// The step's animated picture with "重新引导" and the close icon on a dark shade. Scaled frames
// are cached per frame and pixel ratio, so a looping movie is scaled only in its first round.
// GUI thread only.
class RookieGuidePageTopCard : public QWidget
{
    Q_OBJECT

public:
    explicit RookieGuidePageTopCard(QWidget *parent = nullptr);
    ~RookieGuidePageTopCard() override;

    RookieGuideManager *manager() const;
    RookieGuideDataModel *model() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QMovie *targetMovie() const { return m_targetMovie; }
    QPushButton *restartButton() const { return m_restartButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    int cachedFrameCount() const { return m_frameCache.count(); }
    int frameCacheCapacity() const { return m_frameCache.maxCost(); }

Q_SIGNALS:
    void restartAsked();
    void closeAsked();

public Q_SLOTS:
    // Follows the manager's current step: swaps the held movie and starts it.
    void sync();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutButtons();
    // The clipped frame (white without one), the top shade and the outline.
    void paintCard(QPainter &painter, const QPixmap *frame) const;

    QPointer<QMovie> m_targetMovie;
    QCache<size_t, QPixmap> m_frameCache;
    QPushButton *m_restartButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
