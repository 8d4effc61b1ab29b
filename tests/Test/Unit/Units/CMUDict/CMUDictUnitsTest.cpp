#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <optional>

#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Component/LanguageUtils/English/CMUDictHelper.h"
#include "Test/Unit/Units/CMUDict/TestDumpCMUDictDataUnit.h"
#include "Test/Unit/Units/CMUDict/TestLoadRawCMUDictUnit.h"
#include "Test/Unit/Units/CMUDict/TestRestoreInternalCMUDictDataUnit.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The unit's result box, closed once read; null when none is shown.
struct ShownBox
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
};

std::optional<ShownBox> takeResultBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box || !box->isVisible())
            continue;
        const ShownBox shown{box->icon(), box->windowTitle(), box->text()};
        EXPECT_TRUE(box->isModal());
        box->close();
        return shown;
    }
    return std::nullopt;
}

class CMUDictUnitsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        m_answers.clear();
        FileDialogs::setAnswerer([this](const FileDialogs::Request &request) {
            m_requests << request;
            return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        });
    }

    void TearDown() override
    {
        FileDialogs::setAnswerer({});
        // Later tests, and the rest of the run, expect the built-in dictionary.
        CMUDictHelper::instance()->loadDictFromData();
    }

    QString path(const QString &name) const { return m_home.tempDir() + QLatin1Char('/') + name; }

    static QString rawDictPath()
    {
        return qEnvironmentVariable("QOV_TEST_BUILD_DIR") + QStringLiteral("/langdata/cmudict_raw.txt");
    }

    QStringList m_answers;
    QList<FileDialogs::Request> m_requests;
};

} // namespace

TEST_F(CMUDictUnitsTest, RawLoadThenDumpGivesTheBuiltInDictionary)
{
    ASSERT_TRUE(QFile::exists(rawDictPath())) << qPrintable(rawDictPath());
    LogCapture log;
    m_answers << rawDictPath();
    TestLoadRawCMUDictUnit().exec();
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0].mode, FileDialogs::Mode::Open);
    EXPECT_EQ(m_requests[0].filter, "CMUDict rep file (*.rep);; All Files (*)");
    const auto box = takeResultBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->icon, QMessageBox::Information);
    EXPECT_TRUE(box->title.isEmpty());
    EXPECT_EQ(box->text, "Successfully loaded CMUDict raw data.");

    const QString dumped = path(QStringLiteral("dump.bin"));
    m_answers << dumped;
    TestDumpCMUDictDataUnit().exec();
    ASSERT_EQ(m_requests.size(), 2);
    EXPECT_EQ(m_requests[1].mode, FileDialogs::Mode::Save);
    EXPECT_EQ(m_requests[1].path, "cmudict_qovbin_v3");
    EXPECT_TRUE(log.messages(QtInfoMsg).last().endsWith("Dump comitted."));

    const QByteArray builtIn = readAll(QStringLiteral(":/res/Component/LanguageUtils/cmudict_qovbin_v3"));
    ASSERT_FALSE(builtIn.isEmpty());
    const QByteArray written = readAll(dumped);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(qUncompress(written) == qUncompress(builtIn));
}

TEST_F(CMUDictUnitsTest, ARepFileReplacesTheDictionaryUntilRestore)
{
    const QString rep = path(QStringLiteral("tiny.rep"));
    writeFile(rep, "## a fixture\n\nqovzork  K OW1 - Z AO1 R K\n");
    CMUDictHelper *dict = CMUDictHelper::instance();
    dict->loadDictFromData();
    ASSERT_TRUE(dict->exist(QStringLiteral("hello")));
    ASSERT_FALSE(dict->exist(QStringLiteral("qovzork")));

    m_answers << rep;
    TestLoadRawCMUDictUnit().exec();
    ASSERT_TRUE(takeResultBox());
    EXPECT_TRUE(dict->exist(QStringLiteral("qovzork")));
    EXPECT_FALSE(dict->exist(QStringLiteral("hello")));

    LogCapture log;
    TestRestoreInternalCMUDictDataUnit().exec();
    EXPECT_FALSE(dict->exist(QStringLiteral("qovzork")));
    EXPECT_TRUE(dict->exist(QStringLiteral("hello")));
    EXPECT_TRUE(log.messages(QtInfoMsg).last().endsWith("Restore comitted."));
}

TEST_F(CMUDictUnitsTest, ARejectedOrUnreadableFileShowsTheCriticalBox)
{
    const QString broken = path(QStringLiteral("broken.rep"));
    writeFile(broken, "qovzork  K OW1 - Z AO1 R K\nqovblah  QQ9 XX\n");
    // Unreadable must not load as an empty text, which would empty the dictionary.
    const struct
    {
        const char *name;
        QString path;
        bool keepsBuiltIn;
    } cases[] = {{"bad phoneme", broken, false}, {"missing file", path(QStringLiteral("gone.rep")), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CMUDictHelper::instance()->loadDictFromData();
        m_answers << c.path;
        TestLoadRawCMUDictUnit().exec();
        const auto box = takeResultBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->icon, QMessageBox::Critical);
        EXPECT_EQ(box->text, "Error occurred when load CMUDict raw data.");
        EXPECT_EQ(CMUDictHelper::instance()->exist(QStringLiteral("hello")), c.keepsBuiltIn);
    }
}

TEST_F(CMUDictUnitsTest, CancelledDialogsLoadAndWriteNothing)
{
    CMUDictHelper *dict = CMUDictHelper::instance();
    dict->loadDictFromData();
    LogCapture log;
    TestLoadRawCMUDictUnit().exec();
    EXPECT_FALSE(takeResultBox());
    EXPECT_TRUE(dict->exist(QStringLiteral("hello")));

    TestDumpCMUDictDataUnit().exec();
    EXPECT_EQ(m_requests.size(), 2);
    EXPECT_TRUE(log.messages(QtInfoMsg).last().endsWith("Dump comitted."));
}

TEST_F(CMUDictUnitsTest, AFailedDumpIsLoggedAndWritesNothing)
{
    // A folder in place of the file: the write cannot commit.
    const QString target = path(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(target));
    m_answers << target;
    LogCapture log;
    TestDumpCMUDictDataUnit().exec();
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(log.count(QtWarningMsg), 1);
}
