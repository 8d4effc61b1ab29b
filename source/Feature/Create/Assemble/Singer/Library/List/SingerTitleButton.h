#pragma once

#include <QWidget>

class QLabel;

// The title bar of a singer-list section: name, singer count and new-singer count; a click
// folds or unfolds the section. GUI thread only.
class SingerTitleButton : public QWidget
{
    Q_OBJECT

public:
    // isSubTitle shows the short line that marks a sub-section title.
    explicit SingerTitleButton(bool isSubTitle, QWidget *parent = nullptr);

    void setName(const QString &name);
    void setCount(int count);
    // Hidden for 0; otherwise "NEW " and the number.
    void setNewCount(int count);
    // Emits expandStateChanged even when the state does not change.
    void setExpand(bool isExpand);
    bool isExpand() const { return m_isExpand; }

signals:
    void expandStateChanged(bool isExpand);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitName();

    QString m_fullName;
    bool m_isExpand = true;
    QWidget *m_subline = nullptr;
    QLabel *m_triangle = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_newCount = nullptr;
};
