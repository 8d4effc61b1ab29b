/*
 * Checks the manager of the test switches and the switch set it hands out: default values, which
 * setters signal, how one set gives way to another, and which thread a set belongs to. Fixture
 * tests take a set from configs(), read or write it directly, swap it through resetConfigs() or
 * setConfigs(), and count the outcome with signal spies. A pointer taken before resetConfigs() is
 * dead afterwards, so tests ask again or watch it through a QPointer. Spies have to exist before
 * the calls they count.
 */
#include "Test/Unit/TestManager.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "Test/Unit/TestConfigs.h"

namespace {

// Runs the deletions that closed dialogs scheduled.
void flushDeferredDeletes()
{
    // A null receiver covers all objects, while the type filter leaves other posted events queued.
    // Without this call deleteLater() would wait for an event loop to come round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int openWindows()
{
    int count = 0;
    // Qt lists hidden top-level widgets as well, so only visible ones count as open.
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->isVisible() ? 1 : 0;
    return count;
}

// A manager of its own per test: the process-wide one is shared with the views under test.
class TestManagerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The dismissal comes first because it may schedule a deletion; flushed in the other
        // order, that dialog would live on into the next test.
        m_manager.dismissUnitTestDialog();
        flushDeferredDeletes();
    }

    TestManager m_manager;
};

} // namespace

TEST_F(TestManagerTest, ANewSetHasTheDefaultsAndStaysTheSame)
{
    TestConfigs *configs = m_manager.configs();
    ASSERT_NE(configs, nullptr);
    EXPECT_TRUE(configs->antiAliasing());
    EXPECT_TRUE(configs->animation());
    EXPECT_TRUE(configs->showPitch());
    EXPECT_TRUE(configs->showNote());
    EXPECT_TRUE(configs->showBack());
    EXPECT_TRUE(configs->mixAnimation());
    EXPECT_EQ(configs->mixAnimationTime(), 140);
    EXPECT_FALSE(configs->showSecOnTimeline());
    EXPECT_TRUE(configs->calculateWaveform());
    EXPECT_TRUE(configs->drawWaveform());
    // A second request returns the same pointer, so the set is kept and not built per call.
    EXPECT_EQ(m_manager.configs(), configs);
    // With no parent, QObject ownership never frees the set; its lifetime depends on an explicit
    // delete.
    EXPECT_EQ(configs->parent(), nullptr);
}

TEST_F(TestManagerTest, EverySetterWritesItsOwnSwitch)
{
    // Pairs a setter with its getter as member pointers, so a row added to the table is checked
    // against all the others without further code.
    struct BoolSwitch
    {
        const char *name;
        void (TestConfigs::*set)(bool);
        bool (TestConfigs::*get)() const;
        bool defaultValue;
    };
    const BoolSwitch switches[] = {
        {"antiAliasing", &TestConfigs::setAntiAliasing, &TestConfigs::antiAliasing, true},
        {"animation", &TestConfigs::setAnimation, &TestConfigs::animation, true},
        {"showPitch", &TestConfigs::setShowPitch, &TestConfigs::showPitch, true},
        {"showNote", &TestConfigs::setShowNote, &TestConfigs::showNote, true},
        {"showBack", &TestConfigs::setShowBack, &TestConfigs::showBack, true},
        {"mixAnimation", &TestConfigs::setMixAnimation, &TestConfigs::mixAnimation, true},
        {"showSecOnTimeline", &TestConfigs::setShowSecOnTimeline, &TestConfigs::showSecOnTimeline,
            false},
        {"calculateWaveform", &TestConfigs::setCalculateWaveform, &TestConfigs::calculateWaveform,
            true},
        {"drawWaveform", &TestConfigs::setDrawWaveform, &TestConfigs::drawWaveform, true},
    };
    for (const BoolSwitch &changed : switches) {
        // A new set for each row keeps an earlier write from hiding or faking a later one.
        TestConfigs configs;
        (configs.*changed.set)(!changed.defaultValue);
        for (const BoolSwitch &other : switches) {
            // Rows are told apart by address, so exactly one getter expects the flipped value.
            // With showSecOnTimeline changed, that row expects true, while animation still expects
            // its default, also true.
            const bool expected = &other == &changed ? !other.defaultValue : other.defaultValue;
            EXPECT_EQ((configs.*other.get)(), expected)
                << "after setting " << changed.name << ", reading " << other.name;
        }
        EXPECT_EQ(configs.mixAnimationTime(), 140) << changed.name;
    }
    TestConfigs configs;
    // Negative times are stored as given, with no clamping to zero.
    configs.setMixAnimationTime(-5);
    EXPECT_EQ(configs.mixAnimationTime(), -5);
}

