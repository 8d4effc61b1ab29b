#include "Test/Unit/TestManager.h"

#include <QCoreApplication>
#include <QDialog>
#include <QThread>

#include <mutex>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

namespace {

// Objects made on a pool thread (the waveform reader may be first to ask) belong to the
// application's thread, where their signals are used.
void adoptIntoApplicationThread(QObject *object)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && object->thread() != app->thread())
        object->moveToThread(app->thread());
}

} // namespace

TestManager::TestManager(QObject *parent)
    : QObject(parent)
{
    if (!parent)
        adoptIntoApplicationThread(this);
}

TestManager::~TestManager()
{
    // Deferred: the registry may tear down from inside a handler of either object.
    if (m_unitTestDialog && s_dialogType.widget) {
        QDialog *dialog = s_dialogType.widget(m_unitTestDialog);
        disconnect(dialog, nullptr, this, nullptr);
        dialog->deleteLater();
    }
    m_unitTestDialog = nullptr;
    std::unique_lock lock(m_configsLock);
    if (m_configs)
        m_configs->deleteLater();
    m_configs = nullptr;
}

TestManager *TestManager::instance()
{
    return singletonInstance<TestManager>();
}

TestConfigs *TestManager::configs()
{
    {
        std::shared_lock lock(m_configsLock);
        if (TestConfigs *current = m_configs.data())
            return current;
    }
    std::unique_lock lock(m_configsLock);
    if (!m_configs) {
        auto *fresh = new TestConfigs();
        if (QCoreApplication::instance() && fresh->thread() != thread())
            fresh->moveToThread(thread());
        m_configs = fresh;
    }
    return m_configs.data();
}

void TestManager::setConfigs(TestConfigs *configs)
{
    {
        std::unique_lock lock(m_configsLock);
        if (m_configs.data() == configs)
            return;
        m_configs = configs;
    }
    Q_EMIT configsChanged();
}

void TestManager::resetConfigs()
{
    TestConfigs *old = nullptr;
    {
        std::unique_lock lock(m_configsLock);
        old = m_configs.data();
        m_configs = old ? nullptr : new TestConfigs();
    }
    // Outside the lock: handlers of destroyed() may ask for configs() again.
    delete old;
}

bool TestManager::shouldCalculateWaveform() const
{
    std::shared_lock lock(m_configsLock);
    const TestConfigs *current = m_configs.data();
    return !current || current->calculateWaveform();
}

double TestManager::getAnimationTime(double seconds) const
{
    return seconds;
}

void TestManager::setUnitTestDialog(TestUnitDialog *dialog)
{
    if (m_unitTestDialog == dialog)
        return;
    m_unitTestDialog = dialog;
    Q_EMIT unitTestDialogChanged();
}

void TestManager::showUnitTestDialog()
{
    if (!s_dialogType.make) {
        QOV_LOG_WARN << "showUnitTestDialog: this build has no developer tools.";
        return;
    }
    if (m_unitTestDialog) {
        s_dialogType.widget(m_unitTestDialog)->raise();
        return;
    }
    m_unitTestDialog = s_dialogType.make();
    QDialog *dialog = s_dialogType.widget(m_unitTestDialog);
    connect(dialog, &QObject::destroyed, this,
        [this](QObject *gone) { forgetDialog(gone); });
    // A closed dialog deletes itself only later; until then it must not pass for an open
    // one that a new showUnitTestDialog() would merely raise.
    connect(dialog, &QDialog::finished, this, [this, dialog] { forgetDialog(dialog); });
    dialog->show();
}

void TestManager::dismissUnitTestDialog()
{
    if (!m_unitTestDialog || !s_dialogType.widget)
        return;
    s_dialogType.widget(m_unitTestDialog)->close();
}

void TestManager::testEntrance() { }

void TestManager::forgetDialog(QObject *dialog)
{
    if (m_unitTestDialog && s_dialogType.widget(m_unitTestDialog) == dialog)
        m_unitTestDialog = nullptr;
}
