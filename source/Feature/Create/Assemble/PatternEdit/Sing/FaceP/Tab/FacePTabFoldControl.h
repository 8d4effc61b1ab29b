#pragma once

#include <QAbstractButton>

class WidgetDprChangeDetector;

// The button that folds the parameter panel away or, in its expanded look, brings it back.
// GUI thread only.
class FacePTabFoldControl : public QAbstractButton
{
    Q_OBJECT

public:
    explicit FacePTabFoldControl(QWidget *parent = nullptr);

    bool isExpand() const { return m_expanded; }
    void setExpand(bool expand);
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;

    // The icon shown in each look.
    static QString iconPath(bool expanded);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_hovered = false;
    bool m_expanded = false;
    WidgetDprChangeDetector *m_windowWatcher = nullptr;
};
