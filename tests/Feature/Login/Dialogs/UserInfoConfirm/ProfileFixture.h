#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

#include "Feature/Login/Fetchers/SignInFixture.h"

class ToastRecorder;
class UserInfoConfirmDialog;

// User 7 signed in on the stand-in and in the program with the given profile, object
// storage reachable for avatar uploads, the region lists loaded ("CN", "JP", "US") and "CN"
// proposed as the default region.
class ProfileFixture : public SignInFixture
{
protected:
    struct Profile
    {
        QString nickname;
        QString email;
        QString region;
        bool newbie = true;
    };

    void SetUp() override;
    void TearDown() override;

    // The three regions in both languages' lists.
    static void loadRegions();
    // The same profile on the stand-in and in the user plug-in.
    void setProfile(const Profile &profile);
    // The next request of method for path gets an error envelope of code 500.
    void refuseOnce(const QByteArray &method, const QString &path);
    // Makes the dialog (as the controller does) and records the toasts over it.
    UserInfoConfirmDialog *makeDialog();
    // Toasts over the fixture's page and over the dialog, in that order.
    QStringList allToasts() const;
    // Bodies of the profile posts so far.
    QList<QJsonObject> postedBodies();
    int userInfoReads();

    static const QString kUserInfoPath;
    static constexpr qint64 kUid = 7;
    QByteArray m_token;
    QPointer<UserInfoConfirmDialog> m_dialog;
    std::unique_ptr<ToastRecorder> m_dialogToasts;
};
