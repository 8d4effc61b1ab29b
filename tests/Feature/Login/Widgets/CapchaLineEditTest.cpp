// The code boxes: which keys they take, what reaches the window, and how they paint.
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "Feature/Login/Widgets/CapchaLineEdit.h"
#include "Feature/Login/Widgets/LoginInputCheck.h"
#include "support/ColourProbe.h"

namespace {

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Counts the keys that get past the code field to its window.
class KeyCountingWindow : public QWidget
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

class CapchaLineEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<KeyCountingWindow>();
        m_field = new CapchaLineEdit(m_window.get());
        m_field->setGeometry(0, 0, 300, 44);
    }

    void press(const std::initializer_list<Key> &keys)
    {
        for (const Key &k : keys)
            QTest::keyClick(m_field, k.key, k.modifiers);
    }

    std::unique_ptr<KeyCountingWindow> m_window;
    CapchaLineEdit *m_field = nullptr;
};

TEST_F(CapchaLineEditTest, KeysAndTheCodeTheyLeave)
{
    const auto B = Qt::Key_Backspace;
    const struct
    {
        const char *name;
        std::initializer_list<Key> keys;
        QString code;
    } cases[] = {
        {"fifth digit replaces the fourth",
            {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_3}, {Qt::Key_4}, {Qt::Key_5}}, "1235"},
        {"backspace after two", {{Qt::Key_1}, {Qt::Key_2}, {B}}, "1"},
        {"backspace on full", {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_3}, {Qt::Key_4}, {B}}, "123"},
        {"refill after backspace on full",
            {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_3}, {Qt::Key_4}, {B}, {Qt::Key_9}}, "1239"},
        {"two backspaces on full",
            {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_3}, {Qt::Key_4}, {B}, {B}, {Qt::Key_7}}, "127"},
        {"backspace to empty and on", {{Qt::Key_1}, {B}, {B}, {Qt::Key_6}}, "6"},
        {"digit with control held", {{Qt::Key_4, Qt::ControlModifier}}, "4"},
        {"keypad digit", {{Qt::Key_8, Qt::KeypadModifier}}, "8"},
        {"letters, arrows and paste",
            {{Qt::Key_1}, {Qt::Key_A}, {Qt::Key_Left}, {Qt::Key_Right},
                {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_2}},
            "12"},
    };
    for (const auto &c : cases) {
        m_field->clearTexts();
        press(c.keys);
        EXPECT_EQ(m_field->text(), c.code) << c.name;
    }
    EXPECT_EQ(m_window->keys, 0);
}

TEST_F(CapchaLineEditTest, EveryChangeReportsTheWholeTextEvenWhenEmpty)
{
    QSignalSpy changed(m_field, &CapchaLineEdit::textChanged);
    press({{Qt::Key_Backspace}});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "");
    press({{Qt::Key_3}, {Qt::Key_1}});
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(2).at(0).toString(), "31");
    m_field->clearTexts();
    ASSERT_EQ(changed.count(), 4);
    EXPECT_EQ(changed.at(3).at(0).toString(), "");
    // A letter is no change at all.
    press({{Qt::Key_Q}});
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(CapchaLineEditTest, ReturnIsReportedAndKeptFromTheWindow)
{
    QSignalSpy returned(m_field, &CapchaLineEdit::returnKeyPressed);
    // Three digits and Return: reported, but no code yet.
    press({{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_3}, {Qt::Key_Return}, {Qt::Key_Enter}});
    EXPECT_EQ(returned.count(), 2);
    EXPECT_EQ(m_field->text(), "123");
    EXPECT_FALSE(LoginInputCheck::isCapchaCode(m_field->text()));
    EXPECT_EQ(m_window->keys, 0);
    EXPECT_EQ(m_field->focusPolicy(), Qt::ClickFocus);
}

TEST_F(CapchaLineEditTest, FilledBoxesGetAWhiteBorder)
{
    press({{Qt::Key_1}});
    QImage image(m_field->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    m_field->render(&image);

    const int step = (m_field->width() - 14) / 4 + 4;
    // The middle of each box's top edge: the antialiased 1-pixel pen covers half of row 0.
    const QColor fill(0x29, 0x2C, 0x32);
    const QColor filledEdge = image.pixelColor(22, 0);
    const QColor emptyEdge = image.pixelColor(step + 22, 0);
    EXPECT_LE(qovtest::channelDistance(filledEdge, qovtest::over(Qt::white, 0.5, fill)), 24)
        << filledEdge.name().toStdString();
    EXPECT_LE(
        qovtest::channelDistance(emptyEdge, qovtest::over(QColor(0x34, 0x37, 0x40), 0.5, fill)), 24)
        << emptyEdge.name().toStdString();
    // Inside a box, and between two boxes.
    EXPECT_LE(qovtest::channelDistance(image.pixelColor(step + 10, 30), fill), 2);
    EXPECT_LE(
        qovtest::channelDistance(image.pixelColor(step - 10, 22), QColor(0x20, 0x22, 0x26)), 2);
}

} // namespace
