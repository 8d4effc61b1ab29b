#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class PermanentAnimationValue;
class QPainter;

// A one-line label that can scroll its text sideways in an endless loop, a gap between the
// end of the text and the next copy. The text is drawn once per change and per device pixel
// ratio into a cached picture; scrolling only moves that picture. GUI thread only.
class MarqueeLabel : public QWidget
{
    Q_OBJECT
public:
    explicit MarqueeLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QMargins margin() const { return m_margin; }
    void setMargin(const QMargins &margin);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Pixels per second; a scrolling label keeps its place and goes on at the new speed.
    double velocity() const { return m_velocity; }
    void setVelocity(double velocity);
    // Pixels between the end of the text and the next copy; applies at the next paint.
    double gap() const { return m_gap; }
    void setGap(double gap) { m_gap = gap; }

    // Scrolling goes on from the distance scrolled so far.
    void startScroll();
    // Keeps the distance scrolled; the text shows unscrolled at the next paint.
    void stopScroll();
    // Back to distance 0.
    void reset();

    bool isScrolling() const;
    // The distance scrolled in pixels.
    double scrollPosition() const;

    // True when the text is wider than the space between the left and right margins.
    bool needScroll() const;
    // The rectangle inside the margins.
    QRect viewRect() const;
    // The text's size on one line in the label's font.
    QSize getTextSize() const;
    // Seconds since the scroll started to pixels scrolled, at the velocity of each call.
    std::function<double(double)> path() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void generateCache(double devicePixelRatio);
    void drawCache(QPainter *painter, double x);

private:
    void invalidateCache();

    QString m_text;
    QFont m_font;
    QMargins m_margin;
    QColor m_color = Qt::black;
    double m_velocity = 30;
    double m_gap = 30;
    double m_cacheRatio = 0;
    QPixmap m_cache;
    QSize m_textSize {-1, -1};
    PermanentAnimationValue *m_scrollPosition = nullptr;
};
