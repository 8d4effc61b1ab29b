/*
 * Runs the intro guide: it opens the page window, owns the page index and records the
 * confirmation. The window asks to step or finish through signals; the manager answers by changing
 * the index, whose change signal makes the window and its rows reload, or by storing the flag and
 * emitting finished().
 */
#include "Feature/Guide/Newbie/NewbieGuideManager.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Feature/Guide/GuideConfirmation.h"
#include "Feature/Guide/Newbie/NewbieGuideDataModel.h"
#include "Feature/Guide/Newbie/NewbieGuidePage.h"

NewbieGuideManager *NewbieGuideManager::instance()
{
    return singletonInstance<NewbieGuideManager>();
}

NewbieGuideManager::NewbieGuideManager(QObject *parent)
    : QObject(parent)
    , m_dataModel(new NewbieGuideDataModel(this))
{ }

NewbieGuideManager::~NewbieGuideManager()
{
    // A page left open would outlive the data it shows.
    delete m_page.data();
}

QString NewbieGuideManager::configPath()
{
    return GuideConfirmation::configPath(kConfigFile);
}

bool NewbieGuideManager::hasBeenConfirmed() const
{
    return GuideConfirmation::isConfirmed(kConfigFile);
}

void NewbieGuideManager::setHasBeenConfirmed(bool confirmed)
{
    GuideConfirmation::setConfirmed(kConfigFile, confirmed);
}

bool NewbieGuideManager::needToShow() const
{
    return !hasBeenConfirmed();
}

void NewbieGuideManager::showGuideIfNeeded()
{
    if (hasBeenConfirmed()) {
        emit finished();
        return;
    }
    showGuide();
}

void NewbieGuideManager::showGuide()
{
    A_ASSERT(!isNewbieGuideRunning());
    if (isNewbieGuideRunning())
        return;
    // Reset before the page is built, since its constructor reads the index to fill itself. A
    // guide opened again would otherwise start where the last one stopped.
    setCurrentPageIndex(0);

    auto *page = new NewbieGuidePage;
    // The page has no parent and deletes itself on close; the QPointer then turns null, which is
    // what ends the running state.
    m_page = page;
    connect(page, &NewbieGuidePage::nextAsked, this, &NewbieGuideManager::stepForward);
    connect(page, &NewbieGuidePage::finishAsked, this, &NewbieGuideManager::finishGuide);
    ScreenUtils::moveToScreenCenterThatCursorIsOn(page);
    page->raise();
    page->show();
    AnalyticsPlugin::event(QStringLiteral("IntroStart"), {});
}

bool NewbieGuideManager::isNewbieGuideRunning() const
{
    return !m_page.isNull();
}

void NewbieGuideManager::setCurrentPageIndex(qsizetype index)
{
    // An unchanged index emits nothing, so the views are not rebuilt for it.
    if (index == m_currentPageIndex)
        return;
    m_currentPageIndex = index;
    emit currentPageIndexChanged();
}

void NewbieGuideManager::stepForward()
{
    // With four pages, steps are taken from indexes 0 to 2; index 3 is the last and stays.
    A_ASSERT(currentPageIndex() < dataModel()->count() - 1);
    if (currentPageIndex() >= dataModel()->count() - 1)
        return;
    setCurrentPageIndex(currentPageIndex() + 1);
}

void NewbieGuideManager::finishGuide()
{
    // Stored before the signal so that a slot on finished() already reads the guide as confirmed.
    // The page asks for this from its close event, so isNewbieGuideRunning() is still true during
    // that signal.
    setHasBeenConfirmed(true);
    emit finished();
}
