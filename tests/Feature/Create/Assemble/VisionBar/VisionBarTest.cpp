// The vision bar: its toggles and what they report, the project's name and save hint, and
// the notification that opens the track configuration panel.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

#include "Base/UIKit/ToolTip/CommonToolTipper.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Feature/Create/Assemble/VisionBar/RIRMixerPanelControl.h"
#include "Feature/Create/Assemble/VisionBar/RIRProjectStateWidget.h"
#include "Feature/Create/Assemble/VisionBar/RIRSingerLibPanelControl.h"
#include "Feature/Create/Assemble/VisionBar/RIRTrackConfigPanelControl.h"
#include "Feature/Create/Assemble/VisionBar/RIRVisionbarModel.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TestFiles.h"

namespace {

// The tests post this name through NotificationCenter, so it must match, letter for letter, the
// name the model listens for.
const QString kShowPanel = QStringLiteral("VisionBarShowTrackConfigPanelNotification");

// The time the hint reads for a file.
QDateTime fileTimeOf(const QString &path)
{
    // Some file systems record no creation time and birthTime() is then invalid, so the last
    // change stands in. The dated test builds its expected text from this value, so the choice
    // made here has to agree with the model's.
    const QFileInfo info(path);
    return info.birthTime().isValid() ? info.birthTime() : info.lastModified();
}

// Gives a test its own container, model and temporary folder. RIRProjectIO is shared by the whole
// process, so its path and plugin flag are saved in SetUp and put back in TearDown; a test may
// change both freely.
class VisionBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        RIRProjectIO *io = RIRProjectIO::instance();
        m_savedPath = io->projectPath();
        m_savedPlugin = io->isPluginProject();
        m_container = std::make_unique<QWidget>();
        // The layout installs itself on the container, which then owns it. The model needs one to
        // put its widgets in: without it the bar stays empty, as the test with the bare container
        // shows.
        new QHBoxLayout(m_container.get());
        m_model = std::make_unique<RIRVisionbarModel>(m_container.get());
        // Clears any QObject parent, so that the unique_ptr is the model's one owner and the
        // container cannot delete it as a child.
        m_model->setParent(nullptr);
        m_state
            = m_container->findChild<RIRProjectStateWidget *>(QStringLiteral("projStateWidget"));
        ASSERT_NE(m_state, nullptr);
    }

    // Runs from the user to the used: the model goes before the container that holds its widgets.
    // The test clock is static and would outlive the model, so an empty function is passed first
    // to take it out before the next test.
    void TearDown() override
    {
        RIRVisionbarModel::setCurrentDateTimeForTests({});
        m_model.reset();
        m_container.reset();
        RIRProjectIO *io = RIRProjectIO::instance();
        io->setProjectPathForTesting(m_savedPath);
        io->setPluginProjectForTesting(m_savedPlugin);
    }

    // Searches the container's whole tree for a widget of this type and object name. The result is
    // null when there is none, and it belongs to the container.
    template <typename T>
    T *toggle(const char *name) const
    {
        return m_container->findChild<T *>(QString::fromLatin1(name));
    }

    // A project file in its own folder of the temporary one, with the sub-folders given.
    QString projectIn(const QString &folder, const QStringList &subFolders)
    {
        // One folder per call keeps the sub-folders of one case from being seen beside another's
        // file: "plain" with "autosave" gives plain/autosave and plain/song.qovp. With no
        // sub-folders, nothing here makes the folder, so writeFile has to.
        const QString base = m_dir.filePath(folder);
        for (const QString &sub : subFolders)
            EXPECT_TRUE(QDir().mkpath(base + '/' + sub));
        const QString file = base + QStringLiteral("/song.qovp");
        EXPECT_TRUE(qovtest::writeFile(file, "x"));
        return file;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_container;
    // Declared after the container, so that member destruction too removes the model first.
    std::unique_ptr<RIRVisionbarModel> m_model;
    // Borrowed from the container's tree and dangling once m_container is reset.
    RIRProjectStateWidget *m_state = nullptr;

private:
    QString m_savedPath;
    bool m_savedPlugin = false;
};

