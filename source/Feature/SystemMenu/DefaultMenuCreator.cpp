/*
 * Creates one shared parentless menu bar on the first request and hands out the same pointer until
 * it is deinitialised.
 */
#include "Feature/SystemMenu/DefaultMenuCreator.h"

#include <QMenuBar>

QMenuBar *DefaultMenuCreator::s_defaultMenuBar = nullptr;

namespace {

// The bar must not outlive the application, also when nobody deinitialises it.
struct DefaultMenuBarCleanup
{
    ~DefaultMenuBarCleanup() { DefaultMenuCreator::deinitMenuBar(); }
};
DefaultMenuBarCleanup s_cleanup;

} // namespace

void DefaultMenuCreator::createMenuBar()
{
    if (s_defaultMenuBar)
        return;
    s_defaultMenuBar = new QMenuBar(nullptr);
}

void DefaultMenuCreator::deinitMenuBar()
{
    if (!s_defaultMenuBar)
        return;
    s_defaultMenuBar->deleteLater();
    // Cleared at once although the deletion is deferred, so a later createMenuBar makes a fresh
    // bar.
    s_defaultMenuBar = nullptr;
}

QMenuBar *DefaultMenuCreator::defaultMenuBar()
{
    return s_defaultMenuBar;
}
