// The step-by-step guide's template project: the build ships one a language, and opening it
// copies it into a fresh "template_<hex>" folder of the temporary project folder, where it
// opens as a project of a project folder with the sing track's lyrics and name in that
// language and an official singer on it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>

#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"
#include "Feature/Create/ProjectIO/internal/RIRProjectIOHooks.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/TempHome.h"

namespace {

using InterfaceLanguageNS::InterfaceLanguage;
using LanguageNS::Language;

// The number that names the next template folder, and how often the session drew one.
quint32 g_pinnedNumber = 0;
int g_numberDraws = 0;

quint32 pinnedNumber()
{
    ++g_numberDraws;
    return g_pinnedNumber;
}

bool isHan(QChar c)
{
    return c.script() == QChar::Script_Han;
}

bool isKana(QChar c)
{
    return c.script() == QChar::Script_Hiragana || c.script() == QChar::Script_Katakana;
}

bool isLatin(QChar c)
{
    return c.script() == QChar::Script_Latin;
}

// The live project's sing tracks (names, singers, languages) and every lyric on them.
struct SungLyrics
{
    QStringList trackNames;
    QList<qint64> singers; // official singer codes
    QList<qint64> seeds; // the seed codes of each track's mix
    QList<Language> trackLanguages;
    QList<Language> noteLanguages;
    QStringList lyrics;
};

SungLyrics liveLyrics()
{
    SungLyrics sung;
    const ProjectInfo info = Project::instance()->getProjectInfo();
    for (const std::shared_ptr<TrackInfo> &track : info.tracks) {
        const auto sing = std::dynamic_pointer_cast<SingTrackInfo>(track);
        if (!sing)
            continue;
        sung.trackNames << sing->name;
        sung.singers << sing->singer.id;
        for (const SingerCompositionInfo &seed : std::as_const(sing->singer.composition))
            sung.seeds << seed.code;
        sung.trackLanguages << sing->language;
        for (const auto &pattern : std::as_const(sing->patterns)) {
            for (const auto &note : std::as_const(pattern->notes)) {
                sung.noteLanguages << note->language;
                sung.lyrics << note->lyric;
            }
        }
    }
    return sung;
}

class TemplateProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_general = SettingsPlugin::instance()->general();
        m_savedInterface = m_general->interfaceLanguage();
        m_savedProject = Project::instance()->getProjectInfo();
        RIRUndoStack::instance()->clear();
        g_numberDraws = 0;
        // The voice seeds a signed-in studio has from the server: the templates' singers
        // sing with these.
        for (const qint64 code : {1001, 1002})
            SingerSeed::regist(QJsonObject {{"id", code}, {"is_show", true}, {"is_mix", true}});
    }

    void TearDown() override
    {
        RIRProjectIOPrivate::g_templateNumberHook = nullptr;
        RIRProjectIO::instance()->unloadCurrentProject();
        RIRUndoStack::instance()->clear();
        Project::changeProject(m_savedProject);
        m_general->setInterfaceLanguage(m_savedInterface);
        SingerSeed::clear();
    }

    // The next template folder is "template_<number in hexadecimal>".
    static void pinTemplateNumber(quint32 number)
    {
        g_pinnedNumber = number;
        RIRProjectIOPrivate::g_templateNumberHook = &pinnedNumber;
    }

    static QString templateFolder(const QString &name)
    {
        return QDir(FileManager::getTempProjectFolderPath()).absoluteFilePath(name);
    }

    TempHome m_home;
    SettingsGeneralDataGroup *m_general = nullptr;
    InterfaceLanguage m_savedInterface = InterfaceLanguage::English;
    ProjectInfo m_savedProject;
};

