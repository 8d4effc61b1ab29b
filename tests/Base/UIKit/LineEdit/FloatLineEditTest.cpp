/*
 * Checks the small window that edits one text in place and then deletes itself. Return, Enter or a
 * loss of focus closes it and reports the text if it changed, Escape closes it without a report,
 * and its own context menu leaves it open. The tests open the edit through the fixture, drive it
 * with keys or focus, and read the outcome from a signal spy that outlives it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "Base/UIKit/LineEdit/FloatLineEdit.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "support/QtWaiters.h"

namespace {

class FloatLineEditTest : public ::testing::Test
{
protected:
    // Opened as callers open it over a label.
    void open(const QString &text)
    {
        // Has no parent and deletes itself on close, so it is held by a QPointer, which turns null
        // at that moment.
        m_edit = new FloatLineEdit(text, nullptr);
        // The spy keeps what it recorded after its sender is gone, so reports can still be counted
        // once the edit is deleted.
        m_spy = std::make_unique<QSignalSpy>(
            m_edit.data(), &FloatLineEdit::editingFinishedWithResult);
        m_edit->setGeometry(200, 200, 80, 24);
        m_edit->show();
        m_edit->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_edit));
        m_edit->setFocus();
        // With everything selected the first key replaces the old text: typing 121 gives 121, not
        // 120121.
        m_edit->selectAll();
        ASSERT_TRUE(m_edit->hasFocus());
    }

    // Delivers pending deferred deletes first, so true means the edit was closed and destroyed,
    // not merely hidden.
    bool editGone()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_edit.isNull();
    }

    // Does nothing when the edit has already deleted itself, as the pointer is null by then.
    void TearDown() override { delete m_edit.data(); }

    QPointer<FloatLineEdit> m_edit;
    std::unique_ptr<QSignalSpy> m_spy;
};

} // namespace

TEST_F(FloatLineEditTest, IsAFramelessToolWindowThatDeletesItselfOnClose)
{
    open(QStringLiteral("120"));
    EXPECT_TRUE(m_edit->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(m_edit->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(m_edit->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_TRUE(m_edit->testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(FloatLineEditTest, KeysCloseAndReportOnlyARealChange)
{
    // An empty typed text leaves 120 in place, so Return has nothing to report; Escape drops even
    // a changed text.
    const struct
    {
        const char *typed;
        Qt::Key key;
        bool reports;
        const char *result;
    } cases[] = {
        {"", Qt::Key_Return, false, ""},
        {"121", Qt::Key_Return, true, "121"},
        {"121", Qt::Key_Enter, true, "121"},
        {"121", Qt::Key_Escape, false, ""},
        {"", Qt::Key_Escape, false, ""},
    };
    for (const auto &c : cases) {
        open(QStringLiteral("120"));
        QTest::keyClicks(m_edit, QString::fromLatin1(c.typed));
        QTest::keyClick(m_edit, c.key);
        ASSERT_TRUE(editGone()) << c.typed << " " << c.key;
        // Closing also takes the focus away; still one report at most.
        ASSERT_EQ(m_spy->count(), c.reports ? 1 : 0) << c.typed << " " << c.key;
        if (c.reports) {
            EXPECT_EQ(m_spy->at(0).at(0).toString(), QString::fromLatin1(c.result));
        }
    }
}

TEST_F(FloatLineEditTest, FocusElsewhereReportsTheNewTextThenCloses)
{
    QWidget elsewhere;
    elsewhere.setGeometry(400, 400, 100, 100);
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));

    open(QStringLiteral("120"));
    QTest::keyClicks(m_edit, QStringLiteral("Bass"));
    // Filled in while the edit is being destroyed: 1 proves that the report came before the
    // deletion, and -1 would mean the handler never ran.
    int reportsWhenClosed = -1;
    QObject::connect(m_edit, &QObject::destroyed, [&] { reportsWhenClosed = m_spy->count(); });
    elsewhere.activateWindow();
    elsewhere.setFocus();
    ASSERT_TRUE(qovtest::waitUntil([&] { return editGone(); }));
    ASSERT_EQ(m_spy->count(), 1);
    EXPECT_EQ(m_spy->at(0).at(0).toString(), QStringLiteral("Bass"));
    EXPECT_EQ(reportsWhenClosed, 1);
}

TEST_F(FloatLineEditTest, FocusElsewhereWithoutAChangeClosesSilently)
{
    QWidget elsewhere;
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    elsewhere.show();
    open(QStringLiteral("120"));
    elsewhere.activateWindow();
    elsewhere.setFocus();
    ASSERT_TRUE(qovtest::waitUntil([&] { return editGone(); }));
    EXPECT_EQ(m_spy->count(), 0);
}

TEST_F(FloatLineEditTest, ItsOwnContextMenuDoesNotCloseIt)
{
    open(QStringLiteral("120"));
    QTest::keyClicks(m_edit, QStringLiteral("1"));
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(5, 5), m_edit->mapToGlobal(QPoint(5, 5)));
    // Opening a popup takes the focus from the edit. That loss must neither close it nor report,
    // although the text has already changed from 120 to 1.
    QCoreApplication::sendEvent(m_edit, &event);
    QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->parent(), m_edit.data());
    EXPECT_FALSE(editGone());
    EXPECT_TRUE(m_edit->isVisible());
    EXPECT_EQ(m_spy->count(), 0);
    menu->close();
    EXPECT_FALSE(editGone());
}

TEST_F(FloatLineEditTest, FontSizeGoesIntoTheFirstRule)
{
    open(QStringLiteral("120"));
    // Takes the text up to the first closing brace, without the brace itself, so the font size has
    // to be the rule's last declaration.
    auto firstRule = [this] { return m_edit->styleSheet().section(QLatin1Char('}'), 0, 0); };
    EXPECT_EQ(m_edit->fontSize(), 13);
    EXPECT_TRUE(firstRule().endsWith(QStringLiteral("font-size: 13px;")));
    m_edit->setFontSize(20);
    EXPECT_EQ(m_edit->fontSize(), 20);
    EXPECT_TRUE(firstRule().startsWith(QStringLiteral("QLineEdit{border: 1px solid #FFFFFF;")));
    EXPECT_TRUE(firstRule().endsWith(QStringLiteral("font-size: 20px;")));
    EXPECT_EQ(m_edit->font().pixelSize(), 20);
    // The context menu, a child of the edit, looks like every kit menu.
    EXPECT_TRUE(m_edit->styleSheet().endsWith(CommonMenu::generateStyleSheet()));
}
