/*
 * Runs the guide from offer to end and holds the current step. The offer waits for its turn in
 * GuideTurns; accepting it loads the template project and opens the page. The page sends requests,
 * the handlers here change the index, and the index signal makes the page redraw itself. Declining
 * the offer or finishing the last step sets the confirmed flag, while leaving early does not.
 * Page, dialog and model are held in QPointers, which turn null by themselves when the objects are
 * deleted.
 */
#include "Feature/Guide/Rookie/RookieGuideManager.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Guide/GuideConfirmation.h"
#include "Feature/Guide/GuideTurns.h"
#include "Feature/Guide/Rookie/GuideEntranceHintDialog.h"
#include "Feature/Guide/Rookie/RookieGuideDataModel.h"
#include "Feature/Guide/Rookie/RookieGuidePage.h"
#include "Feature/Guide/Video/VideoGuideManager.h"

namespace {

const QString kAskCloseEvent = QStringLiteral("BeginnerGuideAskClose");
const QString kCloseReason = QStringLiteral("close_reason");

void showVideoTipIfNeeded()
{
    if (VideoGuideManager *video = VideoGuideManager::instance())
        video->showBalloonTipIfNeeded();
}

} // namespace

RookieGuideManager *RookieGuideManager::instance()
{
    return singletonInstance<RookieGuideManager>();
}

RookieGuideManager::RookieGuideManager(QObject *parent)
    : QObject(parent)
{ }

RookieGuideManager::~RookieGuideManager() = default;

QString RookieGuideManager::configPath()
{
    return GuideConfirmation::configPath(kSettingsFile);
}

bool RookieGuideManager::hasBeenConfirmed() const
{
    return GuideConfirmation::isConfirmed(kSettingsFile);
}

void RookieGuideManager::setHasBeenConfirmed(bool confirmed)
{
    GuideConfirmation::setConfirmed(kSettingsFile, confirmed);
}

bool RookieGuideManager::needToShow() const
{
    return !hasBeenConfirmed();
}

// An offer already open is brought forward at once, since it needs no new turn.
void RookieGuideManager::showGuideEntranceDialogIfNeeded()
{
    if (!needToShow())
        return;
    if (m_entranceDialog) {
        showGuideEntranceDialogNow();
        return;
    }
    // The flag is read again when the turn comes, because the guide may have been confirmed while
    // the request waited.
    if (GuideTurns *turns = GuideTurns::instance())
        turns->request(kOfferTurn, [this] {
            if (needToShow())
                showGuideEntranceDialogNow();
        });
}

void RookieGuideManager::showGuideEntranceDialog()
{
    if (m_entranceDialog) {
        showGuideEntranceDialogNow();
        return;
    }
    if (GuideTurns *turns = GuideTurns::instance())
        turns->request(kOfferTurn, [this] { showGuideEntranceDialogNow(); });
}

void RookieGuideManager::showGuideEntranceDialogNow()
{
    // A second offer beside an open one could start the guide twice: bring that one up.
    if (m_entranceDialog) {
        m_entranceDialog->raise();
        m_entranceDialog->show();
        return;
    }
    // Has no parent: the dialog frees itself on close, and m_entranceDialog then becomes null,
    // which allows a new offer.
    auto *dialog = new GuideEntranceHintDialog;
    m_entranceDialog = dialog;
    // Texts go in before the dialog is centred below, as they decide its height and so its
    // position.
    dialog->setImageUrl(getGuideEntranceImageUrl());
    dialog->setTitle(tr("还是新手？"));
    dialog->setDescription(tr("点击“开启引导”，\n快速了解如何使用QOV Studio！"));
    dialog->setOkButtonText(tr("开始引导"));
    dialog->setCancelButtonText(tr("不用了"));
    // Accepting does not set the flag, so a user who starts and then leaves the guide can be
    // offered it again. The event is sent after the start attempt, whether or not the template
    // loaded.
    connect(dialog, &QDialog::accepted, this, [this] {
        startRookieGuide();
        AnalyticsPlugin::event(kAskCloseEvent, {{kCloseReason, QStringLiteral("Begin")}});
    });
    // Escape rejects a QDialog as well, so it counts as declining just like the button.
    connect(dialog, &QDialog::rejected, this, [this] {
        setHasBeenConfirmed(true);
        AnalyticsPlugin::event(kAskCloseEvent, {{kCloseReason, QStringLiteral("Cancel")}});
        showVideoTipIfNeeded();
    });
    ScreenUtils::moveToMainWidgetCenter(dialog);
    if (GuideTurns *turns = GuideTurns::instance())
        turns->hold(dialog);
    dialog->raise();
    dialog->show();
}

QString RookieGuideManager::getGuideEntranceImageUrl()
{
    return QStringLiteral(":/res/Feature/Guide/Rookie/hint_image.png");
}

