// The audio export command while sing pieces still wait for synthesis: the wait dialog over
// the studio window, against the stand-in's AI synthesis server, and what follows its end.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTest>

#include <memory>
#include <vector>

#include "Base/UIKit/Toast/DynamicToast.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSRetry.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Export/Audio/ConfigDialog/ExportAudioConfigDialog.h"
#include "Feature/Export/Audio/ExportAudioManager.h"
#include "Feature/Export/Audio/ExportAudioSynthesisDialog.h"
#include "support/ChildTest.h"
#include "support/ColourProbe.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"

namespace {

using namespace SVSTestSupport;

// Used both for the scene's route address and for the route answered by the local server; the two
// must agree for the failures below to reach the synthesis.
const QString kSynthesizePath = QStringLiteral("/ai/svs/synthesize");
// The toast expected when synthesis ends in failure, and in no other case of the table.
const QString kUnfinished = QStringLiteral("合成未完成，无法导出音频");
// The strip colour of the kit's error toasts.
const QColor kErrorStrip(235, 87, 87);

// Visible top-level windows of one kind.
template <typename W>
QList<W *> openWindows()
{
    // Returns all matches rather than the first, so a test can also show that a second window of
    // the kind was not opened.
    QList<W *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<W *>(widget); window && window->isVisible())
            found.append(window);
    }
    return found;
}

// Text stays empty and the colour invalid when the toast has no label or no strip to read.
struct SeenToast
{
    QString text;
    QColor strip;
};

// Every toast as it shows, with the colour its style gives the strip, read at once: a toast
// goes away on its own a few seconds later.
class ToastWatch : public QObject
{
public:
    // Watches from construction to destruction through the application object, so toasts are
    // caught whichever window they belong to.
    ToastWatch() { qApp->installEventFilter(this); }
    ~ToastWatch() override { qApp->removeEventFilter(this); }

    const std::vector<SeenToast> &seen() const { return m_seen; }
    // Looks only at toasts from index "from" on, which limits the search to the current case. The
    // pointers lead into m_seen and are good only until the next toast is stored, as the vector
    // may then move.
    QList<const SeenToast *> withText(const QString &text, size_t from) const
    {
        QList<const SeenToast *> found;
        for (size_t i = from; i < m_seen.size(); ++i) {
            if (m_seen[i].text == text)
                found.append(&m_seen[i]);
        }
        return found;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event type is tested before the cast, because the filter is called for all events in
        // the application and only a toast being shown matters.
        auto *toast = event->type() == QEvent::Show ? qobject_cast<DynamicToast *>(watched)
                                                    : nullptr;
        if (!toast)
            return false;
        SeenToast seen;
        if (auto *label = toast->findChild<QLabel *>())
            seen.text = label->text();
        if (auto *strip = toast->findChild<QWidget *>(QStringLiteral("widget"))) {
            const QImage image = strip->grab().toImage();
            const double ratio = image.devicePixelRatio();
            // The image is in device pixels while the position is in widget units, so both
            // coordinates are scaled. With a ratio of 2 and a strip 40 high, the point (5, 20) is
            // read at (10, 40).
            seen.strip = image.pixelColor(int(5 * ratio), int(strip->height() / 2 * ratio));
        }
        m_seen.push_back(seen);
        return false;
    }

private:
    std::vector<SeenToast> m_seen;
};

// The studio window stays until its process ends, so the roads run in a child process.
TEST(ExportAudioSynthesisRoadTest, PendingSingingIsAwaitedBeforeTheOptions)
{
    // The DISABLED_ prefix keeps the real test out of a normal run, so it is started here by its
    // full name. Renaming it means changing this string too.
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QStringLiteral("ExportAudioSynthesisRoadTest.DISABLED_RoadsOverTheStudio"),
        QProcessEnvironment::systemEnvironment(), 180000, true);
    ASSERT_TRUE(child.finished) << child.standardOutput.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    // A zero exit code alone would also come from a child whose filter matched no test, so the
    // summary line has to show that one test ran and passed.
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

