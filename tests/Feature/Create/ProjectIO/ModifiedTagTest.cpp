// A project file whose integrity tag no longer matches its content (one changed byte, another
// tool's edit) is the user's own file: the session opens it with the envelope's warning, and
// refuses only content that does not read.
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

#include "Base/Utils/Crypto/FileCrypto.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "SessionTestSupport.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

using sessiontest::makeProjectFolder;
using sessiontest::writeProject;

namespace {

const QString kModifiedWarning = QStringLiteral(
    "This file has been modified by unau*thor*ized source, by which means it may contain invalid "
    "data. It will still be opened, but it may trigger bug or undefined behaviors in program. If "
    "any user encountered bug with this log, just warn them with don't modify project manually!");

ProjectInfo withDuration(int duration)
{
    ProjectInfo info = defaultProjectInfo();
    info.duration = duration;
    return info;
}

// The bytes with one character of the envelope's "salt" changed in place: every other byte,
// the content included, stays as the writer left it.
QByteArray withTagOffByOne(QByteArray bytes)
{
    const QByteArray key = "\"salt\":\"";
    const qsizetype at = bytes.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype last = at + key.size() + 31;
    bytes[last] = bytes.at(last) == '0' ? '1' : '0';
    return bytes;
}

class ModifiedTagTest : public sessiontest::SessionTest
{
protected:
    QString projectFile(const QString &name) const
    {
        return QDir(makeProjectFolder(inHome("Songs"), name)).filePath(name + ".qovp");
    }

    // Loads the file into a session holding a saved project of duration 1111.
    struct Outcome
    {
        bool loaded = false;
        std::optional<ProjectFileIO::Error> error;
    };
    Outcome load(const QString &file)
    {
        const QString song = projectFile("Song");
        EXPECT_TRUE(writeProject(song, withDuration(1111)));
        EXPECT_TRUE(io()->loadProject(song));
        Outcome outcome;
        outcome.loaded = io()->loadProject(file,
            [&outcome](std::optional<RIRProjectIODefines::UserCloseAskResult>,
                std::optional<ProjectFileIO::Error> error) { outcome.error = error; });
        return outcome;
    }
};

// A project written by the studio, then one character of its tag changed in place; and the
// same change over content that is no project, which the tag never made readable.
TEST_F(ModifiedTagTest, ATagOffByOneByteOpensWithTheWarningButNotContentThatDoesNotRead)
{
    const QString written = projectFile("Written");
    ASSERT_TRUE(writeProject(written, withDuration(4321)));
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"a project", withTagOffByOne(qovtest::readFile(written)), true},
        {"no JSON", withTagOffByOne(FileCrypto::pack("{\"tracks\": [")), false},
        {"a JSON array", withTagOffByOne(FileCrypto::pack("[1, 2, 3]")), false},
        {"a newer content version",
            withTagOffByOne(FileCrypto::pack(
                QJsonDocument(QJsonObject {{"version", 999999}}).toJson(QJsonDocument::Compact))),
            false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const QString file = projectFile("Edited");
        ASSERT_TRUE(qovtest::writeFile(file, c.bytes));
        RIRUndoStack::instance()->clear();

        LogCapture log;
        const Outcome outcome = load(file);

        EXPECT_TRUE(log.contains(kModifiedWarning)) << log.messages().join('\n').toStdString();
        EXPECT_EQ(outcome.loaded, c.opens);
        EXPECT_EQ(outcome.error.has_value(), !c.opens);
        EXPECT_EQ(Project::instance()->duration(), c.opens ? 4321 : 1111);
        EXPECT_EQ(io()->projectPath(), c.opens ? file : projectFile("Song"));
        // Opening or refusing, the file stays as it is.
        EXPECT_EQ(qovtest::readFile(file), c.bytes);
    }
}

} // namespace
