#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/StandinServer.h"
#include "support/TempHome.h"

// One stand-in server per suite, its routes and records cleared before each test, and a
// fresh home per test.
class SynthesisStandinSuite : public TempHomeTest
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    StandinServer &server() { return *s_server; }
    // Adds the route or fails the test.
    void addRoute(const StandinRoute &route);
    // The one request the server recorded, or fails the test.
    StandinRequest onlyRequest();

private:
    static std::unique_ptr<StandinServer> s_server;
};