TEST_F(VisionBarTest, TogglesStartAsTheBarShowsThemAndAreIndependent)
{
    auto *singer = toggle<RIRSingerLibPanelControl>("singerLibPanelCtrl");
    auto *track = toggle<RIRTrackConfigPanelControl>("trackConfigPanelCtrl");
    auto *mixer = toggle<RIRMixerPanelControl>("mixerPanelCtrl");
    ASSERT_TRUE(singer && track && mixer);
    EXPECT_TRUE(singer->isChecked());
    EXPECT_FALSE(track->isChecked());
    EXPECT_FALSE(mixer->isChecked());
    EXPECT_EQ(m_model->getMixerButton(), mixer);

    // The spies start after the checks of the initial state, so their counts cover just the clicks
    // below. The first argument of either signal is the toggle's new state.
    QSignalSpy singerClicks(m_model.get(), &RIRVisionbarModel::singerLibPanelCtrlClicked);
    QSignalSpy trackClicks(m_model.get(), &RIRVisionbarModel::trackConfigPanelCtrlClicked);
    QTest::mouseClick(track, Qt::LeftButton);
    QTest::mouseClick(mixer, Qt::LeftButton);
    EXPECT_TRUE(singer->isChecked());
    EXPECT_TRUE(track->isChecked());
    EXPECT_TRUE(mixer->isChecked());
    ASSERT_EQ(trackClicks.count(), 1);
    EXPECT_TRUE(trackClicks[0][0].toBool());
    EXPECT_TRUE(m_model->isTrackConfigPanelCtrlChecked());

    QTest::mouseClick(singer, Qt::LeftButton);
    ASSERT_EQ(singerClicks.count(), 1);
    EXPECT_FALSE(singerClicks[0][0].toBool());
    // The window sets the state it reached without another click.
    m_model->setSingerLibPanelCtrlChecked(true);
    EXPECT_TRUE(singer->isChecked());
    // The setter changes the button but emits no click signal, so the count stays at the one real
    // click.
    EXPECT_EQ(singerClicks.count(), 1);

    // Unlike the setter, this acts as a user's click: the toggle was on from the click above, so
    // it goes off and a second signal carries false.
    m_model->clickTrackConfigPanelCtrl();
    ASSERT_EQ(trackClicks.count(), 2);
    EXPECT_FALSE(trackClicks[1][0].toBool());
    EXPECT_FALSE(m_model->isTrackConfigPanelCtrlChecked());
}

TEST_F(VisionBarTest, TheTwoPanelTogglesNameThemselvesAndTheirKeys)
{
    // The empty name matches a tip of any name, and the search stops at direct children, so a tip
    // deeper inside a control does not count. The null result matters for the mixer check at the
    // end.
    const auto tipOf = [](QWidget *control) {
        return control->findChild<CommonToolTipper *>(QString(), Qt::FindDirectChildrenOnly);
    };
    const CommonToolTipper *singer = tipOf(toggle<RIRSingerLibPanelControl>("singerLibPanelCtrl"));
    ASSERT_NE(singer, nullptr);
    EXPECT_EQ(singer->mainText(), QStringLiteral("歌手列表"));
    // NativeText spells the keys as the platform does, for example Shift+S on Windows and symbols
    // on macOS, so the expected text is built the same way and not written out.
    EXPECT_EQ(
        singer->subText(), QKeySequence(Qt::SHIFT | Qt::Key_S).toString(QKeySequence::NativeText));
    const CommonToolTipper *track
        = tipOf(toggle<RIRTrackConfigPanelControl>("trackConfigPanelCtrl"));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->mainText(), QStringLiteral("轨道面板"));
    EXPECT_EQ(track->subText(), QStringLiteral("C"));
    // The arrangement view gives the mixer toggle its tip.
    EXPECT_EQ(tipOf(toggle<RIRMixerPanelControl>("mixerPanelCtrl")), nullptr);
}

TEST_F(VisionBarTest, KeyCTogglesTheTrackConfigurationPanel)
{
    // Qt matches window shortcuts in the active window, so the container must be shown and active
    // before a key is sent.
    m_container->show();
    m_container->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_container.get()));
    QSignalSpy trackClicks(m_model.get(), &RIRVisionbarModel::trackConfigPanelCtrlClicked);
    QTest::keyClick(m_container.get(), Qt::Key_C);
    ASSERT_TRUE(qovtest::waitUntil([&] { return trackClicks.count() == 1; }));
    EXPECT_TRUE(trackClicks[0][0].toBool());
    QTest::keyClick(m_container.get(), Qt::Key_C);
    ASSERT_TRUE(qovtest::waitUntil([&] { return trackClicks.count() == 2; }));
    EXPECT_FALSE(trackClicks[1][0].toBool());
}

TEST_F(VisionBarTest, TheNotificationOpensThePanelOnce)
{
    QSignalSpy trackClicks(m_model.get(), &RIRVisionbarModel::trackConfigPanelCtrlClicked);
    NotificationCenter::instance()->post(kShowPanel, QVariant(0));
    ASSERT_EQ(trackClicks.count(), 1);
    EXPECT_TRUE(trackClicks[0][0].toBool());
    // The panel is already open, so the second post must change nothing: the notification opens
    // and does not toggle.
    NotificationCenter::instance()->post(kShowPanel, QVariant(0));
    EXPECT_EQ(trackClicks.count(), 1);
    EXPECT_TRUE(m_model->isTrackConfigPanelCtrlChecked());

    // Gone with the model: a later post reaches nothing.
    m_model.reset();
    // There is no expectation to check: a handler still registered for the destroyed model would
    // run on freed memory here.
    NotificationCenter::instance()->post(kShowPanel, QVariant(0));
}

