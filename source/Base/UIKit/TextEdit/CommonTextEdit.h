#pragma once

#include <QTextEdit>

// A text edit whose standard context menu wears the kit menu look. GUI thread only.
class CommonTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit CommonTextEdit(QWidget *parent = nullptr);
    explicit CommonTextEdit(const QString &text, QWidget *parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};
