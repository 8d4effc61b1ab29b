#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include "support/StandinServer.h"
#include "support/TempHome.h"

// One stand-in server for a whole test suite (its routes and records are cleared before
// every test) and a fresh home per test.
class StandinSuite : public TempHomeTest
{
public:
    // The extra name in the server certificate.
    static constexpr const char *kCertificateName = "api.example.test";

    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    StandinServer &server() { return *s_server; }
    // Adds the route or fails the test.
    void addRoute(const StandinRoute &route);
    // The files in folder, hidden ones included.
    static QStringList filesIn(const QString &folder);

private:
    static std::unique_ptr<StandinServer> s_server;
};

// Trusts the stand-in's test CA through the default TLS configuration, which every new
// request starts from, while it lives.
class TrustStandinCa
{
public:
    explicit TrustStandinCa(const StandinServer &server);
    ~TrustStandinCa();
    TrustStandinCa(const TrustStandinCa &) = delete;
    TrustStandinCa &operator=(const TrustStandinCa &) = delete;

private:
    QSslConfiguration m_saved;
};