TEST_F(VisionBarTest, ANewProjectIsUnnamedAndUnsaved)
{
    RIRProjectIO::instance()->setProjectPathForTesting(QString());
    // The plugin flag takes precedence over the path in the hint, so it has to be off for the
    // unsaved text to show.
    RIRProjectIO::instance()->setPluginProjectForTesting(false);
    m_model->updateProjectLabels();
    EXPECT_EQ(m_state->projName(), QStringLiteral("未命名工程"));
    EXPECT_EQ(m_state->timeDesc(), QStringLiteral("尚未保存"));
}

TEST_F(VisionBarTest, ALongNameIsElidedToTheRightWithinOneHundredTwentyPixels)
{
    const QString name = QStringLiteral("a very long project name that never fits in the bar");
    const QString folder = m_dir.filePath(QStringLiteral("long"));
    ASSERT_TRUE(qovtest::writeFile(folder + '/' + name + QStringLiteral(".qovp"), "x"));
    RIRProjectIO::instance()->setProjectPathForTesting(
        folder + '/' + name + QStringLiteral(".qovp"));
    m_model->updateProjectLabels();

    const QFontMetrics metrics(m_state->getProjNameFont());
    // Guards the test itself: in a font narrow enough for the whole name to fit, nothing would be
    // elided and the checks below would mean nothing.
    ASSERT_GT(metrics.horizontalAdvance(name), 120);
    const QString shown = m_state->projName();
    // U+2026 is the single ellipsis character. Chopping it off must leave an unchanged beginning
    // of the name, and the width limit below includes it.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(name.startsWith(shown.chopped(1)));
    EXPECT_LE(metrics.horizontalAdvance(shown), 120);
    // The label's own size is what is measured: the style sheet's 13 px.
    EXPECT_EQ(m_state->getProjNameFont().pixelSize(), 13);

    // A short name stays whole.
    const QString shortPath = folder + QStringLiteral("/Song.qovp");
    ASSERT_TRUE(qovtest::writeFile(shortPath, "x"));
    RIRProjectIO::instance()->setProjectPathForTesting(shortPath);
    m_model->updateProjectLabels();
    EXPECT_EQ(m_state->projName(), QStringLiteral("Song"));
    EXPECT_EQ(m_state->timeDesc(), QStringLiteral("自动备份已开启"));
}

TEST_F(VisionBarTest, APluginProjectSaysSoWhateverItsPath)
{
    RIRProjectIO *io = RIRProjectIO::instance();
    io->setPluginProjectForTesting(true);
    // Without the flag these two paths would give different hints: the empty one reads as unsaved,
    // the one with an autosave folder shows a save time.
    for (const QString &path : {QString(), projectIn(QStringLiteral("p"), {"autosave"})}) {
        io->setProjectPathForTesting(path);
        m_model->updateProjectLabels();
        EXPECT_EQ(m_state->timeDesc(), QStringLiteral("【插件工程】"));
    }
}

