#pragma once

#include <QLabel>
#include <QString>

// A label that paints a raster file stretched over itself, clipped to a rounded
// rectangle. The file is loaded on every paint; suits small, rarely repainted pictures.
// The setters do not repaint. GUI thread only.
class CommonImageWidget : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString imageUrl READ imageUrl WRITE setImageUrl NOTIFY imageUrlChanged)
    Q_PROPERTY(
        double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
public:
    explicit CommonImageWidget(QWidget *parent = nullptr);

    QString imageUrl() const { return m_imageUrl; }
    // Emits imageUrlChanged on every call, also with the same text.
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
