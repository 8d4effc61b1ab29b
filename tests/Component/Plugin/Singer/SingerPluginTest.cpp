#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Plugin/Singer/SingerFetchFixture.h"
#include "Component/Plugin/Singer/SingerPlugin.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

const QString kDialogName = QStringLiteral("singerUpdateFailedDialog");
const QString kLibraryPath = QStringLiteral("/api/vx/singer/file");

CommonAlertDialog *visibleFailureDialog(const CommonAlertDialog *other = nullptr)
{
    const QList<QWidget *> widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        auto *dialog = qobject_cast<CommonAlertDialog *>(widget);
        if (dialog && dialog != other && dialog->isVisible() && dialog->objectName() == kDialogName)
            return dialog;
    }
    return nullptr;
}

void clickAction(CommonAlertDialog *dialog, int index)
{
    auto *button = dialog->findChild<CommonButton *>(QStringLiteral("actionButton%1").arg(index));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

using SingerPluginTest = SingerFetchFixture;

TEST_F(SingerPluginTest, FailedRefreshOffersRetryAndRetryStartsAFreshQueue)
{
    answer(QStringLiteral("/api/vx/singer/list/v2"), R"({"code":520,"error":"list down"})");
    LogCapture log;
    SingerPlugin::instance()->update();
    ASSERT_TRUE(qovtest::waitUntil([] { return visibleFailureDialog() != nullptr; }, 20000));
    QPointer<CommonAlertDialog> first = visibleFailureDialog();
    EXPECT_EQ(first->title(), QStringLiteral("AI歌手列表刷新失败，请重试！"));
    EXPECT_TRUE(QFile::exists(first->icon())) << first->icon().toStdString();
    const QList<CommonAlertAction *> actions = first->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->title(), QStringLiteral("重试"));
    EXPECT_EQ(actions[0]->style(), CommonAlertAction::Primary);
    EXPECT_EQ(actions[1]->title(), QStringLiteral("退出程序"));
    EXPECT_EQ(actions[1]->style(), CommonAlertAction::Secondary);
    EXPECT_TRUE(log.contains("update singer failed: list down"));
    EXPECT_FALSE(SingerSeed::isEmpty()) << "the stage before the failing one ran";
    EXPECT_TRUE(OfficialSinger::isEmpty());

    // Still failing: the retry runs a new queue, which shows a second dialog.
    clickAction(first, 0);
    ASSERT_TRUE(qovtest::waitUntil([&] { return first.isNull(); }));
    ASSERT_TRUE(qovtest::waitUntil([] { return visibleFailureDialog() != nullptr; }, 20000));
    QPointer<CommonAlertDialog> second = visibleFailureDialog();

    ASSERT_TRUE(m_server.clearRoutes());
    clickAction(second, 0);
    ASSERT_TRUE(qovtest::waitUntil([] { return !MixSingerLibrary::isEmpty(); }, 20000));
    EXPECT_TRUE(qovtest::waitUntil([&] { return second.isNull(); }));
    EXPECT_EQ(visibleFailureDialog(), nullptr);
    EXPECT_TRUE(log.contains("update singer success"));
    EXPECT_TRUE(SingerPlugin::instance()->shouldFetch());
    EXPECT_EQ(OfficialSinger::allSingerCount(), 3);
}

TEST_F(SingerPluginTest, ClearDataWaitsForAChangedLibrarysUploadThenEmptiesEverything)
{
    const struct
    {
        const char *name;
        bool modified;
        bool postFails;
    } cases[] = {
        {"unchanged library", false, false},
        {"changed library", true, false},
        {"changed library, upload refused", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRoutes());
        SingerNotificationRecorder pictures;
        ASSERT_EQ(runQueue().code, 0);
        ASSERT_TRUE(waitForPictures(pictures, kPictureCount));
        ASSERT_TRUE(SingerPlugin::instance()->shouldFetch());
        if (c.modified)
            MixSingerLibrary::library()->collectSeed(1005);
        if (c.postFails)
            answer(kLibraryPath, R"({"code":520,"error":"no"})", "POST");
        ASSERT_TRUE(m_server.clearRequests());

        SingerPlugin::instance()->clearData();
        // Nothing else ran the event loop: a POST seen now was waited for.
        EXPECT_EQ(requestCount("POST", kLibraryPath), c.modified ? 1 : 0);
        EXPECT_TRUE(OfficialSinger::isEmpty());
        EXPECT_EQ(CustomSinger::allSingerCount(), 0);
        EXPECT_TRUE(SingerSeed::isEmpty());
        EXPECT_TRUE(SingerSeed::getAllRouterId().isEmpty());
        EXPECT_TRUE(MixSingerLibrary::isEmpty());
        EXPECT_FALSE(MixSingerLibrary::library()->modified());
        EXPECT_FALSE(SingerPlugin::instance()->shouldFetch());
        if (c.modified) {
            bool read = false;
            EXPECT_TRUE(MixSingerLibrary::fromFile(localLibraryPath(), read).isCollected(1005));
            EXPECT_TRUE(read);
        }
    }
}

} // namespace
