#include "Test/Unit/Units/ProjectSpy/TestProjectSpyUnit.h"

#include <QDir>

#include "Component/DataManagement/FileManager.h"
#include "Test/Unit/Units/ProjectSpy/ProjectSpyMainWidget.h"

namespace {

// This run's log: names carry the launch time, so the newest sorts last.
QString newestLogFile()
{
    const QDir folder(FileManager::getLogFolderPath());
    const QStringList names
        = folder.entryList({QStringLiteral("*.qovlog")}, QDir::Files, QDir::Name | QDir::Reversed);
    return names.isEmpty() ? QString() : folder.filePath(names.first());
}

} // namespace

TestProjectSpyUnit::TestProjectSpyUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

TestProjectSpyUnit::~TestProjectSpyUnit()
{
    if (m_window) {
        // The window is its own top-level widget; the event loop may still be delivering to it.
        disconnect(m_window, nullptr, this, nullptr);
        m_window->deleteLater();
        m_window = nullptr;
    }
}

void TestProjectSpyUnit::exec()
{
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    m_window = new ProjectSpyMainWidget();
    connect(m_window, &QObject::destroyed, this, [this] { m_window = nullptr; });
    const QString log = newestLogFile();
    if (!log.isEmpty())
        m_window->showLogFile(log);
    m_window->show();
}
