// The page model: the page, or the bridge notice while the bridge is active, and the page's
// refresh from the dialog.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <memory>

#include "Feature/Settings/Audio/SettingsAudioPageFixture.h"
#include "Feature/Settings/Model/SettingsAudioPageModel.h"

namespace audiopage_test {
namespace {

using SettingsAudioPageModelTest = SettingsAudioPageFixture;

void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SettingsAudioPageModelTest, TheBridgeReplacesThePageByItsNotice)
{
    auto model = std::make_unique<SettingsAudioPageModel>(nullptr);
    QOVBridgeWrapper::instance()->setPluginMode(true);
    QPointer<QWidget> notice = model->areaWidget(QVariant(true));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice, model->tipsWidget());
    EXPECT_EQ(notice->findChild<SettingsAudioPage *>(), nullptr);
    QStringList texts;
    for (const QLabel *label : notice->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("QOV Bridge已连接，请在宿主中进行音频相关设置"));
    auto *logo = notice->findChild<QLabel *>("audioBridgeLogoLabel");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(72, 72));
    EXPECT_FALSE(QPixmap(":/res/Feature/Settings/logo.svg").isNull());

    // The bridge ends: the dialog drops the notice and asks again.
    QOVBridgeWrapper::instance()->setPluginMode(false);
    model->switchViewMode(false);
    QPointer<QWidget> page = model->areaWidget(QVariant(true));
    ASSERT_TRUE(qobject_cast<SettingsAudioPage *>(page));
    runDeferredDeletes();
    EXPECT_FALSE(notice);
    EXPECT_FALSE(page->findChild<QLabel *>("setAudioInputLabel")->isHidden());
    // Asked again, the same page; the argument is not looked at.
    EXPECT_EQ(model->areaWidget(QVariant(false)), page);

    model->updateSetting();
    EXPECT_TRUE(page->findChild<QLabel *>("setAudioInputLabel")->isHidden());

    // Bridge again while the page is shown: the page goes.
    QOVBridgeWrapper::instance()->setPluginMode(true);
    QPointer<QWidget> secondNotice = model->areaWidget(QVariant());
    EXPECT_NE(secondNotice.data(), page.data());
    runDeferredDeletes();
    EXPECT_FALSE(page);

    // The model's end takes what it still holds.
    model.reset();
    runDeferredDeletes();
    EXPECT_FALSE(secondNotice);
}

TEST_F(SettingsAudioPageModelTest, AnEmptyArgumentOpensWithoutBanner)
{
    SettingsAudioPageModel model(nullptr);
    std::unique_ptr<QWidget> page(model.areaWidget(QVariant()));
    ASSERT_TRUE(qobject_cast<SettingsAudioPage *>(page.get()));
    EXPECT_TRUE(page->findChild<QLabel *>("setAudioInputLabel")->isHidden());
}

} // namespace
} // namespace audiopage_test
