#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedMimeData.h"
#include "VoiceSeedListFixture.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"

namespace voiceseed_test {
namespace {

constexpr qint64 kBigCode = (qint64(1) << 40) + 5;

// Router 5 lists seeds 1 and a code above 2^32; router 7 seed 3.
class VoiceSeedListItemWidgetTest : public VoiceSeedListFixture
{
protected:
    void SetUp() override
    {
        VoiceSeedListFixture::SetUp();
        seed(1, "One");
        seed(kBigCode, "Big");
        seed(3, "Three");
        router(5, "Five", {kBigCode, 1});
        router(7, "Seven", {3});
        showList();
        list->syncSingerMixInfo(5, false);
        row = list->itemOf(kBigCode);
        ASSERT_NE(row, nullptr);
        // Rows show, and are laid out, once the event loop runs.
        ASSERT_TRUE(qovtest::waitUntil([this] { return row->isVisible(); }));
        QCoreApplication::processEvents();
    }

    // Elsewhere a drag runs until a real button is let go.
    static bool dragsReturnAtOnce()
    {
        return QGuiApplication::platformName() == QLatin1String("offscreen");
    }

    void press(const QPointF &pos)
    {
        qovtest::sendMouse(row, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    }
    void moveTo(const QPointF &pos)
    {
        qovtest::sendMouse(row, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
    }
    void doubleClick(const QPointF &pos)
    {
        press(pos);
        qovtest::sendMouse(row, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
        qovtest::sendMouse(row, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
        qovtest::sendMouse(row, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }
    QPoint likeCentre() const
    {
        const auto *frame = row->findChild<QFrame *>(QStringLiteral("likeBtnFrame"));
        return frame->mapTo(row, frame->rect().center());
    }

    QPointer<VoiceSeedListItemWidget> row;
};

// The drag waits for the first move past the start distance; a press alone starts nothing,
// so the second press of a double click still arrives.
TEST_F(VoiceSeedListItemWidgetTest, ADragStartsOnTheFirstMovePastTheStartDistance)
{
    if (!dragsReturnAtOnce())
        GTEST_SKIP() << "drags return at once only offscreen";
    QSignalSpy dragging(list.get(), &VoiceSeedListWidget::seedDragging);
    const int distance = QApplication::startDragDistance();

    press(QPointF(30, 20));
    moveTo(QPointF(30 + distance - 1, 20));
    EXPECT_EQ(dragging.count(), 0);

    moveTo(QPointF(30 + distance, 20));
    ASSERT_EQ(dragging.count(), 2);
    EXPECT_TRUE(dragging.at(0).at(0).toBool());
    EXPECT_FALSE(dragging.at(1).at(0).toBool());
    // The drag object lives until the event loop runs again.
    QDrag *drag = row->findChild<QDrag *>();
    ASSERT_NE(drag, nullptr);
    const QByteArray bytes = drag->mimeData()->data(QString::fromLatin1(kVoiceSeedMimeFormat));
    EXPECT_EQ(bytes.toHex(),
        QByteArray("0000010000000005"
                   "0000000000000005"));
    EXPECT_EQ(drag->hotSpot(), QPoint(30, 20));
    EXPECT_FALSE(drag->dragCursor(Qt::MoveAction).isNull());
    EXPECT_FALSE(drag->dragCursor(Qt::IgnoreAction).isNull());

    // One drag per press.
    moveTo(QPointF(30 + 2 * distance, 20));
    EXPECT_EQ(dragging.count(), 2);
    const QPointer<QDrag> done(drag);
    EXPECT_TRUE(qovtest::waitUntil([&] { return done.isNull(); }));
}

TEST_F(VoiceSeedListItemWidgetTest, ADoubleClickReportsOnceAndDragsNothing)
{
    QSignalSpy dragging(list.get(), &VoiceSeedListWidget::seedDragging);
    QSignalSpy clicks(row.data(), &VoiceSeedListItemWidget::voiceSeedDblClk);

    doubleClick(QPointF(30, 20));

    EXPECT_EQ(dragging.count(), 0);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toLongLong(), kBigCode);
}

TEST_F(VoiceSeedListItemWidgetTest, AMaskedRowNeitherDragsNorReportsButTogglesItsFavourite)
{
    if (!dragsReturnAtOnce())
        GTEST_SKIP() << "drags return at once only offscreen";
    list->handleRecipeSeedsAdded({kBigCode});
    ASSERT_TRUE(row->isMaskOn());
    auto *mask = row->findChild<QWidget *>(QStringLiteral("maskWid"));
    ASSERT_TRUE(mask->isVisible());
    EXPECT_EQ(mask->geometry(), row->rect());
    QSignalSpy dragging(list.get(), &VoiceSeedListWidget::seedDragging);
    QSignalSpy clicks(list.get(), &VoiceSeedListWidget::voiceSeedDblClk);

    // Events go where the pointer would send them: to the mask over the row.
    const QPoint inside(30, 20);
    qovtest::sendMouse(mask, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    qovtest::sendMouse(
        mask, QEvent::MouseMove, inside + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
    qovtest::sendMouse(mask, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    qovtest::sendMouse(mask, QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(dragging.count(), 0);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(MixSingerLibrary::library()->isCollected(kBigCode));

    qovtest::sendMouse(
        mask, QEvent::MouseButtonPress, likeCentre(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(row->findChild<QPushButton *>(QStringLiteral("rightBtn"))->isChecked());
    EXPECT_TRUE(MixSingerLibrary::library()->isCollected(kBigCode));

    // Unmasked, the same row drags again.
    list->handleRecipeSeedsRemoved({kBigCode});
    press(inside);
    moveTo(inside + QPoint(40, 0));
    EXPECT_EQ(dragging.count(), 2);
}

TEST_F(VoiceSeedListItemWidgetTest, TheMaskFollowsTheRowsSize)
{
    row->setSeedMask(true);
    row->setFixedWidth(row->width() - 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(row->findChild<QWidget *>(QStringLiteral("maskWid"))->geometry(), row->rect());
}

// A drop can add the first seed of a mix from another router, which lists that router while
// the drag is still running in the row: the row goes once its drag is over.
TEST_F(VoiceSeedListItemWidgetTest, ARowRemovedDuringItsDragGoesAfterIt)
{
    if (!dragsReturnAtOnce())
        GTEST_SKIP() << "drags return at once only offscreen";
    QSignalSpy dragging(list.get(), &VoiceSeedListWidget::seedDragging);
    QObject::connect(list.get(), &VoiceSeedListWidget::seedDragging, list.get(), [this](bool on) {
        if (!on)
            return;
        list->syncSingerMixInfo(7, false);
        // Its drag still runs inside it.
        EXPECT_FALSE(row.isNull());
        EXPECT_FALSE(row->isVisible());
    });

    press(QPointF(30, 20));
    moveTo(QPointF(80, 20));

    ASSERT_EQ(dragging.count(), 2);
    EXPECT_FALSE(dragging.at(1).at(0).toBool());
    EXPECT_EQ(rowCodes(), (QList<qint64> {3}));
    EXPECT_TRUE(qovtest::waitUntil([this] { return row.isNull(); }));
}

TEST_F(VoiceSeedListItemWidgetTest, FocusOnARowTakesEditingActionsAway)
{
    ActionFocus::instance()->grabFocus(ActionFocus::Note);
    // Sent directly: without a window manager the window may never become active.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(row, &focusIn);
    EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::None);
}

TEST(VoiceSeedTagLine, JoinsTagsWithHashes)
{
    struct Case
    {
        QStringList tags;
        QString line;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, "#a #b #c"},
        {{"x"}, "#x"},
        {{}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VoiceSeedListItemWidget::tagLine(c.tags), c.line) << c.line.toStdString();
}

} // namespace
} // namespace voiceseed_test
