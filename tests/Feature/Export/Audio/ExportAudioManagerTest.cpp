// The audio export command end to end on the real engine (plug-in render mode, no sound card):
// options dialog, save answer, engine export, progress, toasts; files checked with ffprobe and
// decoded with ffmpeg.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/TrackExportAudioTask.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Export/Audio/ConfigDialog/ExportAudioConfigDialog.h"
#include "Feature/Export/Audio/ExportAudioConfig.h"
#include "Feature/Export/Audio/ExportAudioManager.h"
#include "QOVAudioSDK/AudioDevice.h"
#include "audio/support/AudioCliTools.h"
#include "audio/support/FifoWatchdog.h"
#include "support/EngineRender.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"
#include "support/ToastPage.h"
#include "support/WavWriter.h"

namespace {

using Context = ExportAudioConfig::Context;

// Seconds a whole-song export runs on past the end of its content. A 1.0 s clip must give a 3.0 s
// file, which is 144000 frames at 48000 Hz.
constexpr double kTailSec = 2.0;

// Finds a button by its object name at any depth below the dialog. A null dialog and an unknown
// name both give null, so the caller checks one result for both.
QAbstractButton *button(QWidget *dialog, const char *name)
{
    return dialog ? dialog->findChild<QAbstractButton *>(QLatin1String(name)) : nullptr;
}

// The options dialog as the user finds it: a visible top-level window.
ExportAudioConfigDialog *openConfigDialog()
{
    // Closed dialogs can still be listed here until their deferred deletion has run, so the
    // visibility test is what separates an open dialog from a leftover one.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<ExportAudioConfigDialog *>(widget)) {
            if (dialog->isVisible())
                return dialog;
        }
    }
    return nullptr;
}

// Asks ffprobe for the bit rate of the first audio stream as bare text, with no key and no section
// wrapper, so the result compares directly with a string such as "192000".
std::string bitRateOf(const QString &path)
{
    const qovtest::CommandResult run
        = qovtest::runCommand({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
            "stream=bit_rate", "-of", "default=noprint_wrappers=1:nokey=1", path.toStdString()});
    std::string out = run.output;
    // ffprobe ends its value with a line break, which would spoil an exact comparison. The empty
    // check comes first because back() on an empty string is undefined.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// A loaded project on the real engine, audio tracks of sine clips, a page for toasts, and the
// save dialog answered with the test's path.
// Without a studio window a toast without parent goes to the active window; a closing
// dialog leaves that to nobody here, where a desktop would hand it back to the window below.
class ActivateOnDialogHide : public QObject
{
public:
    // Installed on the application object, so it sees the events of all widgets without knowing
    // the progress dialog, which the manager creates anew for an export.
    explicit ActivateOnDialogHide(QWidget *window)
        : m_window(window)
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The dialog is matched by its class name when it hides, and the toast page becomes the
        // active window at that moment. A toast raised after the dialog has closed then has a
        // window to land on.
        if (event->type() == QEvent::Hide && watched->inherits("CommonProgressDialog") && m_window)
            QApplication::setActiveWindow(m_window);
        // False lets the event go on to its receiver; the filter only watches.
        return false;
    }

private:
    // The page belongs to the ToastPage helper. The guarded pointer turns null if the page goes
    // first, and the filter then does nothing.
    QPointer<QWidget> m_window;
};