TEST_F(TestManagerTest, SignalsFollowTheirOwnRules)
{
    TestConfigs configs;
    QSignalSpy antiAliasing(&configs, &TestConfigs::antiAliasingChanged);
    QSignalSpy animation(&configs, &TestConfigs::animationChanged);
    QSignalSpy showSec(&configs, &TestConfigs::showSecOnTimelineChanged);

    // These two signal every call, also with the value they already hold.
    configs.setAntiAliasing(true);
    configs.setAnimation(true);
    EXPECT_EQ(antiAliasing.count(), 1);
    EXPECT_EQ(animation.count(), 1);

    // This one only on a change.
    configs.setShowSecOnTimeline(false);
    // False is already the default, so the first call changes nothing; the step to true counts 1,
    // and repeating true leaves it at 1.
    EXPECT_EQ(showSec.count(), 0);
    configs.setShowSecOnTimeline(true);
    EXPECT_EQ(showSec.count(), 1);
    configs.setShowSecOnTimeline(true);
    EXPECT_EQ(showSec.count(), 1);

    // The plain switches signal nothing.
    configs.setShowPitch(false);
    configs.setShowNote(false);
    configs.setMixAnimationTime(0);
    configs.setDrawWaveform(false);
    // The total is 1 + 1 + 1 from the calls above; a stray emission of one of these signals by a
    // plain switch would raise it.
    EXPECT_EQ(antiAliasing.count() + animation.count() + showSec.count(), 3);
}

TEST_F(TestManagerTest, ShowSecOnTimelineIsTheOneProperty)
{
    TestConfigs configs;
    const QMetaObject *meta = configs.metaObject();
    // propertyCount() includes inherited properties and propertyOffset() is the index of the first
    // one the class declares, so the difference is the class's own count.
    ASSERT_EQ(meta->propertyCount() - meta->propertyOffset(), 1);
    const QMetaProperty property = meta->property(meta->propertyOffset());
    EXPECT_STREQ(property.name(), "showSecOnTimeline");
    EXPECT_TRUE(property.isFinal());
    EXPECT_TRUE(property.hasNotifySignal());

    QSignalSpy showSec(&configs, &TestConfigs::showSecOnTimelineChanged);
    // setProperty() returns true only for a declared property; an unknown name would become a
    // dynamic property and return false.
    EXPECT_TRUE(configs.setProperty("showSecOnTimeline", true));
    EXPECT_TRUE(configs.showSecOnTimeline());
    EXPECT_EQ(configs.property("showSecOnTimeline"), QVariant(true));
    EXPECT_EQ(showSec.count(), 1);
}

TEST_F(TestManagerTest, ResetDeletesTheSetAtOnceAndTheNextIsAtTheDefaults)
{
    QSignalSpy configsChanged(&m_manager, &TestManager::configsChanged);
    // QPointer turns null when its object is destroyed, which lets the test see the deletion
    // without touching freed memory.
    QPointer<TestConfigs> old = m_manager.configs();
    old->setShowSecOnTimeline(true);
    old->setMixAnimationTime(0);
    old->setCalculateWaveform(false);
    int repaints = 0;
    QObject::connect(old.data(), &TestConfigs::animationChanged, [&repaints] { ++repaints; });

    m_manager.resetConfigs();
    // Null before any event is processed, so the reset deletes directly and does not go through
    // deleteLater().
    EXPECT_TRUE(old.isNull());

    TestConfigs *fresh = m_manager.configs();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->showSecOnTimeline());
    EXPECT_EQ(fresh->mixAnimationTime(), 140);
    EXPECT_TRUE(fresh->calculateWaveform());
    // Connections to the old set ended with it.
    fresh->setAnimation(false);
    EXPECT_EQ(repaints, 0);
    // A reset swaps the set without announcing it, so code that holds the old pointer gets no
    // signal and has to call configs() again.
    EXPECT_EQ(configsChanged.count(), 0);

    // Without a set, a reset leaves one at the defaults.
    TestManager empty;
    empty.resetConfigs();
    ASSERT_NE(empty.configs(), nullptr);
    EXPECT_EQ(empty.configs()->mixAnimationTime(), 140);
}

