// The tour over the studio: the offer and its answers, the run over the template project, and
// how the run ends (finish, leave, another project). The studio is the real one on the fake
// engine; the template projects are the ones the build ships.
#include <QApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUndoCommand>

#include <gtest/gtest.h>

#include "Base/UIKit/Button/CommonButton.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Project/Project.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSStagedAnalytics.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareRookieGuideTask.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareVideoGuideTask.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Guide/GuideTurns.h"
#include "Feature/Guide/Rookie/GuideEntranceHintDialog.h"
#include "Feature/Guide/Rookie/RookieGuideDataModel.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"
#include "Feature/Guide/Rookie/RookieGuidePage.h"
#include "Feature/Guide/Video/VideoGuideBalloonTip.h"
#include "Feature/Guide/Video/VideoGuideManager.h"
#include "support/AlertClicker.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace rookiemanager_test {
namespace {

const QString kAskClose = QStringLiteral("BeginnerGuideAskClose");
const QString kTemplateFailed = QStringLiteral(
    "loadTemplateProject terminated. It may caused by user cancelling, or faulty project file.");

class RookieGuideManagerTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_analytics = std::make_unique<SVSStagedAnalytics>();
        ASSERT_TRUE(m_analytics->isOn());
        CreateManager::instance()->constructMainStudioWidget();
        m_studio = CreateManager::instance()->getMainStudioWidget();
        ASSERT_NE(m_studio, nullptr);
        m_general = SettingsPlugin::instance()->general();
        m_savedLanguage = m_general->interfaceLanguage();
        m_general->setInterfaceLanguage(InterfaceLanguageNS::InterfaceLanguage::English);
        RIRUndoStack::instance()->clear();
        // Each case starts with the studio to itself.
        endEverything();
    }

    void TearDown() override
    {
        endEverything();
        RIRProjectIO::instance()->unloadCurrentProject();
        RIRUndoStack::instance()->clear();
        m_general->setInterfaceLanguage(m_savedLanguage);
        m_analytics.reset();
    }

    static RookieGuideManager *guide() { return RookieGuideManager::instance(); }
    static VideoGuideManager *video() { return VideoGuideManager::instance(); }

    // Closes the card, the offer and the tip that a case left, without touching the flags, and
    // drops the guides waiting for their turn (the first project load of the run asks for
    // both). The card goes first: its end may ask for the tip.
    static void endEverything()
    {
        const QList<QPointer<QWidget>> cardAndOffer {guide()->page(), guide()->entranceDialog()};
        closeAll(cardAndOffer);
        dropWaitingGuides();
        closeAll({video()->balloonTip()});
        closeAll({installQuestion()});
        EXPECT_TRUE(qovtest::waitUntil([] { return !GuideTurns::instance()->isBusy(); }));
        dropWaitingGuides();
        delete guide()->dataModel();
        guide()->setCurrentPageIndex(0);
    }

    static int studioTips(QWidget *studio)
    {
        return int(studio->findChildren<VideoGuideBalloonTip *>().size());
    }

    static void dropWaitingGuides()
    {
        GuideTurns::instance()->withdraw(RookieGuideManager::kOfferTurn);
        GuideTurns::instance()->withdraw(VideoGuideManager::kSettingsFile);
    }

    // The bridge plug-in's install question, which the tip's button brings up.
    static QWidget *installQuestion()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("QOVBridgeInstallAskDialog")
                && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    static void closeAll(const QList<QPointer<QWidget>> &widgets)
    {
        for (const QPointer<QWidget> &widget : widgets) {
            if (widget)
                widget->deleteLater();
        }
        EXPECT_TRUE(qovtest::waitUntilAllDestroyed(widgets));
    }

    static void dirtyProject()
    {
        RIRUndoStack::instance()->push(new QUndoCommand(QStringLiteral("edit")));
    }

    // The card is up over the studio's window.
    bool cardShown() const
    {
        RookieGuidePage *page = guide()->page();
        return page && page->parentWidget() == m_studio && page->isVisible();
    }

    static bool templateOpen()
    {
        return QFileInfo(RIRProjectIO::instance()->projectPath()).path().contains("/template_");
    }

    // The "close_reason" of each staged offer event, oldest first.
    QStringList closeReasons() const
    {
        QStringList reasons;
        for (const QJsonObject &properties : m_analytics->events(kAskClose))
            reasons << properties.value("close_reason").toString();
        return reasons;
    }

    std::unique_ptr<SVSStagedAnalytics> m_analytics;
    QWidget *m_studio = nullptr;
    SettingsGeneralDataGroup *m_general = nullptr;
    InterfaceLanguageNS::InterfaceLanguage m_savedLanguage {};
};