// Each test drives the one shared ExportAudioManager and audio model, so state left by one test
// would be seen by the next. SetUp therefore puts the manager and its config into a known state,
// and TearDown takes out what the test added.
class ExportAudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_toasts.isActive());
        qApp->installEventFilter(&m_activator);
        // Plug-in mode is switched on before the project is announced as loaded, and TearDown
        // switches it off only after the unload, so the whole life of the test project lies inside
        // it.
        qov::AudioDevice::setIsPluginMode(true);
        m_model = RIRAudioGraphModel::instance();
        // Emitting the signal by hand stands in for opening a project file. The model may still be
        // reloading its backend afterwards, so the wait below has to finish before tracks are
        // added.
        emit RIRProjectIO::instance()->projectLoaded();
        ASSERT_TRUE(m_model->available());
        ASSERT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
        m_manager = ExportAudioManager::instance();
        // Drops the name remembered from an earlier export, which would otherwise shape the file
        // name suggested in this test.
        m_manager->reload();
        // Replaces the native save dialog. Each request's suggested path is noted and m_answer is
        // returned, an empty one meaning that the user cancelled. The lambda holds this fixture's
        // pointer, so TearDown must clear it before the fixture is destroyed.
        FileDialogs::setAnswerer([this](const FileDialogs::Request &request) {
            m_suggested.append(request.path);
            return m_answer;
        });
        // The config outlives the test, so these values undo what an earlier one chose. The
        // context is not among them: a test that exports sets it itself.
        ExportAudioConfig *config = m_manager->config();
        config->setExportFolderPath(QString());
        config->setRange(ExportAudioConfig::Range::WholeSong);
        config->setChannel(ExportAudioConfig::Channel::Stereo);
        config->setFormat(ExportAudioConfig::Format::Wav);
        config->setSampleRate(ExportAudioConfig::SampleRate::Rate48000);
        config->setBitDepth(ExportAudioConfig::BitDepth::Bits16);
    }

    // Dialogs go first, while the tracks and the project they work on still exist. Tracks then
    // leave the audio model before they leave the project, and the unload signal comes after both.
    void TearDown() override
    {
        closeDialogs();
        qApp->removeEventFilter(&m_activator);
        FileDialogs::setAnswerer({});
        for (const auto &track : m_added) {
            m_model->removeTrack(track);
            Project::instance()->deleteTrack(track);
        }
        emit RIRProjectIO::instance()->projectUnloaded();
        qov::AudioDevice::setIsPluginMode(false);
    }

    void closeDialogs()
    {
        m_manager->dismissConfigDialog();
        m_manager->dismissProgressDialog();
        // Carries out pending deleteLater calls now. Otherwise a dismissed dialog could live on
        // into the next step and be found among the top-level widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Adds a track with a 440 Hz sine clip of the given length. The member function hides the
    // global helper of the same name, so the call inside needs its leading "::".
    std::shared_ptr<AudioTrack> addSineTrack(const QString &name, double seconds)
    {
        // The number is the count of tracks added so far, so the path must be built before the
        // append: the first clip is clip0.wav, the second clip1.wav. Swapping the two steps would
        // shift the names.
        const QString path = m_dir.filePath(QStringLiteral("clip%1.wav").arg(m_added.size()));
        auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
        track->setName(name);
        // Noted before the helper does its work, so TearDown removes the track even if a later
        // step of the test fails.
        m_added.append(track);
        ::addSineTrack(m_model, track, path, 440.0, seconds);
        return track;
    }

    // Opens the options dialog through the command and presses "导出".
    void confirmExport()
    {
        // Config and m_answer must be set before this call. The click is delivered synchronously
        // and the save question is answered within it, so on return m_suggested has its new entry.
        // A failed ASSERT leaves only this helper, not the calling test.
        m_manager->handleExportRequest();
        ExportAudioConfigDialog *dialog = openConfigDialog();
        ASSERT_NE(dialog, nullptr);
        QAbstractButton *confirm = button(dialog, "confirmBtn");
        ASSERT_NE(confirm, nullptr);
        QTest::mouseClick(confirm, Qt::LeftButton);
    }

    // The export is over once no progress dialog is left.
    bool waitForExportEnd(int timeoutMs = 60000)
    {
        // Also true at once when no export ever started, as after a cancelled save, so it does not
        // prove that a file was written. It returns false if a progress dialog is still there
        // after the timeout.
        return qovtest::waitUntil(
            [this] { return m_manager->progressDialog() == nullptr; }, timeoutMs);
    }

    // Only builds a path inside the temporary folder; neither the file nor a missing subfolder is
    // created.
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // Members are built in this order and destroyed in reverse, so the temporary home is in place
    // before the others and outlasts them.
    TempHome m_home;
    QTemporaryDir m_dir;
    ToastPage m_toasts;
    // Must stay below m_toasts, because its initialiser asks m_toasts for the page.
    ActivateOnDialogHide m_activator {m_toasts.page()};
    RIRAudioGraphModel *m_model = nullptr;
    ExportAudioManager *m_manager = nullptr;
    // The tracks TearDown has to remove, in the order they were added. Tests also use it to look
    // up a track's place in the project.
    QList<std::shared_ptr<BaseTrack>> m_added;
    // Returned by the save dialog's answerer. Empty stands for a cancelled dialog.
    QString m_answer;
    // The path offered by each save request, oldest first; its size tells how often a file was
    // asked for.
    QStringList m_suggested;
};

