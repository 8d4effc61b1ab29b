#pragma once

// The time-out of every sign-in request, one value for all of them so that tests can shorten
// it. GUI thread only.
class LoginRequestTimeout
{
public:
    static constexpr int kDefaultMs = 30000;

    static int ms();
    // A value below 1 restores the default.
    static void setMs(int ms);
};
