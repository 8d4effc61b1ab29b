/*
 * Exercises typed reads and writes of settings kept in INI files and addressed by path, group and
 * key. Many tests write through UserDefaults and then read twice, from the same path and from a
 * copy under a new name, which has to be parsed from disk. Others plant raw text, permissions,
 * owners or blocked paths, and check what is read, what stays on disk and what is logged. The
 * files lie in a temporary home. Inode numbers show whether a file was rewritten, since a write
 * puts a new file in the old one's place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <functional>
#include <limits>
#include <thread>
#include <unistd.h>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "support/FileStat.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

using qovtest::inodeOf;
using qovtest::modeOf;

// Plants content without going through UserDefaults, creating the folders on the way. A failed
// open or a short write gives false, so callers wrap it in ASSERT_TRUE and do not go on with a
// half-made file.
bool writeRaw(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

class UserDefaultsTest : public TempHomeTest
{
protected:
    // Does not exist until something is written, so tests that expect no write check that the
    // folder is absent too.
    QString folder() const { return m_home.dataFolder() + QStringLiteral("/UserDefaults"); }
    QString file(const QString &name = QStringLiteral("test_ini")) const
    {
        return folder() + QLatin1Char('/') + name;
    }

    // The same bytes under a path this process has never opened, so the value comes from
    // parsing the text on disk rather than from what the writer remembers.
    QString freshCopy(const QString &path)
    {
        // The counter makes each name new: test_ini_copy1, then test_ini_copy2. If the source does
        // not exist nothing is copied, and the result is simply a path not used before.
        const QString copy = path + QStringLiteral("_copy") + QString::number(++m_copies);
        QFile::copy(path, copy);
        return copy;
    }

    int m_copies = 0;
};

TEST_F(UserDefaultsTest, MissingKeysReadAsDefaultsAndCreateNothing)
{
    const QString path = file();
    EXPECT_FALSE(UserDefaults::exist(path, "g_group", "k_key"));
    EXPECT_EQ(UserDefaults::getInt(path, "g_group", "k_key"), 0);
    EXPECT_EQ(UserDefaults::getString(path, "g_group", "k_key"), QString());
    EXPECT_FALSE(UserDefaults::getBool(path, "g_group", "k_key"));
    EXPECT_EQ(UserDefaults::getFloat(path, "g_group", "k_key"), 0.0f);
    EXPECT_EQ(UserDefaults::getDouble(path, "g_group", "k_key"), 0.0);
    EXPECT_FALSE(UserDefaults::getVariant(path, "g_group", "k_key").isValid());
    // Removing can change a file as well, so it comes before the checks that neither the file nor
    // its folder has appeared.
    UserDefaults::remove(path, "g_group", "k_key");
    EXPECT_FALSE(UserDefaults::hasGroup(path, "g_group"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(UserDefaultsTest, EmptyPathOrKeyWritesNothing)
{
    const QString path = file();
    // An empty key is refused with a group and, on the next line, without one. An empty group
    // alone is allowed and has its own test.
    UserDefaults::setString(path, "g_group", "", "value");
    UserDefaults::setInt(path, "", "", 3);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(folder()));

    UserDefaults::setString("", "g_group", "k_key", "value");
    EXPECT_FALSE(UserDefaults::exist("", "g_group", "k_key"));
    EXPECT_FALSE(UserDefaults::getVariant("", "g_group", "k_key").isValid());

    // The file now holds a real value, so the empty key is asked of a group that exists.
    UserDefaults::setString(path, "g_group", "k_key", "value");
    EXPECT_FALSE(UserDefaults::exist(path, "g_group", ""));
}

TEST_F(UserDefaultsTest, EmptyGroupStoresInGeneralSection)
{
    const QString path = file();
    UserDefaults::setString(path, "", "port_key", "4711");
    EXPECT_TRUE(UserDefaults::exist(path, "", "port_key"));
    // Stored as the string "4711" and converted to a number on reading.
    EXPECT_EQ(UserDefaults::getInt(path, "", "port_key"), 4711);
    EXPECT_TRUE(qovtest::readFile(path).contains("[General]\nport_key=4711"));
}

// One row of the round trip table: write stores a value in the file at the given path, readsBack
// compares what is found there. With the path as an argument, the same comparison serves the
// written file and its copy.
struct RoundTripCase
{
    const char *name;
    std::function<void(const QString &)> write;
    std::function<bool(const QString &)> readsBack;
};

// GoogleTest calls this to show a parameter; without it the struct would be printed as raw bytes.
void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.name;
}

class UserDefaultsRoundTripTest : public UserDefaultsTest,
                                  public ::testing::WithParamInterface<RoundTripCase>
{
};

TEST_P(UserDefaultsRoundTripTest, ReadsBackAlsoAfterParsingTheFileAnew)
{
    const RoundTripCase &c = GetParam();
    const QString path = file();
    c.write(path);
    EXPECT_TRUE(c.readsBack(path)) << c.name << " from the writer's process state";
    // A type or an escape that gets lost in the file can pass the check above and fail here.
    EXPECT_TRUE(c.readsBack(freshCopy(path))) << c.name << " from the text on disk";
}

// The case builders below write to and read from this one group and key, so a row needs no more
// than a name and a value.
const QString g = QStringLiteral("v_group");
const QString k = QStringLiteral("v_key");

// The value is captured by copy because the functions run long after this call has returned.
RoundTripCase intCase(const char *name, int value)
{
    return {name, [value](const QString &p) { UserDefaults::setInt(p, g, k, value); },
        [value](const QString &p) { return UserDefaults::getInt(p, g, k) == value; }};
}

// Compares with == on purpose: the stored text must carry enough digits to give back exactly the
// same float, also for 0.1, which has no exact binary form.
RoundTripCase floatCase(const char *name, float value)
{
    return {name, [value](const QString &p) { UserDefaults::setFloat(p, g, k, value); },
        [value](const QString &p) { return UserDefaults::getFloat(p, g, k) == value; }};
}

RoundTripCase doubleCase(const char *name, double value)
{
    return {name, [value](const QString &p) { UserDefaults::setDouble(p, g, k, value); },
        [value](const QString &p) { return UserDefaults::getDouble(p, g, k) == value; }};
}

RoundTripCase boolCase(const char *name, bool value)
{
    return {name, [value](const QString &p) { UserDefaults::setBool(p, g, k, value); },
        [value](const QString &p) { return UserDefaults::getBool(p, g, k) == value; }};
}

RoundTripCase stringCase(const char *name, const QString &value)
{
    return {name, [value](const QString &p) { UserDefaults::setString(p, g, k, value); },
        [value](const QString &p) { return UserDefaults::getString(p, g, k) == value; }};
}

// The strings are ones with a meaning in INI text: a comma separates list items, a leading "@"
// marks a special value, and brackets, semicolons, quotes, line breaks and outer blanks would
// change or cut the value if they were written unescaped.
INSTANTIATE_TEST_SUITE_P(Table, UserDefaultsRoundTripTest,
    ::testing::Values(intCase("int min", std::numeric_limits<int>::min()),
        intCase("int max", std::numeric_limits<int>::max()), intCase("int negative", -17),
        floatCase("float 0.1", 0.1f), floatCase("float tiny", 1.17549435e-38f),
        doubleCase("double 0.1", 0.1), doubleCase("double huge", 1.7976931348623157e308),
        boolCase("bool true", true), boolCase("bool false", false), stringCase("comma", "a,b"),
        stringCase("leading at", "@Invalid()"), stringCase("ini syntax", "[x]\nk=v;c"),
        stringCase("quotes", "say \"hi\""), stringCase("blanks", "  padded  "),
        stringCase("non-Latin", QStringLiteral("音符 ♪")),
        stringCase("url", "qovstudio://email_login?token=a%2Fb&x=1")));

TEST_F(UserDefaultsTest, BoolReadAsStringGivesIniText)
{
    const QString path = file();
    UserDefaults::setBool(path, "guide_group", "shown_key", true);
    UserDefaults::setBool(path, "guide_group", "hidden_key", false);
    // The first read uses the path just written, where the value may still be remembered as a
    // bool; the next one parses the text in a copy. Both have to give the INI word.
    EXPECT_EQ(UserDefaults::getString(path, "guide_group", "shown_key"), "true");
    EXPECT_EQ(UserDefaults::getString(freshCopy(path), "guide_group", "hidden_key"), "false");
    EXPECT_TRUE(qovtest::readFile(path).contains("shown_key=true"));
}

// A text as it stands in the file and what int, bool and double reads make of it. Text that does
// not convert gives zero or false, not an error.
struct TextCase
{
    const char *stored;
    int asInt;
    bool asBool;
    double asDouble;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << '"' << c.stored << '"';
}

class UserDefaultsTextTest : public UserDefaultsTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(UserDefaultsTextTest, StoredTextConvertsOrGivesZero)
{
    const TextCase &c = GetParam();
    const QString path = file();
    // Written raw, so that the text reaches the file without the formatting UserDefaults would
    // apply.
    ASSERT_TRUE(writeRaw(path, QByteArray("[t_group]\nt_key=") + c.stored + "\n"));
    EXPECT_EQ(UserDefaults::getInt(path, "t_group", "t_key"), c.asInt) << c.stored;
    EXPECT_EQ(UserDefaults::getBool(path, "t_group", "t_key"), c.asBool) << c.stored;
    EXPECT_EQ(UserDefaults::getDouble(path, "t_group", "t_key"), c.asDouble) << c.stored;
}

// The three reads are judged separately. "2.5" is not an int and gives 0, yet it is true as a bool
// and 2.5 as a double; "true" counts as a bool but is 0 as a number; "yes" converts to none of
// them.
INSTANTIATE_TEST_SUITE_P(Table, UserDefaultsTextTest,
    ::testing::Values(TextCase {"abc", 0, false, 0.0}, TextCase {"", 0, false, 0.0},
        TextCase {"true", 0, true, 0.0}, TextCase {"FALSE", 0, false, 0.0},
        TextCase {"0", 0, false, 0.0}, TextCase {"2", 2, true, 2.0}, TextCase {"2.5", 0, true, 2.5},
        TextCase {"yes", 0, false, 0.0}));

struct GroupCase
{
    const char *group;
    bool expected;
};

void PrintTo(const GroupCase &c, std::ostream *os)
{
    *os << '"' << c.group << '"';
}

class UserDefaultsGroupTest : public UserDefaultsTest,
                              public ::testing::WithParamInterface<GroupCase>
{
};

TEST_P(UserDefaultsGroupTest, HasGroupOfExistingFile)
{
    const QString path = file();
    UserDefaults::setString(path, "login_google_group", "login_google_url_key", "x");
    // The slash nests groups: outer_group has no key of its own, just inner_group inside it.
    UserDefaults::setString(path, "outer_group/inner_group", "k_key", "x");
    EXPECT_EQ(UserDefaults::hasGroup(path, GetParam().group), GetParam().expected)
        << GetParam().group;
}

// The empty group counts as present because the file exists; for a missing file it is false, as
// the next test checks. Names are compared with case. A group that holds just another group
// exists, while the nested one is not found by its own name alone, since the lookup starts at the
// top level.
INSTANTIATE_TEST_SUITE_P(Table, UserDefaultsGroupTest,
    ::testing::Values(GroupCase {"", true}, GroupCase {"login_google_group", true},
        GroupCase {"Login_Google_Group", false}, GroupCase {"login_email_group", false},
        GroupCase {"outer_group", true}, GroupCase {"inner_group", false}));

TEST_F(UserDefaultsTest, HasGroupOfMissingFileIsFalseAndCreatesNothing)
{
    EXPECT_FALSE(UserDefaults::hasGroup(file(), ""));
    EXPECT_FALSE(UserDefaults::hasGroup(file(), "g_group"));
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(UserDefaultsTest, RemoveTakesOnlyThatKey)
{
    const QString path = file();
    UserDefaults::setString(path, "login_group", "token_key", "t");
    UserDefaults::setString(path, "login_group", "user_key", "u");
    UserDefaults::remove(path, "login_group", "token_key");
    EXPECT_FALSE(UserDefaults::exist(path, "login_group", "token_key"));
    EXPECT_EQ(UserDefaults::getString(path, "login_group", "user_key"), "u");
    // The copy shows that the key is gone from the text on disk and not just from what this
    // process remembers.
    EXPECT_FALSE(UserDefaults::exist(freshCopy(path), "login_group", "token_key"));
}

TEST_F(UserDefaultsTest, RemoveOfMissingKeyLeavesFileUntouched)
{
    const QString path = file();
    UserDefaults::setString(path, "login_group", "user_key", "u");
    const QByteArray before = qovtest::readFile(path);
    const ino_t inode = inodeOf(path);
    UserDefaults::remove(path, "login_group", "token_key");
    // A key of this name exists, but in another group, so it must not be matched.
    UserDefaults::remove(path, "other_group", "user_key");
    EXPECT_EQ(qovtest::readFile(path), before);
    // Equal content could also come from a rewrite; the same inode shows that no new file took the
    // old one's place.
    EXPECT_EQ(inodeOf(path), inode);
}

// QSettings replaces the file on every write: a value it holds already leaves the file as
// it is (same inode), also when the file keeps it as text; another value is written.
TEST_F(UserDefaultsTest, AValueTheFileHoldsAlreadyIsNotWrittenAgain)
{
    const QString path = file();
    UserDefaults::setInt(path, "g", "number", 2);
    UserDefaults::setBool(path, "g", "flag", true);
    UserDefaults::setString(path, "g", "text", "x");
    UserDefaults::setVariant(path, "g", "list", QStringList {"a", "b"});
    // Taken once the four values are in the file, so the repeated calls below are measured against
    // the finished state.
    const ino_t inode = inodeOf(path);
    UserDefaults::setInt(path, "g", "number", 2);
    UserDefaults::setBool(path, "g", "flag", true);
    UserDefaults::setString(path, "g", "text", "x");
    UserDefaults::setVariant(path, "g", "list", QStringList {"a", "b"});
    EXPECT_EQ(inodeOf(path), inode);

    struct Change
    {
        const char *key;
        QVariant value;
    };
    // The order matters for the last row: the file holds 3 by then, and "3.0" equals that as a
    // number but not as text, so it still has to be written.
    const Change changes[] = {{"number", 3}, {"flag", false}, {"text", "y"},
        {"list", QStringList {"a"}}, {"number", QStringLiteral("3.0")}};
    for (const Change &change : changes) {
        UserDefaults::setVariant(path, "g", change.key, change.value);
        // The one-item list comes back from the file as the plain text "a", and a QVariant holding
        // such a list also gives "a" from toString(), so one comparison serves the whole table.
        EXPECT_EQ(UserDefaults::getVariant(freshCopy(path), "g", change.key).toString(),
            change.value.toString())
            << change.key;
    }
    EXPECT_EQ(
        UserDefaults::getVariant(freshCopy(path), "g", "list").toStringList(), QStringList {"a"});
}

TEST_F(UserDefaultsTest, NewFileAndFoldersAreOwnerOnly)
{
    const QString path = file("login_ini");
    UserDefaults::setString(path, "login_group", "token_key", "secret");
    // Nothing exists before the write, so the file and both folder levels are created by it: 0600
    // lets the owner read and write, 0700 lets the owner enter and list.
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(m_home.dataFolder()), 0700u);
}

TEST_F(UserDefaultsTest, RewriteStaysOwnerOnlyAndWidePermissionsAreNarrowed)
{
    const QString path = file();
    UserDefaults::setString(path, "g_group", "a_key", "1");
    UserDefaults::setString(path, "g_group", "b_key", "2");
    UserDefaults::remove(path, "g_group", "a_key");
    // The file has been replaced by two writes and a removal at this point, and the new file has
    // to come out narrow too.
    EXPECT_EQ(modeOf(path), 0600u);

    const QString older = file("older_ini");
    ASSERT_TRUE(writeRaw(older, "[g_group]\na_key=1\n"));
    // These flags make 0644, set explicitly so that the starting point does not depend on the
    // umask of the test run.
    QFile::setPermissions(
        older, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    UserDefaults::setString(older, "g_group", "b_key", "2");
    EXPECT_EQ(modeOf(older), 0600u);
    // Narrowing the permissions must not cost the content that was there before.
    EXPECT_EQ(UserDefaults::getString(older, "g_group", "a_key"), "1");
}

TEST_F(UserDefaultsTest, ExistingFolderKeepsItsPermissions)
{
    QDir().mkpath(folder());
    // These flags make 0750, which differs from the 0700 of a newly created folder, so a change by
    // the write below would show.
    QFile::setPermissions(folder(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup);
    UserDefaults::setInt(file(), "g_group", "k_key", 1);
    EXPECT_EQ(modeOf(folder()), 0750u);
}

TEST_F(UserDefaultsTest, WriteReplacesFileInOneStepAndLeavesNothingBehind)
{
    const QString path = file();
    UserDefaults::setString(path, "g_group", "a_key", "1");
    const ino_t first = inodeOf(path);
    UserDefaults::setString(path, "g_group", "b_key", "2");
    // A new inode: the new content was written aside and renamed over the old file, so a
    // reader never sees a half-written file.
    EXPECT_NE(inodeOf(path), first);
    // Hidden entries are listed too, so that a temporary or lock file left behind would be
    // noticed.
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"test_ini"}));
    // The second write builds a whole new file, so the key from the first one has to be carried
    // over.
    EXPECT_EQ(UserDefaults::getString(freshCopy(path), "g_group", "a_key"), "1");
}

TEST_F(UserDefaultsTest, UnreadableFileReadsAsEmptyAndIsNotReplaced)
{
    // A folder in the file's place cannot be read, whoever runs the test.
    const QString path = file();
    QDir().mkpath(path);
    // A file inside the folder shows afterwards that the folder was left as it was and not removed
    // and made again.
    ASSERT_TRUE(writeRaw(path + "/keep.txt", "kept"));
    LogCapture log;

    EXPECT_FALSE(UserDefaults::exist(path, "g_group", "k_key"));
    EXPECT_EQ(UserDefaults::getString(path, "g_group", "k_key"), QString());
    // The call returns nothing, so the log line checked below is the sign that the write failed.
    UserDefaults::setString(path, "g_group", "k_key", "v");

    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(qovtest::readFile(path + "/keep.txt"), "kept");
    EXPECT_TRUE(log.contains("user defaults not written:"));
}

TEST_F(UserDefaultsTest, FailedWriteCreatesNothing)
{
    // A plain file takes the name of the data folder, so the folders below it cannot be created.
    // Unlike permission bits, this also stops a test run as root.
    const QString blocker = m_home.dataFolder();
    ASSERT_TRUE(writeRaw(blocker, "a file where the data folder should be"));
    const QString path = file();
    UserDefaults::setString(path, "g_group", "k_key", "v");
    // The value must not linger in memory either: after a failed write the key still reads as
    // missing.
    EXPECT_FALSE(UserDefaults::exist(path, "g_group", "k_key"));
    EXPECT_EQ(qovtest::readFile(blocker), "a file where the data folder should be");
}

TEST_F(UserDefaultsTest, WritesFromTwoThreadsAreAllKept)
{
    const QString path = file();
    constexpr int kPerThread = 40;
    // Both threads write to the same file, one the keys a0 to a39, the other b0 to b39. Since a
    // write replaces the whole file, one that started from older content would drop keys the other
    // thread had just added, so reading and replacing have to happen as one step.
    auto writer = [&path](const QString &prefix) {
        for (int i = 0; i < kPerThread; ++i)
            UserDefaults::setInt(path, "t_group", prefix + QString::number(i), i);
    };
    std::thread first(writer, QStringLiteral("a"));
    std::thread second(writer, QStringLiteral("b"));
    first.join();
    second.join();
    // Copied after both threads have ended, so the checks parse the final file.
    const QString copy = freshCopy(path);
    for (int i = 0; i < kPerThread; ++i) {
        EXPECT_EQ(UserDefaults::getInt(copy, "t_group", "a" + QString::number(i)), i);
        EXPECT_EQ(UserDefaults::getInt(copy, "t_group", "b" + QString::number(i)), i);
    }
}

} // namespace

// Another user had the folder, or could write into it before start-up made it private:
// what they left there is not ours to read, and our writes never go into it.
TEST_F(UserDefaultsTest, FilesAnotherUserControlsAreIgnoredWithAWarning)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can give files to another user";
    // Merely has to differ from the root user running the test; chown() takes a number without an
    // account behind it.
    constexpr uid_t kOtherUid = 4242;
    const QByteArray planted = "[vst_group]\nport_key=4000\n";
    struct Case
    {
        const char *name;
        bool folderIsTheirs;
    };
    for (const Case c : {Case {"vst_ini", true}, Case {"create_ini", false}}) {
        SCOPED_TRACE(c.folderIsTheirs ? "their folder" : "their file");
        // Starts from nothing, so that the folder handed over in the first case does not affect
        // the second.
        QDir(folder()).removeRecursively();
        const QString path = file(c.name);
        ASSERT_TRUE(writeRaw(path, planted));
        const QString owned = c.folderIsTheirs ? folder() : path;
        // Ownership changes after the file is written, and for one of the two: either the folder
        // is foreign and the file ours, or the other way round.
        ASSERT_EQ(::chown(QFile::encodeName(owned).constData(), kOtherUid, kOtherUid), 0);
        LogCapture log;

        EXPECT_FALSE(UserDefaults::exist(path, "vst_group", "port_key"));
        EXPECT_EQ(UserDefaults::getInt(path, "vst_group", "port_key"), 0);
        EXPECT_FALSE(UserDefaults::hasGroup(path, "vst_group"));
        // Setting and removing both name the planted key, and the planted bytes have to survive
        // the two calls unchanged.
        UserDefaults::setInt(path, "vst_group", "port_key", 5000);
        UserDefaults::remove(path, "vst_group", "port_key");
        UserDefaults::setString(file("new_ini"), "g_group", "k_key", "v");

        EXPECT_EQ(qovtest::readFile(path), planted);
        EXPECT_TRUE(log.contains("user defaults ignored: " + path)) << qPrintable(path);
        // A new file beside theirs would be made in a folder they control.
        EXPECT_EQ(QFileInfo::exists(file("new_ini")), !c.folderIsTheirs);
    }
}

// What QSettings itself makes of the file's "port_key", with no guard in front: text, or a
// value it streamed in.
bool qsettingsStreams(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("vst_group/port_key"));
    // An unquoted comma makes QSettings split the text into a QStringList, so that type counts as
    // text as well.
    return value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QStringList;
}

TEST_F(UserDefaultsTest, AFileHoldingASerializedValueIsNeverParsed)
{
    // "@Variant(" makes QSettings stream any Qt type from the file: the first one claims a
    // block of about 54 GB. The program stores plain values only, with a leading "@"
    // written as "@@". The guard must read a value as QSettings does, whatever the spelling;
    // the others stream a small int, so QSettings itself can be asked what it sees.
    struct Case
    {
        const char *name;
        const char *value;
        // The verdict applies to the whole file, not just to the one value.
        bool ignored;
        // False keeps a row away from qsettingsStreams(), which would really parse the value.
        bool qtMayRead = true;
    };
    // A doubled backslash here is a single one in the file. Several rows spell the same "@"
    // differently: hex 40 and octal 100 are both 64, its character code, and hex 10040 becomes 40
    // when cut to 16 bits. Others break the word with something QSettings drops. In the accepted
    // rows the marker does not form: "@@" is an escaped "@", a line break inside quotes stays in
    // the text, an escaped backslash lets the line end there, and a semicolon starts a comment.
    const Case cases[] = {
        {"huge", "@Variant(\\0\\0\\0\\te_gr_key=@Variant(\\.0b \\0)", true, false},
        {"plain", "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"date-time form", "@DateTime(\\0\\0\\0\\x2\\0\\0\\0\\0\\x5)", true},
        {"quoted", "\"@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\"", true},
        {"hex escape", "\\x40Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"16-bit hex escape", "\\x10040Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"octal escape", "\\100Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"list item", "a, @Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"line continuation", "@Var\\\niant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"CRLF continuation", "@Var\\\r\niant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"CR continuation", "@Var\\\riant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"LFCR continuation", "@Var\\\n\riant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"unknown escape dropped", "@Var\\iiant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"escaped comma dropped", "@Variant\\,(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"empty quotes inside", "@Var\"\"iant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"byte order mark dropped", "\\x40\xef\xbb\xbfVariant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"leading blanks", " \t@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", true},
        {"escaped at", "@@Variant(not a value)", false},
        {"escaped at in a list", "x, @@Variant(not a value)", false},
        {"quoted line break", "\"@Var\niant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\"", false},
        {"escaped backslash before a line break", "@Var\\\\\niant(\\0\\0\\0\\x2\\0\\0\\0\\x5)",
            false},
        {"comment", "4000 ;@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", false},
        {"number", "4000", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing exists at file(), so this just yields an unused path. QSettings shares what it
        // has read per path within a process, so rows must not reuse one.
        const QString path = freshCopy(file());
        // The plain other_key stands in the same group, to show whether the rest of the file is
        // still read.
        const QByteArray text = QByteArray("[vst_group]\nport_key=") + c.value + "\nother_key=7\n";
        ASSERT_TRUE(writeRaw(path, text));
        if (c.qtMayRead) {
            // Checks the table itself against Qt. It uses a further copy so that the path under
            // test stays unopened.
            EXPECT_EQ(qsettingsStreams(freshCopy(path)), c.ignored) << "not what QSettings reads";
        }
        LogCapture log;

        // An ignored file reads as if it were empty, so other_key gives 0 although 7 is written
        // there.
        EXPECT_EQ(UserDefaults::getInt(path, "vst_group", "other_key"), c.ignored ? 0 : 7);
        EXPECT_EQ(UserDefaults::hasGroup(path, "vst_group"), !c.ignored);
        // Adding a key means loading the existing content first, so an ignored file has to stay
        // byte for byte as it was instead of being replaced by one with just the new key.
        UserDefaults::setInt(path, "vst_group", "new_key", 1);
        if (c.ignored) {
            EXPECT_EQ(qovtest::readFile(path), text) << "rewritten";
            EXPECT_TRUE(log.contains("user defaults ignored: " + path));
        }
    }
}