TEST_F(TestManagerTest, SetConfigsSignalsOnlyANewPointerAndKeepsThePrevious)
{
    QSignalSpy configsChanged(&m_manager, &TestManager::configsChanged);
    QPointer<TestConfigs> first = m_manager.configs();
    TestConfigs replacement;
    replacement.setShowNote(false);

    m_manager.setConfigs(&replacement);
    EXPECT_EQ(configsChanged.count(), 1);
    EXPECT_EQ(m_manager.configs(), &replacement);
    // Unlike resetConfigs(), setConfigs() leaves the replaced set alive.
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->parent(), nullptr);

    m_manager.setConfigs(&replacement);
    EXPECT_EQ(configsChanged.count(), 1);

    // Restored before replacement goes, and the first set is ours to free.
    m_manager.setConfigs(first);
    EXPECT_EQ(configsChanged.count(), 2);
}

TEST_F(TestManagerTest, ASetDeletedElsewhereIsReplacedByDefaults)
{
    auto *shortLived = new TestConfigs();
    shortLived->setShowPitch(false);
    m_manager.setConfigs(shortLived);
    // The manager gets no call about this deletion, yet the next configs() must not return the
    // dead pointer. showPitch was false in the old set, so reading true shows a new one.
    delete shortLived;
    TestConfigs *configs = m_manager.configs();
    ASSERT_NE(configs, nullptr);
    EXPECT_TRUE(configs->showPitch());
}

TEST_F(TestManagerTest, AnimationTimePassesEveryValueUnchanged)
{
    const double values[] = {0.0, -0.0, 0.1, 0.15, -3.0, 1e300,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    // The comparison is exact, so rounding 0.15 to one decimal or clamping -3.0 would fail.
    for (double seconds : values)
        EXPECT_EQ(m_manager.getAnimationTime(seconds), seconds) << seconds;
    // NaN never equals itself, so it cannot go through the loop above.
    EXPECT_TRUE(std::isnan(m_manager.getAnimationTime(std::nan(""))));
}

TEST_F(TestManagerTest, WaveformSwitchReadsSafelyWhileSetsAreReplaced)
{
    EXPECT_TRUE(m_manager.shouldCalculateWaveform());
    m_manager.configs()->setCalculateWaveform(false);
    EXPECT_FALSE(m_manager.shouldCalculateWaveform());
    m_manager.resetConfigs();
    EXPECT_TRUE(m_manager.shouldCalculateWaveform());

    // The waveform reader asks from pool threads while the studio may reset the switches.
    std::atomic<bool> stop {false};
    std::atomic<int> reads {0};
    std::thread reader([&] {
        while (!stop.load()) {
            if (m_manager.shouldCalculateWaveform())
                reads.fetch_add(1);
        }
    });
    // Waits for the first true read, so the resets below overlap a running reader. The loop can
    // end only because the switch is true at this point.
    while (reads.load() == 0)
        std::this_thread::yield();
    // Each round writes to a set and then deletes it while the reader keeps asking. Nothing is
    // asserted inside: the test passes by finishing without a crash.
    for (int i = 0; i < 500; ++i) {
        m_manager.configs()->setCalculateWaveform(true);
        m_manager.resetConfigs();
    }
    // The flag must be set before join(), or the reader would loop forever.
    stop.store(true);
    reader.join();
}

TEST_F(TestManagerTest, ConfigsAskedOffTheGuiThreadBelongToTheGuiThread)
{
    TestConfigs *made = nullptr;
    std::thread pool([&] { made = m_manager.configs(); });
    // Besides ending the thread, join() makes its write to made visible here, so a plain pointer
    // is enough.
    pool.join();
    ASSERT_NE(made, nullptr);
    // A QObject normally belongs to the thread that creates it, so a set first requested on a
    // worker has to end up on the manager's thread.
    EXPECT_EQ(made->thread(), m_manager.thread());
    EXPECT_EQ(m_manager.configs(), made);
}

TEST_F(TestManagerTest, TestEntranceChangesNothing)
{
    TestConfigs *configs = m_manager.configs();
    QSignalSpy dialogChanged(&m_manager, &TestManager::unitTestDialogChanged);
    QSignalSpy configsChanged(&m_manager, &TestManager::configsChanged);
    // Taken as a baseline, so windows already open do not matter.
    const int before = openWindows();
    // Invoked by name, which fails if the method is not known to the meta-object system.
    ASSERT_TRUE(QMetaObject::invokeMethod(&m_manager, "testEntrance"));
    EXPECT_EQ(m_manager.unitTestDialog(), nullptr);
    EXPECT_EQ(openWindows(), before);
    EXPECT_EQ(m_manager.configs(), configs);
    EXPECT_EQ(dialogChanged.count() + configsChanged.count(), 0);
}
