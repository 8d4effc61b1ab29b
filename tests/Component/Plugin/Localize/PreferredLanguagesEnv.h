#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// Sets the locale variables the system's preferred languages come from (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG) for its lifetime; a null value unsets one. Restores them afterwards.
class PreferredLanguagesEnv
{
public:
    PreferredLanguagesEnv(
        const char *language, const char *lcAll, const char *lcMessages, const char *lang)
    {
        set("LANGUAGE", language);
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
    }

    ~PreferredLanguagesEnv()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name.constData(), it->value);
            else
                qunsetenv(it->name.constData());
        }
    }

    PreferredLanguagesEnv(const PreferredLanguagesEnv &) = delete;
    PreferredLanguagesEnv &operator=(const PreferredLanguagesEnv &) = delete;

private:
    struct Saved
    {
        QByteArray name;
        QByteArray value;
        bool wasSet = false;
    };

    void set(const char *name, const char *value)
    {
        m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    std::vector<Saved> m_saved;
};
