// qov_templateproject <resource folder>
// Writes the template projects that the step-by-step guide opens: for each of Chinese,
// Japanese and English, <resource folder>/template_project/<zh|jp|en>/template_project.qovp,
// the new-project record whose sing track sings a short tune with lyrics in that language,
// with an official singer, and whose names are the ones a new project gets under that
// interface language. Every file is written by the program's own project writer and read back
// by its reader, so nothing is shipped that the studio would refuse. Exit code 1 on any failure.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTranslator>

#include <cstdio>
#include <iterator>
#include <memory>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Plugin/Localize/LocalizePlugin.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/OfficialSinger.h"

namespace {

using InterfaceLanguageNS::InterfaceLanguage;
using LanguageNS::Language;

constexpr int kTicksPerBeat = 480;
constexpr int kTicksPerBar = 4 * kTicksPerBeat;

// An official singer of the server's list: its code, voice seed and first router. A studio
// whose list lacks the code gives the track its first official singer when it reads the file.
struct Voice
{
    qint64 code;
    qint64 seed;
    qint64 router;
};

struct Template
{
    const char *folder; // the folder name the template plug-in looks for
    InterfaceLanguage interfaceLanguage; // whose users the template plug-in gives it to
    Language language;
    Voice voice;
    // One lyric per note of the tune below.
    QStringList lyrics;
};

// A nursery tune in two phrases of six crotchets and a minim: MIDI pitches and beats.
constexpr int kTunePitches[] = {60, 60, 67, 67, 69, 69, 67, 65, 65, 64, 64, 62, 62, 60};
constexpr int kTuneBeats[] = {1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 2};
constexpr int kTuneLength = int(std::size(kTunePitches));
static_assert(std::size(kTuneBeats) == std::size(kTunePitches));

int fail(const QString &message)
{
    std::fprintf(stderr, "qov_templateproject: %s\n", qPrintable(message));
    return 1;
}

std::shared_ptr<SingPatternInfo> tunePattern(const Template &made)
{
    QList<std::shared_ptr<SingNoteInfo>> notes;
    int pos = kTicksPerBar; // a bar of lead-in: head consonants are sung before a note
    for (int i = 0; i < kTuneLength; ++i) {
        const int dur = kTuneBeats[i] * kTicksPerBeat;
        notes.append(std::make_shared<SingNoteInfo>(pos, dur, kTunePitches[i], made.lyrics.at(i),
            Syllable(), made.language, QList<int>(), QList<int>(), nullptr, 0));
        pos += dur;
    }
    const int length = pos + kTicksPerBar;
    return std::make_shared<SingPatternInfo>(
        QString(), 0, length, 0, length, true, notes, ParametersInfo());
}

// The mix a track holds once the official singer is put on it.
SingerMixInfo officialMix(const Voice &voice)
{
    SingerMixInfo mix;
    mix.group = OfficialSinger::GROUP;
    mix.id = voice.code;
    mix.router = voice.router;
    mix.state = SingerState::Unmixed;
    mix.composition = {SingerCompositionInfo(voice.seed, 1.0, 1.0, true)};
    return mix;
}

// The template is no user's: the studio treats its mixes as another owner's, which keeps an
// official singer as it is.
const QString kNoOwner = QStringLiteral("template");

// The new-project record with the tune on its sing track, in the template's language. The
// translations of the template's interface language are installed meanwhile, so that the
// names come out as a new project's would; false when they cannot be loaded.
bool templateProject(const Template &made, ProjectInfo *info, QString *problem)
{
    QObject translatorOwner;
    const TranslatorsInfo translators
        = LocalizePlugin::instance()->createTranslators(made.interfaceLanguage, &translatorOwner);
    if (!translators.allLoaded) {
        *problem = QStringLiteral("the translations of the template's language do not load");
        return false;
    }
    for (QTranslator *translator : translators.translators)
        QCoreApplication::installTranslator(translator);
    *info = defaultProjectInfo();
    for (QTranslator *translator : translators.translators)
        QCoreApplication::removeTranslator(translator);

    info->singerLibraryId = kNoOwner;
    for (const std::shared_ptr<TrackInfo> &track : std::as_const(info->tracks)) {
        if (auto sing = std::dynamic_pointer_cast<SingTrackInfo>(track)) {
            sing->singer = officialMix(made.voice);
            sing->language = made.language;
            sing->patterns = {tunePattern(made)};
        } else {
            // The machine that builds the file says nothing about the user's input device.
            track->record = false;
            track->channel = 0;
        }
    }
    return true;
}

// Whether the file reads back with the template's lyrics on its sing track; why not in
// problem.
bool readBack(const QString &path, const Template &made, QString *problem)
{
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    const ProjectInfo info = ProjectFileIO::parseProject(path, &error);
    if (error != ProjectFileIO::NoError) {
        *problem = QStringLiteral("reading it back gives error %1").arg(int(error));
        return false;
    }
    for (const std::shared_ptr<TrackInfo> &track : info.tracks) {
        const auto sing = std::dynamic_pointer_cast<SingTrackInfo>(track);
        if (!sing || sing->patterns.isEmpty() || !sing->patterns.first())
            continue;
        QStringList lyrics;
        for (const auto &note : std::as_const(sing->patterns.first()->notes))
            lyrics << (note ? note->lyric : QString());
        if (lyrics != made.lyrics || sing->language != made.language) {
            *problem = QStringLiteral("it reads back with other lyrics: %1").arg(lyrics.join(' '));
            return false;
        }
        if (sing->singer.id != made.voice.code || sing->singer.composition.isEmpty()) {
            *problem = QStringLiteral("it reads back without its singer");
            return false;
        }
        return true;
    }
    *problem = QStringLiteral("it reads back without a sing pattern");
    return false;
}

// Official singers every account has: one whose router sings all three languages, and a
// native Japanese one whose router sings Japanese.
constexpr Voice kAllRounder {101, 1001, 7};
constexpr Voice kJapaneseNative {102, 1002, 3};

int writeTemplates(const QDir &resources)
{
    const Template templates[] = {
        {"zh", InterfaceLanguage::Chinese, Language::CHN, kAllRounder,
            QStringList {"欢", "迎", "来", "到", "新", "工", "程", "一", "起", "唱", "出", "你",
                "的", "歌"}},
        {"jp", InterfaceLanguage::Japanese, Language::JPN, kJapaneseNative,
            QStringList {"こ", "こ", "か", "ら", "は", "じ", "め", "あ", "な", "た", "の", "う",
                "た", "を"}},
        {"en", InterfaceLanguage::English, Language::ENG, kAllRounder,
            QStringList {"here", "we", "start", "a", "brand", "new", "song", "sing", "it", "loud",
                "and", "sing", "it", "strong"}},
    };
    for (const Template &made : templates) {
        if (made.lyrics.size() != kTuneLength)
            return fail(QStringLiteral("%1: one lyric a note").arg(made.folder));
        const QString folder
            = resources.absoluteFilePath(QStringLiteral("template_project/") + made.folder);
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("cannot create %1").arg(folder));
        const QString path = QDir(folder).absoluteFilePath(QStringLiteral("template_project.qovp"));
        ProjectInfo info;
        QString problem;
        if (!templateProject(made, &info, &problem))
            return fail(QStringLiteral("%1: %2").arg(made.folder, problem));
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        if (!ProjectFileIO::saveProject(info, path, &error))
            return fail(
                QStringLiteral("cannot write %1: %2").arg(path, ProjectFileIO::errorString(error)));
        // A shipped resource, not the user's data: the writer keeps its files to the owner.
        if (!QFile::setPermissions(
                path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther))
            return fail(QStringLiteral("cannot make %1 readable").arg(path));
        if (!readBack(path, made, &problem))
            return fail(QStringLiteral("%1: %2").arg(path, problem));
        std::printf("qov_templateproject: %s\n", qPrintable(path));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // A build never touches the builder's home folder or sound card: the project model and
    // the audio engine that the new-project record asks come up in a home of their own.
    QTemporaryDir home;
    if (!home.isValid())
        return fail(QStringLiteral("cannot create a temporary home folder"));
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char *name :
        {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    // Owner-only, as the toolkit wants it; without one it warns on every build.
    const QString runtime = QDir(home.path()).absoluteFilePath(QStringLiteral("runtime"));
    if (!QDir().mkpath(runtime)
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return fail(QStringLiteral("cannot create a runtime folder"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("QOV_AUDIO_DEVICE_TYPE", "Virtual");
    qputenv("QT_QPA_PLATFORM", "offscreen");

    int code = 0;
    {
        QApplication app(argc, argv);
        // The build's output keeps the writer's warnings, not its progress.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        const QStringList arguments = app.arguments();
        code = arguments.size() == 2
            ? writeTemplates(QDir(arguments[1]))
            : fail(QStringLiteral("usage: qov_templateproject <resource folder>"));
        // As the program ends: singletons go before the application object.
        if (SingletonHelper *helper = singletonHelper())
            helper->destroyAll();
    }
    return code;
}