TEST(ExportAudioManagerNames, BaseNameAndSuffixSplitAtTheLastDot)
{
    const struct
    {
        const char *name;
        const char *base;
        const char *suffix;
    } cases[] = {
        {"song.wav", "song", "wav"},
        {"a.b.wav", "a.b", "wav"},
        {"take", "take", ""},
        {".wav", "", "wav"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start with text so that a part which should be empty must really be
        // written. For "take" the suffix has to become "", and a function that left it alone would
        // still show "stale".
        QString base = QStringLiteral("stale");
        QString suffix = QStringLiteral("stale");
        ExportAudioManager::parseFileBasenameAndSuffix(QString::fromUtf8(c.name), base, suffix);
        EXPECT_EQ(base, QString::fromUtf8(c.base));
        EXPECT_EQ(suffix, QString::fromUtf8(c.suffix));
    }
}

TEST(ExportAudioManagerProgress, ANewPercentShowsAtMostOncePerIntervalAndAStepBackAtOnce)
{
    // Times in the table are built from the gate's own interval, so the test holds for whatever
    // length that constant has.
    constexpr qint64 gap = ExportAudioManager::ProgressGate::kMinIntervalMs;
    // One gate takes all the reports in turn, so the rows depend on each other and cannot be
    // reordered.
    ExportAudioManager::ProgressGate gate;
    const struct
    {
        double progress;
        qint64 atMs;
        bool shown;
    } reports[] = {
        {0.0, 0, true},            // the first report
        {0.004, 1, false},         // the same percent
        {0.02, 2, false},          // a new percent too soon
        {0.03, gap, true},         // a new percent once the interval is over
        {0.035, 3 * gap, false},   // the same percent, however late
        {0.5, gap + 1, false},     // too soon again
        {0.01, gap + 2, true},     // back: the next file of a run starts
        {1.0, 2 * gap + 2, true},  // the end
    };
    // Only a shown report moves the gate's memory. 0.03 is shown at gap, and 0.5 is refused at gap
    // + 1 because just 1 ms has passed since then. 0.035 is refused because 3.5 percent still
    // counts as 3. After 0.01 at gap + 2, the report at 2 * gap + 2 comes exactly one interval
    // later, which is enough.
    for (const auto &r : reports) {
        SCOPED_TRACE(testing::Message() << r.progress << " at " << r.atMs << " ms");
        EXPECT_EQ(gate.pass(r.progress, r.atMs), r.shown);
    }
}

// The project has no tracks here, so nothing waits for synthesis and the request leads straight to
// the options dialog.
TEST_F(ExportAudioManagerTest, WithNothingToSingTheCommandOpensTheOptions)
{
    m_manager->handleExportRequest();
    ExportAudioConfigDialog *dialog = openConfigDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(m_manager->configDialog(), dialog);
    EXPECT_TRUE(dialog->isModal());
    // A second request raises the same dialog.
    m_manager->handleExportRequest();
    EXPECT_EQ(openConfigDialog(), dialog);
    QTest::mouseClick(button(dialog, "cancelBtn"), Qt::LeftButton);
    // The cancel click closes the dialog, but its deletion is deferred. The manager's pointer is
    // checked only after that deletion has been carried out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_manager->configDialog(), nullptr);
    EXPECT_TRUE(m_suggested.isEmpty()) << "cancel asks for no file";
}

// One row per format, depth, channel layout and rate; the file is what ffprobe and ffmpeg
// read back.
TEST_F(ExportAudioManagerTest, TheMasterFileHasTheChosenFormat)
{
    addSineTrack(QStringLiteral("Vocal"), 1.0);
    // 1.0 s of sine plus the 2.0 s tail makes 3.0 s, so the rows expect 144000 frames at 48000 Hz,
    // 132300 at 44100 Hz and 96000 at 32000 Hz.
    const double length = 1.0 + kTailSec;
    const struct
    {
        const char *name;
        ExportAudioConfig::Format format;
        ExportAudioConfig::BitDepth depth;
        ExportAudioConfig::Channel channel;
        ExportAudioConfig::SampleRate rate;
        const char *codec;
        int rateHz;
        int channels;
    } cases[] = {
        {"mix16.wav", ExportAudioConfig::Format::Wav, ExportAudioConfig::BitDepth::Bits16,
            ExportAudioConfig::Channel::Stereo, ExportAudioConfig::SampleRate::Rate48000,
            "pcm_s16le", 48000, 2},
        {"mix24.wav", ExportAudioConfig::Format::Wav, ExportAudioConfig::BitDepth::Bits24,
            ExportAudioConfig::Channel::Mono, ExportAudioConfig::SampleRate::Rate44100, "pcm_s24le",
            44100, 1},
        {"mix32.wav", ExportAudioConfig::Format::Wav, ExportAudioConfig::BitDepth::Bits32,
            ExportAudioConfig::Channel::Stereo, ExportAudioConfig::SampleRate::Rate32000,
            "pcm_f32le", 32000, 2}, // the engine writes 32 bits as float
        {"mix.mp3", ExportAudioConfig::Format::Mp3, ExportAudioConfig::BitDepth::Bits16,
            ExportAudioConfig::Channel::Stereo, ExportAudioConfig::SampleRate::Rate44100, "mp3",
            44100, 2},
    };
    ExportAudioConfig *config = m_manager->config();
    config->setContext(Context::Master);
    // The rows share one track and one config. All four settings are written in each pass, so no
    // row inherits a value from the one before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        config->setFormat(c.format);
        config->setBitDepth(c.depth);
        config->setChannel(c.channel);
        config->setSampleRate(c.rate);
        m_answer = file(QString::fromUtf8(c.name));
        // Toast texts pile up over the rows. Comparing only those after this mark demands exactly
        // one success toast for this row's export.
        const int toastsBefore = int(m_toasts.texts().size());
        confirmExport();
        ASSERT_TRUE(waitForExportEnd());
        EXPECT_TRUE(qovtest::waitUntil([&] {
            return m_toasts.texts().mid(toastsBefore) == QStringList {"导出完成！"};
        })) << m_toasts.texts().join('|').toStdString();

        const qovtest::ProbedAudio probed = qovtest::probeAudio(m_answer.toStdString());
        ASSERT_TRUE(probed.found);
        EXPECT_EQ(probed.codecName, c.codec);
        EXPECT_EQ(probed.sampleRate, c.rateHz);
        EXPECT_EQ(probed.channelCount, c.channels);
        const std::vector<float> samples = qovtest::decodeWithFfmpeg(m_answer.toStdString());
        // The decoded samples of all channels come in one array, so dividing by the channel count
        // gives frames: a 48000 Hz stereo file has 288000 samples and 144000 frames.
        const long long frames = (long long)(samples.size()) / c.channels;
        const long long expected = std::llround(length * c.rateHz);
        // The wanted 132300 samples are about 114.8 MP3 frames of 1152, not a whole number, so the
        // length gets a tolerance. The WAV rows must match to the frame.
        if (c.format == ExportAudioConfig::Format::Mp3) {
            EXPECT_EQ(bitRateOf(m_answer), "192000");
            EXPECT_NEAR(double(frames), double(expected), 1152.0) << "within one MP3 frame";
        } else {
            EXPECT_EQ(frames, expected);
        }
        // Clears this row's dialogs, so the next row's search cannot pick up an old options
        // dialog.
        closeDialogs();
    }
}

