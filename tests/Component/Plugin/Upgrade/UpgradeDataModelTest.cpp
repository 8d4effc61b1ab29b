#include "Component/Plugin/Upgrade/UpgradeDataModel.h"

#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/Upgrade/UpgradePlugin.h"

namespace {

std::unique_ptr<UpgradeDataModel> read(const char *json)
{
    MetaRegistry::registerMetaTypes(); // the nested parts are made by type name
    return std::unique_ptr<UpgradeDataModel>(
        UpgradeDataModel::fromJsonString(QString::fromUtf8(json)));
}

} // namespace

TEST(UpgradeDataModel, ReadsTheServerKeysOfTipAndNotice)
{
    const auto model = read(R"({"tip": {"title": "New", "content": "<b>notes</b>",
        "resource_url": "https://127.0.0.1/p.zip", "version_name": "1.9.0", "version_code": 190,
        "is_hint": true, "force_update": true, "sha256": "ab",
        "package_manifest": "bWFu", "package_signature": "c2ln"},
        "notice": {"id": 7, "title": "Hello", "content": "text", "create_time": "2026-01-02"}})");
    ASSERT_TRUE(model);
    const UpgradeTipDataModel *tip = model->tip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->title(), "New");
    EXPECT_EQ(tip->content(), "<b>notes</b>");
    EXPECT_EQ(tip->resourceUrl(), "https://127.0.0.1/p.zip");
    EXPECT_EQ(tip->versionName(), "1.9.0");
    EXPECT_EQ(tip->versionCode(), 190);
    EXPECT_TRUE(tip->isHint());
    EXPECT_TRUE(tip->forceUpdate());
    EXPECT_EQ(tip->sha256(), "ab");
    EXPECT_EQ(tip->packageManifest(), "bWFu");
    EXPECT_EQ(tip->packageSignature(), "c2ln");
    const UpgradeNoticeDataModel *notice = model->notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->id(), 7);
    EXPECT_EQ(notice->title(), "Hello");
    EXPECT_EQ(notice->content(), "text");
    EXPECT_EQ(notice->createTime(), "2026-01-02");
}

TEST(UpgradeDataModel, MissingPartsAndKeysReadAsEmpty)
{
    const auto noTip = read(R"({"notice": {"id": 1}})");
    ASSERT_TRUE(noTip);
    EXPECT_EQ(noTip->tip(), nullptr);
    ASSERT_NE(noTip->notice(), nullptr);

    const auto bareTip = read(R"({"tip": {"title": "t"}})");
    ASSERT_TRUE(bareTip);
    ASSERT_NE(bareTip->tip(), nullptr);
    EXPECT_EQ(bareTip->notice(), nullptr);
    EXPECT_FALSE(bareTip->tip()->isHint());
    EXPECT_FALSE(bareTip->tip()->forceUpdate());
    EXPECT_TRUE(bareTip->tip()->versionName().isEmpty());
    EXPECT_TRUE(bareTip->tip()->sha256().isEmpty());

    // Wrong types read as the defaults rather than failing the reply.
    const auto wrongTypes = read(R"({"tip": {"version_name": 5, "is_hint": "yes"}, "notice": []})");
    ASSERT_TRUE(wrongTypes);
    ASSERT_NE(wrongTypes->tip(), nullptr);
    EXPECT_TRUE(wrongTypes->tip()->versionName().isEmpty());
    EXPECT_FALSE(wrongTypes->tip()->isHint());
    EXPECT_EQ(wrongTypes->notice(), nullptr);
}

TEST(UpgradePlugin, ReplacingTheModelDeletesTheOldOneButNotTheSame)
{
    UpgradePlugin plugin;
    QSignalSpy changed(&plugin, &UpgradePlugin::dataModelChanged);
    auto *first = new UpgradeDataModel;
    auto *tip = new UpgradeTipDataModel;
    first->setTip(tip);
    QPointer<UpgradeDataModel> watchFirst(first);
    QPointer<UpgradeTipDataModel> watchTip(tip);

    plugin.setDataModel(first);
    EXPECT_EQ(changed.count(), 1);
    plugin.setDataModel(first);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(watchFirst.isNull());

    plugin.setDataModel(new UpgradeDataModel);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(watchFirst.isNull());
    EXPECT_TRUE(watchTip.isNull());
    plugin.setDataModel(nullptr);
    EXPECT_EQ(plugin.dataModel(), nullptr);
}
