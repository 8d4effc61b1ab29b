// Kept apart: Xlib's macros clash with JUCE's names.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace bridgedemo {

namespace {
int reportXError(Display *, XErrorEvent *event)
{
    if (event->error_code == BadAtom) // the missing window-manager atoms, expected here
        return 0;
    std::fprintf(stderr, "X error %d (request %d) ignored\n", event->error_code, event->request_code);
    return 0;
}
} // namespace

void tolerateBareXServer()
{
    const char *display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return;
    // An X server without a window manager (xvfb-run) lacks WM_STATE and friends; JUCE asks
    // for them and Xlib's default handler ends the process. Hosts install a lenient handler,
    // as this one is.
    XSetErrorHandler(reportXError);
}

} // namespace bridgedemo