TEST_F(ExportAudioManagerTest, StemsAreNumberedByTheirPlaceInTheProject)
{
    // The slash and the colon in these names cannot go into a file name as they are. The expected
    // files have an underscore in their place: "Vo_cal" and "Bass_1".
    addSineTrack(QStringLiteral("Vo/cal"), 0.5);
    addSineTrack(QStringLiteral("Piano"), 0.5);
    addSineTrack(QStringLiteral("Bass:1"), 0.5);
    // The selection is set through this local object, which the manager is never handed. It has to
    // reach the export through state shared behind TrackViewState.
    TrackViewState state;
    // Counted from 1 by the place in the project, as the split note exports count.
    const int first = int(Project::instance()->getTrackIndex(m_added[0]));
    // Selects the first and third track and leaves a gap. With first = 0 the files are
    // song_1_Vo_cal.wav and song_3_Bass_1.wav: the third keeps its number 3 and does not move up
    // to 2.
    state.setTrackSelected(first, true);
    state.setTrackSelected(first + 2, true);

    const struct
    {
        const char *name;
        Context context;
        QString answer;
        QStringList files;
    } cases[] = {
        {"all tracks", Context::AllTracks, file("all/song.wav"),
            {QStringLiteral("song_%1_Vo_cal.wav").arg(first + 1),
                QStringLiteral("song_%1_Piano.wav").arg(first + 2),
                QStringLiteral("song_%1_Bass_1.wav").arg(first + 3)}},
        {"selected", Context::SelectedTracks, file("sel/song.wav"),
            {QStringLiteral("song_%1_Vo_cal.wav").arg(first + 1),
                QStringLiteral("song_%1_Bass_1.wav").arg(first + 3)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The export does not create a missing folder, so it is made here. Each case has its own,
        // which keeps the other case's files out of the listing below.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.answer).absolutePath()));
        m_manager->config()->setContext(c.context);
        m_answer = c.answer;
        confirmExport();
        ASSERT_TRUE(waitForExportEnd());
        const QDir folder = QFileInfo(c.answer).absoluteDir();
        // The whole listing is compared, so a surplus file fails as well, including a song.wav
        // under the plain name that the save dialog returned.
        EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), [&] {
            QStringList sorted = c.files;
            sorted.sort();
            return sorted;
        }());
        for (const QString &name : c.files) {
            const qovtest::ProbedAudio probed
                = qovtest::probeAudio(folder.filePath(name).toStdString());
            EXPECT_EQ(probed.codecName, "pcm_s16le") << name.toStdString();
            EXPECT_EQ(probed.channelCount, 2) << name.toStdString();
            const std::vector<float> samples
                = qovtest::decodeWithFfmpeg(folder.filePath(name).toStdString());
            // Each stem is as long as a full mix would be: 0.5 s plus the 2.0 s tail gives 2.5 s,
            // or 120000 stereo frames.
            EXPECT_EQ((long long)samples.size() / 2, std::llround((0.5 + kTailSec) * 48000));
        }
        closeDialogs();
    }
}

