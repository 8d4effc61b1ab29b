#include "Test/Unit/Units/AiPluginTask/TestAiPluginTaskUnit.h"

#include "Test/Unit/Units/AiPluginTask/AiPluginTaskTestDialog.h"

TestAiPluginTaskUnit::TestAiPluginTaskUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

TestAiPluginTaskUnit::~TestAiPluginTaskUnit()
{
    if (m_dialog)
        m_dialog->deleteLater();
    m_dialog = nullptr;
}

AiPluginTaskTestDialog *TestAiPluginTaskUnit::dialog() const
{
    return m_dialog;
}

void TestAiPluginTaskUnit::exec()
{
    // Kept across runs: its slots remember the rows the earlier runs added.
    if (!m_dialog)
        m_dialog = new AiPluginTaskTestDialog(nullptr);
    m_dialog->show();
    m_dialog->raise();
}
