/*
 * Checks how a Toggle changes state alone and inside a ToggleGroup, which unchecks the other
 * members when one is checked and can refuse to let the last one go off. The fixture puts two
 * toggles in one group, and a Recorder stores their checkedChange signals in a single log, so the
 * tests can compare the order across toggles. Tests clear that log after their setup steps. The
 * last tests cover the membership list itself.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

#include "Base/UIKit/Button/Toggle.h"
#include "Base/UIKit/Button/ToggleGroup.h"

namespace {

// Records "name:state" for every checkedChange of the watched toggles, in emission order.
class Recorder
{
public:
    // The toggle is also the context object, so the connection ends when the toggle is destroyed.
    void watch(Toggle *toggle, const QString &name)
    {
        QObject::connect(toggle, &Toggle::checkedChange, toggle,
            [this, name](bool checked) { m_log << name + (checked ? ":on" : ":off"); });
    }
    QStringList log() const { return m_log; }
    void clear() { m_log.clear(); }

private:
    QStringList m_log;
};

class ToggleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A joins before B, and the group works in that order, which the expected logs rely on.
        for (Toggle *t : {&m_a, &m_b}) {
            t->resize(20, 20);
            t->setToggleGroup(&m_group);
        }
        m_recorder.watch(&m_a, "A");
        m_recorder.watch(&m_b, "B");
    }

    static void press(Toggle *toggle) { QTest::mousePress(toggle, Qt::LeftButton, {}, {5, 5}); }

    // Declared first: the group outlives its toggles.
    ToggleGroup m_group;
    Toggle m_a;
    Toggle m_b;
    Recorder m_recorder;
};

TEST_F(ToggleTest, FlipsOnPressNotOnRelease)
{
    Toggle lone;
    QSignalSpy spy(&lone, &Toggle::checkedChange);
    QTest::mousePress(&lone, Qt::LeftButton, {}, {1, 1});
    EXPECT_TRUE(lone.isChecked());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    QTest::mouseRelease(&lone, Qt::LeftButton, {}, {1, 1});
    EXPECT_TRUE(lone.isChecked());
    EXPECT_EQ(spy.count(), 1);
    // A click is a press and a release, so it flips the toggle once, from on to off.
    QTest::mouseClick(&lone, Qt::LeftButton, {}, {1, 1});
    EXPECT_FALSE(lone.isChecked());
}

TEST_F(ToggleTest, GroupThatForbidsAllOff)
{
    m_group.setAllowAllOff(false);
    m_a.setChecked(true);
    m_recorder.clear();

    // A is the sole checked toggle, so the press is refused and emits nothing at all.
    press(&m_a);
    EXPECT_TRUE(m_a.isChecked());
    EXPECT_TRUE(m_recorder.log().isEmpty());

    press(&m_b);
    EXPECT_FALSE(m_a.isChecked());
    EXPECT_TRUE(m_b.isChecked());
    // The old toggle goes off before the new one reports on, so a listener may briefly see none
    // checked even in a group that forbids it.
    EXPECT_EQ(m_recorder.log(), (QStringList {"A:off", "B:on"}));

    // With another one checked, unchecking is allowed.
    m_a.setCheckedWithoutToggleGroup(true);
    m_recorder.clear();
    // A and B are both on here, because the call above bypassed the group. Switching B off still
    // leaves A checked, so the group permits it.
    m_b.setChecked(false);
    EXPECT_FALSE(m_b.isChecked());
    EXPECT_EQ(m_recorder.log(), (QStringList {"B:off"}));
}

TEST_F(ToggleTest, GroupThatAllowsAllOff)
{
    EXPECT_TRUE(m_group.allowAllOff());
    press(&m_a);
    press(&m_a);
    EXPECT_FALSE(m_a.isChecked());
    EXPECT_FALSE(m_b.isChecked());
    EXPECT_EQ(m_recorder.log(), (QStringList {"A:on", "A:off"}));
}

TEST_F(ToggleTest, CheckingUnchecksEveryOtherInListOrder)
{
    Toggle c;
    c.setToggleGroup(&m_group);
    m_recorder.watch(&c, "C");
    // Bypassing the group is how two members get checked at once; setChecked on B would have
    // switched A off.
    m_a.setCheckedWithoutToggleGroup(true);
    m_b.setCheckedWithoutToggleGroup(true);
    m_recorder.clear();

    c.setChecked(true);
    EXPECT_EQ(m_recorder.log(), (QStringList {"A:off", "B:off", "C:on"}));
    c.setToggleGroup(nullptr);
}

TEST_F(ToggleTest, SetCheckedWithoutGroupAlwaysEmits)
{
    m_a.setChecked(true);
    m_b.setCheckedWithoutToggleGroup(true);
    m_recorder.clear();

    // B is already on, yet this call emits again, whereas setChecked with an unchanged state below
    // emits nothing and leaves A checked.
    m_b.setCheckedWithoutToggleGroup(true);
    EXPECT_EQ(m_recorder.log(), (QStringList {"B:on"}));
    EXPECT_TRUE(m_a.isChecked());

    m_recorder.clear();
    m_b.setChecked(true);
    EXPECT_TRUE(m_recorder.log().isEmpty());
}

TEST_F(ToggleTest, SyncCheckedIsSilent)
{
    m_a.setChecked(true);
    m_recorder.clear();
    // syncChecked changes the state without a signal and without the group, so A and B end up
    // checked together.
    m_b.syncChecked(true);
    EXPECT_TRUE(m_b.isChecked());
    EXPECT_TRUE(m_a.isChecked());
    EXPECT_TRUE(m_recorder.log().isEmpty());
}

TEST_F(ToggleTest, MembershipFollowsTheToggle)
{
    ToggleGroup other;
    m_a.setChecked(true);
    // Moving to another group takes the toggle out of the old list and keeps its checked state.
    m_a.setToggleGroup(&other);
    EXPECT_EQ(m_group.toggles(), (QList<Toggle *> {&m_b}));
    EXPECT_EQ(other.toggles(), (QList<Toggle *> {&m_a}));
    EXPECT_TRUE(m_a.isChecked());

    // Now in different groups: checking B leaves A alone.
    m_b.setChecked(true);
    EXPECT_TRUE(m_a.isChecked());

    {
        // The toggle is destroyed at the end of this block while still a member, and its group
        // must drop it rather than keep a dangling pointer.
        auto temporary = std::make_unique<Toggle>();
        temporary->setToggleGroup(&other);
        EXPECT_EQ(other.toggles().size(), 2);
    }
    EXPECT_EQ(other.toggles(), (QList<Toggle *> {&m_a}));
    // The fixture's A outlives the local group, so it has to leave before that group is destroyed.
    m_a.setToggleGroup(nullptr);
    EXPECT_TRUE(other.toggles().isEmpty());
}

TEST(ToggleGroupTest, ListKeepsDuplicatesAndRemovesFirstOccurrence)
{
    ToggleGroup group;
    Toggle a;
    Toggle b;
    group.addToggle(&a);
    group.addToggle(&b);
    group.addToggle(&a);
    // The list was a, b, a. Removing the first match leaves b, a, so a toggle added twice stays a
    // member after one removal.
    group.removeToggle(&a);
    EXPECT_EQ(group.toggles(), (QList<Toggle *> {&b, &a}));
    Toggle absent;
    group.removeToggle(&absent);
    EXPECT_EQ(group.toggles().size(), 2);
}

} // namespace
