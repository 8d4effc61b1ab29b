/*
 * Keeps one local server alive for a whole test suite, while each test starts with no routes and
 * no recorded requests.
 */
#include "Component/Service/Synthesis/SynthesisStandinSuite.h"

std::unique_ptr<StandinServer> SynthesisStandinSuite::s_server;

void SynthesisStandinSuite::SetUpTestSuite()
{
    s_server = std::make_unique<StandinServer>();
    // A failed start does not leave this function; SetUp() then stops the tests through
    // isRunning().
    if (!s_server->start())
        ADD_FAILURE() << s_server->errorString().toStdString();
    // Tokens go over TLS only: requests that carry one go to the https listener.
    s_server->trustCaForLoopback();
}

void SynthesisStandinSuite::TearDownTestSuite()
{
    s_server.reset();
}

void SynthesisStandinSuite::SetUp()
{
    ASSERT_TRUE(s_server && s_server->isRunning()) << "the stand-in server is not running";
    ASSERT_TRUE(s_server->clearRoutes()) << s_server->errorString().toStdString();
    ASSERT_TRUE(s_server->clearRequests()) << s_server->errorString().toStdString();
}

void SynthesisStandinSuite::addRoute(const StandinRoute &route)
{
    ASSERT_TRUE(s_server->addRoute(route)) << s_server->errorString().toStdString();
}

StandinRequest SynthesisStandinSuite::onlyRequest()
{
    const QList<StandinRequest> requests = s_server->requests();
    EXPECT_EQ(requests.size(), 1);
    // EXPECT does not return, so an empty list still needs a value here; first() on it would be
    // invalid.
    return requests.isEmpty() ? StandinRequest() : requests.first();
}
