/*
 * Tests the window that decrypts and encrypts project envelopes and log lines, the unit that opens
 * it, and the files it reads and writes. Most tests fill the controls through Spy, click a button
 * and compare the text shown with the message boxes recorded by MessageBoxAnswerer. That helper
 * has to exist before the click, because a box blocks in its own event loop until it is answered.
 * Steps that change the whole process, such as taking over the log or limiting file sizes, run in
 * a child process started by runChild, and the parent then checks the file left behind.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>

#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/Utils/Crypto/FileCrypto.h"
#include "Base/Utils/Crypto/SegmentCrypto.h"
#include "Component/Plugin/Log/LogPlugin.h"
#include "Test/Unit/Units/ProjectSpy/FileNameEditWithBrowse.h"
#include "Test/Unit/Units/ProjectSpy/ProjectSpyMainWidget.h"
#include "Test/Unit/Units/ProjectSpy/TestProjectSpyUnit.h"
#include "support/ChildTest.h"
#include "support/LogCapture.h"
#include "support/MessageBoxAnswerer.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

// The parent passes the scenario and the file to work on to the child through these environment
// variables.
const char *const kChildScenario = "QOV_SPY_CHILD";
const char *const kChildPath = "QOV_SPY_CHILD_PATH";

// A file that cannot be opened reads as empty, so comparing with known non-empty content also
// catches a missing file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates an existing file. The file is closed on return, so the code under test can open it at
// once.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Owns the window and works its controls by object name. The window has WA_DeleteOnClose set, so
// it must not be closed while this class owns it; tests that close a window hold it in a QPointer
// instead.
class Spy
{
public:
    Spy() { widget = new ProjectSpyMainWidget(); }
    ~Spy() { delete widget; }

    template <typename T>
    T *child(const char *name) const
    {
        T *found = widget->findChild<T *>(QString::fromLatin1(name));
        // ASSERT would return without a value, which a function returning a pointer cannot do, so
        // a missing child is recorded here by name and null is handed on.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void fromFile(const QString &path)
    {
        child<QRadioButton>("fromFileRadioButton")->setChecked(true);
        child<FileNameEditWithBrowse>("fileNameBrowseWidget")->setFileName(path);
    }
    // Makes the text edit the source. It is also where an encrypted envelope ends up, so a test
    // may call this with no data just to send the output there.
    void fromData(const QByteArray &data)
    {
        child<QRadioButton>("fromDataRadioButton")->setChecked(true);
        child<QPlainTextEdit>("encryptedEdit")->setPlainText(QString::fromUtf8(data));
    }
    void setPretty(bool pretty) { child<QCheckBox>("makeJSONprettyCheckBox")->setChecked(pretty); }
    void setVersionIndex(int index)
    {
        child<QComboBox>("cryptoVersionComboBox")->setCurrentIndex(index);
    }
    void setPlain(const QByteArray &text)
    {
        child<QPlainTextEdit>("decryptedEdit")->setPlainText(QString::fromUtf8(text));
    }
    QByteArray plain() const
    {
        return child<QPlainTextEdit>("decryptedEdit")->toPlainText().toUtf8();
    }
    QByteArray encryptedText() const
    {
        return child<QPlainTextEdit>("encryptedEdit")->toPlainText().toUtf8();
    }
    void click(const char *button) { child<QPushButton>(button)->click(); }

    ProjectSpyMainWidget *widget = nullptr;
};

// Gives the same answer to each file dialog while it lives and leaves none behind. The answer is
// copied into the callback, which therefore does not depend on this object.
class FileDialogAnswer
{
public:
    explicit FileDialogAnswer(const QString &answer)
    {
        FileDialogs::setAnswerer([answer](const FileDialogs::Request &) { return answer; });
    }
    ~FileDialogAnswer() { FileDialogs::setAnswerer({}); }
};

// An envelope with one member replaced.
QByteArray withMember(const QByteArray &envelope, const QString &key, const QJsonValue &value)
{
    QJsonObject object = QJsonDocument::fromJson(envelope).object();
    // Overwrites the value under an existing key, so a test can spoil one member and keep the rest
    // as FileCrypto wrote them.
    object.insert(key, value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The level and text of each line the log service wrote, in order; the time and the line
// number are left out, since they differ from run to run.
QStringList levelsAndTexts(const QByteArray &plain)
{
    QStringList result;
    // A log line shrinks to its level and text: "[INFO ][2026-01-01 00:00:00:000][1]plain one"
    // becomes "INFO |plain one", with the padding of the level kept. Other lines, such as the
    // markers around captured output, pass through whole.
    const QRegularExpression line(QStringLiteral(
        R"(^\[(DEBUG|INFO |WARN |ERROR)\]\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}\]\[\d+\](.*)$)"));
    // Splitting after a final line feed gives one more, empty entry; expected lists therefore end
    // in an empty string.
    for (const QString &text : QString::fromUtf8(plain).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        result << (match.hasMatch() ? match.captured(1) + QLatin1Char('|') + match.captured(2)
                                    : text);
    }
    return result;
}

class ProjectSpyTest : public TempHomeTest
{
protected:
    QString path(const QString &name) const { return QDir(m_home.home()).filePath(name); }

    // Runs one scenario of ProjectSpyChild.DISABLED_Run on the file; expects a clean exit.
    static void runChild(const char *scenario, const QString &file)
    {
        // The child gets a copy of this process's environment plus the two variables, so nothing
        // is changed on the parent's side.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildScenario), QString::fromLatin1(scenario));
        environment.insert(QString::fromLatin1(kChildPath), file);
        const qovtest::ChildRun run = qovtest::runTestInChild(
            QStringLiteral("ProjectSpyChild.DISABLED_Run"), environment, 60000);
        // The exit code alone would not do, since a crash or a timeout has to fail as well. The
        // child's output is printed on failure, because its own failed checks are reported there.
        EXPECT_TRUE(run.finished && run.exitStatus == QProcess::NormalExit && run.exitCode == 0)
            << run.standardOutput.constData() << run.standardError.constData();
    }

    // A log of this process's log service, written by a child so that its handlers stay there.
    QString writeChildLog()
    {
        const QString logPath = path(QStringLiteral("child.qovlog"));
        runChild("log", logPath);
        return logPath;
    }
};

// --- child side ---------------------------------------------------------------------------

void writeLogAtEveryLevel(const QString &logPath)
{
    LogPlugin plugin;
    ASSERT_TRUE(
        plugin.setupLogFile(QFileInfo(logPath).absolutePath(), QFileInfo(logPath).fileName()));
    qDebug("debug line");
    std::printf("printed out\n");
    // Standard output may be buffered. Without the flush the printed line could reach the log
    // after the info line, and the order the parent expects would be lost.
    std::fflush(stdout);
    qInfo("info line");
    std::fprintf(stderr, "printed err\n");
    qWarning("warning line");
    qCritical("critical line, 中文");
    plugin.shutdown();
}

// Encrypt over a file while files may not grow past a few bytes: the write fails.
void encryptBeyondTheFileSizeLimit(const QString &target)
{
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error that the window can report.
    std::signal(SIGXFSZ, SIG_IGN);
    Spy spy;
    spy.fromFile(target);
    // Random letters keep the result large even if it is compressed: 26 letters carry about 4.7
    // bits each, so 64 KiB cannot shrink much below 38 KB, far above the limit of 16 bytes.
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    for (char &c : noise)
        c = char('a' + QRandomGenerator::global()->bounded(26));
    spy.setPlain(noise);
    // Sets the hard limit along with the soft one. An ordinary process cannot raise a hard limit
    // again, which is why this runs in a child. The window is built and filled before the limit
    // takes effect.
    const rlimit limit {16, 16};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    MessageBoxAnswerer boxes(QMessageBox::Yes);
    spy.click("encryptButton");
    const QStringList shown = boxes.boxes();
    // The first box asks whether to overwrite the source, the second reports the failure.
    ASSERT_EQ(shown.size(), 2) << qPrintable(shown.join('\n'));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("critical:Can not"))) << qPrintable(shown[1]);
}

} // namespace

// The prefix keeps this test out of normal runs, and runChild starts it by its full name. Enabled
// by hand without a known scenario, it skips itself.
TEST(ProjectSpyChild, DISABLED_Run)
{
    const QString scenario = qEnvironmentVariable(kChildScenario);
    const QString target = qEnvironmentVariable(kChildPath);
    if (scenario == QLatin1String("log"))
        writeLogAtEveryLevel(target);
    else if (scenario == QLatin1String("limit"))
        encryptBeyondTheFileSizeLimit(target);
    else
        GTEST_SKIP();
}

// --- parent side --------------------------------------------------------------------------

TEST_F(ProjectSpyTest, FormStartsFromFileWithPackOnlyAndPrettyJson)
{
    Spy spy;
    EXPECT_EQ(spy.widget->windowTitle(), QStringLiteral("QOV Studio Project Spy"));
    EXPECT_EQ(spy.widget->size(), QSize(680, 752));
    EXPECT_TRUE(spy.widget->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(spy.child<QRadioButton>("fromFileRadioButton")->isChecked());
    EXPECT_TRUE(spy.child<FileNameEditWithBrowse>("fileNameBrowseWidget")->isEnabled());
    EXPECT_FALSE(spy.child<QPlainTextEdit>("encryptedEdit")->isEnabled());
    EXPECT_TRUE(spy.child<QCheckBox>("makeJSONprettyCheckBox")->isChecked());
    auto *combo = spy.child<QComboBox>("cryptoVersionComboBox");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("PACK_ONLY"));
    auto *browse = spy.child<FileNameEditWithBrowse>("fileNameBrowseWidget");
    EXPECT_EQ(browse->getDir(), QDir::homePath() + QStringLiteral("/QOV_Studio/project"));
    EXPECT_TRUE(browse->getFilter().startsWith(QStringLiteral("Supported Files (*.qovp")));

    // Choosing the other source swaps which of the two inputs is enabled.
    spy.child<QRadioButton>("fromDataRadioButton")->setChecked(true);
    EXPECT_FALSE(browse->isEnabled());
    EXPECT_TRUE(spy.child<QPlainTextEdit>("encryptedEdit")->isEnabled());
}

TEST_F(ProjectSpyTest, TheVersionComesFromTheItemNotItsText)
{
    Spy spy;
    auto *combo = spy.child<QComboBox>("cryptoVersionComboBox");
    // The versions behind the items, in item order. They stay the same while the texts change, so
    // the window cannot be deriving them from what is displayed.
    const int expected[] = {1, 2, 1000};
    for (int i = 0; i < 3; ++i) {
        // As a translation might.
        combo->setItemText(i, QStringLiteral("Version %1").arg(i));
        combo->setCurrentIndex(i);
        EXPECT_EQ(spy.widget->currentEncryptVersion(), expected[i]);
    }
}

TEST_F(ProjectSpyTest, TheLogServicesFileReadsBackInOrderWithOrWithoutTheFinalLineFeed)
{
    const QString logPath = writeChildLog();
    const QByteArray log = readAll(logPath);
    // The second half cuts off this line feed, so it has to be there to begin with.
    ASSERT_TRUE(log.endsWith('\n'));

    Spy spy;
    spy.fromFile(logPath);
    MessageBoxAnswerer boxes;
    spy.click("decryptButton");
    const QByteArray plain = spy.plain();
    EXPECT_EQ(levelsAndTexts(plain),
        QStringList({"DEBUG|debug line", "INFO |info line", "[==COUT BEGIN==]", "printed out",
            "[==COUT END==]", "WARN |warning line", "[==CERR BEGIN==]", "printed err",
            "[==CERR END==]", "ERROR|critical line, 中文", ""}));

    const QString trimmedPath = path(QStringLiteral("trimmed.txt"));
    // Without its last line feed the log must still decrypt to the same text, closing line feed
    // included.
    ASSERT_TRUE(writeAll(trimmedPath, log.chopped(1)));
    spy.fromFile(trimmedPath);
    spy.click("decryptButton");
    EXPECT_EQ(spy.plain(), plain);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().join('\n'));
}

TEST_F(ProjectSpyTest, PlainAndEncryptedLinesDecryptInTheirOrder)
{
    // Plain lines carry no line feed and get one on output, while the enciphered ones bring theirs
    // inside the encrypted text. The expected result has one after each line either way.
    const QByteArray first = "[INFO ][2026-01-01 00:00:00:000][1]plain one";
    const QByteArray second = "[WARN ][2026-01-01 00:00:00:001][2]enciphered, version 1\n";
    const QByteArray third = "[ERROR][2026-01-01 00:00:00:002][3]enciphered, version 2\n";
    const QByteArray fourth = "[DEBUG][2026-01-01 00:00:00:003][4]plain two";
    // Varies what surrounds the segments: a carriage return, leading and trailing blanks, a line
    // that is no segment, an empty line and a last line without a line feed.
    const QByteArray log = first + "\n" + SegmentCrypto::encryptSegment(second, 1, ZstdUtils::None)
        + "\r\n  " + SegmentCrypto::encryptSegment(third, 2, ZstdUtils::None) + " \n"
        + "not a segment\n\n" + fourth;

    Spy spy;
    spy.fromData(log);
    LogCapture capture;
    MessageBoxAnswerer boxes;
    spy.click("decryptButton");
    EXPECT_EQ(spy.plain(), first + "\n" + second + third + fourth + "\n");
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // The unreadable line is dropped, not fatal.
    EXPECT_TRUE(capture.contains(QStringLiteral("Unsupported SEGMENT_CRYPTO_VERSION")));
}

TEST_F(ProjectSpyTest, ManyLinesComeBackInOrderFromThePool)
{
    QByteArray log;
    QByteArray expected;
    // Each third line is plain and the others are enciphered, which mixes quick lines with slower
    // ones; a result gathered in order of completion would come out shuffled.
    for (int i = 0; i < 5000; ++i) {
        const QByteArray text = "[INFO ][T][" + QByteArray::number(i) + "]line\n";
        // A plain line loses its own line feed, since one is appended to both kinds.
        log += (i % 3 == 0 ? text.chopped(1)
                           : SegmentCrypto::encryptSegment(text, 2, ZstdUtils::None))
            + '\n';
        expected += text;
    }
    EXPECT_EQ(SegmentCrypto::decryptSegments(log), expected);
    // The temporary Spy lives until the end of the full expression, so its window is still there
    // during the call.
    EXPECT_EQ(Spy().widget->decryptSegments(log), expected);
}

TEST_F(ProjectSpyTest, WhatNoSegmentDecryptsFromIsInvalidData)
{
    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"empty", ""},
        {"line feeds", "\n\n"},
        // Not an envelope: a JSON array is log text.
        {"json array", "[{\"version\": 1000}]"},
        {"garbage", "A1C9D0_abc\nxyz"},
    };
    for (const auto &c : cases) {
        Spy spy;
        // Old text in the result field shows that a failed decrypt clears it.
        spy.setPlain("old");
        spy.fromData(c.data);
        LogCapture capture;
        MessageBoxAnswerer boxes;
        spy.click("decryptButton");
        EXPECT_EQ(spy.plain(), QByteArray()) << c.name;
        EXPECT_EQ(boxes.boxes(), QStringList({"critical:File contains invalid data."})) << c.name;
        // The separate message about invalid JSON must not be logged, as none of these inputs is
        // to be taken for an envelope.
        EXPECT_FALSE(capture.contains(QStringLiteral("File contains invalid json data.")))
            << c.name;
    }
}

TEST_F(ProjectSpyTest, AMissingSourceFileIsReported)
{
    Spy spy;
    spy.fromFile(path(QStringLiteral("missing.qovp")));
    MessageBoxAnswerer boxes;
    spy.click("decryptButton");
    // Two boxes in a row: the file that does not open, then the complaint that no data came of it.
    EXPECT_EQ(boxes.boxes(),
        QStringList({"critical:Can not open file.", "critical:File contains invalid data."}));
    EXPECT_EQ(boxes.titles(), QStringList({"", ""}));
}

TEST_F(ProjectSpyTest, AProjectShowsIndentedOrExactlyAsStored)
{
    // "tracks" stands before "bpm" on purpose. QJsonObject sorts its keys, so the exact comparison
    // further down would fail if the text had been parsed and written again with pretty printing
    // off.
    const QByteArray project = R"({"tracks":[{"name":"a"}],"bpm":120})";
    const QString projectPath = path(QStringLiteral("song.qovp"));
    ASSERT_TRUE(writeAll(projectPath, FileCrypto::encrypt(project, 1000, 0)));

    Spy spy;
    spy.fromFile(projectPath);
    MessageBoxAnswerer boxes;
    spy.click("decryptButton");
    EXPECT_EQ(spy.plain(), QJsonDocument::fromJson(project).toJson(QJsonDocument::Indented));
    EXPECT_TRUE(spy.plain().contains("\n    \"bpm\": 120"));
    spy.setPretty(false);
    spy.click("decryptButton");
    EXPECT_EQ(spy.plain(), project);

    // Content that is no JSON: the pretty form is only tried.
    ASSERT_TRUE(writeAll(projectPath, FileCrypto::encrypt("not json", 2, 0)));
    spy.setPretty(true);
    spy.click("decryptButton");
    EXPECT_EQ(spy.plain(), QByteArray("not json"));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().join('\n'));
}

TEST_F(ProjectSpyTest, TheEnvelopeStatusDecides)
{
    const QByteArray text = "{\"a\": 1}";
    // The same spoiled member has two outcomes: version 1000 still shows the content after a
    // warning, version 1 refuses it. The remaining rows end in the error box with nothing shown.
    const struct
    {
        const char *name;
        QByteArray envelope;
        QByteArray shown;
        QStringList boxes;
    } cases[] = {
        // A changed tag on a packed-only envelope: the content, after a warning.
        {"modified", withMember(FileCrypto::encrypt(text, 1000, 0), "salt", "0"), text,
            {"warning:The file's integrity check failed: its content may have been changed."}},
        {"unauthorized", withMember(FileCrypto::encrypt(text, 1, 0), "salt", "0"), "",
            {"critical:File contains invalid data."}},
        {"unsupported version", withMember(FileCrypto::encrypt(text, 1000, 0), "version", 3), "",
            {"critical:File contains invalid data."}},
        {"empty content", withMember(FileCrypto::encrypt(text, 2, 0), "content", ""), "",
            {"critical:File contains invalid data."}},
        {"not an envelope", "{\"a\": 1}", "", {"critical:File contains invalid data."}},
    };
    for (const auto &c : cases) {
        Spy spy;
        // Pretty printing is on by default and would reformat the JSON, so it is switched off to
        // compare the exact text.
        spy.setPretty(false);
        spy.fromData(c.envelope);
        MessageBoxAnswerer boxes;
        spy.click("decryptButton");
        EXPECT_EQ(spy.plain(), c.shown) << c.name;
        EXPECT_EQ(boxes.boxes(), c.boxes) << c.name;
    }
}

TEST_F(ProjectSpyTest, EnvelopesOfEveryVersionRoundTripExactly)
{
    // Not JSON and with a trailing line break, so nothing is reformatted on the way.
    const QByteArray text = "line one\n\tü 中文 \"quoted\"\n";
    const int versions[] = {1, 2, 1000};
    for (int index = 0; index < 3; ++index) {
        Spy spy;
        spy.setPretty(false);
        // With the data field as the source, encrypting writes there and asks nothing, so no box
        // may appear.
        spy.fromData({});
        spy.setVersionIndex(index);
        spy.setPlain(text);
        MessageBoxAnswerer boxes;
        spy.click("encryptButton");
        const QByteArray envelope = spy.encryptedText();
        EXPECT_EQ(
            QJsonDocument::fromJson(envelope).object().value("version").toInt(), versions[index]);
        EXPECT_EQ(FileCrypto::decryptWithStatus(envelope).status, FileCrypto::DecryptStatus::Ok);

        // Cleared, so that the text compared below can only come from decrypting the envelope.
        spy.setPlain({});
        spy.click("decryptButton");
        EXPECT_EQ(spy.plain(), text) << versions[index];
        EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().join('\n'));
    }
}

TEST_F(ProjectSpyTest, EncryptOverTheSourceOnlyAfterYes)
{
    const QString target = path(QStringLiteral("song.qovp"));
    const QByteArray old = FileCrypto::encrypt("{\"old\":true}", 1000, 0);
    ASSERT_TRUE(writeAll(target, old));

    Spy spy;
    spy.fromFile(target);
    spy.setPlain("{\"new\":true}");
    // Index 1 stands for version 2. The old file has version 1000, so the number in the file tells
    // whether it was really rewritten.
    spy.setVersionIndex(1);
    {
        // The inner scope ends this answerer before the next one starts; with both alive, either
        // could answer the second question.
        MessageBoxAnswerer boxes(QMessageBox::No);
        spy.click("encryptButton");
        EXPECT_EQ(boxes.boxes(),
            QStringList({"question:The file you specified in encrypted source will be "
                         "overriden. Continue?"}));
        EXPECT_EQ(readAll(target), old);
    }
    MessageBoxAnswerer boxes(QMessageBox::Yes);
    spy.click("encryptButton");
    // The first box is the same question again, so the success message is at index 1. A missing
    // entry gives an empty string here and fails the comparison instead of stopping the test.
    EXPECT_EQ(boxes.boxes().value(1), QStringLiteral("information:Encrypted successfully."));
    const QByteArray written = readAll(target);
    EXPECT_EQ(QJsonDocument::fromJson(written).object().value("version").toInt(), 2);
    EXPECT_EQ(FileCrypto::decrypt(written), QByteArray("{\"new\":true}"));
    // A written project is readable neither by the group nor by others.
    EXPECT_EQ(QFile(target).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // The envelope went to the file, so the encrypted field stays empty.
    EXPECT_TRUE(spy.encryptedText().isEmpty());
}

TEST_F(ProjectSpyTest, AFailedEncryptLeavesTheSourceWhole)
{
    const QString target = path(QStringLiteral("song.qovp"));
    const QByteArray old = FileCrypto::encrypt("{\"old\":true}", 1000, 0);
    ASSERT_TRUE(writeAll(target, old));

    runChild("limit", target);
    EXPECT_EQ(readAll(target), old);
    // Besides the old content being intact, the failed write may leave no second file in the home
    // folder.
    EXPECT_EQ(QDir(m_home.home()).entryList(QDir::Files), QStringList({"song.qovp"}));
}

TEST_F(ProjectSpyTest, DecryptToFileWritesOnlyWhatWasRead)
{
    const QString target = path(QStringLiteral("out.json"));
    // The window asks for the target before it decrypts, so a row also tells whether a target
    // already existed. Content that does not decrypt must neither create a new file nor touch an
    // old one.
    const struct
    {
        const char *name;
        QByteArray source;
        bool existed;
        QByteArray written; // empty: the target stays as it was
        QStringList boxes;
    } cases[] = {
        {"project", FileCrypto::encrypt("{\"a\":1}", 1000, 0), false,
            QJsonDocument::fromJson("{\"a\":1}").toJson(), {"information:Decrypted successfully."}},
        {"nothing decrypts, new target", "garbage", false, {},
            {"critical:File contains invalid data."}},
        {"nothing decrypts, old target", "garbage", true, {},
            {"critical:File contains invalid data."}},
    };
    for (const auto &c : cases) {
        // Removes what the previous row may have left, so the check for a missing file starts from
        // a known state.
        QFile::remove(target);
        if (c.existed) {
            ASSERT_TRUE(writeAll(target, "kept"));
        }
        Spy spy;
        spy.fromData(c.source);
        FileDialogAnswer answer(target);
        MessageBoxAnswerer boxes;
        spy.click("decryptToButton");
        EXPECT_EQ(boxes.boxes(), c.boxes) << c.name;
        if (!c.written.isEmpty()) {
            EXPECT_EQ(readAll(target), c.written) << c.name;
        } else if (c.existed) {
            EXPECT_EQ(readAll(target), QByteArray("kept")) << c.name;
        } else {
            EXPECT_FALSE(QFile::exists(target)) << c.name;
        }
    }

    // Cancelled: nothing read, nothing said.
    Spy spy;
    // A missing source would raise a box as soon as it was read. Silence therefore shows that the
    // cancelled dialog came first and stopped the rest.
    spy.fromFile(path(QStringLiteral("missing.qovp")));
    FileDialogAnswer cancel {QString()};
    MessageBoxAnswerer boxes;
    spy.click("decryptToButton");
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // A target that cannot be opened.
    FileDialogAnswer folder(path(QStringLiteral("no/such/folder/out.json")));
    // The source is a good envelope, so the one box expected below can only come from the target,
    // whose folder does not exist.
    spy.fromData(FileCrypto::encrypt("x", 1000, 0));
    spy.click("decryptToButton");
    EXPECT_EQ(boxes.boxes(), QStringList({"critical:Can not open file."}));
}

TEST_F(ProjectSpyTest, TheUnitKeepsOneWindow)
{
    // Made on the heap so that the test can end the unit while its window is still open.
    auto *unit = new TestProjectSpyUnit();
    unit->exec();
    QPointer<ProjectSpyMainWidget> first = unit->window();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), nullptr);
    unit->exec();
    EXPECT_EQ(unit->window(), first.data());

    // A window changed and closed; the next run starts afresh.
    first->findChild<QRadioButton *>("fromDataRadioButton")->setChecked(true);
    first->findChild<QComboBox *>("cryptoVersionComboBox")->setCurrentIndex(0);
    first->close();
    // Closing deletes the window through the event loop, so the test waits for that before
    // expecting the unit to have let go of it.
    ASSERT_TRUE(qovtest::waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(unit->window(), nullptr);
    unit->exec();
    QPointer<ProjectSpyMainWidget> second = unit->window();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->findChild<QRadioButton *>("fromFileRadioButton")->isChecked());
    EXPECT_EQ(second->findChild<QComboBox *>("cryptoVersionComboBox")->currentText(),
        QStringLiteral("PACK_ONLY"));

    // The unit goes first: its window follows through the event loop.
    delete unit;
    EXPECT_TRUE(second);
    EXPECT_TRUE(qovtest::waitUntil([&] { return second.isNull(); }));
}

TEST_F(ProjectSpyTest, TheUnitOpensThisRunsLog)
{
    const QString folder = m_home.dataFolder() + QStringLiteral("/log");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray older = "[INFO ][T][1]an older run\n";
    const QByteArray current = "[INFO ][T][1]this run\n";
    // The names carry the time in a form that sorts by age, and the two logs differ in the hour,
    // 03 against 04. The later one has to be picked.
    ASSERT_TRUE(writeAll(folder + "/qovlog-2026_12_21_03_00_00_000.qovlog",
        SegmentCrypto::encryptSegment(older, 2, ZstdUtils::None) + '\n'));
    ASSERT_TRUE(writeAll(folder + "/qovlog-2026_12_21_04_00_00_000.qovlog",
        SegmentCrypto::encryptSegment(current, 2, ZstdUtils::None) + '\n'));
    // Written last, but not a log of the log service.
    ASSERT_TRUE(writeAll(folder + "/zz.txt", "[INFO ][T][1]other\n"));

    TestProjectSpyUnit unit;
    MessageBoxAnswerer boxes;
    unit.exec();
    ASSERT_NE(unit.window(), nullptr);
    auto *name = unit.window()->findChild<FileNameEditWithBrowse *>("fileNameBrowseWidget");
    EXPECT_EQ(name->fileName(), folder + "/qovlog-2026_12_21_04_00_00_000.qovlog");
    // The unit does more than fill in the name: the log is already decrypted when exec returns.
    EXPECT_EQ(unit.window()->findChild<QPlainTextEdit *>("decryptedEdit")->toPlainText().toUtf8(),
        current);

    // A log that does not read: the window opens without a word.
    unit.window()->close();
    // While the old window is still there, another exec would keep it together with the text of
    // the earlier log, so its deletion is awaited.
    ASSERT_TRUE(qovtest::waitUntil([&] { return unit.window() == nullptr; }));
    // Hour 05 makes this the newest log. The empty result field shows that there is no fall back
    // to the readable one of 04.
    ASSERT_TRUE(writeAll(folder + "/qovlog-2026_12_21_05_00_00_000.qovlog", "garbage\n"));
    unit.exec();
    ASSERT_NE(unit.window(), nullptr);
    EXPECT_TRUE(
        unit.window()->findChild<QPlainTextEdit *>("decryptedEdit")->toPlainText().isEmpty());
    // The same answerer watched both runs, so this holds for the good log as well as for the
    // unreadable one.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}
