#pragma once

#include <QObject>

// The user profile. For now it only takes the request to open the user-centre web page: it
// counts it and logs it, until the account pages land. GUI thread only.
class UserProfileManager : public QObject
{
    Q_OBJECT

public:
    static UserProfileManager *instance();

    explicit UserProfileManager(QObject *parent = nullptr);
    ~UserProfileManager() override;

    // Fetches the link of the user-centre page and opens it in the browser.
    void openUserProfileWebLink();
    int openWebLinkCount() const { return m_openWebLinkCount; }

Q_SIGNALS:
    void userProfileWebLinkRequested();

private:
    int m_openWebLinkCount = 0;
};
