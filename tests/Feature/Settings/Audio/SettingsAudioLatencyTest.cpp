// The latency field: what leaving it commits to the engine and stores, and the first click
// that selects the whole number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QTest>

#include "Base/UIKit/LineEdit/BaseLineEdit.h"
#include "Component/Plugin/Settings/SettingsTestFiles.h"
#include "Feature/Settings/Audio/SettingsAudioPageFixture.h"

namespace audiopage_test {
namespace {

class SettingsAudioLatencyTest : public SettingsAudioPageFixture
{
protected:
    // The base sets the engine's delay to 50 before the page is built, and that is the number the
    // field starts with.
    void SetUp() override
    {
        SettingsAudioPageFixture::SetUp();
        makePage();
        edit = part<BaseLineEdit>("delayCompEdit");
    }

    // Sends the focus-out event straight to the edit, so the commit runs even when the page is not
    // shown. The real keyboard focus does not move.
    void leaveField()
    {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(edit, &out);
    }

    // Belongs to the page and goes with it in the base's TearDown().
    BaseLineEdit *edit = nullptr;
};

TEST_F(SettingsAudioLatencyTest, LeavingTheFieldCommitsTheClampedValue)
{
    EXPECT_EQ(edit->text(), "50");
    // An empty field commits 50, not the last value: the row before it committed 3000. Leading
    // zeros go as well, so "0120" becomes 120.
    const struct
    {
        const char *typed;
        int committed;
    } cases[] = {{"4000", 3000}, {"", 50}, {"0", 0}, {"2999", 2999}, {"0120", 120}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        edit->setText(c.typed);
        leaveField();
        EXPECT_EQ(edit->text(), QString::number(c.committed));
        // Neighbouring rows commit different numbers, so a call left over from the row before
        // would not match.
        const std::optional<FakeEngine::Call> call
            = FakeEngine::lastCall("setFixedRecordDelayTime");
        ASSERT_TRUE(call);
        EXPECT_EQ(call->args.first().toInt(), c.committed);
        EXPECT_EQ(settingstest::stored("Audio", "LatencyCompensation").toInt(), c.committed);
    }
}

TEST_F(SettingsAudioLatencyTest, TheFieldTakesOnlyUpToFourDigits)
{
    edit->clear();
    // The letter and the dash are refused, 1 to 4 fill the field, and 5, 6 and 7 no longer fit.
    QTest::keyClicks(edit, "12a-34567");
    EXPECT_EQ(edit->text(), "1234");
}

TEST_F(SettingsAudioLatencyTest, TheFirstClickSelectsAllAndTheSecondPlacesTheCursor)
{
    m_page->resize(600, 700);
    m_page->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
    edit->setText("1234");
    const QPoint inside(edit->width() / 2, edit->height() / 2);

    // The second round shows that select-all works again after the field was left, not just on the
    // very first click.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTest::mouseClick(edit, Qt::LeftButton, {}, inside);
        EXPECT_EQ(edit->selectedText(), "1234");
        QTest::mouseClick(edit, Qt::LeftButton, {}, inside);
        EXPECT_TRUE(edit->selectedText().isEmpty());
        // Leaving the field arms the select-all click again.
        leaveField();
    }

    // A press on the frame around the number selects it and gives the edit the focus.
    edit->clearFocus();
    // The point lies near the frame's corner, so the click lands on the frame and has to be passed
    // on to the edit.
    auto *frame = part<QFrame>("delayCompWid");
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "1234");
}

} // namespace
} // namespace audiopage_test
