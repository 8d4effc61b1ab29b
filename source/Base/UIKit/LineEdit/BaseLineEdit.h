#pragma once

#include <QLineEdit>

// A QLineEdit whose standard context menu has the kit's menu look. GUI thread only.
class BaseLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit BaseLineEdit(QWidget *parent = nullptr);
    explicit BaseLineEdit(const QString &text, QWidget *parent = nullptr);

protected:
    // Pops the menu up without blocking; it deletes itself when closed.
    void contextMenuEvent(QContextMenuEvent *event) override;
};
