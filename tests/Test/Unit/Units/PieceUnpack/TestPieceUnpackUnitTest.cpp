/*
 * Runs the unpack unit on real files in a temporary home, with prepared paths in place of the file
 * dialogs. A test writes a Base64 text that wraps a zstd frame, sets the answers for the open and
 * save dialogs, runs the unit, and then checks the dialogs asked for, the warnings and the files
 * left. Several tests make the unit fail and check that what was on disk stays as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/Utils/Zstd/ZstdUtils.h"
#include "Test/Unit/Units/PieceUnpack/TestPieceUnpackUnit.h"
#include "support/FileStat.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

// Binary on purpose: CR LF and NUL must come back unchanged.
const QByteArray kPiece = QByteArray("piece\r\nbytes\0\x01\xff", 15).repeated(40);

class TestPieceUnpackUnitTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The answerer notes the order of the dialogs and returns the path set by the test. It
        // captures the fixture, so TearDown() has to remove it before the fixture is destroyed.
        FileDialogs::setAnswerer([this](const FileDialogs::Request &request) {
            m_requests.append(request.mode);
            return request.mode == FileDialogs::Mode::Open ? m_input : m_output;
        });
    }
    void TearDown() override { FileDialogs::setAnswerer({}); }

    QString path(const char *name) const { return m_home.home() + QLatin1Char('/') + name; }

    // The packed text form: Base64 of a zstd frame, wrapped as a text editor would.
    QString packedInput(const QByteArray &frame) const
    {
        QByteArray text = frame.toBase64();
        // The step is 61 because the inserted line break takes a place itself. A text of 130
        // characters gets breaks at 60 and 121, giving lines of 60, 60 and 10; one of exactly 60
        // gets none.
        for (qsizetype at = 60; at < text.size(); at += 61)
            text.insert(at, '\n');
        const QString input = path("piece.txt");
        EXPECT_TRUE(qovtest::writeFile(input, text));
        return input;
    }

    QStringList warnings(const LogCapture &log) const { return log.messages(QtWarningMsg); }

    TestPieceUnpackUnit m_unit;
    // Answers for the open and save dialogs; an empty string acts as a cancelled dialog.
    QString m_input;
    QString m_output;
    QList<FileDialogs::Mode> m_requests;
};

TEST_F(TestPieceUnpackUnitTest, UnpacksToTheChosenFileExactlyAndOwnerOnly)
{
    m_input = packedInput(ZstdUtils::zstdCompress(kPiece, ZstdUtils::None));
    m_output = path("out/piece.bin");
    QDir().mkpath(path("out"));
    // An older file at the target means that the unit has to replace content, not just create a
    // file.
    ASSERT_TRUE(qovtest::writeFile(m_output, "older"));
    LogCapture log;

    m_unit.exec();

    EXPECT_EQ(m_requests, (QList {FileDialogs::Mode::Open, FileDialogs::Mode::Save}));
    EXPECT_EQ(qovtest::readFile(m_output), kPiece);
    // Read and write for the owner and nothing for others. The listing after it shows that no
    // temporary file stays beside the result.
    EXPECT_EQ(qovtest::modeOf(m_output), 0600u);
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files), QStringList {"piece.bin"});
    EXPECT_TRUE(warnings(log).isEmpty()) << warnings(log).join('\n').toStdString();
}

TEST_F(TestPieceUnpackUnitTest, InputThatHoldsNoContentEndsBeforeTheSaveDialog)
{
    struct Case
    {
        const char *name;
        QByteArray frame;
    };
    // A frame header without content size: magic, descriptor 0 (no size field), window byte.
    const QByteArray sizeless = QByteArray::fromHex("28b52ffd0058010000");
    // All four are valid Base64, so the text decodes and it is the frame that has to be refused.
    // The second is a proper frame around zero bytes, which is treated like no frame at all.
    const Case cases[] = {
        {"plain text", "not a frame at all"},
        {"empty content", ZstdUtils::zstdCompress(QByteArray(), ZstdUtils::None)},
        {"no content size", sizeless},
        {"truncated frame", ZstdUtils::zstdCompress(kPiece, ZstdUtils::None).left(12)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all cases, so the dialogs noted for the previous one are
        // dropped first.
        m_requests.clear();
        m_input = packedInput(c.frame);
        m_output = path("never.bin");
        LogCapture log;

        m_unit.exec();

        EXPECT_EQ(m_requests, QList {FileDialogs::Mode::Open});
        // Only the last warning is compared, which leaves room for others logged before it.
        ASSERT_FALSE(warnings(log).isEmpty());
        EXPECT_TRUE(warnings(log).last().endsWith("Not a zstd compress file " + m_input))
            << warnings(log).last().toStdString();
        EXPECT_FALSE(QFileInfo::exists(m_output));
    }
}

TEST_F(TestPieceUnpackUnitTest, AMissingInputIsReportedWithItsPath)
{
    // Nothing is written at this path; the unit has to stop with one warning and without asking
    // where to save.
    m_input = path("missing.txt");
    LogCapture log;
    m_unit.exec();
    ASSERT_EQ(warnings(log).size(), 1);
    EXPECT_TRUE(warnings(log).first().endsWith("Can not open file " + m_input));
    EXPECT_EQ(m_requests, QList {FileDialogs::Mode::Open});
}

TEST_F(TestPieceUnpackUnitTest, CancelledDialogsWriteNothing)
{
    // The first run is cancelled at the open dialog, the second at the save dialog. Cancelling is
    // no error, so neither may log a warning.
    m_input.clear();
    LogCapture log;
    m_unit.exec();
    EXPECT_EQ(m_requests, QList {FileDialogs::Mode::Open});

    m_requests.clear();
    m_input = packedInput(ZstdUtils::zstdCompress(kPiece, ZstdUtils::None));
    m_output.clear();
    m_unit.exec();
    EXPECT_EQ(m_requests, (QList {FileDialogs::Mode::Open, FileDialogs::Mode::Save}));
    EXPECT_EQ(QDir(m_home.home()).entryList(QDir::Files), QStringList {"piece.txt"});
    EXPECT_TRUE(warnings(log).isEmpty());
}

TEST_F(TestPieceUnpackUnitTest, AFailedWriteKeepsTheOlderFile)
{
    m_input = packedInput(ZstdUtils::zstdCompress(kPiece, ZstdUtils::None));
    m_output = path("kept.bin");
    ASSERT_TRUE(qovtest::writeFile(m_output, "older"));
    LogCapture log;

    // Files may not grow past 8 bytes while the unit writes.
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that the unit can report, so this must come before the limit is lowered.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Copying the saved values keeps the hard limit, so that the soft limit can be raised again
    // afterwards without privileges. The piece has 15 * 40 = 600 bytes, far more than 8.
    rlimit small = saved;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    m_unit.exec();
    // The limit applies to the whole process, so it is lifted before anything else writes a file,
    // and before the signal gets its old handler back.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    // The older content survives in full, so the failed write never touched the target itself.
    EXPECT_EQ(qovtest::readFile(m_output), "older");
    EXPECT_EQ(QDir(m_home.home()).entryList(QDir::Files), (QStringList {"kept.bin", "piece.txt"}))
        << "no temporary file left";
    ASSERT_EQ(warnings(log).size(), 1);
    EXPECT_TRUE(warnings(log).first().contains("Can not write file " + m_output + "  because"))
        << warnings(log).first().toStdString();
}

TEST_F(TestPieceUnpackUnitTest, AFolderInTheWayIsLeftAsItWas)
{
    m_input = packedInput(ZstdUtils::zstdCompress(kPiece, ZstdUtils::None));
    m_output = path("folder.bin");
    // Writing a file below the chosen path makes that path a folder, which cannot be opened as an
    // output file.
    ASSERT_TRUE(qovtest::writeFile(m_output + "/inside", "kept"));
    LogCapture log;

    m_unit.exec();

    EXPECT_EQ(qovtest::readFile(m_output + "/inside"), "kept");
    ASSERT_EQ(warnings(log).size(), 1);
    // The failure is reported as one of opening, unlike the write error in the test above.
    EXPECT_TRUE(warnings(log).first().endsWith("Can not open file " + m_output))
        << warnings(log).first().toStdString();
}

} // namespace
