#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <memory>

#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "support/TempHome.h"

// A service of its own in a fresh home, the plug-in version of this build pinned, and small
// stand-in bundles: a manifest, a "version" file and a library whose bytes name the version.
class InstallFixture : public ::testing::Test
{
protected:
    static inline const QString kBuildVersion = QStringLiteral("1.0.0");

    void SetUp() override;
    void TearDown() override;

    // A bundle of the version under the temporary folder; its path.
    QString makeBundle(const QString &version);
    // What the library of a bundle of that version holds.
    static QByteArray libraryBytes(const QString &version);
    // Installs a stand-in bundle of the version; asserts it went in.
    void installVersion(const QString &version);
    // Entries of the home folder left by a staging step.
    QStringList stagingLeftovers() const;

    QString lv2Folder() const { return m_home.home() + QStringLiteral("/.lv2"); }

    TempHome m_home;
    std::unique_ptr<QOVBridgeService> m_service;

private:
    QString m_savedVstVersion;
    QString m_savedAppVersion;
};
