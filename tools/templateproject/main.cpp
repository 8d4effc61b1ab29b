// qov_templateproject <resource folder>
// Writes the template projects that the step-by-step guide opens: for each of Chinese,
// Japanese and English, <resource folder>/template_project/<zh|jp|en>/template_project.qovp,
// the new-project record whose sing track sings a short tune with lyrics in that language.
// Every file is written by the program's own project writer and read back by its reader, so
// nothing is shipped that the studio would refuse. Exit code 1 on any failure.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <iterator>
#include <memory>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"

namespace {

using LanguageNS::Language;

constexpr int kTicksPerBeat = 480;
constexpr int kTicksPerBar = 4 * kTicksPerBeat;

struct Template
{
    const char *folder; // the folder name the template plug-in looks for
    Language language;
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

// The new-project record with the tune on its sing track, in the template's language.
ProjectInfo templateProject(const Template &made)
{
    ProjectInfo info = defaultProjectInfo();
    for (const std::shared_ptr<TrackInfo> &track : std::as_const(info.tracks)) {
        if (auto sing = std::dynamic_pointer_cast<SingTrackInfo>(track)) {
            sing->language = made.language;
            sing->patterns = {tunePattern(made)};
        } else {
            // The machine that builds the file says nothing about the user's input device.
            track->record = false;
            track->channel = 0;
        }
    }
    return info;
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
        return true;
    }
    *problem = QStringLiteral("it reads back without a sing pattern");
    return false;
}

int writeTemplates(const QDir &resources)
{
    const Template templates[] = {
        {"zh", Language::CHN,
            QStringList {"欢", "迎", "来", "到", "新", "工", "程", "一", "起", "唱", "出", "你",
                "的", "歌"}},
        {"jp", Language::JPN,
            QStringList {"こ", "こ", "か", "ら", "は", "じ", "め", "あ", "な", "た", "の", "う",
                "た", "を"}},
        {"en", Language::ENG,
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
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        if (!ProjectFileIO::saveProject(templateProject(made), path, &error))
            return fail(
                QStringLiteral("cannot write %1: %2").arg(path, ProjectFileIO::errorString(error)));
        // A shipped resource, not the user's data: the writer keeps its files to the owner.
        if (!QFile::setPermissions(
                path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther))
            return fail(QStringLiteral("cannot make %1 readable").arg(path));
        QString problem;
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
