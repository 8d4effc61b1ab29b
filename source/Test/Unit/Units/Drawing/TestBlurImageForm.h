#pragma once

#include <QWidget>

#include <memory>

struct TestBlurImageFormUi;

// A window around the blur canvas with its radius and quality controls. Deletes itself when
// closed. GUI thread only.
class TestBlurImageForm : public QWidget
{
    Q_OBJECT

public:
    explicit TestBlurImageForm(QWidget *parent = nullptr);
    ~TestBlurImageForm() override;

private:
    std::unique_ptr<TestBlurImageFormUi> m_ui;
};
