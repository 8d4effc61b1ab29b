#pragma once

#include <QObject>
#include <QString>

class UserWebPageFetcher;

// Opens the user-centre web page in the browser: the server names the page and a one-time
// ticket that signs the user in there. The login token never goes into the address. GUI
// thread only.
class UserProfileManager : public QObject
{
    Q_OBJECT

public:
    static UserProfileManager *instance();

    explicit UserProfileManager(QObject *parent = nullptr);
    ~UserProfileManager() override;

    // Fetches the link of the user-centre page and opens it; returns at once. A second call
    // while the request runs only shows the fetcher's busy toast.
    void openUserProfileWebLink();
    // Calls of openUserProfileWebLink so far.
    int openWebLinkCount() const { return m_openWebLinkCount; }

    // The page's address: the link with "pc_token" = ticket (when there is one) and the
    // channel's "cl"; empty when the link is not on the server's host, or a ticket would
    // travel without TLS.
    static QString pageAddress(const QString &link, const QString &ticket);
    // Opens pageAddress; false when it is refused or the desktop did not take it.
    static bool openPage(const QString &link, const QString &ticket);

private:
    UserWebPageFetcher *m_fetcher = nullptr;
    int m_openWebLinkCount = 0;
};
