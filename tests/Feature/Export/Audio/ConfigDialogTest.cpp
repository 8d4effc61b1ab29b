/*
 * Opens the audio export dialog on a stashed live project and a real settings object, and checks
 * what its boxes and labels show, what its picks store, which parameters it hands out and how it
 * closes. Tests prepare the project and the settings first, then open the dialog and find its
 * widgets by object name. Save dialogs never appear: an installed answerer records each request
 * and returns a prepared path. A fresh settings object is often built just to read a value back
 * from the file. The dialog uses settings that the fixture owns, so it has to be deleted before
 * they are withdrawn.
 */
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Export/Audio/ConfigDialog/ExportAudioConfigDialog.h"
#include "Feature/Export/Audio/ExportAudioConfig.h"
#include "Feature/Export/Audio/ExportAudioManager.h"
#include "support/ProjectStash.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

using Config = ExportAudioConfig;

// A beat is 480 ticks, so at the fixture's 120 bpm one second is 960 ticks and a bar lasts two
// seconds; the expected lengths below follow from this.
constexpr int kBar = 1920; // ticks of a 4/4 bar

class ExportAudioConfigDialogTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        m_project.takeOut(120.0, 100 * kBar);
        Project *project = Project::instance();
        m_savedBeats = project->beatsPerBar();
        project->setBeatsPerBar(4);
        // A running loop forces the loop section when the dialog opens, so tests start with it off
        // and turn it on where they need it.
        project->setLoop(false);
        m_savedLoop = {project->loopStart(), project->loopEnd()};
        m_savedProjectPath = RIRProjectIO::instance()->projectPath();
        RIRProjectIO::instance()->setProjectPathForTesting(QString());
        m_config = std::make_unique<Config>();
        // The manager receives a raw pointer and the fixture keeps ownership, so TearDown passes
        // nullptr before m_config is destroyed.
        ExportAudioManager::instance()->setConfig(m_config.get());
        // The answerer captures the fixture, so TearDown must replace it before the fixture is
        // gone.
        FileDialogs::setAnswerer([this](const FileDialogs::Request &request) {
            m_requests.append(request);
            return m_answer;
        });
    }

    void TearDown() override
    {
        FileDialogs::setAnswerer({});
        // The pointer is null if the dialog has already deleted itself, and deleting null does
        // nothing.
        delete m_dialog.data();
        ExportAudioManager::instance()->setConfig(nullptr);
        RIRProjectIO::instance()->setProjectPathForTesting(m_savedProjectPath);
        Project *project = Project::instance();
        project->setLoop(false);
        project->setLoopStart(m_savedLoop.first);
        project->setLoopEnd(m_savedLoop.second);
        project->setBeatsPerBar(m_savedBeats);
        m_project.putBack();
    }

    // The dialog has no parent and m_dialog is the one handle to it. A test that opens a second
    // one has to delete the first before this pointer is overwritten.
    ExportAudioConfigDialog *openDialog()
    {
        m_dialog = new ExportAudioConfigDialog;
        return m_dialog;
    }

    // Finds a descendant by object name. A missing widget is recorded as a failure that carries
    // the name, and null is returned; ASSERT_NE cannot be used because the function returns a
    // value.
    template <typename T = CommonComboBox>
    T *child(const char *name) const
    {
        T *widget = m_dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString text(const char *labelName) const { return child<QLabel>(labelName)->text(); }

    // A user's pick: the box signals as its popup does.
    void pick(const char *box, int index) { child(box)->setCurrentIndex(index, true); }

    // Adds a track whose single pattern covers 0 to endTick, with clipDur set to match. Just the
    // extent matters to these tests, and endTick becomes the content's end in the range label.
    static void addAudioContent(int endTick)
    {
        auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#B17EF3"));
        auto info = std::make_shared<AudioPatternInfo>("/nowhere/a.wav", 0, endTick, 0.0f);
        info->clipDur = endTick;
        track->appendPattern(std::make_shared<AudioPattern>(info));
        Project::instance()->addTrack(track);
    }

    // The starting numbers are ones that no case expects, such as 0 channels or -1 seconds, so a
    // parameter that the dialog fails to fill in shows up as a mismatch.
    struct Params
    {
        int channels = 0;
        int rate = 0;
        int bits = 0;
        double startSec = -1;
        double durationSec = -1;
        Config::Context context = Config::Context::Master;
        QString path;
    };

    // The dialog writes through six references and returns the chosen path, and this gathers all
    // of it into one value.
    Params exportParams(const QString &lastExportPath = QString())
    {
        Params p;
        p.path = m_dialog->getExportParams(
            p.channels, p.rate, p.bits, p.startSec, p.durationSec, p.context, lastExportPath);
        return p;
    }

    ProjectStash m_project;
    int m_savedBeats = 4;
    std::pair<int, int> m_savedLoop;
    QString m_savedProjectPath;
    std::unique_ptr<Config> m_config;
    // Becomes null by itself when the dialog is destroyed, which is how the button test sees that
    // closing also deletes.
    QPointer<ExportAudioConfigDialog> m_dialog;
    QList<FileDialogs::Request> m_requests;
    QString m_answer;
};

