/*
 * Exercises the menu's lifetime, look and mouse handling on real popups. The plain tests build a
 * menu, open or inspect it, and compare its flags, attributes and generated style sheet with
 * expected values. The fixture adds a window with two buttons and sends presses through the open
 * menu's own window, so that closing and the replay attribute can be checked together. One test
 * swaps the application-wide style, which later tests in the process share, so it ends by setting
 * a style of the original name again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <memory>

#include "Base/UIKit/Menu/CommonMenu.h"

namespace {

// Deletion asked for with deleteLater() normally waits until control returns to the event loop.
// Delivering the pending events by hand makes it happen at once; the null receiver stands for
// every object of this thread.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Replaces a single metric and leaves the others to the base style, which QProxyStyle takes over
// and deletes with itself.
class IndicatorWidthStyle : public QProxyStyle
{
public:
    IndicatorWidthStyle(QStyle *base, int width)
        : QProxyStyle(base)
        , m_width(width)
    { }

    int pixelMetric(
        PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_IndicatorWidth)
            return m_width;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_width;
};

} // namespace

TEST(CommonMenuTest, AParentlessMenuIsGoneAfterItClosesAParentedOneIsNot)
{
    QWidget parent;
    QPointer<CommonMenu> parentless = new CommonMenu();
    QPointer<CommonMenu> parented = new CommonMenu(&parent);
    // Both menus go through the same open and close, so only the parent can account for the
    // different outcome.
    for (CommonMenu *menu : {parentless.data(), parented.data()}) {
        menu->addAction(QStringLiteral("Cut"));
        menu->popup(QPoint(50, 50));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        menu->close();
    }
    flushDeferredDeletes();
    EXPECT_TRUE(parentless.isNull());
    EXPECT_FALSE(parented.isNull());
}

TEST(CommonMenuTest, TakesTheKitLook)
{
    QWidget parent;
    CommonMenu menu(QStringLiteral("Edit"), &parent);
    EXPECT_EQ(menu.title(), QStringLiteral("Edit"));
    EXPECT_TRUE(menu.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(menu.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_TRUE(menu.testAttribute(Qt::WA_TranslucentBackground));
    // This menu lives on the stack, so deletion on close would destroy it a second time.
    EXPECT_FALSE(menu.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(menu.styleSheet(), CommonMenu::generateStyleSheet());
    EXPECT_EQ(menu.cursor().shape(), Qt::BitmapCursor);

    // Any QMenu can be given the same look.
    QMenu plain;
    // A QMenu has window flags of its own. Comparing with the flags taken beforehand shows that
    // the two hints are added and nothing else changes.
    const Qt::WindowFlags before = plain.windowFlags();
    CommonMenu::initStyleOnMenu(&plain);
    EXPECT_EQ(plain.windowFlags(), before | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    EXPECT_EQ(plain.styleSheet(), CommonMenu::generateStyleSheet());
}

TEST(CommonMenuTest, StyleSheetRules)
{
    const QString sheet = CommonMenu::generateStyleSheet();
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("QMenu{background-color: rgba(26, 27, 31, 1);")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("QMenu::item:selected{background-color: #9087F6;")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("url(:/res/Base/UIKit/Menu/menu_right_arrow.svg)")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("%1")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("%2")));
    // The images the sheet names are compiled in.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/res/Base/UIKit/Menu/menu_right_arrow.svg")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/res/Base/UIKit/Menu/menu_check_indicator.svg")));
}

TEST(CommonMenuTest, IndicatorMarginsFollowTheStyleMetric)
{
    // The name is read before the first swap because setStyle() deletes the style it replaces.
    // Each base, and the style set at the end, is then created afresh from that name.
    const QString styleName = QApplication::style()->name();
    // Pairs of the width the style reports and the margin the sheet must then contain: 16 gives
    // 9px, 13 gives 7px.
    const struct
    {
        int metric;
        int margin;
    } cases[] = {{16, 9}, {13, 7}};
    for (const auto &c : cases) {
        QApplication::setStyle(new IndicatorWidthStyle(QStyleFactory::create(styleName), c.metric));
        const QString sheet = CommonMenu::generateStyleSheet();
        // arg() fills every %1, so the one margin reaches both sides: for a metric of 13, left and
        // right both read 7px.
        const QString checked
            = QStringLiteral("QMenu::indicator:checked{image: "
                             "url(:/res/Base/UIKit/Menu/menu_check_indicator.svg);"
                             "margin-left: %1px;margin-right: %1px;width: 12px;}")
                  .arg(c.margin);
        const QString unchecked = QStringLiteral(
            "QMenu::indicator:unchecked{margin-left: %1px;margin-right: %1px;width: 12px;}")
                                      .arg(c.margin);
        EXPECT_TRUE(sheet.contains(checked)) << c.metric;
        EXPECT_TRUE(sheet.contains(unchecked)) << c.metric;
    }
    QApplication::setStyle(QStyleFactory::create(styleName));
}

class CommonMenuNoReplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(100, 100, 400, 300);
        m_opener = new QPushButton(QStringLiteral("open"), m_window.get());
        m_opener->setGeometry(10, 10, 80, 30);
        m_other = new QPushButton(QStringLiteral("other"), m_window.get());
        m_other->setGeometry(200, 220, 80, 30);
        // Counts pressed rather than clicked, so a replayed press would show up even without its
        // release.
        QObject::connect(m_opener, &QPushButton::pressed, [this] { ++m_openerPresses; });
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // A press through the window system, as the user's would come: while the menu is open
    // it goes to the menu, wherever it lands.
    void pressOn(CommonMenu &menu, QWidget *target)
    {
        // The point goes from the target to global and then to the menu window's coordinates,
        // since that window receives the event. It may lie outside the menu, even at negative
        // coordinates.
        const QPoint global = target->mapToGlobal(target->rect().center());
        QWindow *window = menu.windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
    }

    std::unique_ptr<QWidget> m_window;
    QPushButton *m_opener = nullptr;
    QPushButton *m_other = nullptr;
    int m_openerPresses = 0;
};

TEST_F(CommonMenuNoReplayTest, APressOnTheOpenerOnlyClosesTheMenu)
{
    CommonMenu menu(m_window.get());
    menu.addAction(QStringLiteral("Copy"));
    menu.setNoReplayForWidget(m_opener);
    // This corner is right of and below the opener, which spans 10 to 89 by 10 to 39 in the
    // window.
    menu.popup(m_window->mapToGlobal(QPoint(120, 60)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

    pressOn(menu, m_opener);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(menu.testAttribute(Qt::WA_NoMouseReplay));
    EXPECT_EQ(m_openerPresses, 0);
}

TEST_F(CommonMenuNoReplayTest, APressElsewhereClosesTheMenuAndMayBeReplayed)
{
    CommonMenu menu(m_window.get());
    menu.addAction(QStringLiteral("Copy"));
    menu.setNoReplayForWidget(m_opener);
    // The order matters: the press on the opener comes first, so the final check shows that the
    // attribute does not stick from that round to the next.
    for (QWidget *target : {static_cast<QWidget *>(m_opener), static_cast<QWidget *>(m_other)}) {
        menu.popup(m_window->mapToGlobal(QPoint(120, 60)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        pressOn(menu, target);
        EXPECT_FALSE(menu.isVisible());
    }
    // The same menu opened again: a press away from the opener is replayed as usual.
    EXPECT_FALSE(menu.testAttribute(Qt::WA_NoMouseReplay));
}
