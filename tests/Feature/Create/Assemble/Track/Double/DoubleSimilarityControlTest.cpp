// The Double dialog's similarity field: typed texts, drags and what it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "Feature/Create/Assemble/Track/DoubleSimilarityControl.h"
#include "support/PointerEvents.h"

namespace {

// Tests the field through the input a user gives it: type() goes through the inline editor and
// drag() sends a press, one move and a release, after which the tests compare the number from
// value() with the shown text. The parent widget owns the field, so destroying m_parent ends both
// and m_field is never deleted by hand. Positions are local to the 200 by 34 field, which puts
// (100, 17) at its centre.
class DoubleSimilarityControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(220, 60);
        m_field = new DoubleSimilarityControl(m_parent.get());
        m_field->setGeometry(10, 10, 200, 34);
        m_parent->show();
    }

    // Opens the editor with a double click, types the text over the selection, presses Return.
    void type(const QString &text)
    {
        // The editor of an earlier edit goes first, so findChild sees only the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseDClick(m_field, Qt::LeftButton, Qt::NoModifier, QPoint(100, 17));
        auto *editor = m_field->findChild<QLineEdit *>();
        // A failed assertion here leaves only type(); the calling test goes on to its own checks.
        ASSERT_TRUE(editor);
        // The whole text has to be selected for the keys to replace it: with "90%" selected,
        // typing "85" leaves "85" in the editor.
        EXPECT_EQ(editor->selectedText().toStdString(), m_field->text().toStdString());
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    void drag(const QPointF &offset)
    {
        const QPointF start(100, 17);
        qovtest::sendMouse(
            m_field, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // A move has no button that caused it, so the held left button is passed only as button
        // state.
        qovtest::sendMouse(
            m_field, QEvent::MouseMove, start + offset, Qt::NoButton, Qt::LeftButton);
        qovtest::sendMouse(
            m_field, QEvent::MouseButtonRelease, start + offset, Qt::LeftButton, Qt::NoButton);
    }

    std::unique_ptr<QWidget> m_parent;
    DoubleSimilarityControl *m_field = nullptr;
};

TEST_F(DoubleSimilarityControlTest, StartsAtNinetyPercentInTheTabularBoldFont)
{
    EXPECT_EQ(m_field->value(), 90);
    EXPECT_EQ(m_field->text().toStdString(), "90%");
    EXPECT_EQ(m_field->font().pixelSize(), 24);
    EXPECT_EQ(m_field->font().weight(), QFont::Bold);
    EXPECT_EQ(m_field->toolTip(), QString());
}

TEST_F(DoubleSimilarityControlTest, TypedNumbersAreClampedToSeventyToNinetyFive)
{
    const struct
    {
        const char *typed;
        int value;
    } cases[] = {{"85", 85}, {"120", 95}, {"50", 70}, {"95", 95}, {"70", 70}};
    // Cases run on the same field, so the order matters. 95 is typed while the field is at 70 and
    // 70 while it is at 95, so an ignored entry would show.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        EXPECT_EQ(m_field->value(), c.value);
        EXPECT_EQ(m_field->text().toStdString(), std::to_string(c.value) + "%");
    }
}

TEST_F(DoubleSimilarityControlTest, TextsThatAreNoNumberGiveNinety)
{
    const struct
    {
        const char *text;
        int value;
    } cases[] = {{"85%", 85}, {"85.9", 85}, {"1e9", 95}, {"-1e9", 70}, {"", 90}, {"abc", 90},
        {"%", 90}, {"80%%", 90}, {"nan", 90}};
    // One trailing percent sign is accepted and fractions are cut, so 85.9 gives 85. Numbers out
    // of range are clamped, while text that is no number falls back to 90 rather than to a limit.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(m_field->StringtoValue(c.text), c.value);
    }
}

TEST_F(DoubleSimilarityControlTest, SeventeenPixelsSideways_MakeOnePercent_ClampedAtTheEnds)
{
    const struct
    {
        QPointF offset;
        int value;
    } cases[] = {
        {{17, 0}, 91},
        {{8, 0}, 90}, // 90.48
        {{-17, 0}, 89},
        {{0, 400}, 90}, // vertical movement counts for nothing
        {{2000, 0}, 95},
        {{-2000, 0}, 70},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset.x() + c.offset.y() * 1000);
        // A drag counts from the current value, so each case has to start at 90 again; otherwise
        // the 8 pixel drag would begin at the 91 left by the first.
        m_field->setValue(90);
        m_field->updateText();
        drag(c.offset);
        EXPECT_EQ(m_field->value(), c.value);
        EXPECT_EQ(m_field->text().toStdString(), std::to_string(c.value) + "%");
    }
}

TEST_F(DoubleSimilarityControlTest, HoverAndDragShowTheHorizontalResizeCursor)
{
    qovtest::sendEnter(m_field, QPointF(100, 17));
    EXPECT_EQ(m_field->cursor().shape(), Qt::SizeHorCursor);
    qovtest::sendMouse(
        m_field, QEvent::MouseButtonPress, QPointF(100, 17), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(m_field->cursor().shape(), Qt::SizeHorCursor);
    qovtest::sendMouse(
        m_field, QEvent::MouseButtonRelease, QPointF(100, 17), Qt::LeftButton, Qt::NoButton);
}

} // namespace
