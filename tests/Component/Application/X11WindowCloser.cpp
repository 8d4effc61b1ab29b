/*
 * Finds the X windows of one process and sends a close request to those that are viewable. One
 * connection serves the whole run: it interns the atoms, walks the children of the root window,
 * filters them by pid and map state, sends the messages and hangs up. The helpers turn a missing
 * reply into a plain no, so a window that is gone before its checks is skipped. Nothing here waits
 * for the windows to close; the caller learns just how many were asked.
 */
#include "Component/Application/X11WindowCloser.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

namespace studiotest {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb allocates replies with malloc, so they must be released with free and not delete; a null
// reply needs no release.
template <typename Reply>
ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const auto reply = owned(xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool belongsTo(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom, qint64 pid)
{
    const auto reply = owned(xcb_get_property_reply(connection,
        xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // A window without the property, or with one of another type, gives a length of 0, so the
    // value is read only when a whole 32-bit pid is there.
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return false;
    return *static_cast<const uint32_t *>(xcb_get_property_value(reply.get())) == pid;
}

bool isViewable(xcb_connection_t *connection, xcb_window_t window)
{
    const auto reply = owned(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

} // namespace

int askWindowsOfProcessToClose(qint64 pid)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, and that object still has to be
    // released.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return -1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");
    const xcb_atom_t protocols = internAtom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = internAtom(connection, "WM_DELETE_WINDOW");

    int asked = 0;
    const auto tree
        = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (tree) {
        // The list lies inside the reply, so tree has to outlive the loop. It holds direct
        // children of the root only, not windows nested in a frame.
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        for (int i = 0; i < count; ++i) {
            const xcb_window_t window = children[i];
            if (!belongsTo(connection, window, pidAtom, pid) || !isViewable(connection, window))
                continue;
            xcb_client_message_event_t message;
            std::memset(&message, 0, sizeof message);
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = protocols;
            message.data.data32[0] = deleteWindow;
            message.data.data32[1] = XCB_CURRENT_TIME;
            // With an empty event mask the server delivers the event to the client that created
            // the window.
            xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                reinterpret_cast<const char *>(&message));
            ++asked;
        }
    }
    // A round trip before the hang-up: an X server busy with the program's drawing may see the
    // hang-up before it reads the messages, and drop them unsent.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    return asked;
}

} // namespace studiotest
