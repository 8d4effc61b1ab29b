#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class AnimationScrollArea;
class FakeScrollBar;
class QVBoxLayout;

// What the two combo boxes' popup lists share: the form, the rows' height rule, the
// no-replay press and the overlay scroll bar. A top-level popup that deletes itself on
// close. GUI thread only.
class ComboBoxDropdownBase : public QWidget
{
    Q_OBJECT

public:
    // Builds one row per string (none when the list or current is empty) and fixes the
    // height to show at most six.
    void setStrList(const QList<QString> &list, const QString &current);
    // The combo box that opened the popup: a press on it only closes the popup.
    void setNoReplayWidget(QWidget *widget);

signals:
    void itemSelected(int index);

protected:
    explicit ComboBoxDropdownBase(QWidget *parent);

    // A parentless row for the string; the base lays it out.
    virtual QWidget *createRow(int index, const QString &text, bool checked) = 0;
    // Rows call this on a click: reports the index, then closes the popup.
    void rowClicked(int index);
    // The overlay is made by the subclass over scrollArea()'s vertical bar.
    void setOverlay(FakeScrollBar *overlay);
    AnimationScrollArea *scrollArea() const { return m_scrollArea; }

    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setUpForm();

    AnimationScrollArea *m_scrollArea = nullptr;
    QVBoxLayout *m_contentsLayout = nullptr;
    QPointer<QWidget> m_noReplayWidget;
    FakeScrollBar *m_overlay = nullptr;
};