TEST_F(ExportAudioManagerTest, EndsThatExportNothing)
{
    addSineTrack(QStringLiteral("Vocal"), 0.5);
    const struct
    {
        const char *name;
        Context context;
        // An empty path is the user cancelling the save dialog, so that row has no file whose
        // absence could be checked.
        QString answer;
        // The complete list of toasts the case may raise; an empty list means the command ends
        // silently.
        QStringList toasts;
        // Whether the options dialog is open again at the end, which happens only when the file
        // could not be created.
        bool optionsAfterwards;
    } cases[] = {
        {"no track selected", Context::SelectedTracks, file("none.wav"), {"无可导出内容！"}, false},
        {"save cancelled", Context::Master, QString(), {}, false},
        {"folder missing", Context::Master, file("missing/mix.wav"),
            {"文件创建失败，请确保程序有写权限！"}, true},
    };
    TrackViewState state;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_manager->config()->setContext(c.context);
        m_answer = c.answer;
        const int toastsBefore = int(m_toasts.texts().size());
        confirmExport();
        ASSERT_TRUE(waitForExportEnd());
        // The end handler runs queued: let it and the dialog's own close happen.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // For the row without toasts this holds at once, so it is the event processing just above
        // that gives an unwanted toast the chance to appear. The next line then compares the
        // texts.
        EXPECT_TRUE(qovtest::waitUntil(
            [&] { return m_toasts.texts().size() - toastsBefore == c.toasts.size(); }));
        EXPECT_EQ(m_toasts.texts().mid(toastsBefore), c.toasts);
        EXPECT_EQ(openConfigDialog() != nullptr, c.optionsAfterwards);
        if (!c.answer.isEmpty()) {
            EXPECT_FALSE(QFile::exists(c.answer));
        }
        closeDialogs();
    }
}

