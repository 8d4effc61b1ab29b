/*
 * Checks the IM token record by itself: when it counts as valid against a pinned UTC clock, how
 * its four fields map to JSON keys and back, and what comes of text that holds no record. The two
 * JSON tests register the meta types before they parse, while the validity test sets the
 * expiration directly and goes without that step.
 */
#include "Component/Service/IM/IMTokenDataModel.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/QDateTime/UtcClock.h"

namespace {

TEST(IMTokenDataModelTest, ValidWhileAtLeastTenMinutesAreLeft)
{
    // Five minutes before midnight, so the 600 s case expires at 2024-03-02T00:05:00 and the
    // comparison has to cope with a change of date.
    const QDateTime now(QDate(2024, 3, 1), QTime(23, 55, 0), Qt::UTC);
    UtcClock::pin(now);
    const struct
    {
        const char *name;
        QString expiration;
        bool valid;
    } cases[] = {
        {"600 s", now.addSecs(600).toString("yyyy-MM-ddThh:mm:ss"), true},
        {"599 s", now.addSecs(599).toString("yyyy-MM-ddThh:mm:ss"), false},
        {"past", now.addSecs(-1).toString("yyyy-MM-ddThh:mm:ss"), false},
        {"empty", "", false},
        {"unreadable", "soon", false},
    };
    for (const auto &c : cases) {
        IMTokenDataModel model;
        model.setExpiration(c.expiration);
        EXPECT_EQ(model.isValid(), c.valid) << c.name;
    }
    UtcClock::unpin();
}

TEST(IMTokenDataModelTest, RoundTripsThroughItsJsonKeys)
{
    MetaRegistry::registerMetaTypes();
    // The record comes back as a raw pointer that the test owns, hence the unique_ptr.
    std::unique_ptr<IMTokenDataModel> model(IMTokenDataModel::fromJsonObject({{"app_id", 1400001},
        {"sign", "s1"}, {"expiration", "2030-01-01T00:00:00"}, {"uid", "42"}}));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->appId(), 1400001);
    EXPECT_EQ(model->sign(), "s1");
    EXPECT_EQ(model->uid(), "42");

    // The text is parsed again and compared as an object, so key order does not matter, but an
    // extra or a renamed key fails the test.
    const QJsonObject written
        = QJsonDocument::fromJson(model->toJsonString(QJsonDocument::Compact).toUtf8()).object();
    EXPECT_EQ(written,
        QJsonObject({{"app_id", 1400001}, {"sign", "s1"}, {"expiration", "2030-01-01T00:00:00"},
            {"uid", "42"}}));
}

TEST(IMTokenDataModelTest, UnreadableTextGivesARecordWithDefaults)
{
    MetaRegistry::registerMetaTypes();
    for (const QString &text :
        {QString(), QStringLiteral("[1]"), QStringLiteral("{}"), QStringLiteral("not json")}) {
        std::unique_ptr<IMTokenDataModel> model(IMTokenDataModel::fromJsonString(text));
        ASSERT_TRUE(model) << text.toStdString();
        EXPECT_EQ(model->appId(), 0);
        EXPECT_TRUE(model->sign().isEmpty());
        EXPECT_TRUE(model->uid().isEmpty());
        EXPECT_FALSE(model->isValid());
    }
}

} // namespace