TEST_F(TemplateProjectTest, OpensTheTemplateOfTheInterfaceLanguage)
{
    const struct
    {
        InterfaceLanguage interface;
        const char *displayName;
        Language language;
        bool (*inScript)(QChar);
        const char *trackName;
        qint64 singer;
        qint64 seed;
    } cases[] = {
        {InterfaceLanguage::Chinese, "模板工程.qovp", Language::CHN, &isHan, "歌手轨", 101, 1001},
        {InterfaceLanguage::Japanese, "テンプレートプロジェクト.qovp", Language::JPN, &isKana,
            "シンガートラック", 102, 1002},
        {InterfaceLanguage::English, "Template Project.qovp", Language::ENG, &isLatin,
            "Singer Track", 101, 1001},
    };
    // The drawn number in lower-case hexadecimal without leading zeros.
    const QRegularExpression folderName(QStringLiteral("^template_(0|[1-9a-f][0-9a-f]{0,7})$"));
    RIRProjectIO *io = RIRProjectIO::instance();
    QStringList folders;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.displayName);
        m_general->setInterfaceLanguage(c.interface);
        QSignalSpy loaded(io, &RIRProjectIO::projectLoaded);
        bool told = false;
        const bool opened
            = io->loadTemplateProject([&told](std::optional<RIRProjectIO::UserCloseAskResult>,
                                          std::optional<ProjectFileIO::Error>) { told = true; });

        ASSERT_TRUE(opened);
        EXPECT_FALSE(told);
        EXPECT_EQ(loaded.count(), 1);
        // The copy lies in a project folder, so it is the session's project and a recent one.
        const QFileInfo openedFile(io->projectPath());
        EXPECT_EQ(openedFile.fileName().toStdString(), c.displayName);
        const QString folder = openedFile.absolutePath();
        EXPECT_EQ(QFileInfo(folder).absolutePath().toStdString(),
            QFileInfo(FileManager::getTempProjectFolderPath()).absoluteFilePath().toStdString());
        EXPECT_TRUE(folderName.match(QFileInfo(folder).fileName()).hasMatch())
            << qPrintable(folder);
        folders << folder;
        EXPECT_FALSE(io->isTempProject());
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/autosave")).isDir());
        EXPECT_TRUE(openedFile.isFile());
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/template_project.qovp")));
        const QList<RecentProjectRecord> recents
            = RecentProjectRecordManager::instance()->recentProjects();
        ASSERT_FALSE(recents.isEmpty());
        EXPECT_EQ(recents.first().path().toStdString(), io->projectPath().toStdString());
        EXPECT_TRUE(RIRUndoStack::instance()->isClean());

        const SungLyrics sung = liveLyrics();
        ASSERT_EQ(sung.trackLanguages, QList<Language> {c.language});
        EXPECT_EQ(sung.trackNames, QStringList {QString::fromUtf8(c.trackName)});
        EXPECT_EQ(sung.singers, QList<qint64> {c.singer});
        EXPECT_EQ(sung.seeds, QList<qint64> {c.seed});
        ASSERT_FALSE(sung.lyrics.isEmpty());
        for (const Language language : sung.noteLanguages)
            EXPECT_EQ(language, c.language);
        for (const QString &lyric : sung.lyrics) {
            EXPECT_FALSE(lyric.isEmpty());
            for (const QChar ch : lyric)
                EXPECT_TRUE(c.inScript(ch)) << qPrintable(lyric);
        }
    }
    folders.removeDuplicates();
    EXPECT_EQ(folders.size(), 3);
    // Each copy was its own; the shipped templates stay as they were.
    for (const char *shipped : {"zh", "jp", "en"}) {
        EXPECT_TRUE(QFileInfo(FileManager::getAppResourceFolderPath()
            + QStringLiteral("/template_project/%1/template_project.qovp")
                  .arg(QLatin1String(shipped)))
                        .isFile())
            << shipped;
    }
}

TEST_F(TemplateProjectTest, ReplacesAnOldFolderOfTheSameName)
{
    m_general->setInterfaceLanguage(InterfaceLanguage::English);
    pinTemplateNumber(0xabcu);
    const QString folder = templateFolder(QStringLiteral("template_abc"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/old")));
    QFile stale(folder + QStringLiteral("/old/stale.txt"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    const bool opened = RIRProjectIO::instance()->loadTemplateProject();
    ASSERT_EQ(g_numberDraws, 1) << "the folder's number does not come from the session's seam";
    ASSERT_TRUE(opened);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/old")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Template Project.qovp")).isFile());
}

// Makes the folder "locked" inside a folder undeletable for as long as it lives: read-only
// for a user, immutable for root (whom permissions do not stop). Not valid where neither
// holds (root without the right to set the flag, or a file system without it).
class LockedFolder
{
public:
    explicit LockedFolder(const QString &parent)
        : m_path(parent + QStringLiteral("/locked"))
    {
        QFile kept(m_path + QStringLiteral("/kept.txt"));
        if (!QDir().mkpath(m_path) || !kept.open(QIODevice::WriteOnly))
            return;
        kept.close();
        m_root = ::geteuid() == 0;
        m_valid = m_root ? setImmutable(true)
                         : QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~LockedFolder()
    {
        if (!m_valid)
            return;
        if (m_root)
            setImmutable(false);
        else
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;

    bool isValid() const { return m_valid; }
    const char *how() const { return m_root ? "immutable" : "read-only"; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString m_path;
    bool m_root = false;
    bool m_valid = false;
};

// An old folder of the drawn name that will not go: nothing is loaded and nobody is told.
TEST_F(TemplateProjectTest, AnOldFolderThatCannotBeRemovedRefusesTheLoad)
{
    m_general->setInterfaceLanguage(InterfaceLanguage::English);
    ProjectInfo before = defaultProjectInfo();
    before.duration = 4321;
    Project::changeProject(before);
    RIRProjectIO *io = RIRProjectIO::instance();
    const QString pathBefore = io->projectPath();
    pinTemplateNumber(0x5eedu);
    const QString folder = templateFolder(QStringLiteral("template_5eed"));
    const LockedFolder locked(folder);
    if (!locked.isValid())
        GTEST_SKIP() << "no folder here can be made undeletable";
    QSignalSpy about(io, &RIRProjectIO::newProjectMayAboutToBeLoaded);
    QSignalSpy loaded(io, &RIRProjectIO::projectLoaded);
    bool told = false;

    const bool opened
        = io->loadTemplateProject([&told](std::optional<RIRProjectIO::UserCloseAskResult>,
                                      std::optional<ProjectFileIO::Error>) { told = true; });

    EXPECT_EQ(g_numberDraws, 1) << "the folder's number does not come from the session's seam";
    EXPECT_FALSE(opened) << locked.how();
    EXPECT_FALSE(told);
    EXPECT_EQ(about.count(), 0);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(Project::instance()->duration(), 4321);
    EXPECT_EQ(io->projectPath().toStdString(), pathBefore.toStdString());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Template Project.qovp")));
}

} // namespace
