/*
 * Declares a row widget whose background follows enter and leave events and whose mouse release
 * emits the index last given to setIndex.
 */
#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// A row showing one log period; a click reports its index. GUI thread only.
class FBLogSelectItemWidget : public QWidget
{
    Q_OBJECT

public:
    static const char *const k_logSIMainWidHover;
    static const char *const k_logSIMainWidNormal;

    explicit FBLogSelectItemWidget(QWidget *parent = nullptr);

    void setLogDate(const QString &date);
    void setIndex(int index);
    void setShowBottomLine(bool show);

signals:
    void itemSelected(int index);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *m_mainWidget = nullptr;
    QLabel *m_dateLabel = nullptr;
    QFrame *m_bottomLine = nullptr;
    // Stays -1 until setIndex is called, so a release before that reports -1.
    int m_index = -1;
};
