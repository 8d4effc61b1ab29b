#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class CollapsibleFlowLayout;
class QPushButton;
struct TestCollapsibleFlowLayoutFormUi;

// Buttons in a flow limited to two lines, with an expand toggle and controls to append and
// clear them. Deletes itself when closed. GUI thread only.
class TestCollapsibleFlowLayoutForm : public QWidget
{
    Q_OBJECT

public:
    explicit TestCollapsibleFlowLayoutForm(QWidget *parent = nullptr);
    ~TestCollapsibleFlowLayoutForm() override;

    void addElement(const QString &text);
    void clear();

private:
    std::unique_ptr<TestCollapsibleFlowLayoutFormUi> m_ui;
    QPushButton *m_expandButton = nullptr;
    CollapsibleFlowLayout *m_flowLayout = nullptr;
    QList<QPushButton *> m_elements;
};
