/*
 * Keeps at most one global test dialog. The dialog has no parent and deletes itself on close, so
 * m_dialog is reset through its destroyed signal, and the destructor disposes of a dialog that is
 * still there.
 */
#include "Test/Unit/Units/Global/TestGlobalUnit.h"

#include "Test/Unit/TestManager.h"
#include "Test/Unit/Units/Global/TestGlobalDialog.h"

TestGlobalUnit::TestGlobalUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

TestGlobalUnit::~TestGlobalUnit()
{
    if (m_dialog) {
        // Deletion is deferred past the end of this unit, so the handler that writes to m_dialog
        // is disconnected first.
        disconnect(m_dialog, nullptr, this, nullptr);
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
}

void TestGlobalUnit::exec()
{
    showGlobalTestDialog();
}

void TestGlobalUnit::showGlobalTestDialog()
{
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    m_dialog = new TestGlobalDialog(TestManager::instance()->configs());
    m_dialog->setGeometry(560, 360, 240, 560);
    connect(m_dialog, &QObject::destroyed, this, [this] { m_dialog = nullptr; });
    m_dialog->show();
}

void TestGlobalUnit::dismissGlobalTestDialog()
{
    // Closing triggers the dialog's own deletion; the destroyed handler then clears the pointer.
    if (m_dialog)
        m_dialog->close();
}
