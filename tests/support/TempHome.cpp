/*
 * Redirects the process environment into a temporary folder and puts it back on destruction.
 * setVar and clearVar both call save before they touch a variable, and the destructor replays the
 * saved list. The environment belongs to the whole process, so child processes started meanwhile
 * inherit the redirected values unless given their own.
 */
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

TempHome::TempHome()
{
    // Without a temporary folder no variable is changed and nothing is saved, so the destructor
    // has nothing to undo.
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
    // The XDG rules want the runtime folder open to its owner only, while mkpath leaves the mode
    // to the umask.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setVar("XDG_RUNTIME_DIR", runtime);
    // The session bus leads to the user's keyring: no test may store a credential there.
    clearVar("DBUS_SESSION_BUS_ADDRESS");
}

TempHome::~TempHome()
{
    // Newest first, so that a variable saved twice ends at its oldest value. Instances can nest,
    // as a fixture's home does inside the one made in main; the inner one then restores the outer
    // one's values.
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

void TempHome::clearVar(const char *name)
{
    save(name);
    qunsetenv(name);
}

void TempHome::setVar(const char *name, const QString &value)
{
    save(name);
    qputenv(name, value.toLocal8Bit());
}

void TempHome::save(const char *name)
{
    SavedVar saved;
    saved.name = name;
    // qgetenv gives an empty array both for an unset variable and for an empty one; wasSet keeps
    // them apart.
    saved.wasSet = qEnvironmentVariableIsSet(name);
    saved.value = qgetenv(name);
    m_saved.push_back(saved);
}
