#pragma once

#include <QtGlobal>

// One voice seed of a singer recipe: seed code, timbre and style weights, weight lock.
// Any thread.
struct SingerCompositionInfo
{
    SingerCompositionInfo() = default;
    SingerCompositionInfo(qint64 code, double timbre, double style, bool lock)
        : code(code)
        , timbre(timbre)
        , style(style)
        , lock(lock)
    { }

    qint64 code = 0;
    double timbre = 0.0;
    double style = 0.0;
    bool lock = false;
};
