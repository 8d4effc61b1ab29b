/*
 * Asks a fetcher for the link and ticket of the account page and, when its finished signal
 * arrives, passes both to UserWebPageOpener.
 */
#include "Feature/UserProfile/UserProfileManager.h"

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Plugin/User/UserWebPageFetcher.h"
#include "Component/Plugin/User/UserWebPageOpener.h"

UserProfileManager *UserProfileManager::instance()
{
    return singletonInstance<UserProfileManager>();
}

UserProfileManager::UserProfileManager(QObject *parent)
    : QObject(parent)
{ }

UserProfileManager::~UserProfileManager()
{
    // The fetcher is created without a parent, so nothing else here would free it.
    if (m_fetcher)
        m_fetcher->deleteLater();
}

void UserProfileManager::openUserProfileWebLink()
{
    ++m_openWebLinkCount;
    // Connecting once, at creation, keeps one finished fetch from opening the page several times.
    if (!m_fetcher) {
        m_fetcher = new UserWebPageFetcher;
        connect(m_fetcher, &UserWebPageFetcher::fetchFinished, this, &UserProfileManager::openPage);
    }
    m_fetcher->fetch(UserWebPageFetcher::AccountHome);
}

QString UserProfileManager::pageAddress(const QString &link, const QString &ticket)
{
    return UserWebPageOpener::pageAddress(link, ticket);
}

bool UserProfileManager::openPage(const QString &link, const QString &ticket)
{
    return UserWebPageOpener::open(link, ticket, "user centre");
}
