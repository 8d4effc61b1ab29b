#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// One topic of the user's preferences: its values live in memory, are read once by load()
// and each is written to the settings file "user_preference" the moment it changes. A
// group missing from that file is imported once from the legacy "config.ini".
// GUI thread only.
class SettingsBaseDataGroup : public QObject
{
    Q_OBJECT

public:
    explicit SettingsBaseDataGroup(QObject *parent = nullptr);

    // The settings file in the user-defaults folder.
    QString configPath() const;
    // The settings file exists and holds this group.
    bool configExists() const;
    // The key is stored in this group with a value that is not null.
    bool exists(const QString &key) const;
    // The stored value, or defaultValue when exists() is false for the key.
    QVariant read(const QString &key, const QVariant &defaultValue) const;
    // A null value removes the key.
    void write(const QString &key, const QVariant &value);

    bool hasLoaded() const;

    // "config.ini" in the per-user folder; only read, never written by the program.
    QString legacyConfigPath() const;
    bool legacyConfigExists() const;
    bool mayNeedImportFromLegacy() const;
    // Null when absent.
    QVariant readLegacy(const QString &group, const QString &key) const;
    void writeLegacy(const QString &group, const QString &key, const QVariant &value);

    // Imports from the legacy file when the group is missing, then reads the group;
    // emits loadFinished() at the end.
    void load();
    void save();

Q_SIGNALS:
    void loadFinished();

protected:
    virtual QString configName() const;
    virtual QString groupName() const = 0;
    virtual void loadWorker() = 0;
    virtual void saveWorker() = 0;
    virtual bool hasLegacyConfig() const = 0;
    // Every group whose hasLegacyConfig() is true overrides this; the base stops the
    // process.
    virtual void loadLegacyWorker();

    // A stored value counts as an int or a bool only when it says so; *ok tells.
    static int variantToInt(const QVariant &value, bool *ok);
    static bool variantToBool(const QVariant &value, bool *ok);

private:
    bool m_hasLoaded = false;
};
