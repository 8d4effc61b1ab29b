#include <gtest/gtest.h>

#include <QScrollBar>

#include "Base/UIKit/Scroll/FakeScrollBar.h"
#include "support/LogCapture.h"

TEST(FakeScrollBarTest, MirrorsTheBarWithoutTakingItsInput)
{
    QScrollBar bar(Qt::Vertical);
    FakeScrollBar fake(&bar);
    EXPECT_EQ(fake.scrollBar(), &bar);
    EXPECT_EQ(fake.parentWidget(), nullptr);
    EXPECT_EQ(bar.contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(fake.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(FakeScrollBarTest, HandleSpanAlongTheTrack)
{
    const struct
    {
        int minimum, maximum, value;
        double track, start, end;
    } cases[] = {
        {0, 100, 50, 100, 25, 75}, {0, 100, 0, 100, 0, 50}, {0, 100, 100, 100, 50, 100},
        {0, 0, 0, 100, 0, 100}, // nothing to scroll: the handle fills the track
        {0, 300, 150, 200, 60, 140}, {0, 0, 0, 0, 0, 0}, // no track and nothing to scroll
    };
    for (const auto &c : cases) {
        QScrollBar bar;
        bar.setRange(c.minimum, c.maximum);
        bar.setValue(c.value);
        FakeScrollBar fake(&bar);
        EXPECT_DOUBLE_EQ(fake.min(c.track), c.start)
            << c.maximum << " " << c.value << " " << c.track;
        EXPECT_DOUBLE_EQ(fake.max(c.track), c.end) << c.maximum << " " << c.value << " " << c.track;
    }
}

TEST(FakeScrollBarTest, ANullBarIsReportedAndGivesNoHandle)
{
    LogCapture log;
    FakeScrollBar fake(nullptr);
    EXPECT_TRUE(log.contains("\"scrollBar\""));
    EXPECT_DOUBLE_EQ(fake.min(100), 0);
    EXPECT_DOUBLE_EQ(fake.max(100), 0);
}
