#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>

class NoticeAlertDailog;

// The server notice dialog with sample texts: a title, a date line and a body long enough
// to scroll, with a link. For looking at it and for checking its pixels. Needs a
// QApplication. GUI thread only.
class NoticeDemo
{
public:
    // Rectangles in the coordinates of the dialog (logical pixels).
    struct Layout
    {
        QRectF frame;
        QRectF topBar;
        QRectF title;
        QRectF message;
        QRectF scrollArea;
        QRectF button;
    };

    static QString sampleTitle();
    static QString sampleDate();
    static QString sampleBody();

    NoticeDemo();
    ~NoticeDemo();
    NoticeDemo(const NoticeDemo &) = delete;
    NoticeDemo &operator=(const NoticeDemo &) = delete;

    NoticeAlertDailog *dialog() const { return m_dialog.data(); }

    // Shows the dialog at the given position of the screen.
    void show(int x, int y);
    Layout layout() const;
    // "notice: frame ...; top bar ...": what a look at the grab should find.
    QString describe() const;

private:
    QPointer<NoticeAlertDailog> m_dialog;
};
