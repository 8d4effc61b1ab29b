#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"

namespace aitasks_scheduler_test {

// An attempt whose job is the test: it writes what the queue asks of it into a shared log
// ("a:run", "a:pause", ...) and ends when the test says so.
class ScriptedAttempt : public AiPluginTaskBaseAttempt
{
public:
    ScriptedAttempt(const QUuid &id, const QString &name, QStringList *log, bool canPause = true)
        : AiPluginTaskBaseAttempt(id)
        , m_name(name)
        , m_log(log)
        , m_canPause(canPause)
    {
        setObjectName(name);
    }

    static std::shared_ptr<ScriptedAttempt> make(const QUuid &id, const QString &name,
        QStringList *log, bool canPause = true)
    {
        auto attempt = std::make_shared<ScriptedAttempt>(id, name, log, canPause);
        attempt->bootstrap();
        return attempt;
    }

    AiPluginTaskUI::GroupType uiGroupType() const override { return AiPluginTaskUI::AcapellaConvert; }
    QString uiTitile() const override { return m_name; }
    bool isPauseSupported() const override { return m_canPause; }
    bool isPaused() const override { return m_paused; }
    void pause() override
    {
        m_paused = true;
        m_log->append(m_name + ":pause");
    }
    void resume() override
    {
        m_paused = false;
        m_log->append(m_name + ":resume");
    }

    void finish(bool success, const QString &msg = QStringLiteral("done"))
    {
        informFinished(success, msg);
    }
    // The job cannot start: it ends inside run, as a service that fails at once does.
    void failInsideRun(const QString &msg) { m_failInsideRun = msg; }

protected:
    void onRun() override
    {
        m_log->append(m_name + ":run");
        if (!m_failInsideRun.isEmpty())
            informFinished(false, m_failInsideRun);
    }
    void onCancel() override { m_log->append(m_name + ":cancel"); }

private:
    QString m_name;
    QStringList *m_log;
    bool m_canPause;
    bool m_paused = false;
    QString m_failInsideRun;
};

} // namespace aitasks_scheduler_test
