/*
 * Drives the pattern toolbar by clicks, tool keys, menu picks and direct model calls, then checks
 * that the checked control, the edit state's mode and tool, and the toolbar's own flags agree. The
 * main test is a table: a row gets clean routes, groups, stored setting and state, a new model and
 * a prepared parameter fetch, then runs its input and compares the outcome. Fetches pass through
 * the shared SVSManager to a local HTTPS server, so dropGroups() has to end them before the next
 * row starts. The second test records the order of the state's signals when pitch mode is left.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QWidgetAction>

#include <functional>
#include <memory>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSRetry.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Model/ToolbarModelFixture.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolNoteControls.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolPitchControls.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/Menu/PitchBrushMenuItemWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/PatternToolPitchBrushControl.h"
#include "Feature/Create/CreateConfig.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"

namespace {

using namespace PianoTools;

// Used both for the address the singer's router gets and for the routes answer() adds; the two
// must match, or an added route would not catch the synthesis request.
const QString kSynthesizePath = QStringLiteral("/ai/svs/synthesize");

// The pattern's parameters come from the stand-in AI server (the singer's route points at
// it): fetched by its synthesis module unless a test route answers first.
class ToolSwitchingTest : public ToolbarModelFixture
{
public:
    // Public: the table's inputs act on the fixture from outside the test body.
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        return {SVSTestSupport::span(0, 480), SVSTestSupport::span(480, 480)};
    }

    // Order matters: the server has to run before its port can be read, the address is set before
    // the base fixture builds the editor, and the router, permission and singer need the scene
    // that the base sets up.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
        // Tokens go over TLS only.
        m_server.trustCaForLoopback();
        // Held by pointer so that TearDown() can end the override at a chosen point, after the
        // base fixture is gone, instead of waiting for the destructor.
        m_serverUrl = std::make_unique<ScopedEnv>("QOV_SERVER_URL",
            QStringLiteral("https://127.0.0.1:%1").arg(m_server.httpsPort()).toUtf8());
        // Scales retry delays to a hundredth, so a wait of 1000 ms would take 10 ms and failing
        // fetches end well within the 15 s limits below. The scale is global, hence the reset to
        // 1.0 in TearDown().
        SVSRetry::setDelayScaleForTests(0.01);
        ToolbarModelFixture::SetUp();
        SVSTestSupport::routeRouterTo(
            SVSTestSupport::SceneOptions().routerId, m_server.httpsUrl(kSynthesizePath).toString());
        // The manager is a singleton that outlives the test, so its permission is kept here and
        // put back in TearDown().
        m_savedPermission = SVSManager::instance()->aiPermission();
        AIPermission permission;
        permission.token = QStringLiteral("ai-token");
        // Milliseconds: 3600 * 1000 puts the expiry one hour ahead, far longer than the table's
        // waits.
        permission.expire = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
        SVSManager::instance()->updateAIPermission(permission);
        track()->singer().setMixinfo(QStringLiteral("mix-test"));
        // The pen's mode lives in a settings file, so a value left by an earlier run would change
        // what key 1 selects.
        removeStoredPitchTool();
    }

    // The permission and the server address are put back last, so whatever still runs during the
    // base teardown sees the test's values.
    void TearDown() override
    {
        removeStoredPitchTool();
        SVSRetry::setDelayScaleForTests(1.0);
        ToolbarModelFixture::TearDown();
        SVSManager::instance()->updateAIPermission(m_savedPermission);
        m_serverUrl.reset();
    }

    void releaseBeforeEditor() override { dropGroups(); }

    static void removeStoredPitchTool()
    {
        UserDefaults::remove(CreateConfig::settingsFilePath(), CreateConfig::kPianoToolGroup,
            CreateConfig::kDefaultPitchToolKey);
    }

    // Stops every fetch and lets the chains still out end.
    void dropGroups()
    {
        // Stopping comes first, then the groups are removed, and only then does the method wait:
        // pieces with a request still out may live on after their group is gone. A pattern that
        // has no group adds no pieces to wait for.
        SVSManager *svs = SVSManager::instance();
        svs->stopFetchParams();
        // QPointer turns null when its piece is destroyed, which lets the wait below watch objects
        // it does not own. The list has to be filled before removeGroup(), while the group can
        // still be asked for its pieces.
        QList<QPointer<SVSPiece>> pieces;
        for (const auto &p : std::as_const(m_fetchPatterns)) {
            if (SVSGroup *group = svs->getGroup(p)) {
                for (SVSPiece *piece : group->pieces())
                    pieces.append(piece);
            }
            svs->removeGroup(p);
        }
        m_fetchPatterns.clear();
        // Both waits are EXPECTs: a timeout is reported, but the caller goes on.
        EXPECT_TRUE(qovtest::waitUntilAllDestroyed(pieces, 15000));
        EXPECT_TRUE(qovtest::waitUntil([svs] { return !svs->isFetchingParams(); }, 15000));
    }

    // A group whose pieces all lack their parameters.
    void needParameters(const std::shared_ptr<SingPattern> &p)
    {
        SVSGroup *group = SVSManager::instance()->addGroup(track(), p);
        group->resetNotes();
        // Remembered so that dropGroups() can find the group again; the shared pointer also keeps
        // the pattern alive until then.
        m_fetchPatterns.append(p);
    }

    // The AI server answers the next `times` requests (0: all) with status after delayMs.
    void answer(int status, int delayMs, int times = 0)
    {
        // For example, answer(402, 800, 1) holds one request for 800 ms and refuses it, while
        // answer(500, 300) fails each request after 300 ms, retries included.
        StandinRoute route;
        route.method = "POST";
        route.path = kSynthesizePath;
        route.status = status;
        route.headers = {{"Content-Type", "application/json"}};
        route.body = status == 402 ? R"({"code":402,"error":"no credit"})" : "{}";
        route.delayMs = delayMs;
        route.times = times;
        ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
    }

    // checked() looks at no other controls, so a tool button missing from this list could be
    // checked without a row noticing.
    QList<PatternToolBaseControl *> controls() const
    {
        return {ui().mouseBtn, ui().notePenBtn, ui().scissorsBtn, ui().pitchBrushBtn,
            ui().fixedBrushBtn, ui().pitchEraserBtn, ui().vibratoBtn, ui().smoothBtn};
    }
    // The object name of the one checked control; "" for none, "several" for more.
    QString checked() const
    {
        QString found;
        for (PatternToolBaseControl *control : controls()) {
            // With the mouse and scissors buttons both checked, found goes from "mouseBtn" to
            // "several", which matches no row; a third checked button leaves it at "several".
            if (control->isBtnChecked())
                found = found.isEmpty() ? control->objectName() : QStringLiteral("several");
        }
        return found;
    }
    // Calls the model directly and sends no key event. The tool is the model's index, not a tool
    // enum value: index 0 in pitch mode gives PIT_Pen or PIT_Anchor, depending on the pen's mode.
    void key(ToolMode mode, int tool) { m_model->switchPatternEditTool(mode, tool); }
    void chooseFromPenMenu(PitchTool tool)
    {
        // The popup is looked up right after the emit, so the menu has to open without blocking in
        // an event loop of its own.
        emit ui().pitchBrushBtn->showMenu();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions()) {
            // Entries are matched by the tool their widget carries, so their order and text do not
            // matter. Separators and plain actions yield a null item and are skipped.
            auto *entry = qobject_cast<QWidgetAction *>(action);
            auto *item = entry ? qobject_cast<PitchBrushMenuItemWidget *>(entry->defaultWidget())
                               : nullptr;
            if (item && item->pianoTools() == tool) {
                action->trigger();
                // Triggering an action from code does not close its menu; left open, it would
                // still be the active popup for the following rows.
                menu->close();
                return;
            }
        }
        FAIL() << "no menu entry for tool " << int(tool);
    }
    // The manager is asked about fetches in general, not about one pattern, so a true result does
    // not tell whose fetch ended. Gives up with false after 15 s.
    bool waitForFetchEnd()
    {
        return qovtest::waitUntil(
            [] { return !SVSManager::instance()->isFetchingParams(); }, 15000);
    }

    // Declared before the other members and so destroyed after them: the server outlasts the
    // address override and the patterns.
    StandinServer m_server;
    std::unique_ptr<ScopedEnv> m_serverUrl;
    AIPermission m_savedPermission;
    QList<std::shared_ptr<SingPattern>> m_fetchPatterns;
};

// Selects the routes and groups a row is given and whether it waits before checking. Rows with
// None can still expect a fetchParamsRequest, as the toolbar asks on entering pitch mode even when
// nothing is lacking.
enum class Fetch {
    None, // every piece has its parameters
    Running, // our fetch is still out when the row is checked
    Done, // our fetch ended with the parameters
    Failed, // our fetch ended with a server error
    OtherThenDone, // another pattern's fetch ran first; ours then brought the parameters
    OtherThenFailed, // another pattern's fetch ran first; ours then failed
};

TEST_F(ToolSwitchingTest, ControlsModeAndToolFollowEveryInput)
{
    using Input = std::function<void(ToolSwitchingTest &)>;
    // Mode and tool are captured by value because the returned closure is stored in the table and
    // runs long after keyOf has returned.
    const auto keyOf = [](ToolMode mode, int tool) {
        return [mode, tool](ToolSwitchingTest &t) { t.key(mode, tool); };
    };
    const struct Row
    {
        const char *name;
        Fetch fetch;
        // Compared with its case: "ANCHOR" brings the pen back as PIT_Anchor, "anchor" falls back
        // to PIT_Pen.
        const char *stored; // the stored pitch pen mode; null: none
        Input input;
        const char *checked;
        ToolMode mode;
        // An int, because it holds a note tool or a pitch tool depending on mode; only the tool of
        // that mode is compared.
        int tool; // of the mode
        // Counts fetchParamsRequest signals, not server requests. Entering pitch mode asks once
        // and changing the tool inside it asks no more, but a second pick while still waiting asks
        // again.
        int fetchRequests;
        bool enabled;
    } rows[] = {
        {"start", Fetch::None, nullptr, [](ToolSwitchingTest &) {}, "mouseBtn", PTM_Mouse,
            PMT_Pointer, 0, true},
        {"click note pen", Fetch::None, nullptr,
            [](ToolSwitchingTest &t) {
                QTest::mouseClick(
                    t.ui().notePenBtn, Qt::LeftButton, Qt::NoModifier, QPoint(16, 22));
            },
            "notePenBtn", PTM_Mouse, PMT_Pen, 0, true},
        {"click eraser", Fetch::None, nullptr,
            [](ToolSwitchingTest &t) {
                QTest::mouseClick(
                    t.ui().pitchEraserBtn, Qt::LeftButton, Qt::NoModifier, QPoint(16, 22));
            },
            "pitchEraserBtn", PTM_Pitch, PIT_Eraser, 1, true},
        {"key V after B", Fetch::None, nullptr,
            [](ToolSwitchingTest &t) {
                t.key(PTM_Mouse, 1);
                t.key(PTM_Mouse, 0);
            },
            "mouseBtn", PTM_Mouse, PMT_Pointer, 0, true},
        {"key B", Fetch::None, nullptr, keyOf(PTM_Mouse, 1), "notePenBtn", PTM_Mouse, PMT_Pen, 0,
            true},
        {"key X", Fetch::None, nullptr, keyOf(PTM_Mouse, 2), "scissorsBtn", PTM_Mouse, PMT_Scissors,
            0, true},
        {"key 1, nothing stored", Fetch::None, nullptr, keyOf(PTM_Pitch, 0), "pitchBrushBtn",
            PTM_Pitch, PIT_Pen, 1, true},
        {"key 1, stored ANCHOR", Fetch::None, "ANCHOR", keyOf(PTM_Pitch, 0), "pitchBrushBtn",
            PTM_Pitch, PIT_Anchor, 1, true},
        {"key 1, stored anchor", Fetch::None, "anchor", keyOf(PTM_Pitch, 0), "pitchBrushBtn",
            PTM_Pitch, PIT_Pen, 1, true},
        {"key 2", Fetch::None, nullptr, keyOf(PTM_Pitch, 1), "fixedBrushBtn", PTM_Pitch, PIT_Fixed,
            1, true},
        {"key 3", Fetch::None, nullptr, keyOf(PTM_Pitch, 2), "pitchEraserBtn", PTM_Pitch,
            PIT_Eraser, 1, true},
        {"key 4", Fetch::None, nullptr, keyOf(PTM_Pitch, 3), "vibratoBtn", PTM_Pitch, PIT_Vibrato,
            1, true},
        {"key 5", Fetch::None, nullptr, keyOf(PTM_Pitch, 5), "smoothBtn", PTM_Pitch, PIT_Smooth, 1,
            true},
        {"key 1 then 2 in pitch mode", Fetch::None, nullptr,
            [](ToolSwitchingTest &t) {
                // The first key enters pitch mode and makes the one request; the second only
                // changes the tool.
                t.key(PTM_Pitch, 0);
                t.key(PTM_Pitch, 1);
            },
            "fixedBrushBtn", PTM_Pitch, PIT_Fixed, 1, true},
        {"menu: anchor", Fetch::None, nullptr,
            [](ToolSwitchingTest &t) { t.chooseFromPenMenu(PIT_Anchor); }, "pitchBrushBtn",
            PTM_Pitch, PIT_Anchor, 1, true},
        {"sub-tool 4 (the anchor command)", Fetch::None, nullptr,
            [](ToolSwitchingTest &t) { t.m_model->switchPatternEditTool(PTM_Pitch, 0, 4); },
            "pitchBrushBtn", PTM_Pitch, PIT_Anchor, 1, true},
        {"key 1 in anchor mode", Fetch::None, nullptr,
            [](ToolSwitchingTest &t) {
                // The pen keeps its anchor mode across the visit to the pointer, so key 1 gives
                // PIT_Anchor again. Pitch mode is entered twice, hence two requests.
                t.m_model->switchPatternEditTool(PTM_Pitch, 0, 4);
                t.key(PTM_Mouse, 0);
                t.key(PTM_Pitch, 0);
            },
            "pitchBrushBtn", PTM_Pitch, PIT_Anchor, 2, true},
        {"sub-tool 0 after anchor", Fetch::None, "ANCHOR",
            [](ToolSwitchingTest &t) { t.m_model->switchPatternEditTool(PTM_Pitch, 0, 0); },
            "pitchBrushBtn", PTM_Pitch, PIT_Pen, 1, true},
        {"sub-tool 2 leaves the pen's mode", Fetch::None, "ANCHOR",
            [](ToolSwitchingTest &t) { t.m_model->switchPatternEditTool(PTM_Pitch, 0, 2); },
            "pitchBrushBtn", PTM_Pitch, PIT_Anchor, 1, true},
        {"reload in pitch mode", Fetch::None, nullptr,
            [](ToolSwitchingTest &t) {
                // The single request comes from this key; the reload goes back to the pointer
                // without asking for parameters.
                t.key(PTM_Pitch, 1);
                t.m_model->reloadModule();
            },
            "mouseBtn", PTM_Mouse, PMT_Pointer, 1, true},
        {"key 1, fetch running", Fetch::Running, nullptr, keyOf(PTM_Pitch, 0), "pitchBrushBtn",
            PTM_Mouse, PMT_Pointer, 1, false},
        {"key 1, fetch done", Fetch::Done, nullptr, keyOf(PTM_Pitch, 0), "pitchBrushBtn", PTM_Pitch,
            PIT_Pen, 1, true},
        {"key 2, fetch failed", Fetch::Failed, nullptr, keyOf(PTM_Pitch, 1), "mouseBtn", PTM_Mouse,
            PMT_Pointer, 1, true},
        // A second pitch tool during our own fetch waits for it, not for a fetch of its own.
        {"key 3, then 2 while fetching", Fetch::Done, nullptr,
            [](ToolSwitchingTest &t) {
                // Both picks ask while the parameters are still lacking, so two requests are
                // counted, and the later pick is the one applied when the fetch ends.
                t.key(PTM_Pitch, 2);
                t.key(PTM_Pitch, 1);
            },
            "fixedBrushBtn", PTM_Pitch, PIT_Fixed, 2, true},
        {"key B, then 3, fetch failed", Fetch::Failed, nullptr,
            [](ToolSwitchingTest &t) {
                // A failed fetch returns to the note tool in use before, here the pen, and not
                // simply to the pointer.
                t.key(PTM_Mouse, 1);
                t.key(PTM_Pitch, 2);
            },
            "notePenBtn", PTM_Mouse, PMT_Pen, 1, true},
        // A note tool picked while waiting ends the wait: never the eraser.
        {"key 3, then X while fetching", Fetch::Done, nullptr,
            [](ToolSwitchingTest &t) {
                t.key(PTM_Pitch, 2);
                t.key(PTM_Mouse, 2);
            },
            "scissorsBtn", PTM_Mouse, PMT_Scissors, 1, true},
        {"key 5 during another pattern's fetch, ours done", Fetch::OtherThenDone, nullptr,
            keyOf(PTM_Pitch, 5), "smoothBtn", PTM_Pitch, PIT_Smooth, 1, true},
        {"key 5 during another pattern's fetch, ours failed", Fetch::OtherThenFailed, nullptr,
            keyOf(PTM_Pitch, 5), "mouseBtn", PTM_Mouse, PMT_Pointer, 1, true},
    };

    // Created once for the whole table; its group is made by the rows that need it and dropped
    // with theirs. It has notes so that there is something to fetch.
    const auto other = scene().addPattern(
        20000, 4800, {SVSTestSupport::span(0, 480), SVSTestSupport::span(480, 480)});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Comes before the routes are cleared and the model is rebuilt, so that a fetch left out
        // by the previous row, such as the 3 s one of Fetch::Running, cannot end inside this one.
        dropGroups();
        ASSERT_TRUE(m_server.clearRoutes());
        removeStoredPitchTool();
        if (row.stored) {
            UserDefaults::setString(CreateConfig::settingsFilePath(), CreateConfig::kPianoToolGroup,
                CreateConfig::kDefaultPitchToolKey, QString::fromLatin1(row.stored));
        }
        // The state outlives the model, so the mode and tools of the previous row are put back by
        // hand before a new model connects to it.
        m_state->setToolMode(PTM_Mouse);
        m_state->setMouseModeTool(PMT_Pointer);
        m_state->setPitchModeTool(PIT_Pen);
        buildModel();
        // A failed ASSERT inside buildModel() only leaves that function; this check stops the test
        // before it uses an unfinished toolbar.
        ASSERT_FALSE(HasFatalFailure());
        showScenePattern();

        switch (row.fetch) {
        case Fetch::None:
            break;
        case Fetch::Running:
            // The 3 s delay keeps the fetch out while the row is checked; the 402 itself plays no
            // part in the expectations.
            answer(402, 3000);
            needParameters(pattern());
            break;
        case Fetch::Done:
            // The stand-in's synthesis module answers.
            needParameters(pattern());
            break;
        case Fetch::Failed:
            // The 300 ms leave time to see the buttons disabled before the failure arrives.
            answer(500, 300);
            needParameters(pattern());
            break;
        case Fetch::OtherThenDone:
        case Fetch::OtherThenFailed:
            if (row.fetch == Fetch::OtherThenFailed)
                answer(500, 0);
            // Limited to one request, so it covers the other pattern's fetch. Ours, which follows,
            // meets the 500 route, or with OtherThenDone the server's synthesis module.
            answer(402, 800, 1);
            needParameters(other);
            needParameters(pattern());
            // Started at the manager and not through the toolbar, so the model meets a fetch it
            // did not ask for.
            SVSManager::instance()->startFetchParams(other);
            ASSERT_TRUE(SVSManager::instance()->isFetchingParams());
            break;
        }

        // Made after buildModel(), since the toolbar is a new object in each row, and right before
        // the input, so that nothing from the setup is counted.
        QSignalSpy requests(bar(), &PatternEditToolbar::fetchParamsRequest);
        row.input(*this);
        // Checked without waiting: the pitch button already shows as checked while the state is
        // still in mouse mode with the pointer.
        if (row.fetch == Fetch::Running) {
            EXPECT_TRUE(SVSManager::instance()->isFetchingParams());
            EXPECT_TRUE(m_model->isWaitingFetchParams());
        } else if (row.fetch != Fetch::None) {
            EXPECT_FALSE(bar()->toolButtonsEnabled()) << "disabled while fetching";
            // With another pattern's fetch first, this can return in the gap before ours starts.
            // The model's waiting flag bridges that gap, and the last wait covers a fetch that is
            // still out after it clears.
            EXPECT_TRUE(waitForFetchEnd());
            // Another pattern's end starts ours: wait for that one too.
            EXPECT_TRUE(
                qovtest::waitUntil([this] { return !m_model->isWaitingFetchParams(); }, 15000));
            EXPECT_TRUE(waitForFetchEnd());
        }
        EXPECT_EQ(checked(), QString::fromLatin1(row.checked));
        EXPECT_EQ(m_state->toolMode(), row.mode);
        if (row.mode == PTM_Mouse)
            EXPECT_EQ(m_state->mouseModeTool(), row.tool);
        else
            EXPECT_EQ(m_state->pitchModeTool(), row.tool);
        // The toolbar keeps a pitch flag of its own, which has to follow the state and not the
        // checked button; the two differ in the Running row.
        EXPECT_EQ(bar()->pitchMode(), row.mode == PTM_Pitch);
        EXPECT_EQ(requests.count(), row.fetchRequests);
        EXPECT_EQ(bar()->toolButtonsEnabled(), row.enabled);
    }
}

// The editor never sees the note pen while in pitch mode.
TEST_F(ToolSwitchingTest, LeavingPitchModeSetsTheModeBeforeTheNoteTool)
{
    showScenePattern();
    // No group lacks parameters here, so pitch mode is entered at once; the ASSERT below makes
    // sure there is a pitch mode to leave.
    key(PTM_Pitch, 2);
    ASSERT_EQ(m_state->toolMode(), PTM_Pitch);
    QList<QString> order;
    // Declared after order and so destroyed before it, which cuts both connections while the list
    // they write to still exists.
    QObject context;
    // Both handlers read the state at the moment of the signal, so the list shows what a listener
    // such as the editor would find.
    QObject::connect(m_state.get(), &SingPatternEditState::pianoToolModeChanged, &context,
        [&order, this] { order << QStringLiteral("mode %1").arg(int(m_state->toolMode())); });
    QObject::connect(
        m_state.get(), &SingPatternEditState::pianoToolChanged, &context, [&order, this] {
            order << QStringLiteral("mode %1 tool %2")
                         .arg(int(m_state->toolMode()))
                         .arg(int(m_state->mouseModeTool()));
        });
    key(PTM_Mouse, 1);
    ASSERT_FALSE(order.isEmpty());
    // Proves two things: the mode signal came first, as a tool signal would have added "tool", and
    // the state already held the mouse mode when it was sent.
    EXPECT_EQ(order.first(), QStringLiteral("mode 0"));
    EXPECT_EQ(m_state->mouseModeTool(), PMT_Pen);
    EXPECT_EQ(m_state->toolMode(), PTM_Mouse);
}

} // namespace
