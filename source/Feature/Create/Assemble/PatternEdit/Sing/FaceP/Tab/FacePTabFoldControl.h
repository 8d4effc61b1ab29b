#pragma once

#include <QAbstractButton>

// The button that folds the parameter panel away or, in its expanded look, brings it back.
// GUI thread only.
class FacePTabFoldControl : public QAbstractButton
{
    Q_OBJECT

public:
    explicit FacePTabFoldControl(QWidget *parent = nullptr);

    bool isExpand() const { return m_expanded; }
    void setExpand(bool expand);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_expanded = false;
};