TEST_F(ExportAudioConfigDialogTest, OpensWithTheStoredChoicesAndWritesNothing)
{
    {
        // A separate object writes the choices and is gone before the dialog opens, so what the
        // boxes show must have come through the file.
        Config stored;
        stored.setContext(Config::Context::AllTracks);
        stored.setChannel(Config::Channel::Stereo);
        stored.setSampleRate(Config::SampleRate::Rate48000);
        stored.setBitDepth(Config::BitDepth::Bits24);
    }
    const QString ini = Config::settingsFilePath();
    // With the key absent, finding it after opening would prove that the dialog had written its
    // own default.
    UserDefaults::remove(ini, Config::kGroup, Config::kRangeKey);
    openDialog();
    EXPECT_EQ(child("exportWhatComboBox")->currentText(), "导出分轨");
    EXPECT_EQ(child("exportSectionComboBox")->currentText(), "导出全曲");
    EXPECT_EQ(child("exportChannelComboBox")->currentText(), "Stereo");
    EXPECT_EQ(child("exportFormatComboBox")->currentText(), ".WAV");
    EXPECT_EQ(child("exportSampleRateComboBox")->currentText(), "48000 Hz");
    EXPECT_EQ(child("exportBitDepthComboBox")->currentText(), "24 Bit");
    EXPECT_FALSE(UserDefaults::exist(ini, Config::kGroup, Config::kRangeKey));
    EXPECT_FALSE(UserDefaults::exist(ini, Config::kGroup, Config::kFormatKey));
    EXPECT_EQ(m_dialog->windowTitle(), "导出音频");
    EXPECT_TRUE(child<CommonButton>("confirmBtn")->isDefault());
}

TEST_F(ExportAudioConfigDialogTest, LoopOnForcesTheLoopSection)
{
    const struct
    {
        bool loop;
        Config::Range stored;
        Config::Range expected;
    } cases[] = {
        {true, Config::Range::WholeSong, Config::Range::LoopSection},
        {false, Config::Range::LoopSection, Config::Range::LoopSection},
        {false, Config::Range::WholeSong, Config::Range::WholeSong},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.loop ? "loop on" : "loop off");
        Project::instance()->setLoop(c.loop);
        m_config->setRange(c.stored);
        // The spy starts after setRange, so it counts the dialog's stores alone: one when a
        // running loop overrides the stored range, none otherwise.
        QSignalSpy stores(m_config.get(), &Config::rangeChanged);
        openDialog();
        EXPECT_EQ(child("exportSectionComboBox")->currentIndex(), int(c.expected));
        // Read through a new object, so the forced section is shown to be in the file and not just
        // in the box.
        EXPECT_EQ(Config().range(), c.expected);
        EXPECT_EQ(stores.count(), c.loop ? 1 : 0);
        delete m_dialog.data();
    }
}

TEST_F(ExportAudioConfigDialogTest, RangeLabelsAndLength)
{
    Project *project = Project::instance();
    project->setLoopStart(kBar);
    project->setLoopEnd(3 * kBar);

    // No content: 0 to 0 plus the tail.
    openDialog();
    // Labels read bar.beat and both count from 1, so tick 0 is "1.1".
    EXPECT_EQ(text("rangeBeginLabel"), "1.1");
    EXPECT_EQ(text("rangeEndLabel"), "1.1");
    // The tail is two seconds, which is the whole length when there is no content.
    EXPECT_EQ(text("exportLengthContentLabel"), "00:02.000");

    // The end label shows the content's end, the length includes the tail.
    addAudioContent(2 * kBar + 480);
    delete m_dialog.data();
    openDialog();
    // The content ends at 2 * 1920 + 480 = 4320 ticks: two full bars and one beat, hence bar 3,
    // beat 2. That is 4.5 seconds, and the tail makes it 6.5.
    EXPECT_EQ(text("rangeEndLabel"), "3.2");
    EXPECT_EQ(text("exportLengthContentLabel"), "00:06.500");

    // The loop section (two bars at 120 bpm) has no tail; picking it updates the labels.
    pick("exportSectionComboBox", 1);
    EXPECT_EQ(m_config->range(), Config::Range::LoopSection);
    EXPECT_EQ(text("rangeBeginLabel"), "2.1");
    EXPECT_EQ(text("rangeEndLabel"), "4.1");
    EXPECT_EQ(text("exportLengthContentLabel"), "00:04.000");
    // The pair is in seconds, not ticks: the loop runs from tick 1920 to 5760, and dividing by 960
    // gives 2 and 6.
    const auto [begin, end] = m_dialog->calculateExportTickSecRangeWithTailIfNeeded();
    EXPECT_DOUBLE_EQ(begin, 2.0);
    EXPECT_DOUBLE_EQ(end, 6.0);
}

