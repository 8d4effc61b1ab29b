#pragma once

// A shown voice-seed list over seed and router registries a test fills, and the signed-in
// user's (empty) library in a fresh home. Registries and library are emptied afterwards.
// GUI thread only.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedListItemWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedListWidget.h"
#include "support/TempHome.h"

namespace voiceseed_test {

class VoiceSeedListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        SingerSeed::clear();
        MixSingerLibrary::setLibrary(MixSingerLibrary(QStringLiteral("7")));
    }

    void TearDown() override
    {
        list.reset();
        SingerSeed::clear();
        MixSingerLibrary::reset();
    }

    // A seed whose picture is one colour.
    static void seed(qint64 code, const QString &name, const QStringList &tags = {},
        bool shown = true, bool mixable = true, const QColor &colour = Qt::red)
    {
        auto registered = SingerSeed::regist({{"id", code}, {"name", name},
            {"style", QJsonArray::fromStringList(tags)}, {"is_show", shown}, {"is_mix", mixable}});
        registered->setHead(picture(colour));
    }

    static void router(
        qint64 id, const QString &name, const QList<qint64> &codes, bool shown = true)
    {
        QJsonArray seedList;
        for (qint64 code : codes)
            seedList.append(code);
        SingerSeed::registRouter(
            {{"id", id}, {"router_name", name}, {"is_show", shown}, {"seed_list", seedList}});
    }

    static QImage picture(const QColor &colour)
    {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    }

    // The list shown at 400 by height and laid out.
    void showList(int height = 500)
    {
        list = std::make_unique<VoiceSeedListWidget>();
        list->resize(400, height);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }

    QList<qint64> rowCodes() const
    {
        QList<qint64> codes;
        for (VoiceSeedListItemWidget *row : list->items())
            codes.append(row->getSeedCode());
        return codes;
    }

    TempHome home;
    std::unique_ptr<VoiceSeedListWidget> list;
};

} // namespace voiceseed_test
