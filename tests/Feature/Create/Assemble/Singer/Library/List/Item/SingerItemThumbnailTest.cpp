#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "Component/Plugin/Singer/SingerFetchFixture.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListWidget.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerListArea.h"
#include "Feature/Create/Assemble/Singer/Library/RIRSingerLibModel.h"
#include "support/QtWaiters.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// A point of the head picture that shows the thumbnail's ground, clear of the figure, the
// badge, the darkened left edge and the rounded corners.
const QPoint kGroundProbe(192, 40);

using SingerItemThumbnailTest = SingerFetchFixture;

TEST_F(SingerItemThumbnailTest, ASlowThumbnailRepaintsOnlyItsSinger)
{
    ASSERT_EQ(postControl("/__standin/singer/thumbnail",
                  R"({"name": "official_102.png", "delayMs": 2500})"),
        200);
    QWidget container;
    auto *layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    container.resize(214, 900);
    container.show();
    RIRSingerLibModel model(&container);
    ASSERT_NE(model.listWidget(), nullptr);
    SingerItemListContent *officials = model.listWidget()->listArea()->officialSingerContent();

    SingerNotificationRecorder recorder;
    ASSERT_EQ(runQueue().code, 0);
    ASSERT_TRUE(waitForPictures(recorder, kPictureCount - 1));
    ASSERT_TRUE(OfficialSinger::getSinger(102)->head().isNull()) << "the slow one came early";

    QHash<qint64, BaseSingerItem *> items;
    for (BaseSingerItem *item : officials->singerItemList())
        items.insert(item->singer()->id(), item);
    ASSERT_EQ(items.keys().size(), 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
    QCoreApplication::processEvents();

    // Aurora Vale's ground; Basil Thorne's card shows its own ground where the picture will be.
    EXPECT_EQ(items[101]->grab().toImage().pixelColor(kGroundProbe), QColor(0xE8, 0x6A, 0x5C));
    EXPECT_EQ(items[102]->grab().toImage().pixelColor(kGroundProbe), QColor(32, 34, 38));

    PaintCounter aurora(items[101]);
    PaintCounter cedar(items[103]);
    PaintCounter basil(items[102]);
    ASSERT_TRUE(waitForPictures(recorder, kPictureCount));
    ASSERT_TRUE(qovtest::waitUntil([&] { return basil.count > 0; }));
    QCoreApplication::processEvents();

    EXPECT_EQ(items[102]->grab().toImage().pixelColor(kGroundProbe), QColor(0x3C, 0x7D, 0xB8));
    EXPECT_EQ(aurora.count, 0);
    EXPECT_EQ(cedar.count, 0);
}

} // namespace
