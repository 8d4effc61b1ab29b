#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QStyle>

// A push button that keeps its style sheet's drawing of the current state, text and icon as
// a picture and repaints from it: the singer list repaints many such buttons at once, and
// laying out their texts anew each time is most of that paint. GUI thread only.
class SingerPicturedPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit SingerPicturedPushButton(QWidget *parent = nullptr);
    SingerPicturedPushButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_face;
    QStyle::State m_faceState;
    QString m_faceText;
    qint64 m_faceIconKey = 0;
    QSize m_faceIconSize;
    QSize m_faceSize;
};
