#pragma once

#include <QImage>
#include <QWidget>

// The seed picture at the top of a seed card, darkened toward its bottom edge and rounded at
// its top corners. Rendered once per picture and device pixel ratio. GUI thread only.
class RecipeSeedImageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecipeSeedImageWidget(QWidget *parent = nullptr);
    ~RecipeSeedImageWidget() override;

    void setSeedImg(const QImage &image);
    const QImage &getSeedImg() const { return m_image; }
    // Renders the cache for the ratio; nothing when the cache already is for it.
    void generateCache(double devicePixelRatio);
    const QImage &cache() const { return m_cache; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QImage m_cache;
    double m_cacheRatio = 0;
};