// A clip whose file is a FIFO, as a project or a bridge session may name one, loads as a
// missing file: never opened (that would wait for a writer), marked failed for the user to
// relink, and the export renders the rest.
TEST_F(ExportAudioManagerTest, AClipNamingAFifoIsAMissingFileAndTheRestExports)
{
    addSineTrack(QStringLiteral("Vocal"), 1.0);
    const QString fifo = file("pipe.wav");
    // The C call needs the path in the file system's own encoding. Mode 0600 lets the owner read
    // and write, so opening the FIFO would not fail on permissions but block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
    m_added.append(track);
    // This track is built by hand because the shared helper would give it a playable WAV clip. It
    // must be in both the project and the audio model before its pattern is added.
    Project::instance()->addTrack(track);
    ASSERT_TRUE(m_model->addTrack(track));
    // Pattern lengths are counted in project positions, not seconds, so half a second is converted
    // by the project first.
    const int halfSecond = int(std::lround(Project::instance()->time2Pos(0.5)));
    auto pattern = std::make_shared<AudioPattern>(
        std::make_shared<AudioPatternInfo>(fifo, 0, halfSecond, 0.0f));
    track->appendPattern(pattern);

    // Connected before the pattern is added, so a load result reported during that very call is
    // counted too.
    QSignalSpy loaded(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
    LogCapture log;
    // Watched until the load reports, which a worker would do after reading the FIFO too.
    const bool keptOff = qovtest::keepsOffFifo(QFile::encodeName(fifo).toStdString(), [&] {
        m_model->addPattern(track, pattern);
        // The result may already have arrived inside addPattern; waiting then would be for a
        // second signal.
        if (loaded.isEmpty())
            qovtest::waitForSignals(loaded, 1, 60000);
    });
    EXPECT_TRUE(keptOff) << "waited on the FIFO";
    ASSERT_EQ(loaded.size(), 1);
    // The signal's second argument tells whether the load succeeded.
    EXPECT_FALSE(loaded.first().at(1).toBool());
    EXPECT_TRUE(pattern->loadFailed());
    EXPECT_TRUE(log.contains(QString("load failed due to file %1 doesn't exist.").arg(fifo)))
        << log.messages().join('\n').toStdString();
    // A failed load must leave the path as it was, since it tells the user which file to relink.
    EXPECT_EQ(pattern->path(), fifo);

    m_manager->config()->setContext(Context::Master);
    m_answer = file("mix.wav");
    const int toastsBefore = int(m_toasts.texts().size());
    confirmExport();
    ASSERT_TRUE(waitForExportEnd());
    EXPECT_TRUE(qovtest::waitUntil([&] {
        return m_toasts.texts().mid(toastsBefore) == QStringList {"导出完成！"};
    })) << m_toasts.texts().join('|').toStdString();
    const std::vector<float> samples = qovtest::decodeWithFfmpeg(m_answer.toStdString(), 1);
    // The failed clip neither shortens nor lengthens the mix: 1.0 s of sine plus the 2.0 s tail
    // gives 144000 samples at 48000 Hz.
    EXPECT_EQ(qint64(samples.size()), std::llround((1.0 + kTailSec) * 48000));
    double sum = 0.0;
    // Measures the level over the first second only, where the sine plays; the tail would water
    // down the average. The second bound keeps a shorter file from being read past its end.
    for (int i = 0; i < 48000 && i < int(samples.size()); ++i)
        sum += double(samples[i]) * samples[i];
    EXPECT_GT(std::sqrt(sum / 48000), 0.1) << "the sine track plays";
    // Exists but is not a regular file: the FIFO is still there and no export or load has replaced
    // it with an ordinary file.
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

TEST_F(ExportAudioManagerTest, CancellingTheProgressLeavesNoFileAndReopensTheOptions)
{
    // Long enough that the export is still running when the first progress arrives.
    addSineTrack(QStringLiteral("Long"), 120.0);
    m_manager->config()->setContext(Context::Master);
    m_answer = file("long.wav");
    confirmExport();
    // The dialog is already present when confirmExport returns, so no wait is needed before taking
    // it.
    CommonProgressDialog *progress = m_manager->progressDialog();
    ASSERT_NE(progress, nullptr);
    QSignalSpy moved(progress, &CommonProgressDialog::progressChanged);
    // Progress above zero shows that rendering is under way, so the reject below interrupts a
    // running export and not one still starting.
    ASSERT_TRUE(qovtest::waitUntil([&] { return progress->progress() > 0.0; }, 30000));
    progress->reject();
    // The progress dialog can be gone before the file is, which is why the file gets a separate
    // wait further down.
    ASSERT_TRUE(waitForExportEnd());
    EXPECT_TRUE(qovtest::waitUntil([] { return openConfigDialog() != nullptr; }));
    // The engine removes the file once its render loop has left.
    EXPECT_TRUE(qovtest::waitUntil([&] { return !QFile::exists(m_answer); }, 10000));
    EXPECT_TRUE(m_toasts.texts().filter(QStringLiteral("导出完成！")).isEmpty());
}

TEST_F(ExportAudioManagerTest, TheSuggestionFollowsTheLastExportUntilAnotherProjectLoads)
{
    addSineTrack(QStringLiteral("Vocal"), 0.25);
    m_manager->config()->setContext(Context::Master);
    m_answer = file("take.final.wav");
    confirmExport();
    ASSERT_TRUE(waitForExportEnd());
    closeDialogs();
    // The next two requests are answered as cancelled. They export nothing and serve only to
    // record what the save dialog was offered.
    m_answer.clear();
    m_manager->config()->setExportFolderPath(QString());
    confirmExport();
    ASSERT_EQ(m_suggested.size(), 2);
    // The suggestion keeps what stands before the first dot, so "take.final.wav" leads to
    // "take.wav". Splitting at the last dot, as parseFileBasenameAndSuffix does, would have kept
    // "take.final".
    EXPECT_EQ(QFileInfo(m_suggested[1]).fileName(), QStringLiteral("take.wav"));
    closeDialogs();

    // Reloading the manager is what another project's load amounts to here: the remembered name is
    // dropped and the suggestion no longer comes from the last export.
    m_manager->reload();
    m_manager->config()->setExportFolderPath(QString());
    confirmExport();
    ASSERT_EQ(m_suggested.size(), 3);
    EXPECT_NE(QFileInfo(m_suggested[2]).fileName(), QStringLiteral("take.wav"));
}

TEST_F(ExportAudioManagerTest, AFinishedExportRecordsItsSpanInSeconds)
{
    StandinServer sink;
    ASSERT_TRUE(sink.start()) << sink.errorString().toStdString();
    sink.trustCaForLoopback();
    // The address of the local server is stored before initSetup, so the plugin starts up with it
    // in its settings.
    UserDefaults::setString(AnalyticsPlugin::settingsFilePath(), AnalyticsPlugin::kSettingsGroup,
        AnalyticsPlugin::kSinkUrlKey, sink.httpsUrl(QStringLiteral("/")).toString());
    ASSERT_TRUE(AnalyticsPlugin::initSetup());
    // 93.5 s of content and the whole song's tail.
    addSineTrack(QStringLiteral("Vocal"), 93.5);
    ExportAudioConfig *config = m_manager->config();
    config->setContext(Context::Master);
    // Mono at 32000 Hz keeps the long render small, about 3.06 million samples for 95.5 s. The
    // recorded span is in seconds and does not depend on either setting.
    config->setChannel(ExportAudioConfig::Channel::Mono);
    config->setSampleRate(ExportAudioConfig::SampleRate::Rate32000);
    m_answer = file("span.wav");
    confirmExport();
    ASSERT_TRUE(waitForExportEnd());
    // Pushes out records the plugin still holds, so the wait below does not hang on its own
    // sending rhythm.
    AnalyticsPlugin::instance()->flushSdk();

    // Empty until the event is found, which keeps "not arrived yet" apart from a recorded length
    // of 0.
    std::optional<double> recorded;
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            // Each poll reads all requests again from the start, since the record may arrive in a
            // later one and among other events.
            for (const StandinRequest &request : sink.requests()) {
                if (request.path != QLatin1String("/sa"))
                    continue;
                // A request body is a JSON array of records. One that does not parse as an array
                // gives an empty array, and the loop passes over it.
                for (const QJsonValue &value : QJsonDocument::fromJson(request.body).array()) {
                    const QJsonObject record = value.toObject();
                    if (record["event"].toString() == QLatin1String("ExportAudio"))
                        recorded = record["properties"].toObject()["audio_duration"].toDouble();
                }
            }
            return recorded.has_value();
        },
        15000));
    // 93.5 s of content plus the 2.0 s tail, in seconds; a value in milliseconds or frames would
    // be far off.
    EXPECT_NEAR(*recorded, 95.5, 1e-9);
    AnalyticsPlugin::shutdown(true);
}

} // namespace