GuideEntranceHintDialog *RookieGuideManager::entranceDialog() const
{
    return m_entranceDialog;
}

// Loads the project first, then resets the step, then builds the page. A failed or cancelled load
// returns before the step, the page or a waiting offer is touched.
void RookieGuideManager::startRookieGuide()
{
    if (m_page) {
        QOV_LOG_INFO << "startRookieGuide being asked while an active rookie guide session is "
                        "running. Ignored.";
        return;
    }
    if (!loadTemplate())
        return;
    // Must precede the page, whose constructor already reads the index. A run that ended on step 5
    // would otherwise open there again.
    setCurrentPageIndex(0);

    auto *page = new RookieGuidePage(
        CreateManager::instance() ? CreateManager::instance()->getMainStudioWidget() : nullptr);
    m_page = page;
    connect(page, &RookieGuidePage::prevAsked, this, &RookieGuideManager::onPrevAsked);
    connect(page, &RookieGuidePage::nextAsked, this, &RookieGuideManager::onNextAsked);
    connect(page, &RookieGuidePage::restartAsked, this, &RookieGuideManager::onRestartAsked);
    connect(page, &RookieGuidePage::finishAsked, this, &RookieGuideManager::onFinishAsked);
    connect(page, &RookieGuidePage::exitAsked, this, &RookieGuideManager::onExitAsked);
    // The tour has the studio to itself: a waiting offer is moot, and the tip (whose answer
    // brings up the install question) comes back when the tour ends.
    if (GuideTurns *turns = GuideTurns::instance()) {
        turns->hold(page);
        turns->withdraw(kOfferTurn);
    }
    if (VideoGuideManager *video = VideoGuideManager::instance())
        video->setBalloonTipAside();
    page->raise();
    page->show();
}

// Takes the page's own exit path without the question, so onExitAsked runs as it does when the
// user confirms.
void RookieGuideManager::exitRookieGuide()
{
    if (m_page)
        m_page->exit();
}

// Stays true for a moment after the page closes, until the event loop has carried out the deferred
// deletion.
bool RookieGuideManager::isRookieGuideRunning() const
{
    return !m_page.isNull();
}

qsizetype RookieGuideManager::currentPageIndex() const
{
    return m_currentPageIndex;
}

// Does not check the range; the handlers below do that before calling. An unchanged index emits
// nothing, so the page is not refreshed.
void RookieGuideManager::setCurrentPageIndex(qsizetype index)
{
    if (m_currentPageIndex == index)
        return;
    m_currentPageIndex = index;
    emit currentPageIndexChanged();
}

// Deleting the model empties the QPointer, so the next call builds a fresh one with the language
// and link current by then.
RookieGuideDataModel *RookieGuideManager::dataModel()
{
    if (!m_dataModel)
        m_dataModel = new RookieGuideDataModel(this);
    return m_dataModel;
}

RookieGuidePage *RookieGuideManager::page() const
{
    return m_page;
}

bool RookieGuideManager::loadTemplate()
{
    RIRProjectIO *io = RIRProjectIO::instance();
    if (!io || !io->loadTemplateProject({})) {
        QOV_LOG_INFO << "loadTemplateProject terminated. It may caused by user cancelling, or "
                        "faulty project file.";
        return false;
    }
    return true;
}

void RookieGuideManager::onPrevAsked()
{
    A_ASSERT(currentPageIndex() > 0);
    if (currentPageIndex() <= 0)
        return;
    setCurrentPageIndex(currentPageIndex() - 1);
}

// With six steps the last index is 5: a request at 4 moves on, one at 5 is ignored.
void RookieGuideManager::onNextAsked()
{
    A_ASSERT(currentPageIndex() < dataModel()->count() - 1);
    if (currentPageIndex() >= dataModel()->count() - 1)
        return;
    setCurrentPageIndex(currentPageIndex() + 1);
}

// The project is loaded anew before the step goes back; if that fails, the user stays on the
// current step.
void RookieGuideManager::onRestartAsked()
{
    if (loadTemplate())
        setCurrentPageIndex(0);
}

// The assertion must come before the model is deleted, as dataModel() would otherwise create a new
// one just to count.
void RookieGuideManager::onFinishAsked()
{
    A_ASSERT(currentPageIndex() == dataModel()->count() - 1);
    setHasBeenConfirmed(true);
    deleteDataModel();
    showVideoTipIfNeeded();
}

// Leaves the confirmed flag alone, which is the difference from finishing.
void RookieGuideManager::onExitAsked()
{
    deleteDataModel();
    showVideoTipIfNeeded();
}

// Deleting null does nothing, so this also holds when no model was created.
void RookieGuideManager::deleteDataModel()
{
    delete m_dataModel.data();
}