TEST_F(ExportAudioConfigDialogTest, Mp3ReplacesTheBitDepthsAndWavBringsTheStoredOneBack)
{
    m_config->setBitDepth(Config::BitDepth::Bits24);
    openDialog();
    // Watches the whole sequence of format changes, so the single count at the end also shows that
    // neither refill of the box stored a depth.
    QSignalSpy depthStores(m_config.get(), &Config::bitDepthChanged);
    EXPECT_EQ(text("exportBitDepthLabel"), "位深：");

    // An MP3's row holds its bitrate and says so.
    pick("exportFormatComboBox", 1);
    EXPECT_EQ(m_config->format(), Config::Format::Mp3);
    EXPECT_EQ(child("exportBitDepthComboBox")->currentText(), "192 kbps");
    EXPECT_EQ(text("exportBitDepthLabel"), "比特率：");
    EXPECT_EQ(m_config->bitDepth(), Config::BitDepth::Bits24);

    pick("exportFormatComboBox", 0);
    EXPECT_EQ(child("exportBitDepthComboBox")->currentText(), "24 Bit");
    EXPECT_EQ(text("exportBitDepthLabel"), "位深：");
    // After two refills the box is connected once: one pick, one store.
    pick("exportBitDepthComboBox", 2);
    EXPECT_EQ(depthStores.count(), 1);
    EXPECT_EQ(m_config->bitDepth(), Config::BitDepth::Bits32);
}

// The picked indices equal the stored enumerator values, for example 0 for 32000 Hz.
TEST_F(ExportAudioConfigDialogTest, PicksAreStoredAtOnce)
{
    openDialog();
    pick("exportWhatComboBox", 1);
    pick("exportChannelComboBox", 1);
    pick("exportSampleRateComboBox", 0);
    Config reread;
    EXPECT_EQ(reread.context(), Config::Context::SelectedTracks);
    EXPECT_EQ(reread.channel(), Config::Channel::Stereo);
    EXPECT_EQ(reread.sampleRate(), Config::SampleRate::Rate32000);
}

// Changes the settings behind an open dialog, so the parameters must come from the stored choices
// at the moment of the call.
TEST_F(ExportAudioConfigDialogTest, ParametersFollowTheStoredChoices)
{
    const struct
    {
        Config::Format format;
        Config::Channel channel;
        Config::SampleRate rate;
        Config::BitDepth depth;
        int channels, sampleRate, bits;
    } cases[] = {
        {Config::Format::Wav, Config::Channel::Mono, Config::SampleRate::Rate44100,
            Config::BitDepth::Bits16, 1, 44100, 16},
        {Config::Format::Wav, Config::Channel::Stereo, Config::SampleRate::Rate48000,
            Config::BitDepth::Bits24, 2, 48000, 24},
        {Config::Format::Wav, Config::Channel::Mono, Config::SampleRate::Rate32000,
            Config::BitDepth::Bits32, 1, 32000, 32},
        {Config::Format::Mp3, Config::Channel::Stereo, Config::SampleRate::Rate44100,
            Config::BitDepth::Bits16, 2, 44100, 32},
    };
    m_answer = "/out/mix";
    m_config->setContext(Config::Context::AllTracks);
    openDialog();
    for (const auto &c : cases) {
        // The MP3 row stores 16 bits but expects 32: for that format the stored depth does not
        // decide the result.
        SCOPED_TRACE(c.bits);
        m_config->setFormat(c.format);
        m_config->setChannel(c.channel);
        m_config->setSampleRate(c.rate);
        m_config->setBitDepth(c.depth);
        const Params p = exportParams();
        EXPECT_EQ(p.channels, c.channels);
        EXPECT_EQ(p.rate, c.sampleRate);
        EXPECT_EQ(p.bits, c.bits);
        EXPECT_DOUBLE_EQ(p.startSec, 0.0);
        // The project has no content, so the two seconds are the tail alone.
        EXPECT_DOUBLE_EQ(p.durationSec, 2.0);
        EXPECT_EQ(p.context, Config::Context::AllTracks);
    }
}

