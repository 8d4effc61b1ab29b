#pragma once

#include <QApplication>
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <optional>

#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"

namespace qovtest {

// The first visible top-level window of that type, and of that object name when one is given.
template <typename T>
T *visibleTopLevel(const QString &objectName = {})
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *typed = qobject_cast<T *>(widget);
        if (typed && typed->isVisible()
            && (objectName.isEmpty() || typed->objectName() == objectName))
            return typed;
    }
    return nullptr;
}

// Waits for the update offer and clicks its button by name: "actionButton0" postpones
// (optional) or quits (mandatory), "actionButton1" updates now.
void clickUpgradeOffer(const char *buttonName);

} // namespace qovtest

// The update checks' fixture: a stand-in answering the version route (offering nothing until
// told) and playing the publisher, whose test key the program trusts while the test runs; the
// server address pointed at it, a running 1.8.6 and a temporary home. Everything goes back on
// TearDown, which fixtures that add their own state call last.
class UpgradeStandinTest : public TempHomeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One call of the stand-in's control API; the reply's JSON object.
    QJsonObject control(const QByteArray &verb, const QString &path, const QJsonObject &body = {});
    // Offers 1.9.0: "title", "content" and "version_name" are filled in where tip has none.
    // The stand-in signs the package unless signing says otherwise (its options: the
    // stand-in's version module).
    void offer(QJsonObject tip, const QString &packageName, const QByteArray &package,
        const QJsonObject &signing = {});
    // Offers a signed package that is no archive, 4000 bytes from "/files/slow.zip" that the
    // stand-in sends 100 at a time, 20 ms apart: a download that is still running.
    void offerSlowPackage();
    // The publisher's signature of bytes, as the stand-in makes it.
    QByteArray publisherSignature(const QByteArray &bytes);
    // How many requests asked the version route.
    int versionRequests();

    StandinServer m_server;

private:
    std::optional<ScopedEnv> m_serverUrl;
    QString m_savedVersion;
    QString m_savedBuild;
};
