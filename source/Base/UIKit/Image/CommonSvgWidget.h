#pragma once

#include <QLabel>
#include <QString>

// A label that renders an SVG file over itself, clipped to a rounded rectangle, with a
// dark outline around its bottom 31-pixel band. The file is parsed on every paint; suits
// small, rarely repainted pictures. The setters do not repaint. GUI thread only.
class CommonSvgWidget : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString imageUrl READ imageUrl WRITE setImageUrl NOTIFY imageUrlChanged)
    Q_PROPERTY(
        double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
public:
    explicit CommonSvgWidget(QWidget *parent = nullptr);

    QString imageUrl() const { return m_imageUrl; }
    // Emits imageUrlChanged only when the text differs.
    void setImageUrl(const QString &url);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

signals:
    void imageUrlChanged();
    void cornerRadiusChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_imageUrl;
    double m_cornerRadius = 0.0;
};