// Each row gives the state before the request, the path that the save dialog should suggest, and
// the path and folder that result. A stored folder beats the last export's folder, while the name
// still comes from the last export up to its first dot: "take.final.mp3" gives "/s/take.wav". In
// the answer, a matching suffix is normalised to lower case and anything else gets the format's
// suffix appended, so "v1.2.wav" as MP3 becomes "v1.2.wav.mp3".
TEST_F(ExportAudioConfigDialogTest, SaveDialogSuggestionAndTheReturnedPath)
{
    const QString defaultFolder = FileManager::getDefaultExportFolderPath();
    const struct
    {
        const char *what;
        QString projectPath, storedFolder, lastExport;
        Config::Format format;
        QString answer;
        QString suggested, returned, folderAfter;
    } cases[] = {
        {"first export", "/p/demo.qovp", "", "", Config::Format::Wav, "",
            defaultFolder + "/demo.wav", "", ""},
        {"untitled", "", "", "", Config::Format::Mp3, "", defaultFolder + "/未命名.mp3", "", ""},
        {"after take.final.mp3", "/p/demo.qovp", "", "/a/b/take.final.mp3", Config::Format::Wav, "",
            "/a/b/take.wav", "", ""},
        {"stored folder wins", "/p/demo.qovp", "/s", "/a/b/take.final.mp3", Config::Format::Wav, "",
            "/s/take.wav", "", "/s"},
        {"chosen path", "/p/demo.qovp", "/s", "", Config::Format::Wav, "/c/mix.wav", "/s/demo.wav",
            "/c/mix.wav", "/c"},
        {"no suffix typed", "/p/demo.qovp", "", "", Config::Format::Wav, "/c/mix",
            defaultFolder + "/demo.wav", "/c/mix.wav", "/c"},
        {"upper-case suffix", "/p/demo.qovp", "", "", Config::Format::Wav, "/c/mix.WAV",
            defaultFolder + "/demo.wav", "/c/mix.wav", "/c"},
        {"other format's suffix", "/p/demo.qovp", "", "", Config::Format::Mp3, "/c/v1.2.wav",
            defaultFolder + "/demo.mp3", "/c/v1.2.wav.mp3", "/c"},
    };
    // The save dialog would open elsewhere in a folder that does not exist.
    ASSERT_FALSE(QFileInfo::exists(defaultFolder));
    openDialog();
    // One dialog serves all rows, so the project path, folder and format have to be read anew on
    // each call.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RIRProjectIO::instance()->setProjectPathForTesting(c.projectPath);
        m_config->setExportFolderPath(c.storedFolder);
        m_config->setFormat(c.format);
        m_answer = c.answer;
        m_requests.clear();
        const Params p = exportParams(c.lastExport);
        // Stops here when nothing was asked, because the checks below index the first request.
        ASSERT_EQ(m_requests.size(), 1);
        EXPECT_EQ(m_requests[0].mode, FileDialogs::Mode::Save);
        EXPECT_EQ(m_requests[0].caption, "保存至");
        EXPECT_EQ(m_requests[0].path, c.suggested);
        const QString suffix = c.format == Config::Format::Mp3 ? "mp3" : "wav";
        EXPECT_EQ(m_requests[0].filter, suffix.toUpper() + " Files (*." + suffix + ")");
        EXPECT_EQ(p.path, c.returned);
        // A cancel keeps the stored folder as it was.
        EXPECT_EQ(Config().exportFolderPath(), c.folderAfter);
    }
    // The folder was absent before the dialog opened, so the dialog's own code has created it by
    // now.
    EXPECT_TRUE(QFileInfo(defaultFolder).isDir());
}

TEST_F(ExportAudioConfigDialogTest, ButtonsSignalWhileOpenThenClose)
{
    for (const char *button : {"cancelBtn", "confirmBtn"}) {
        SCOPED_TRACE(button);
        openDialog();
        m_dialog->show();
        bool openWhenSignalled = false;
        // Runs while the signal is being emitted and notes whether the dialog is still visible,
        // since a receiver may want to read its choices at that point.
        auto check
            = [this, &openWhenSignalled] { openWhenSignalled = m_dialog && m_dialog->isVisible(); };
        QSignalSpy cancels(m_dialog.data(), &ExportAudioConfigDialog::cancelClicked);
        QSignalSpy confirms(m_dialog.data(), &ExportAudioConfigDialog::confirmClicked);
        QObject::connect(m_dialog.data(), &ExportAudioConfigDialog::cancelClicked, check);
        QObject::connect(m_dialog.data(), &ExportAudioConfigDialog::confirmClicked, check);
        child<CommonButton>(button)->click();
        // Wrapped in QLatin1String to compare the characters; two plain char pointers would be
        // compared by address.
        const bool confirm = QLatin1String(button) == QLatin1String("confirmBtn");
        EXPECT_EQ(confirms.count(), confirm ? 1 : 0);
        EXPECT_EQ(cancels.count(), confirm ? 0 : 1);
        EXPECT_TRUE(openWhenSignalled);
        // Deletion comes later through the event loop, so it is waited for. The next round also
        // needs the old dialog gone before it opens another.
        EXPECT_TRUE(qovtest::waitUntil([this] { return m_dialog.isNull(); }));
    }
}

} // namespace
