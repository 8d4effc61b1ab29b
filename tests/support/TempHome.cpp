#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

TempHome::TempHome()
{
    if (!m_root.isValid())
        return;
    const QString home = m_root.filePath(QStringLiteral("home"));
    const QString tmp = m_root.filePath(QStringLiteral("tmp"));
    QDir().mkpath(home);
    QDir().mkpath(tmp);
    setVar("HOME", home);
    setVar("TMPDIR", tmp);
    setVar("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setVar("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    setVar("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    setVar("XDG_STATE_HOME", home + QStringLiteral("/.local/state"));
    const QString runtime = m_root.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setVar("XDG_RUNTIME_DIR", runtime);
}

TempHome::~TempHome()
{
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->wasSet)
            qputenv(it->name.constData(), it->value);
        else
            qunsetenv(it->name.constData());
    }
}

bool TempHome::isValid() const
{
    return m_root.isValid();
}

QString TempHome::home() const
{
    return m_root.filePath(QStringLiteral("home"));
}

QString TempHome::tempDir() const
{
    return m_root.filePath(QStringLiteral("tmp"));
}

QString TempHome::dataFolder() const
{
    return home() + QStringLiteral("/QOV_Studio");
}

void TempHome::setVar(const char *name, const QString &value)
{
    SavedVar saved;
    saved.name = name;
    saved.wasSet = qEnvironmentVariableIsSet(name);
    saved.value = qgetenv(name);
    m_saved.push_back(saved);
    qputenv(name, value.toLocal8Bit());
}
