#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// Points HOME, TMPDIR and the XDG folders at a fresh temporary folder for its lifetime and
// restores them afterwards. The data folder "QOV_Studio" lands in home().
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    bool isValid() const;
    QString home() const; // the HOME folder
    QString tempDir() const; // the TMPDIR folder
    // home() joined with "QOV_Studio".
    QString dataFolder() const;

private:
    struct SavedVar
    {
        QByteArray name;
        QByteArray value;
        bool wasSet = false;
    };

    void setVar(const char *name, const QString &value);
    void clearVar(const char *name);
    void save(const char *name);

    QTemporaryDir m_root;
    std::vector<SavedVar> m_saved;
};

// Fixture: every test gets its own home and temporary folder.
class TempHomeTest : public ::testing::Test
{
protected:
    TempHome m_home;
};