TEST_F(RookieGuideManagerTest, OfferAnswersDecideEventFlagCardAndTip)
{
    enum Answer { Accept, AcceptThenCancelSave, Decline };
    const struct
    {
        const char *name;
        Answer answer;
        const char *reason;
        bool confirmed;
        bool card;
        bool tip;
    } cases[] = {
        {"accept", Accept, "Begin", false, true, false},
        {"accept, cancel the save question", AcceptThenCancelSave, "Begin", false, false, false},
        {"decline", Decline, "Cancel", true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        guide()->setHasBeenConfirmed(false);
        video()->setHasBeenConfirmed(false);
        const QStringList reasonsBefore = closeReasons();
        const QString projectBefore = RIRProjectIO::instance()->projectPath();
        if (c.answer == AcceptThenCancelSave)
            dirtyProject();

        guide()->showGuideEntranceDialogIfNeeded();
        QPointer<GuideEntranceHintDialog> offer = guide()->entranceDialog();
        ASSERT_NE(offer, nullptr);
        EXPECT_TRUE(offer->isVisible());
        EXPECT_FALSE(offer->isModal());
        EXPECT_EQ(offer->title(), "还是新手？");
        EXPECT_EQ(offer->description(), "点击“开启引导”，\n快速了解如何使用QOV Studio！");
        EXPECT_EQ(offer->okButtonText(), "开始引导");
        EXPECT_EQ(offer->cancelButtonText(), "不用了");
        EXPECT_EQ(offer->imageUrl(), ":/res/Feature/Guide/Rookie/hint_image.png");
        // Asking again while it is open brings the same offer up.
        guide()->showGuideEntranceDialogIfNeeded();
        EXPECT_EQ(guide()->entranceDialog(), offer.data());

        LogCapture log;
        std::unique_ptr<AlertClicker> cancelSave;
        if (c.answer == AcceptThenCancelSave)
            cancelSave = std::make_unique<AlertClicker>(RIRProjectIO::kCloseAskDialogName, 0);
        auto *button
            = offer->findChild<CommonButton *>(c.answer == Decline ? "cancelButton" : "okButton");
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        if (cancelSave) {
            EXPECT_TRUE(cancelSave->clicked());
        }

        EXPECT_TRUE(qovtest::waitUntil([&] { return offer.isNull(); })) << "offer closes";
        EXPECT_EQ(closeReasons(), reasonsBefore + QStringList {c.reason});
        EXPECT_EQ(guide()->hasBeenConfirmed(), c.confirmed);
        EXPECT_EQ(guide()->needToShow(), !c.confirmed);
        EXPECT_EQ(cardShown(), c.card);
        EXPECT_EQ(guide()->isRookieGuideRunning(), c.card);
        if (c.tip) {
            EXPECT_TRUE(qovtest::waitUntil([] { return video()->balloonTip() != nullptr; }));
        } else {
            EXPECT_EQ(video()->balloonTip(), nullptr);
        }
        if (c.answer == AcceptThenCancelSave) {
            EXPECT_TRUE(log.contains(kTemplateFailed));
            EXPECT_EQ(RIRProjectIO::instance()->projectPath(), projectBefore);
        }
        if (c.card) {
            EXPECT_TRUE(templateOpen());
            EXPECT_NE(RIRProjectIO::instance()->projectPath(), projectBefore);
            EXPECT_EQ(guide()->currentPageIndex(), 0);
        }
        endEverything();
        RIRUndoStack::instance()->clear();
    }

    // Declined: the offer no longer comes.
    guide()->showGuideEntranceDialogIfNeeded();
    EXPECT_EQ(guide()->entranceDialog(), nullptr);
}

TEST_F(RookieGuideManagerTest, MenuStartRunsWithTheFlagSetAndFinishingKeepsIt)
{
    guide()->setHasBeenConfirmed(true);
    video()->setHasBeenConfirmed(false);
    guide()->startRookieGuide();
    ASSERT_TRUE(cardShown());
    QPointer<RookieGuideDataModel> model = guide()->dataModel();
    QSignalSpy changed(guide(), &RookieGuideManager::currentPageIndexChanged);

    {
        LogCapture log;
        guide()->startRookieGuide();
        EXPECT_TRUE(log.contains("startRookieGuide being asked while an active rookie guide "
                                 "session is running. Ignored."));
    }
    LogCapture log;
    emit guide()->page()->prevAsked();
    EXPECT_TRUE(log.contains("currentPageIndex() > 0"));
    EXPECT_EQ(guide()->currentPageIndex(), 0);
    for (int step = 1; step <= 5; ++step)
        emit guide()->page()->nextAsked();
    EXPECT_EQ(guide()->currentPageIndex(), 5);
    EXPECT_EQ(changed.count(), 5);
    log.clear();
    emit guide()->page()->nextAsked();
    EXPECT_TRUE(log.contains("currentPageIndex() < dataModel()->count() - 1"));
    EXPECT_EQ(guide()->currentPageIndex(), 5);

    QPointer<RookieGuidePage> page = guide()->page();
    emit page->finishAsked();
    EXPECT_TRUE(model.isNull()) << "the steps and their movies go at the end of a run";
    EXPECT_TRUE(guide()->hasBeenConfirmed());
    EXPECT_TRUE(qovtest::waitUntil([&] { return page.isNull(); }));
    EXPECT_FALSE(guide()->isRookieGuideRunning());
    // The tip has its turn once the card is gone.
    EXPECT_TRUE(qovtest::waitUntil([] { return video()->balloonTip() != nullptr; }));
}

TEST_F(RookieGuideManagerTest, RestartReloadsTheTemplateAndGoesBackToTheFirstStep)
{
    guide()->startRookieGuide();
    ASSERT_TRUE(cardShown());
    const QString firstCopy = RIRProjectIO::instance()->projectPath();
    emit guide()->page()->nextAsked();
    emit guide()->page()->nextAsked();
    ASSERT_EQ(guide()->currentPageIndex(), 2);

    // The user keeps the edits: the guide stays on its step and on the open project.
    dirtyProject();
    {
        LogCapture log;
        AlertClicker cancel(RIRProjectIO::kCloseAskDialogName, 0);
        emit guide()->page()->restartAsked();
        EXPECT_TRUE(cancel.clicked());
        EXPECT_TRUE(log.contains(kTemplateFailed));
        EXPECT_EQ(guide()->currentPageIndex(), 2);
        EXPECT_EQ(RIRProjectIO::instance()->projectPath(), firstCopy);
    }

    RIRUndoStack::instance()->clear();
    emit guide()->page()->restartAsked();
    EXPECT_EQ(guide()->currentPageIndex(), 0);
    EXPECT_TRUE(templateOpen());
    EXPECT_NE(RIRProjectIO::instance()->projectPath(), firstCopy) << "a fresh copy";
    EXPECT_TRUE(cardShown());
}

TEST_F(RookieGuideManagerTest, AnotherProjectClosesTheCardWithoutConfirming)
{
    const struct
    {
        const char *name;
        std::function<void()> load;
    } cases[] = {
        {"new project", [] { RIRProjectIO::instance()->initNewProject(); }},
        {"project file",
            [] {
                // The template's copy is a project file like any other.
                EXPECT_TRUE(
                    RIRProjectIO::instance()->loadProject(RIRProjectIO::instance()->projectPath()));
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        guide()->setHasBeenConfirmed(false);
        video()->setHasBeenConfirmed(false);
        guide()->startRookieGuide();
        ASSERT_TRUE(cardShown());
        emit guide()->page()->nextAsked();
        QPointer<RookieGuidePage> page = guide()->page();
        QPointer<RookieGuideDataModel> model = guide()->dataModel();
        QSignalSpy exits(page.data(), &RookieGuidePage::exitAsked);

        c.load();

        EXPECT_EQ(exits.count(), 1);
        EXPECT_TRUE(qovtest::waitUntil([&] { return page.isNull(); }));
        EXPECT_TRUE(model.isNull());
        EXPECT_FALSE(guide()->hasBeenConfirmed());
        EXPECT_TRUE(qovtest::waitUntil([] { return video()->balloonTip() != nullptr; }));
        endEverything();
    }
    // Nothing runs: leaving from outside does nothing.
    guide()->exitRookieGuide();
    EXPECT_FALSE(guide()->isRookieGuideRunning());
}

// The prepare pipeline asks for the tip and then the offer in one go: the tip comes alone, its
// install question follows it, and the offer waits for both.
TEST_F(RookieGuideManagerTest, TheOfferWaitsForTheTipAndItsInstallQuestion)
{
    guide()->setHasBeenConfirmed(false);
    video()->setHasBeenConfirmed(false);
    RIRPrepareVideoGuideTask tipTask;
    RIRPrepareRookieGuideTask offerTask;
    tipTask.start();
    offerTask.start();

    QPointer<VideoGuideBalloonTip> tip = video()->balloonTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(guide()->entranceDialog(), nullptr) << "the offer came up beside the tip";
    // Asked again, it keeps its one place in the line.
    guide()->showGuideEntranceDialogIfNeeded();
    EXPECT_EQ(guide()->entranceDialog(), nullptr);
    EXPECT_TRUE(GuideTurns::instance()->isWaiting(RookieGuideManager::kOfferTurn));

    QTest::mouseClick(tip->okButton(), Qt::LeftButton);
    EXPECT_TRUE(video()->hasBeenConfirmed());
    ASSERT_TRUE(qovtest::waitUntil([&] { return tip.isNull(); }));
    // A fresh home has no plug-in: the question is due, and the offer still waits.
    QPointer<QWidget> question = installQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(guide()->entranceDialog(), nullptr) << "the offer came up over the question";

    auto *later = question->findChild<QWidget *>(QStringLiteral("actionButton0"));
    ASSERT_NE(later, nullptr);
    QTest::mouseClick(later, Qt::LeftButton);
    EXPECT_TRUE(qovtest::waitUntil([&] { return question.isNull(); }));
    ASSERT_TRUE(qovtest::waitUntil([] { return guide()->entranceDialog() != nullptr; }))
        << "the offer never got its turn";
    EXPECT_TRUE(guide()->entranceDialog()->isVisible());
    EXPECT_EQ(video()->balloonTip(), nullptr);
}

// A tour started from the menu while the tip is up has the studio to itself: the tip goes
// unconfirmed (its answer would bring up the install question over the tour) and comes back
// when the tour ends; asked for during the tour, it waits.
TEST_F(RookieGuideManagerTest, ATourSetsTheTipAsideUntilItEnds)
{
    guide()->setHasBeenConfirmed(true);
    video()->setHasBeenConfirmed(false);
    video()->showBalloonTipIfNeeded();
    QPointer<VideoGuideBalloonTip> tip = video()->balloonTip();
    ASSERT_NE(tip, nullptr);

    guide()->startRookieGuide();
    ASSERT_TRUE(cardShown());
    EXPECT_TRUE(qovtest::waitUntil([&] { return tip.isNull(); }));
    EXPECT_FALSE(video()->hasBeenConfirmed());
    video()->showBalloonTipIfNeeded();
    EXPECT_EQ(video()->balloonTip(), nullptr);
    EXPECT_TRUE(GuideTurns::instance()->isWaiting(VideoGuideManager::kSettingsFile));
    EXPECT_EQ(installQuestion(), nullptr);

    QPointer<RookieGuidePage> page = guide()->page();
    guide()->exitRookieGuide();
    ASSERT_TRUE(qovtest::waitUntil([&] { return page.isNull(); }));
    ASSERT_TRUE(qovtest::waitUntil([] { return video()->balloonTip() != nullptr; }));
    EXPECT_TRUE(video()->balloonTip()->isVisible());
    EXPECT_EQ(studioTips(m_studio), 1);
}

} // namespace
} // namespace rookiemanager_test
