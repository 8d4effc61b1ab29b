#pragma once

#include <QPointer>

#include "Test/Unit/TestBaseUnit.h"

class AiPluginTaskTestDialog;

// "Ai Plugin Task Test": shows the AI task panel test dialog, the same one on every run.
class TestAiPluginTaskUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestAiPluginTaskUnit(QObject *parent = nullptr);
    ~TestAiPluginTaskUnit() override;

    void exec() override;

    // Null until the first run.
    AiPluginTaskTestDialog *dialog() const;

private:
    QPointer<AiPluginTaskTestDialog> m_dialog;
};
