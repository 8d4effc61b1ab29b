/*
 * Keeps one time-out value that the fetchers read each time they send.
 */
#include "Feature/Login/Fetchers/LoginRequestTimeout.h"

namespace {

int s_timeoutMs = LoginRequestTimeout::kDefaultMs;

} // namespace

int LoginRequestTimeout::ms()
{
    return s_timeoutMs;
}

void LoginRequestTimeout::setMs(int ms)
{
    s_timeoutMs = ms > 0 ? ms : kDefaultMs;
}