TEST(ExportAudioSynthesisRoadTest, DISABLED_RoadsOverTheStudio)
{
    TempHome home;
    StandinServer server;
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    server.trustCaForLoopback();
    // Scales retry delays down to a hundredth, so the retry after the busy answer does not hold up
    // the test. The setting is global and goes back to 1.0 at the end.
    SVSRetry::setDelayScaleForTests(0.01);

    CreateManager::instance()->constructMainStudioWidget();
    MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    // Toasts over a hidden window never show.
    studio->setGeometry(40, 30, 1000, 700);
    studio->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(studio));

    SceneOptions options;
    // Sends the scene's synthesis requests to the local server instead of a real service.
    options.routeUrl = server.httpsUrl(kSynthesizePath).toString();
    NoteSpec note;
    // One note from 0.5 s to 1.5 s, which makes exactly one piece to synthesise; each case checks
    // that count.
    note.pos = ticksOf(0.5);
    note.dur = ticksOf(1.0);
    options.notes = {note};
    SVSScene scene(options);
    FakeSingSegmentBackend segments;
    SVSManager *svs = SVSManager::instance();
    // Straight to the AI server: a token in hand and the voice mix known.
    AIPermission permission;
    permission.token = QStringLiteral("ai-token");
    // The expiry is in milliseconds: 3600 * 1000 puts it one hour ahead, well beyond the run of
    // the test.
    permission.expire = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
    svs->updateAIPermission(permission);
    scene.track()->singer().setMixinfo(QStringLiteral("mix-test"));

    ExportAudioManager *manager = ExportAudioManager::instance();
    ToastWatch toasts;

    enum class Server {
        BusyThenSings, // a held transient failure, then the built-in server sings the piece
        Fails, // a refusal that ends the run
    };
    const struct
    {
        const char *name;
        Server server;
        bool askAgain; // a second export request while waiting
        bool pressCancel; // the wait dialog's "取消"
        bool optionsAfterwards;
        bool unfinishedToast;
    } cases[] = {
        {"synthesis finishes", Server::BusyThenSings, false, false, true, false},
        {"asked again while waiting", Server::BusyThenSings, true, false, true, false},
        {"wait cancelled", Server::BusyThenSings, false, true, false, false},
        {"synthesis fails", Server::Fails, false, false, false, true},
    };
    // All cases use the same studio, scene and synthesis manager, so each starts by clearing the
    // server and ends by closing and stopping what it opened.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server.clearRoutes());
        ASSERT_TRUE(server.clearRequests());
        StandinRoute route;
        route.method = "POST";
        route.path = kSynthesizePath;
        route.headers = {{"Content-Type", "application/json"}};
        // The busy route answers just once, after 1.5 s, and a retry then gets the built-in
        // singing. The refusal has no such limit, so it stays in force for the whole case.
        if (c.server == Server::BusyThenSings) {
            route.status = 503;
            route.body = R"({"code":503,"error":"busy"})";
            route.delayMs = 1500; // room to look at the wait dialog, also on a busy machine
            route.times = 1;
        } else {
            route.status = 400;
            route.body = R"({"code":400,"error":"bad request"})";
        }
        ASSERT_TRUE(server.addRoute(route)) << server.errorString().toStdString();
        // Adding the group and resetting its notes makes the singing pending again. Without
        // pending pieces the command would go straight to the options and there would be no wait
        // dialog to test.
        SVSGroup *group = svs->addGroup(scene.track(), scene.pattern());
        group->resetNotes();
        ASSERT_EQ(group->pieces().size(), 1);
        // Guarded, since a piece may be deleted before the case is over; the wait further down
        // takes a vanished piece as finished.
        const QPointer<SVSPiece> piece = group->pieces().first();
        ASSERT_TRUE(svs->isNeedSynthesis());
        const size_t toastsBefore = toasts.seen().size();

        manager->handleExportRequest();
        // The guarded pointer turns null when the dialog is deleted, which is how the end of the
        // case proves that it is gone and not merely hidden.
        const QPointer<ExportAudioSynthesisDialog> wait = manager->synthesisDialog();
        ASSERT_TRUE(wait);
        // The export request itself has started the synthesis by the time it returns.
        EXPECT_TRUE(svs->isSynthesising());
        EXPECT_EQ(openWindows<ExportAudioSynthesisDialog>(), QList {wait.data()});
        EXPECT_TRUE(openWindows<ExportAudioConfigDialog>().isEmpty());
        EXPECT_TRUE(wait->isModal());
        EXPECT_EQ(wait->title(), QStringLiteral("AI合成渲染中..."));
        auto *title = wait->findChild<QLabel *>(QStringLiteral("titleLbl"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QStringLiteral("AI合成渲染中..."));
        const QPoint studioCentre = studio->mapToGlobal(studio->rect().center());
        // The distance is the sum of the horizontal and vertical offsets, so one pixel of rounding
        // in each direction still passes.
        EXPECT_LE((wait->frameGeometry().center() - studioCentre).manhattanLength(), 2)
            << "centred on the studio window";

        if (c.askAgain) {
            // A repeated request must keep the one wait dialog, neither replacing it nor stacking
            // another on top.
            manager->handleExportRequest();
            EXPECT_EQ(manager->synthesisDialog(), wait.data());
            EXPECT_EQ(openWindows<ExportAudioSynthesisDialog>(), QList {wait.data()});
        }
        if (c.pressCancel) {
            auto *cancel = wait->findChild<QAbstractButton *>(QStringLiteral("cancelBtn"));
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
            // Cancelling stops the synthesis within the click, before any events are processed.
            EXPECT_FALSE(svs->isSynthesising());
        }

        ASSERT_TRUE(qovtest::waitUntil([&] { return !svs->isSynthesising(); }, 30000));
        // The run's last request is over: whatever it brings has been shown.
        ASSERT_TRUE(qovtest::waitUntil([&] { return !piece || !piece->isSynthesizing(); }, 30000));
        // Lets handlers queued by the end of the run go first; the deletions they ask for are then
        // carried out in the next line.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(wait.isNull());
        EXPECT_EQ(manager->synthesisDialog(), nullptr);
        // The options open only after a completed synthesis. A cancelled or failed one ends the
        // command without them.
        EXPECT_EQ(openWindows<ExportAudioConfigDialog>().size(), c.optionsAfterwards ? 1 : 0);
        EXPECT_EQ(manager->configDialog() != nullptr, c.optionsAfterwards);
        if (c.optionsAfterwards) {
            EXPECT_FALSE(svs->isNeedSynthesis());
        }

        const QList<const SeenToast *> unfinished = toasts.withText(kUnfinished, toastsBefore);
        if (c.unfinishedToast) {
            ASSERT_EQ(unfinished.size(), 1);
            // The text alone would not show which style the toast has, so the strip colour is
            // compared with a small allowance per channel.
            EXPECT_LE(qovtest::channelDistance(unfinished.first()->strip, kErrorStrip), 8)
                << "error style, not " << unfinished.first()->strip.name().toStdString();
        } else if (c.pressCancel) {
            // Stricter than the branch below: after a cancel no toast of any text may appear,
            // while a finished synthesis only has to lack this one.
            EXPECT_EQ(toasts.seen().size(), toastsBefore) << "a cancelled wait says nothing";
        } else {
            EXPECT_TRUE(unfinished.isEmpty());
        }

        // The next case expects no options dialog while it waits, so this one has to be closed and
        // deleted before the loop goes on.
        manager->dismissConfigDialog();
        svs->stopSynthesis();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The synthesis manager outlives this test's local scene, so its groups are dropped while the
    // track and pattern they refer to still exist.
    svs->clear();
    SVSRetry::setDelayScaleForTests(1.0);
}

} // namespace
