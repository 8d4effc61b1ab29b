/*
 * Builds the whole top bar area inside a bare window and checks how it ties its controls to
 * services shared by the process, among them the audio engine, the export manager and the profile
 * manager. The fixture owns the window, the window owns the area, and the control pointers are
 * borrowed from the area's children. State in the shared instances outlives a test, so playing is
 * reset, the export dialog is dismissed and the profile's counter is compared with its value at
 * the start.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <utility>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Feature/Create/Assemble/Topbar/Container/RIRTopbarContainer.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRExportAudioControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRUserControl.h"
#include "Feature/Create/Assemble/Topbar/TopBarArea/RIRTopBarArea.h"
#include "Feature/Export/Audio/ConfigDialog/ExportAudioConfigDialog.h"
#include "Feature/Export/Audio/ExportAudioManager.h"
#include "Feature/SystemMenu/MainMenuBarArea.h"
#include "Feature/UserProfile/UserProfileManager.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"
#include "support/ToastRecorder.h"

#include "BarEvents.h"

using namespace bartest;

namespace {

class TopBarAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Nobody is signed in: there is no avatar file.
        ASSERT_TRUE(UserPlugin::instance()->userAatarLocalFilePath().isEmpty());
        m_window = std::make_unique<QWidget>();
        m_window->resize(1065, 54);
        m_area = new RIRTopBarArea(m_window.get());
        m_area->resize(1065, 54);
        // The lookups go by the form's object names; a wrong name or type gives null, and the
        // asserts then keep the test body from running.
        m_ui.userCtrl = child<RIRUserControl>(m_area, "userCtrl");
        m_ui.exportAudioCtrl = child<RIRExportAudioControl>(m_area, "exportAudioCtrl");
        m_ui.frame7 = child<QFrame>(m_area, "frame_7");
        ASSERT_NE(m_ui.userCtrl, nullptr);
        ASSERT_NE(m_ui.exportAudioCtrl, nullptr);
        ASSERT_NE(m_ui.frame7, nullptr);
    }

    // Runs even after a failed assert in the test body, so the engine cannot stay marked as
    // playing for the next test.
    void TearDown() override { RIRAudioEngine::instance()->setPlayingForTests(false); }

    void showActive()
    {
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Fetches the icon afresh at each call, since pressing and releasing change it; ARGB32 keeps
    // the alpha that the corner check reads.
    QImage iconImage() const
    {
        return m_ui.userCtrl->icon()
            .pixmap(QSize(28, 28), m_area->devicePixelRatioF())
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }

    std::unique_ptr<QWidget> m_window;
    RIRTopBarArea *m_area = nullptr;
    struct
    {
        RIRUserControl *userCtrl = nullptr;
        RIRExportAudioControl *exportAudioCtrl = nullptr;
        QFrame *frame7 = nullptr; // holds the menu area's row
    } m_ui;
};

QColor centreOf(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

TEST_F(TopBarAreaTest, HoldsTheTransportBarAndTheMenuArea)
{
    RIRTopbarContainer *bar = m_area->getControlWid();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), "controlWidget");
    EXPECT_EQ(m_area->userControl(), m_ui.userCtrl);
    EXPECT_EQ(m_area->objectName(), "RIRTopBarArea");
    // The menu area took the placeholder's slot.
    auto *menu = m_area->findChild<MainMenuBarArea *>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parentWidget(), m_ui.frame7);
    EXPECT_EQ(m_ui.frame7->layout()->indexOf(menu), 0);
    // Clicks on the controls and on the menus reach them instead of moving the window; the
    // room between the controls and the time display are part of the window's title bar.
    FramelessWidgetsHelper *frameless = FramelessWidgetsHelper::get(m_window.get());
    ASSERT_NE(frameless, nullptr);
    EXPECT_FALSE(frameless->isHitTestVisible(child(m_area, "frameMiddle")));
    EXPECT_FALSE(frameless->isHitTestVisible(child(m_area, "timeLabel")));
    QList<QWidget *> controls = bar->controls();
    EXPECT_EQ(controls.size(), 8);
    controls << m_ui.userCtrl << m_ui.exportAudioCtrl;
    for (QWidget *control : std::as_const(controls))
        EXPECT_TRUE(frameless->isHitTestVisible(control)) << control->objectName().toStdString();
    EXPECT_TRUE(frameless->isHitTestVisible(menu));
    EXPECT_FALSE(frameless->isHitTestVisible(child(m_area, "frameLeft")));
    // The window is not shown in this test, so isVisible() would be false; isVisibleTo() asks
    // whether the container would show together with the area.
    EXPECT_TRUE(child(m_area, "macControlButtonContainer")->isVisibleTo(m_area));
    // deleteLater() takes effect when its event is delivered, and no event loop runs here, so
    // pending deletions are flushed before the placeholder is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(child(m_area, "menuWidget"), nullptr);
    EXPECT_EQ(m_ui.userCtrl->size(), QSize(40, 54));
    EXPECT_EQ(m_ui.exportAudioCtrl->size(), QSize(40, 54));
}

TEST_F(TopBarAreaTest, ExportIsRefusedWhilePlaying)
{
    showActive();
    // Has to be in place before the first click, whose refusal shows up as a toast.
    ToastRecorder toasts(m_window.get());
    ExportAudioManager *exporter = ExportAudioManager::instance();
    RIRAudioEngine::instance()->setPlayingForTests(true);
    ASSERT_TRUE(RIRAudioEngine::instance()->isPlaying());
    m_ui.exportAudioCtrl->click();
    EXPECT_EQ(exporter->configDialog(), nullptr);
    EXPECT_EQ(toasts.texts(), QStringList {"暂停播放后修改！"});

    RIRAudioEngine::instance()->setPlayingForTests(false);
    m_ui.exportAudioCtrl->click();
    // Nothing waits for synthesis here, so the export goes straight to its options.
    ASSERT_NE(exporter->configDialog(), nullptr);
    EXPECT_TRUE(exporter->configDialog()->isVisible());
    EXPECT_EQ(toasts.texts().size(), 1);
    // The first click above expects no dialog, so one left open in the shared manager would break
    // a repeated run.
    exporter->dismissConfigDialog();
}

TEST_F(TopBarAreaTest, WithoutAnAvatarFileTheDefaultShowsAsA28PxCircle)
{
    const QPixmap avatar = m_area->avatar();
    ASSERT_FALSE(avatar.isNull());
    EXPECT_EQ(avatar.deviceIndependentSize().toSize(), QSize(28, 28));
    EXPECT_EQ(m_ui.userCtrl->iconSize(), QSize(28, 28));
    const QImage image = avatar.toImage().convertToFormat(QImage::Format_ARGB32);
    // Round: the corners are clear, the middle is drawn.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    // The default picture: a light head on a dark disc.
    const QColor head = centreOf(image);
    EXPECT_EQ(head.alpha(), 255);
    EXPECT_NEAR(head.red(), 0x9B, 3);
    EXPECT_NEAR(head.blue(), 0xAA, 3);
    // Two pixels below the top edge, in the middle column: inside the disc but above the head.
    EXPECT_NEAR(image.pixelColor(image.width() / 2, 2).red(), 0x34, 3);
}

TEST_F(TopBarAreaTest, PressingDarkensTheAvatarAndAClickOpensTheUserCentre)
{
    const QColor plain = centreOf(iconImage());
    UserProfileManager *profile = UserProfileManager::instance();
    const int before = profile->openWebLinkCount();

    // The signal is emitted directly, so its handler runs without a completed click, and the
    // pressed and released looks are checked apart from opening the user centre.
    Q_EMIT m_ui.userCtrl->pressed();
    const QImage pressed = iconImage();
    const QColor dark = centreOf(pressed);
    // For a plain red of 155 the expected dark red is (155 + 26) / 2 = 90 in integer division; the
    // tolerance of 2 covers rounding in the blend.
    EXPECT_LT(dark.lightness(), plain.lightness());
    // Half of rgb(26, 27, 31) over the avatar.
    EXPECT_NEAR(dark.red(), (plain.red() + 26) / 2, 2);
    EXPECT_EQ(pressed.pixelColor(0, 0).alpha(), 0);

    Q_EMIT m_ui.userCtrl->released();
    // Exact equality: releasing brings back the original picture, not a lightened copy of the dark
    // one.
    EXPECT_EQ(centreOf(iconImage()), plain);
    EXPECT_EQ(profile->openWebLinkCount(), before);
    EXPECT_TRUE(m_ui.userCtrl->styleSheet().contains(":hover"));

    m_ui.userCtrl->click();
    EXPECT_EQ(profile->openWebLinkCount(), before + 1);
    EXPECT_EQ(centreOf(iconImage()), plain);
    // click() emits pressed, released and clicked in turn, so the hover rule that a bare release
    // leaves behind is gone again once the click is handled.
    EXPECT_EQ(m_ui.userCtrl->styleSheet(), "#userCtrl{ border: none;background: transparent;}");
}
