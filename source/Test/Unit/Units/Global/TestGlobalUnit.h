#pragma once

#include <QPointer>

#include "Test/Unit/TestBaseUnit.h"

class TestGlobalDialog;

// "Show Old Global Test": opens one global test dialog over the current switch set.
class TestGlobalUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestGlobalUnit(QObject *parent = nullptr);
    ~TestGlobalUnit() override;

    void exec() override;

    // Opens the dialog, or raises the open one.
    void showGlobalTestDialog();
    // Closes the open dialog, if any.
    void dismissGlobalTestDialog();

    // The open dialog; null while none is open.
    TestGlobalDialog *dialog() const { return m_dialog; }

private:
    TestGlobalDialog *m_dialog = nullptr;
};
