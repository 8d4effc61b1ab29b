#pragma once

#include <QPointer>
#include <QWidget>

class QScrollBar;

// Base of overlay scroll bars that only draw: it mirrors a real QScrollBar, lets every
// press through to what lies beneath and tells subclasses where the handle lies. It paints
// nothing itself. GUI thread only.
class FakeScrollBar : public QWidget
{
    Q_OBJECT

public:
    // A widget without parent; turns the mirrored bar's context menu off.
    explicit FakeScrollBar(QScrollBar *scrollBar);

    QScrollBar *scrollBar() const;

    // Where the handle starts and ends along a track of trackLength pixels; the track length
    // stands in for the page step. Both 0 without a bar or without any length at all.
    double min(double trackLength) const;
    double max(double trackLength) const;

private:
    double handleScale(double trackLength) const;

    QPointer<QScrollBar> m_scrollBar;
};
