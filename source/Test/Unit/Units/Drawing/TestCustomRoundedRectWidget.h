#pragma once

#include <QWidget>

#include <memory>

struct TestCustomRoundedRectForm;

// A window around the rounded-rectangle canvas with editors for its rectangle and radii.
// Deletes itself when closed. GUI thread only.
class TestCustomRoundedRectWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TestCustomRoundedRectWidget(QWidget *parent = nullptr);
    ~TestCustomRoundedRectWidget() override;

private:
    void onUpdateClicked();

    std::unique_ptr<TestCustomRoundedRectForm> m_ui;
};
