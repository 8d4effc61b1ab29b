#pragma once

#include <QByteArray>

// Hands an AI-service task the token of the caller's current AI permission. Called on the
// thread that builds the task (the GUI thread in practice).
class ITokenProvider
{
public:
    virtual ~ITokenProvider() = default;

    // The current token as UTF-8; empty when there is none.
    virtual QByteArray token() const = 0;
};
