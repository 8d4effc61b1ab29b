#pragma once

#include <QApplication>

#include <cstdio>

#include "support/TempHome.h"

// The start of every painting benchmark: offscreen unless a platform is named, never the real
// home folder. The ones on the real engine start with this alone. GUI thread only.
class BenchStart
{
public:
    BenchStart(int &argc, char **argv)
        : m_offscreen(useOffscreenByDefault())
        , m_app(argc, argv)
    {
        if (!m_home.isValid())
            std::fprintf(stderr, "cannot create a temporary home folder\n");
    }

    bool isValid() const { return m_home.isValid(); }
    QApplication &app() { return m_app; }

private:
    static bool useOffscreenByDefault()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }

    bool m_offscreen;
    TempHome m_home;
    QApplication m_app;
};
