#pragma once

#include <QImage>
#include <QWidget>

// A voice-seed row's picture: the seed's image cropped to cover the widget, darkened toward
// the right, with the row's border line at its right edge and rounded left corners. It is
// rendered once per device pixel ratio; painting only draws that. GUI thread only.
class VoiceSeedImageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VoiceSeedImageWidget(QWidget *parent = nullptr);

    void setSeedImg(const QImage &image);
    const QImage &getSeedImg() const { return m_seedImg; }
    // Renders the picture for the ratio; nothing when it is already rendered for it.
    void generateCache(double ratio);
    const QImage &cache() const { return m_cache; }
    double cacheRatio() const { return m_cacheRatio; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_seedImg;
    QImage m_cache;
    // 0: nothing rendered.
    double m_cacheRatio = 0;
};
