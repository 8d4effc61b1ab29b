#include "Feature/Login/SignInFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "support/ScopedEnv.h"
#include "support/TempHome.h"

namespace {

const QByteArray kReply
    = R"({"uid": 1, "token": "tok-SECRET-1", "expiration": "2030-01-01T00:00:00"})";

class SignInFileTest : public TempHomeTest
{
public:
    QString path(const char *name = "signin.json") const
    {
        return QDir(m_home.tempDir()).filePath(QString::fromLatin1(name));
    }

    // Writes bytes with exactly this mode, whatever the umask.
    QString write(const QByteArray &bytes, mode_t mode = 0600, const char *name = "signin.json")
    {
        const QString file = path(name);
        const QByteArray native = QFile::encodeName(file);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::fchmod(fd, mode);
        ::close(fd);
        return file;
    }
};

TEST_F(SignInFileTest, AFileOfOursIsReadOnceAndDeleted)
{
    const QString file = write(kReply);

    const SignInFile::Result result = SignInFile::take(file);

    ASSERT_NE(result.token, nullptr) << qPrintable(result.error);
    EXPECT_EQ(result.uid, QStringLiteral("1"));
    EXPECT_EQ(result.token->token(), QStringLiteral("tok-SECRET-1"));
    EXPECT_EQ(result.token->expiration(), QStringLiteral("2030-01-01T00:00:00"));
    EXPECT_FALSE(QFile::exists(file));
    // Spent: a second look finds nothing.
    EXPECT_EQ(SignInFile::take(file).token, nullptr);
}

TEST_F(SignInFileTest, UnsafeFilesAreRefusedAndLeftAlone)
{
    const struct
    {
        const char *name;
        std::function<QString(SignInFileTest &)> make;
        const char *error;
    } cases[] = {
        {"readable by the group and others",
            [](SignInFileTest &t) { return t.write(kReply, 0644); }, "open to other users"},
        {"group-readable only", [](SignInFileTest &t) { return t.write(kReply, 0640); },
            "open to other users"},
        {"a link to a safe file",
            [](SignInFileTest &t) {
                const QString target = t.write(kReply, 0600, "target.json");
                const QString link = t.path("link.json");
                EXPECT_EQ(::symlink(QFile::encodeName(target).constData(),
                              QFile::encodeName(link).constData()),
                    0);
                return link;
            },
            "a link"},
        {"a folder",
            [](SignInFileTest &t) {
                const QString folder = t.path("folder");
                EXPECT_TRUE(QDir().mkpath(folder));
                ::chmod(QFile::encodeName(folder).constData(), 0700);
                return folder;
            },
            "not a regular file"},
        {"a FIFO",
            [](SignInFileTest &t) {
                const QString fifo = t.path("fifo");
                EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
                return fifo;
            },
            "not a regular file"},
        {"5 KiB", [](SignInFileTest &t) { return t.write(QByteArray(5 * 1024, ' ') + kReply); },
            "larger than 4096 bytes"},
        {"missing", [](SignInFileTest &t) { return t.path("missing.json"); }, "cannot open"},
    };
    for (const auto &c : cases) {
        const QString file = c.make(*this);

        const SignInFile::Result result = SignInFile::take(file);

        EXPECT_EQ(result.token, nullptr) << c.name;
        EXPECT_TRUE(result.error.contains(QLatin1String(c.error)))
            << c.name << ": " << qPrintable(result.error);
        EXPECT_FALSE(result.error.contains(QLatin1String("SECRET"))) << c.name;
        if (QString::fromLatin1(c.name) != QLatin1String("missing"))
            EXPECT_TRUE(QFileInfo(file).isSymLink() || QFileInfo::exists(file)) << c.name;
    }
    // The link's target is untouched too.
    EXPECT_TRUE(QFile::exists(path("target.json")));
}

TEST_F(SignInFileTest, AFileOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a file of another user needs root";
    const QString file = write(kReply);
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);

    const SignInFile::Result result = SignInFile::take(file);

    EXPECT_EQ(result.token, nullptr);
    EXPECT_TRUE(result.error.contains(QLatin1String("another user"))) << qPrintable(result.error);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(SignInFileTest, ContentsOtherThanASignInReplyAreRefused)
{
    const struct
    {
        const char *bytes;
        const char *error;
    } cases[] = {
        {"", "not a JSON object"},
        {"{", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"token": "t", "expiration": "e"})", "\"uid\""},
        {R"({"uid": 0, "token": "t", "expiration": "e"})", "\"uid\""},
        {R"({"uid": 1.5, "token": "t", "expiration": "e"})", "\"uid\""},
        {R"({"uid": "x1", "token": "t", "expiration": "e"})", "\"uid\""},
        {R"({"uid": 1, "expiration": "e"})", "\"token\""},
        {R"({"uid": 1, "token": 5, "expiration": "e"})", "\"token\""},
        // A token must go into a header as it stands.
        {"{\"uid\": 1, \"token\": \"a\\r\\nX-Evil: 1\", \"expiration\": \"e\"}", "\"token\""},
        {R"({"uid": 1, "token": "a b", "expiration": "e"})", "\"token\""},
        {R"({"uid": 1, "token": "t"})", "\"expiration\""},
    };
    for (const auto &c : cases) {
        const SignInFile::Result result = SignInFile::parse(QByteArray(c.bytes));
        EXPECT_EQ(result.token, nullptr) << c.bytes;
        EXPECT_TRUE(result.error.contains(QLatin1String(c.error)))
            << c.bytes << " -> " << qPrintable(result.error);
    }
    // A read file goes even when its contents are refused: it was spent.
    const QString file = write("{");
    EXPECT_EQ(SignInFile::take(file).token, nullptr);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(SignInFileTest, TheEnvironmentNamesTheFile)
{
    {
        const ScopedEnv unset(SignInFile::kFileVariable, QByteArray());
        EXPECT_EQ(SignInFile::takeFromEnvironment().error, QStringLiteral("no sign-in file"));
    }
    const QString file = write(R"({"uid": "42", "token": "t", "expiration": "e"})");
    const ScopedEnv set(SignInFile::kFileVariable, QFile::encodeName(file));
    const SignInFile::Result result = SignInFile::takeFromEnvironment();
    ASSERT_NE(result.token, nullptr) << qPrintable(result.error);
    EXPECT_EQ(result.uid, QStringLiteral("42"));
}

} // namespace
