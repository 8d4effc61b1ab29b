/*
 * Drives the rap info panel through simulated mouse and keyboard input and compares its texts and
 * toggles with what the rap manager stores. Values go both ways: some tests write the manager's
 * JSON entries directly and read the panel, others operate a field and read the entry back. The
 * panel follows the studio's current pattern and note selection, so the fixture builds the studio,
 * a scene and a second pattern before a panel is opened. Studio, manager and undo stack outlive a
 * single test, so setup and teardown reset what they hold. The case without a studio runs in a
 * child process.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "Feature/Create/Assemble/PatternEdit/RIRPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Base/UIKit/ColorToggle/ColorToggle.h"
#include "Test/Unit/Units/DragableTextEdit/RapTestDragEdit.h"
#include "Test/Unit/Units/RapTest/RapTestInfoPanel.h"
#include "Test/Unit/Units/RapTest/RapTestManager.h"
#include "support/ChildTest.h"
#include "support/PointerEvents.h"
#include "support/StandinSignIn.h"

namespace {

using SVSTestSupport::NoteSpec;

// The info label's text when no note is selected, and equally when there is no current pattern.
const QString kNone = QStringLiteral("未选中任何音符");

RapTestManager *rap()
{
    return RapTestManager::instance();
}

// Finds a child by object name and type. A wrong name or type fails the test with the name in the
// message, but the null is still returned.
template <typename T>
T *part(const QWidget *panel, const QString &name)
{
    T *found = panel->findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// What the panel shows, for one comparison per case.
struct Shown
{
    // A value that is absent, or not common to the selected notes, reads "-". The seed is the
    // exception: it falls back to "0".
    QString basePitch;
    QString info;
    // Ascending tone numbers, because shownBy() asks the toggles in the order 1 to 4. Expected
    // lists must be written in that order too.
    QList<int> checkedTones;
    QString pitchOffset;
    QString slope;
    QString amplitude;
    QString seed;

    bool operator==(const Shown &o) const
    {
        return basePitch == o.basePitch && info == o.info && checkedTones == o.checkedTones
            && pitchOffset == o.pitchOffset && slope == o.slope && amplitude == o.amplitude
            && seed == o.seed;
    }
};

// GoogleTest finds this overload through the argument's namespace and uses it when a comparison of
// two Shown values fails, so the message lists the fields by name.
void PrintTo(const Shown &s, std::ostream *os)
{
    QStringList tones;
    for (int t : s.checkedTones)
        tones << QString::number(t);
    *os << QStringLiteral("base %1 | %2 | tones [%3] | offset %4 slope %5 std %6 | seed %7")
               .arg(s.basePitch, s.info, tones.join(QLatin1Char(',')), s.pitchOffset, s.slope,
                   s.amplitude, s.seed)
               .toStdString();
}

// Reads the widgets rather than the stored data, so a value that was stored but not yet refreshed
// on screen shows up as a difference.
Shown shownBy(const QWidget *panel)
{
    Shown s;
    s.basePitch = part<RapTestDragEdit>(panel, QStringLiteral("basePitchEdit"))->text();
    s.info = part<QLabel>(panel, QStringLiteral("infoLabel"))->text();
    for (int tone = 1; tone <= 4; ++tone) {
        if (part<ColorToggle>(panel, QStringLiteral("toneToggle%1").arg(tone))->isChecked())
            s.checkedTones.append(tone);
    }
    s.pitchOffset = part<RapTestDragEdit>(panel, QStringLiteral("pitchOffsetEdit"))->text();
    s.slope = part<RapTestDragEdit>(panel, QStringLiteral("slopeEdit"))->text();
    s.amplitude = part<RapTestDragEdit>(panel, QStringLiteral("stdEdit"))->text();
    s.seed = part<QLineEdit>(panel, QStringLiteral("seedEdit"))->text();
    return s;
}

// A horizontal drag over the field in steps of dx pixels, one move per step.
void dragBy(QWidget *field, const QList<double> &dxs)
{
    // Each dx is measured from this point, not from the previous move: {4, 8, 14} ends 14 pixels
    // to the right of the press, not 26. The list must not be empty, since the release reuses its
    // last entry.
    const QPointF start(10, 10);
    qovtest::sendMouse(field, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (double dx : dxs) {
        qovtest::sendMouse(
            field, QEvent::MouseMove, start + QPointF(dx, 0), Qt::NoButton, Qt::LeftButton);
    }
    qovtest::sendMouse(field, QEvent::MouseButtonRelease, start + QPointF(dxs.last(), 0),
        Qt::LeftButton, Qt::NoButton);
}

// Replaces the field's text, as the old one is selected before typing, and commits it with Return.
// The panel stores the seed on that commit.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The studio's own piano roll over a project with two patterns on one track: la ma ni in the
// first, ka in the second. The studio stays for the rest of the process.
class RapPanelTest : public SVSTestSupport::SVSSceneTest
{
protected:
    // Order matters here: the studio must exist before state() can return anything, and the scene
    // must hold its notes before the pattern becomes the current one.
    void SetUp() override
    {
        qovtest::setGuides(qovtest::Guides::Confirmed);
        CreateManager *create = CreateManager::instance();
        // Built by the first test that gets here and reused by the later ones in the same process.
        if (!create->getMainStudioWidget()) {
            create->constructMainStudioWidget();
            create->hideCreate();
        }
        SVSTestSupport::SceneOptions options;
        options.patternDur = 1920;
        for (const char *lyric : {"la", "ma", "ni"}) {
            // The start follows from the notes added so far: 0, 480 and 960. The last note ends at
            // 1440, inside the pattern's 1920.
            NoteSpec spec = SVSTestSupport::span(480 * int(options.notes.size()), 480);
            spec.lyric = QString::fromLatin1(lyric);
            options.notes.append(spec);
        }
        makeScene(options);
        NoteSpec ka = SVSTestSupport::span(0, 480);
        ka.lyric = QStringLiteral("ka");
        // Starts at 3840, well past the end of the first pattern, so the two do not overlap on
        // their shared track.
        m_second = scene().addPattern(3840, 1920, {ka});
        // Building the scene may not leave steps behind: a test's undo() has to revert the test's
        // own edit.
        RIRUndoStack::instance()->clear();
        ASSERT_NE(state(), nullptr);
        state()->setCurrPattern(scene().track(), pattern());
        // Handles events queued by the pattern switch, so that they do not arrive in the middle of
        // a test.
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // The panel goes first, so the clearing below no longer reaches it. The check on state()
        // is needed because teardown also runs after a failed assertion in SetUp().
        m_panel.reset();
        if (state()) {
            state()->scene()->clearSelection();
            state()->setCurrPattern(nullptr, nullptr);
        }
        RIRUndoStack::instance()->clear();
        // Objects given to deleteLater() are destroyed here instead of lingering into the next
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Looked up anew on each call and null as long as no studio has been built.
    static SingPatternEditState *state()
    {
        MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget();
        return studio ? studio->assembler()->patternEditModel()->pianoState() : nullptr;
    }
public:
    // For the cases' store steps.
    std::shared_ptr<SingPattern> pattern() { return scene().pattern(); }
    // The index is the current position in the pattern, so deleting a note shifts the ones after
    // it.
    std::shared_ptr<SingNote> note(int index) { return pattern()->getNoteAt(index); }

protected:

    // Makes the selection exactly these notes, because the previous one is cleared first. It goes
    // through the piano roll's note items, so the notes must belong to the pattern on display.
    void select(const QList<int> &indices)
    {
        SingPatternEditGraphicsScene *piano = state()->scene();
        piano->clearSelection();
        for (int index : indices)
            piano->getNoteItemFor(note(index))->setSelected(true);
    }

    // Replaces any earlier panel. The new one is constructed before the old one is destroyed, so
    // both exist for a moment.
    RapTestInfoPanel *openPanel()
    {
        m_panel = std::make_unique<RapTestInfoPanel>();
        return m_panel.get();
    }
    RapTestDragEdit *field(const char *name)
    {
        return part<RapTestDragEdit>(m_panel.get(), QString::fromLatin1(name));
    }
    ColorToggle *toggle(int tone)
    {
        return part<ColorToggle>(m_panel.get(), QStringLiteral("toneToggle%1").arg(tone));
    }
    // NaN stands for a value that was never stored. Test for it with std::isnan, since NaN
    // compares unequal even to itself.
    double noteValue(int index, const char *key)
    {
        return rap()->getRapNoteProperty(note(index), QString::fromLatin1(key));
    }

    std::shared_ptr<SingPattern> m_second;
    std::unique_ptr<RapTestInfoPanel> m_panel;
};

TEST_F(RapPanelTest, ShowsThePatternAndTheSelectedNotes)
{
    const struct
    {
        // Each row stores its data first, then sets pattern and selection, and opens the panel
        // last. The expected texts therefore describe what a fresh panel reads at construction,
        // not a refresh.
        const char *name;
        bool noPattern;
        QList<int> selected;
        std::function<void(RapPanelTest &)> store;
        Shown shown;
    } cases[] = {
        {"no current pattern", true, {},
            [](RapPanelTest &t) { rap()->setBasePitch(t.pattern(), 60); },
            {"-", kNone, {}, "-", "-", "-", "0"}},
        {"a pattern without selection", false, {},
            [](RapPanelTest &t) {
                // The seed and base pitch belong to the pattern and appear without a selection.
                // The offset stored on the first note must stay hidden, because that note is not
                // selected.
                rap()->setBasePitch(t.pattern(), 60.5);
                rap()->getRapInfo(t.pattern()).insert("random_seed", 7);
                rap()->getRapInfo(t.note(0)).insert("pitchOffset", 1.0);
            },
            {"60.5", kNone, {}, "-", "-", "-", "7"}},
        {"one note", false, {0},
            [](RapPanelTest &t) {
                QJsonObject &info = rap()->getRapInfo(t.note(0));
                info.insert("tone", 3.0);
                info.insert("pitchOffset", 1.5);
            },
            {"-", "歌词: la", {3}, "1.5", "-", "-", "0"}},
        {"two notes, equal slope, different offsets", false, {0, 1},
            [](RapPanelTest &t) {
                // A field shows a number when the selected notes agree: slope 2.0 and 2.0 gives
                // "2.0", offset 1.0 and 3.0 gives "-". Tones are not merged that way; each one
                // found is checked.
                rap()->getRapInfo(t.note(0)) = {{"tone", 1.0}, {"pitchOffset", 1.0}, {"slope", 2.0}};
                rap()->getRapInfo(t.note(1)) = {{"tone", 2.0}, {"pitchOffset", 3.0}, {"slope", 2.0}};
            },
            {"-", "歌词: la ma", {1, 2}, "-", "2.0", "-", "0"}},
        // A missing value on the first note is never matched by a later one.
        {"the first note without a value", false, {0, 1},
            [](RapPanelTest &t) { rap()->getRapInfo(t.note(1)).insert("slope", 2.0); },
            {"-", "歌词: la ma", {}, "-", "-", "-", "0"}},
        {"values that are not numbers or tones", false, {0, 1, 2},
            [](RapPanelTest &t) {
                rap()->getRapInfo(t.pattern()).insert("random_seed", "x");
                // Tone 2.9 is cut to 2, while 7.0 and "x" match no toggle, which leaves {2}. A
                // text in a numeric place counts as zero, so std "x", 0.0 and 0.0 agree and show
                // "0.0".
                rap()->getRapInfo(t.note(0)) = {{"tone", 2.9}, {"std", "x"}};
                rap()->getRapInfo(t.note(1)) = {{"tone", 7.0}, {"std", 0.0}};
                rap()->getRapInfo(t.note(2)) = {{"tone", "x"}, {"std", 0.0}};
            },
            {"-", "歌词: la ma ni", {2}, "-", "-", "0.0", "0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // getRapInfo() returns a reference to the stored object, so assigning to it wipes the
        // entry left by the previous row.
        for (const auto &p : {pattern(), m_second})
            rap()->getRapInfo(p) = QJsonObject();
        for (int i = 0; i < pattern()->noteCount(); ++i)
            rap()->getRapInfo(note(i)) = QJsonObject();
        c.store(*this);
        state()->setCurrPattern(c.noPattern ? nullptr : scene().track(),
            c.noPattern ? nullptr : pattern());
        if (!c.noPattern)
            select(c.selected);
        EXPECT_EQ(shownBy(openPanel()), c.shown);
    }
}

TEST_F(RapPanelTest, RefreshesOnSelectionAndPatternButNotOnAnotherPatternsNotice)
{
    rap()->getRapInfo(note(0)) = {{"pitchOffset", 1.5}};
    rap()->setBasePitch(m_second, 50);
    openPanel();
    EXPECT_EQ(field("pitchOffsetEdit")->text(), "-");

    select({0});
    EXPECT_EQ(field("pitchOffsetEdit")->text(), "1.5");

    // Writing through the reference sends no notice, so the panel keeps the old text. Were it to
    // refresh on the other pattern's notice, 2.5 would already appear after the first emit.
    rap()->getRapInfo(note(0)).insert("pitchOffset", 2.5);
    emit rap()->rapInfoChanged(m_second);
    EXPECT_EQ(field("pitchOffsetEdit")->text(), "1.5");
    emit rap()->rapInfoChanged(pattern());
    EXPECT_EQ(field("pitchOffsetEdit")->text(), "2.5");

    // The new pattern brings its own base pitch, and the note selected in the old one no longer
    // counts.
    state()->setCurrPattern(scene().track(), m_second);
    EXPECT_EQ(field("basePitchEdit")->text(), "50.0");
    EXPECT_EQ(field("pitchOffsetEdit")->text(), "-");
    EXPECT_EQ(part<QLabel>(m_panel.get(), "infoLabel")->text(), kNone);
}

// Four pixels a unit: every step of the drag lands in both notes before the next one.
TEST_F(RapPanelTest, ADragWritesEverySelectedNoteAtEachStep)
{
    openPanel();
    select({0, 2});
    RapTestDragEdit *offset = field("pitchOffsetEdit");
    // One row per step: the emitted value, then the stored offsets of notes 0, 1 and 2 at that
    // moment.
    std::vector<std::vector<double>> steps;
    // Connected after the panel: its write has happened when this runs.
    QObject::connect(offset, &RapTestDragEdit::value_changed, [&](double, double value) {
        steps.push_back({value, noteValue(0, "pitchOffset"), noteValue(1, "pitchOffset"),
            noteValue(2, "pitchOffset")});
    });
    // Three steps must give three notices although two notes are written each time: one notice per
    // step, not per note.
    QSignalSpy notices(rap(), &RapTestManager::rapInfoChanged);

    dragBy(offset, {4, 8, 14});

    ASSERT_EQ(steps.size(), 3u);
    // Distance from the press divided by four: 4 / 4 = 1.0, 8 / 4 = 2.0, 14 / 4 = 3.5. The field
    // had no value before, and the drag counts from zero.
    const double expected[] = {1.0, 2.0, 3.5};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(steps[i][0], expected[i]);
        EXPECT_DOUBLE_EQ(steps[i][1], expected[i]);
        EXPECT_TRUE(std::isnan(steps[i][2])); // not selected
        EXPECT_DOUBLE_EQ(steps[i][3], expected[i]);
    }
    EXPECT_EQ(notices.count(), 3);
    EXPECT_EQ(offset->text(), "3.5");
    // Dragging one field stores its own key and leaves the other values of the note absent.
    EXPECT_TRUE(std::isnan(noteValue(0, "slope")));
}

TEST_F(RapPanelTest, WithoutSelectionOrPatternADragStoresNothingAndFallsBackToNoValue)
{
    openPanel();
    // The manager may hold entries from elsewhere, so the check is that the number does not
    // change, not that it is zero.
    const int notesBefore = rap()->noteInfoCount();
    dragBy(field("slopeEdit"), {8});
    EXPECT_EQ(field("slopeEdit")->text(), "-");
    EXPECT_EQ(rap()->noteInfoCount(), notesBefore);

    // This clears the studio's current pattern, but pattern() still returns the scene's object, so
    // the test can check that nothing was stored on it.
    state()->setCurrPattern(nullptr, nullptr);
    dragBy(field("basePitchEdit"), {8});
    EXPECT_EQ(field("basePitchEdit")->text(), "-");
    EXPECT_TRUE(std::isnan(rap()->getBasePitch(pattern())));
    typeInto(part<QLineEdit>(m_panel.get(), "seedEdit"), "42");
    EXPECT_FALSE(rap()->getRapInfo(pattern()).contains("random_seed"));
}

TEST_F(RapPanelTest, AToneClickWritesTheSelectedNotesAndTheCheckedOneStays)
{
    openPanel();
    select({0, 1});
    QTest::mouseClick(toggle(2), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(noteValue(0, "tone"), 2);
    EXPECT_DOUBLE_EQ(noteValue(1, "tone"), 2);
    EXPECT_EQ(shownBy(m_panel.get()).checkedTones, QList<int> {2});

    // Created after the first click, so it counts just what follows. Clicking the checked tone
    // again would normally uncheck a toggle; here it has to stay checked and send nothing.
    QSignalSpy notices(rap(), &RapTestManager::rapInfoChanged);
    QTest::mouseClick(toggle(2), Qt::LeftButton);
    EXPECT_TRUE(toggle(2)->isChecked());
    EXPECT_EQ(notices.count(), 0);

    // Mixed tones show both; unchecking one of them writes nothing, another tone writes all.
    rap()->getRapInfo(note(0)).insert("tone", 1.0);
    // The direct write above sends no notice, so the panel has to be told to read the values
    // again.
    m_panel->syncUI();
    EXPECT_EQ(shownBy(m_panel.get()).checkedTones, (QList<int> {1, 2}));
    QTest::mouseClick(toggle(1), Qt::LeftButton);
    EXPECT_EQ(notices.count(), 0);
    EXPECT_DOUBLE_EQ(noteValue(0, "tone"), 1);
    QTest::mouseClick(toggle(4), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(noteValue(0, "tone"), 4);
    EXPECT_DOUBLE_EQ(noteValue(1, "tone"), 4);
    EXPECT_EQ(shownBy(m_panel.get()).checkedTones, QList<int> {4});
}

TEST_F(RapPanelTest, TheSeedStaysWithItsPatternAcrossASwitch)
{
    openPanel();
    auto *seed = part<QLineEdit>(m_panel.get(), "seedEdit");
    typeInto(seed, "42");
    // Must be a JSON number, not the typed text. The fallback -1 keeps a value that cannot be read
    // as an integer apart from a real 0.
    const QJsonValue stored = rap()->getRapInfo(pattern()).value("random_seed");
    EXPECT_TRUE(stored.isDouble());
    EXPECT_EQ(stored.toInt(-1), 42);

    state()->setCurrPattern(scene().track(), m_second);
    EXPECT_EQ(seed->text(), "0");
    state()->setCurrPattern(scene().track(), pattern());
    EXPECT_EQ(seed->text(), "42");
}

TEST_F(RapPanelTest, SeedTextThatIsNoIntegerIsStoredAsZero)
{
    // Text is not converted in part: "12.5" gives 0, not 12. 4294967296 is 2^32, beyond a 32-bit
    // int, and gives 0 instead of wrapping.
    const struct
    {
        const char *text;
        int stored;
    } cases[] = {{"-7", -7}, {"abc", 0}, {"12.5", 0}, {"4294967296", 0}, {"", 0}};
    openPanel();
    auto *seed = part<QLineEdit>(m_panel.get(), "seedEdit");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from 99 proves that the 0 found afterwards was written by this commit and was
        // not there before.
        rap()->getRapInfo(pattern()).insert("random_seed", 99);
        typeInto(seed, QString::fromLatin1(c.text));
        EXPECT_EQ(rap()->getRapInfo(pattern()).value("random_seed").toInt(-1), c.stored);
    }
}

// Undo brings back the same object, which keeps its values; once nothing holds the note,
// its entry is gone.
TEST_F(RapPanelTest, ADeletedNotesEntryGoesWithItAndUndoKeepsItsValues)
{
    openPanel();
    select({1});
    dragBy(field("stdEdit"), {8});
    ASSERT_DOUBLE_EQ(noteValue(1, "std"), 2.0);
    // Watches the note without keeping it alive. A shared_ptr here would prevent the expiry
    // checked at the end.
    std::weak_ptr<SingNote> deleted = note(1);
    // Taken after the drag, so the count includes this note's own entry.
    const int entries = rap()->noteInfoCount();

    emit state()->deleteSelectedNotesAsked();
    ASSERT_EQ(pattern()->noteCount(), 2);
    RIRUndoStack::instance()->undo();
    ASSERT_EQ(pattern()->noteCount(), 3);
    EXPECT_EQ(note(1), deleted.lock());
    select({1});
    EXPECT_EQ(field("stdEdit")->text(), "2.0");

    // Deleted again, the note is held by the undo step. Clearing the stack drops that hold, and
    // flushing the deferred deletions removes objects still waiting to go; after that the weak
    // pointer must be expired.
    emit state()->deleteSelectedNotesAsked();
    RIRUndoStack::instance()->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(deleted.expired());
    EXPECT_EQ(rap()->noteInfoCount(), entries - 1);
}

TEST_F(RapPanelTest, ClosingDeletesThePanel)
{
    // Allocated without an owner because close() has to delete it; a smart pointer would delete it
    // a second time. QPointer turns null once the widget is destroyed.
    QPointer<RapTestInfoPanel> panel = new RapTestInfoPanel;
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    panel->show();
    panel->close();
    // Closing just schedules the deletion, so the event has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
}

// The other tests here leave a studio in the process for good, so the case without one needs a
// process of its own. The DISABLED_ prefix keeps that case out of ordinary runs.
TEST(RapPanelWithoutStudioTest, RunsAlone)
{
    const qovtest::ChildRun child
        = qovtest::runTestInChild(QStringLiteral("RapPanelWithoutStudioChild.DISABLED_UsesNoPattern"),
            QProcessEnvironment::systemEnvironment(), 120000, true);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    // An exit code of 0 is not enough: GoogleTest also returns it when a filter matches no test.
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

// In a process that never built the studio.
TEST(RapPanelWithoutStudioChild, DISABLED_UsesNoPattern)
{
    // Asking for the manager must not build the studio; otherwise the rest would test the wrong
    // situation.
    ASSERT_EQ(CreateManager::instance()->getMainStudioWidget(), nullptr);
    RapTestInfoPanel panel;
    // Uses each kind of input once, a note field, a pattern field, a tone and the seed. With no
    // pattern to write to, all of them must fall back to the empty display.
    dragBy(part<RapTestDragEdit>(&panel, "pitchOffsetEdit"), {8});
    dragBy(part<RapTestDragEdit>(&panel, "basePitchEdit"), {8});
    QTest::mouseClick(part<ColorToggle>(&panel, "toneToggle3"), Qt::LeftButton);
    typeInto(part<QLineEdit>(&panel, "seedEdit"), "42");
    panel.syncUI();
    EXPECT_EQ(shownBy(&panel), (Shown {"-", kNone, {}, "-", "-", "-", "0"}));
}

} // namespace
