// Reading project files: what the front refuses, with which code, and that a refused file is
// left exactly as it was.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "Base/Utils/Crypto/FileCrypto.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "FileIOTestSupport.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

using namespace fileiotest;
using ProjectFileIO::Error;

namespace {

// Changes a copy of the good content.
using Edit = std::function<void(QJsonObject &)>;

// Returns a copy, as QJsonObject is a value type: a change to it reaches the content only through
// setFirstPattern. The content must have a track with a pattern, or the result is an empty object.
QJsonObject firstPattern(const QJsonObject &content)
{
    return content["tracks"][0]["patterns"][0].toObject();
}

// Writes pattern back as the first pattern of the first track.
void setFirstPattern(QJsonObject &content, const QJsonObject &pattern)
{
    // Every toArray and toObject here gives a separate copy, so the way down from tracks to
    // pattern has to be retraced upwards, storing each changed copy in its parent. Leaving out one
    // of these assignments would silently drop the edit.
    QJsonArray tracks = content["tracks"].toArray();
    QJsonObject track = tracks[0].toObject();
    QJsonArray patterns = track["patterns"].toArray();
    patterns[0] = pattern;
    track["patterns"] = patterns;
    tracks[0] = track;
    content["tracks"] = tracks;
}

// Turns an edit of one pattern into an edit of the whole content: take the pattern out, change it,
// put it back.
Edit onPattern(const std::function<void(QJsonObject &)> &edit)
{
    // The edit is captured by value because the returned function outlives the argument it was
    // built from; a captured reference would dangle by the time a table row is run.
    return [edit](QJsonObject &content) {
        QJsonObject pattern = firstPattern(content);
        edit(pattern);
        setFirstPattern(content, pattern);
    };
}

// The same step one level deeper, built on onPattern: the note is copied out, edited and stored
// back in its array, and the array in the pattern. The pattern needs at least one note, since
// notes[0] is indexed without a check.
Edit onFirstNote(const std::function<void(QJsonObject &)> &edit)
{
    return onPattern([edit](QJsonObject &pattern) {
        QJsonArray notes = pattern["notes"].toArray();
        QJsonObject note = notes[0].toObject();
        edit(note);
        notes[0] = note;
        pattern["notes"] = notes;
    });
}

// The first pattern's energy curve as one segment at the offset.
Edit energyAt(qint64 offset)
{
    return onPattern([offset](QJsonObject &pattern) {
        QJsonObject parameters = pattern["parameters"].toObject();
        // Replaces the energy curve alone and leaves the pattern's other parameters as they were,
        // so the offset is the one thing a case varies. Values are strings, as in the file format.
        parameters["energy"] = QJsonArray {
            QJsonObject {{"type", "data"}, {"offset", offset}, {"values", QJsonArray {"0.500"}}}};
        pattern["parameters"] = parameters;
    });
}

// Starts from a fresh good content at each call and packs it after the edit, so the edits of one
// case never reach another and a refusal comes from the content, not from a damaged envelope.
QByteArray contentWith(const Edit &edit)
{
    QJsonObject content = goodContent();
    edit(content);
    return packContent(content);
}

// The envelope with its "content" field replaced through change.
QByteArray envelopeWith(const std::function<void(QJsonObject &)> &change)
{
    // The packed file is itself a JSON object, so it can be opened, changed and written again
    // without packing anew. The change gets the whole envelope, so callers can alter the tag as
    // well as the content.
    QJsonObject envelope = QJsonDocument::fromJson(packContent(goodContent())).object();
    change(envelope);
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

// Packed content behind another tag.
QByteArray withChangedTag(const QByteArray &packed)
{
    QJsonObject envelope = QJsonDocument::fromJson(packed).object();
    // Only the tag is overwritten; the content field keeps the bytes that were packed. The same
    // packed input therefore tells apart what the tag decides and what the content decides.
    envelope["salt"] = QStringLiteral("0123456789abcdef0123456789abcdef");
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

// One row of the table of refused files. The bytes come from a function, so they are built when
// the row is run, and one loop can check every row against its code and its warning.
struct DamagedCase
{
    const char *name;
    std::function<QByteArray()> bytes;
    Error expected;
    const char *logged; // a piece of the warning that tells why; null: the reader's own
};

// The rows go from the outside in: files that are no envelope, envelopes with damaged content,
// contents of the wrong shape or version, and last numbers just outside their limits. The limits
// are taken from ProjectFileLimits, so the rows follow when a cap is changed.
std::vector<DamagedCase> damagedCases()
{
    const QByteArray good = packContent(goodContent());
    // The cuts are derived from the packed length: with 1000 bytes the rows keep 1, 250, 500 and
    // 999 of them. Even the last one must fail, as it loses the closing brace of the compact JSON.
    const qsizetype n = good.size();
    const qint64 tickCap = ProjectFileLimits::kMaxTick;
    return {
        {"zero bytes", [] { return QByteArray(); }, ProjectFileIO::InvalidFile, "no JSON object"},
        {"cut after one byte", [good] { return good.left(1); }, ProjectFileIO::InvalidFile,
            "no JSON object"},
        {"cut at a quarter", [good, n] { return good.left(n / 4); }, ProjectFileIO::InvalidFile,
            "no JSON object"},
        {"cut at half", [good, n] { return good.left(n / 2); }, ProjectFileIO::InvalidFile,
            "no JSON object"},
        {"last byte cut", [good, n] { return good.left(n - 1); }, ProjectFileIO::InvalidFile,
            "no JSON object"},
        {"flipped content byte",
            [] {
                return envelopeWith([](QJsonObject &envelope) {
                    QByteArray frame
                        = QByteArray::fromBase64(envelope["content"].toString().toLatin1());
                    // Flips a single bit in the middle of the decoded frame. Decoding first and
                    // encoding afterwards keeps the field valid Base64 of the same length, so the
                    // envelope still reads and the damage is met only further in.
                    frame[frame.size() / 2] = char(frame[frame.size() / 2] ^ 0x20);
                    envelope["content"] = QString::fromLatin1(frame.toBase64());
                });
            },
            // Decompressed or not, it is no project.
            ProjectFileIO::InvalidFile, "data contains invalid json data after decompress."},
        // A differing tag lets the content through, not past the content's own checks.
        {"changed tag over array content",
            [] { return withChangedTag(FileCrypto::pack("[1,2,3]")); }, ProjectFileIO::InvalidFile,
            "data contains invalid json data after decompress."},
        {"changed tag over text that is no JSON",
            [] { return withChangedTag(FileCrypto::pack("{\"tracks\": [")); },
            ProjectFileIO::InvalidFile, "data contains invalid json data after decompress."},
        {"changed tag over version 6",
            [] { return withChangedTag(contentWith([](QJsonObject &c) { c["version"] = 6; })); },
            ProjectFileIO::NotSupportedFileVersion, nullptr},
        {"empty content", [] { return FileCrypto::pack(QByteArray()); }, ProjectFileIO::InvalidFile,
            "no content"},
        {"array content", [] { return FileCrypto::pack("[1,2,3]"); }, ProjectFileIO::InvalidFile,
            "data contains invalid json data after decompress."},
        {"version 6", [] { return contentWith([](QJsonObject &c) { c["version"] = 6; }); },
            ProjectFileIO::NotSupportedFileVersion, nullptr},
        {"duration over the tick cap",
            [tickCap] {
                // One tick over the cap is the smallest value that must be refused;
                // ValuesAtTheTickCapStillRead holds the other side of the same edge.
                return contentWith([tickCap](QJsonObject &c) { c["duration"] = tickCap + 1; });
            },
            ProjectFileIO::InvalidFile, nullptr},
        {"pattern pos over the tick cap",
            [tickCap] {
                return contentWith(
                    onPattern([tickCap](QJsonObject &p) { p["pos"] = tickCap + 1; }));
            },
            ProjectFileIO::InvalidFile, nullptr},
        {"pattern dur over the tick cap",
            [tickCap] {
                return contentWith(onPattern([tickCap](QJsonObject &p) {
                    // Both lengths are raised together so that they agree with each other, which
                    // leaves the cap as the reason for the refusal.
                    p["dur"] = tickCap + 1;
                    p["clipDur"] = tickCap + 1;
                }));
            },
            ProjectFileIO::InvalidFile, nullptr},
        {"pattern clipPos over the tick cap",
            [tickCap] {
                return contentWith(
                    onPattern([tickCap](QJsonObject &p) { p["clipPos"] = tickCap + 1; }));
            },
            ProjectFileIO::InvalidFile, nullptr},
        {"note pos below the tick cap",
            [tickCap] {
                return contentWith(
                    onFirstNote([tickCap](QJsonObject &note) { note["pos"] = -tickCap - 1; }));
            },
            ProjectFileIO::InvalidFile, nullptr},
        {"note dur over the tick cap",
            [tickCap] {
                return contentWith(
                    onFirstNote([tickCap](QJsonObject &note) { note["dur"] = tickCap + 1; }));
            },
            ProjectFileIO::InvalidFile, nullptr},
        {"negative curve offset", [] { return contentWith(energyAt(-1)); },
            ProjectFileIO::InvalidFile, nullptr},
        {"curve offset over the tick cap", [tickCap] { return contentWith(energyAt(tickCap + 1)); },
            ProjectFileIO::InvalidFile, nullptr},
        {"anchor position below the tick cap",
            [tickCap] {
                return contentWith(onPattern([tickCap](QJsonObject &p) {
                    QJsonObject parameters = p["parameters"].toObject();
                    // An anchor curve lists its points as strings, here a position followed by a
                    // value. The sum is worked out as an integer and ".000" is then appended, so a
                    // cap of 5000 would give "-6000.000".
                    parameters["pitchDelta"] = QJsonArray {QJsonObject {{"type", "anchor"},
                        {"points",
                            QJsonArray {QString::number(-tickCap - 1000) + ".000", "60.000"}}}};
                    p["parameters"] = parameters;
                }));
            },
            ProjectFileIO::InvalidFile, nullptr},
        {"sing patterns over the total cap",
            [] {
                // Each pattern is inside the tick cap; together they are not.
                return contentWith([](QJsonObject &c) {
                    // Must stay at or below the tick cap; otherwise each pattern would be refused
                    // by itself and the total would go untested.
                    constexpr int kLength = 4000000;
                    const QJsonObject pattern {{"name", "long"}, {"pos", 0}, {"dur", kLength},
                        {"clipPos", 0}, {"clipDur", kLength}, {"enabled", true},
                        {"notes", QJsonArray()}, {"parameters", QJsonObject()}};
                    QJsonArray patterns;
                    // The bound is inclusive, which gives one pattern more than fits. With a total
                    // cap of 10000000 the division gives 2, the loop adds 3 patterns, and their
                    // 12000000 ticks are over the cap. It also works when the cap is an exact
                    // multiple of the length.
                    for (qint64 i = 0; i <= ProjectFileLimits::kMaxSingPatternTicks / kLength; ++i)
                        patterns.append(pattern);
                    QJsonArray tracks = c["tracks"].toArray();
                    QJsonObject track = tracks[0].toObject();
                    // Replaces the track's patterns instead of adding to them, so the total comes
                    // from the long patterns alone.
                    track["patterns"] = patterns;
                    tracks[0] = track;
                    c["tracks"] = tracks;
                });
            },
            ProjectFileIO::InvalidFile, nullptr},
    };
}

// Google Test builds a new fixture for each test, so each has a temporary folder of its own,
// removed with its contents when the fixture is destroyed.
class FileIOReadTest : public ::testing::Test
{
protected:
    QString pathOf(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// The three ways in, by path, by bytes and by content object, have to give the same project, so
// one check serves them all. They differ in how they treat the error on success.
TEST_F(FileIOReadTest, GoodFileReadsFromPathBytesAndContent)
{
    const QString path = pathOf(QStringLiteral("good.qovp"));
    ASSERT_TRUE(qovtest::writeFile(path, packContent(goodContent())));

    // A fatal assertion only returns from the function it stands in, here the lambda, which must
    // therefore return void. The test itself goes on with its next call after such a failure.
    const auto check = [](const ProjectInfo &info) {
        ASSERT_EQ(info.tracks.size(), 1);
        EXPECT_EQ(info.tracks[0]->name, QStringLiteral("Lead"));
        const auto track = std::dynamic_pointer_cast<SingTrackInfo>(info.tracks[0]);
        // Guards the lines below: the cast gives null for a track of another type, and the
        // patterns are reached through it.
        ASSERT_TRUE(track);
        ASSERT_EQ(track->patterns.size(), 1);
        EXPECT_EQ(track->patterns[0]->notes.size(), 1);
        ASSERT_EQ(track->patterns[0]->parameters.energy.size(), 1);
        EXPECT_EQ(track->patterns[0]->parameters.energy[0]->values.size(), 3);
        EXPECT_EQ(info.duration, 76800);
        EXPECT_EQ(info.tempos.size(), 1);
    };

    // Preset to a code that reading does not give, so that finding NoError afterwards proves the
    // call wrote it and did not just leave the variable alone.
    Error error = ProjectFileIO::WriteFail;
    check(ProjectFileIO::parseProject(path, &error));
    EXPECT_EQ(error, ProjectFileIO::NoError);

    error = ProjectFileIO::WriteFail;
    check(ProjectFileIO::parseProject(qovtest::readFile(path), path, &error));
    EXPECT_EQ(error, ProjectFileIO::NoError);

    // The content form writes the error only on failure.
    error = ProjectFileIO::WriteFail;
    check(ProjectFileIO::parseProject(goodContent(), path, &error));
    EXPECT_EQ(error, ProjectFileIO::WriteFail);

    // No error pointer: nothing is written through it.
    check(ProjectFileIO::parseProject(path, nullptr));
}

// Every row is read twice, from a file and from bare bytes, and must give the same code and the
// new project both times. The file form must also leave the file untouched.
TEST_F(FileIOReadTest, DamagedFileGivesItsCodeTheNewProjectAndKeepsTheFile)
{
    for (const DamagedCase &damaged : damagedCases()) {
        SCOPED_TRACE(damaged.name);
        const QString path = pathOf(QStringLiteral("damaged.qovp"));
        const QByteArray bytes = damaged.bytes();
        ASSERT_TRUE(qovtest::writeFile(path, bytes));
        // Ageing comes before the stamp is taken, or the ageing itself would count as a change to
        // the file.
        ASSERT_TRUE(ageFile(path));
        const FileStamp before = stampOf(path);

        // Created inside the loop, so a warning from an earlier row cannot satisfy the check of
        // this one.
        LogCapture log;
        Error error = ProjectFileIO::NoError;
        const ProjectInfo info = ProjectFileIO::parseProject(path, &error);

        EXPECT_EQ(error, damaged.expected);
        // A refused file does not yield a half-filled record: callers get the new project and have
        // to look at the error to tell the two apart.
        EXPECT_TRUE(isNewProjectRecord(info));
        EXPECT_EQ(qovtest::readFile(path), bytes);
        EXPECT_TRUE(stampOf(path) == before);
        // Rows with a null text, such as version 6 and the tick caps, are checked by their code
        // alone; for them neither of the two log checks below runs.
        if (damaged.logged) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(damaged.logged)))
                << log.messages().join('\n').toStdString();
            // Whatever the envelope reader refuses is worded as content that is no JSON object.
            EXPECT_TRUE(
                log.contains(QStringLiteral("data contains invalid json data after decompress.")))
                << log.messages().join('\n').toStdString();
        }

        // The same bytes handed over without a file.
        error = ProjectFileIO::NoError;
        EXPECT_TRUE(isNewProjectRecord(ProjectFileIO::parseProject(bytes, QString(), &error)));
        EXPECT_EQ(error, damaged.expected);
    }
}

// The tag is no seal (anyone can compute one): content whose tag differs, edited by hand or
// by another tool, reads as it stands, with the envelope's warning.
TEST_F(FileIOReadTest, ContentWhoseTagDiffersReadsWithTheWarning)
{
    // Has to match the logged sentence letter for letter, asterisks included, because the log is
    // searched for the whole of it.
    const QString warning = QStringLiteral(
        "This file has been modified by unau*thor*ized source, by which means it may contain "
        "invalid data. It will still be opened, but it may trigger bug or undefined behaviors in "
        "program. If any user encountered bug with this log, just warn them with don't modify "
        "project manually!");
    // The good content with its track renamed, packed with its own tag.
    QJsonObject renamed = goodContent();
    {
        QJsonArray tracks = renamed["tracks"].toArray();
        QJsonObject track = tracks[0].toObject();
        track["name"] = QStringLiteral("Edited");
        tracks[0] = track;
        renamed["tracks"] = tracks;
    }
    // Only the content field is taken from the renamed file and its tag is dropped. Put into the
    // good envelope, it makes a file whose content says "Edited" while the tag still belongs to
    // "Lead".
    const QString renamedFrame
        = QJsonDocument::fromJson(packContent(renamed)).object()["content"].toString();

    const struct
    {
        const char *name;
        std::function<void(QJsonObject &)> change;
        // The track name expected after reading. It shows which content was used: "Edited" for the
        // row that swaps the content, "Lead" where only the tag differs.
        const char *trackName;
    } cases[] = {
        {"tag off by one character",
            [](QJsonObject &envelope) {
                QString salt = envelope["salt"].toString();
                // Index 31 is the last character of a tag of 32. Choosing between two digits
                // guarantees a change: a final 0 becomes 1, and anything else, such as 7 or f,
                // becomes 0. Writing a fixed digit would sometimes leave the tag as it was.
                salt[31] = salt[31] == u'0' ? u'1' : u'0';
                envelope["salt"] = salt;
            },
            "Lead"},
        {"another tag",
            [](QJsonObject &envelope) {
                envelope["salt"] = QStringLiteral("0123456789abcdef0123456789abcdef");
            },
            "Lead"},
        {"no tag", [](QJsonObject &envelope) { envelope.remove("salt"); }, "Lead"},
        {"content edited, tag kept",
            [renamedFrame](QJsonObject &envelope) { envelope["content"] = renamedFrame; },
            "Edited"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = pathOf(QStringLiteral("edited.qovp"));
        // Each change is applied to a newly packed good envelope, so the cases do not build on one
        // another.
        const QByteArray bytes = envelopeWith(c.change);
        ASSERT_TRUE(qovtest::writeFile(path, bytes));
        ASSERT_TRUE(ageFile(path));
        const FileStamp before = stampOf(path);

        LogCapture log;
        // Preset to a failure, so the NoError expected below has to come from the call.
        Error error = ProjectFileIO::InvalidFile;
        const ProjectInfo info = ProjectFileIO::parseProject(path, &error);

        EXPECT_EQ(error, ProjectFileIO::NoError);
        ASSERT_EQ(info.tracks.size(), 1);
        EXPECT_EQ(info.tracks[0]->name, QString::fromUtf8(c.trackName));
        EXPECT_EQ(info.duration, 76800);
        EXPECT_TRUE(log.contains(warning)) << log.messages().join('\n').toStdString();
        // The mismatch is reported but not repaired: reading must not write a fitting tag back
        // into the file.
        EXPECT_TRUE(stampOf(path) == before);

        // Handed over as bytes, too.
        error = ProjectFileIO::InvalidFile;
        EXPECT_EQ(ProjectFileIO::parseProject(bytes, QString(), &error).tracks.size(), 1);
        EXPECT_EQ(error, ProjectFileIO::NoError);
    }
}

// The caps are inclusive. These cases sit on the last value allowed, one tick inside those that
// damagedCases expects to be refused, and together they pin the edge from both sides.
TEST_F(FileIOReadTest, ValuesAtTheTickCapStillRead)
{
    const qint64 tickCap = ProjectFileLimits::kMaxTick;
    const std::pair<const char *, Edit> cases[] = {
        {"duration", [tickCap](QJsonObject &c) { c["duration"] = tickCap; }},
        {"pattern pos", onPattern([tickCap](QJsonObject &p) { p["pos"] = tickCap; })},
        {"curve offset 0", energyAt(0)},
        {"curve offset", energyAt(tickCap)},
    };
    for (const auto &[name, edit] : cases) {
        SCOPED_TRACE(name);
        Error error = ProjectFileIO::InvalidFile;
        // The returned project is of no interest here; the code alone tells whether the value was
        // taken.
        ProjectFileIO::parseProject(contentWith(edit), QString(), &error);
        EXPECT_EQ(error, ProjectFileIO::NoError);
    }
}

// All of these must end in the same code, the new project and a logged line, without hanging and
// without creating anything on disk.
TEST_F(FileIOReadTest, PathThatIsNoRegularFileCannotBeOpened)
{
    const QString missing = pathOf(QStringLiteral("missing.qovp"));
    const QString folder = pathOf(QStringLiteral("folder.qovp"));
    // The folder carries the project file's extension, so the refusal has to rest on what the path
    // is and not on how it is named.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.qovp")));
    // A FIFO would block an ordinary open until a writer comes.
    const QString fifo = pathOf(QStringLiteral("fifo.qovp"));
    // Mode 0600 lets the owner read and write, so a refusal cannot be put down to missing
    // permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // A name with a NUL must not open the file named by its first part.
    const QString good = pathOf(QStringLiteral("good.qovp"));
    // This file has to exist and be readable. If it were missing, the name with the NUL would fail
    // for that reason alone and the case would prove nothing.
    ASSERT_TRUE(qovtest::writeFile(good, packContent(goodContent())));
    // System calls take C strings, which end at the first NUL, so passed on as it is this name
    // would mean good.qovp and the "x" would be lost.
    const QString withNul = good + QChar(0) + QStringLiteral("x");

    for (const QString &path :
        {missing, folder, fifo, QString(), QStringLiteral("/dev/zero"), withNul}) {
        SCOPED_TRACE(path.toStdString());
        LogCapture log;
        Error error = ProjectFileIO::NoError;
        const ProjectInfo info = ProjectFileIO::parseProject(path, &error);
        EXPECT_EQ(error, ProjectFileIO::CannotOpenFile);
        EXPECT_TRUE(isNewProjectRecord(info));
        EXPECT_TRUE(log.contains(QStringLiteral("for read.")));
    }
    // Trying to read must not leave an empty file behind under the missing name.
    EXPECT_FALSE(QFile::exists(missing));
}

// The code is InvalidFile and not CannotOpenFile: the file can be opened, and it is its size that
// rules it out.
TEST_F(FileIOReadTest, FileOverTheSizeCapIsRefusedUnread)
{
    // Sparse: the size is there without the disk space.
    const QString path = pathOf(QStringLiteral("huge.qovp"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over the cap is the smallest size to be refused. The enclosing block closes the
        // file before it is aged and stamped, so that no later close can disturb the stamp.
        ASSERT_TRUE(file.resize(ProjectFileLimits::kMaxFileBytes + 1));
    }
    ASSERT_TRUE(ageFile(path));
    const FileStamp before = stampOf(path);

    Error error = ProjectFileIO::NoError;
    const ProjectInfo info = ProjectFileIO::parseProject(path, &error);
    EXPECT_EQ(error, ProjectFileIO::InvalidFile);
    EXPECT_TRUE(isNewProjectRecord(info));
    EXPECT_TRUE(stampOf(path) == before);
}

} // namespace