TEST_F(VisionBarTest, TheHintLooksForAnAutosaveFolderBesideTheFile)
{
    const QString saved = QStringLiteral("上次保存 ");
    struct Case
    {
        const char *folder;
        QStringList subFolders;
        bool autosave;
    };
    // The cases agree on one rule: the part of the folder name before its first dot must be
    // exactly "autosave". So "autosave.old.1" counts, while "autosaves", "Autosave" and
    // ".autosave", which has nothing before its dot, do not.
    const QList<Case> cases {
        {"none", {}, false},
        {"other", {"backup", "Samples"}, false},
        {"plain", {"autosave"}, true},
        {"dotted", {"autosave.x"}, true},
        {"dotted2", {"autosave.old.1"}, true},
        {"cased", {"Autosave", "autosaves"}, false},
        {"hidden", {".autosave"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString file = projectIn(QString::fromLatin1(c.folder), c.subFolders);
        const QString hint = m_model->getLastSaveTimeHintStr(file);
        // Just the prefix is compared, because the time after it depends on when the file was
        // written; the next test checks the time itself.
        if (c.autosave)
            EXPECT_TRUE(hint.startsWith(saved)) << hint.toStdString();
        else
            EXPECT_EQ(hint, QStringLiteral("自动备份已开启"));
    }
    // A plain file of that name is no folder.
    const QString file = projectIn(QStringLiteral("file"), {});
    ASSERT_TRUE(qovtest::writeFile(m_dir.filePath(QStringLiteral("file/autosave")), "x"));
    EXPECT_EQ(m_model->getLastSaveTimeHintStr(file), QStringLiteral("自动备份已开启"));

    EXPECT_EQ(m_model->getLastSaveTimeHintStr(QString()), QStringLiteral("尚未保存"));
    // A file gone from a folder that still has its auto-saves: no time to tell.
    const QString gone = projectIn(QStringLiteral("gone"), {"autosave"});
    ASSERT_TRUE(QFile::remove(gone));
    // The folder still selects the save-time wording, but a missing file has no valid time, so the
    // prefix stands alone with its trailing space.
    EXPECT_EQ(m_model->getLastSaveTimeHintStr(gone), saved);
}

TEST_F(VisionBarTest, TheHintShowsTheTimeTodayAndTheDateOnOtherDays)
{
    const QString file = projectIn(QStringLiteral("dated"), {"autosave"});
    const QDateTime fileTime = fileTimeOf(file);
    ASSERT_TRUE(fileTime.isValid());
    // The file is written during the test, so both texts derive from its own time: a file of 7
    // March, 14:05 gives "14:05" and "03-07 14:05".
    const QString clock = fileTime.toString(QStringLiteral("hh:mm"));
    const QString dated = fileTime.toString(QStringLiteral("MM-dd hh:mm"));
    struct Case
    {
        const char *name;
        QDateTime now;
        QString hint;
    };
    const QDate day = fileTime.date();
    // The day decides, not the time elapsed: midnight of the same day lies before the file's time
    // and still gives the clock alone. A year on, month and day match again, so the year must
    // count too. A file dated tomorrow also gets its date.
    const QList<Case> cases {
        {"same moment", fileTime, clock},
        {"later that day", QDateTime(day, QTime(23, 59, 59)), clock},
        {"early that day", QDateTime(day, QTime(0, 0)), clock},
        {"next day", fileTime.addDays(1), dated},
        {"a year on", fileTime.addYears(1), dated},
        {"file from the future", fileTime.addDays(-1), dated},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The time is captured by value because the function stays installed after this turn of
        // the loop, until the next one replaces it.
        RIRVisionbarModel::setCurrentDateTimeForTests([now = c.now] { return now; });
        EXPECT_EQ(m_model->getLastSaveTimeHintStr(file), QStringLiteral("上次保存 ") + c.hint);
    }
    // Through the labels: the saved project's name and hint.
    RIRVisionbarModel::setCurrentDateTimeForTests([fileTime] { return fileTime; });
    RIRProjectIO::instance()->setPluginProjectForTesting(false);
    RIRProjectIO::instance()->setProjectPathForTesting(file);
    m_model->updateProjectLabels();
    EXPECT_EQ(m_state->projName(), QStringLiteral("song"));
    EXPECT_EQ(m_state->timeDesc(), QStringLiteral("上次保存 ") + clock);
}

TEST_F(VisionBarTest, AContainerWithoutLayoutGivesABarWithoutWidgets)
{
    // Capturing has to begin before the model is built, since the message is logged during
    // construction.
    LogCapture log;
    QWidget bare;
    // Declared after its container, so it is destroyed first, in the order the fixture keeps.
    RIRVisionbarModel model(&bare);
    EXPECT_TRUE(log.contains(QStringLiteral("create failed.")));
    EXPECT_EQ(model.getMixerButton(), nullptr);
    EXPECT_EQ(model.globalVisionModel(), nullptr);
    EXPECT_FALSE(model.isTrackConfigPanelCtrlChecked());
    // From here on the calls must cope with widgets that were not created: they do nothing, and
    // reloadModule still reports success.
    model.clickTrackConfigPanelCtrl();
    model.setSingerLibPanelCtrlChecked(false);
    model.updateProjectLabels();
    model.updateDuration();
    EXPECT_TRUE(model.reloadModule());
    NotificationCenter::instance()->post(kShowPanel, QVariant(0));
    EXPECT_TRUE(bare.findChildren<QPushButton *>().isEmpty());
}

TEST_F(VisionBarTest, TheOverviewSitsInTheBarsContainer)
{
    ASSERT_NE(m_model->globalVisionModel(), nullptr);
    QWidget *overview = m_model->globalVisionModel()->widget();
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->parentWidget()->objectName(), QStringLiteral("globalVisionWidget"));
    // Equal minimum and maximum pin the height at 44 pixels, whatever room the layout has to give.
    EXPECT_EQ(overview->minimumHeight(), 44);
    EXPECT_EQ(overview->maximumHeight(), 44);
}

} // namespace
