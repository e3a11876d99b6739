// Asks an X window to close, as a window manager's close button does: the WM_DELETE_WINDOW
// message of the window manager protocols, which Qt answers by closing the window.
// It waits until the X server has taken the message: one that the helper only flushed before
// leaving went missing about once in ten runs under load.
// Usage: close_request WINDOW_ID
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t AtomNamed(xcb_connection_t* Connection, const char* Name) {
    xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
        Connection,
        xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name),
        nullptr);
    const xcb_atom_t Atom = Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(Reply);
    return Atom;
}

}  // namespace

int main(int argc, char** argv) {
    char* End = nullptr;
    const unsigned long Window = argc == 2 ? std::strtoul(argv[1], &End, 0) : 0;
    if (Window == 0 || *End != '\0') {
        std::fprintf(stderr, "usage: close_request WINDOW_ID\n");
        return 2;
    }
    xcb_connection_t* Connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Connection)) {
        std::fprintf(stderr, "close_request: cannot open the display\n");
        return 1;
    }
    xcb_client_message_event_t Message{};
    Message.response_type = XCB_CLIENT_MESSAGE;
    Message.format = 32;
    Message.window = static_cast<xcb_window_t>(Window);
    Message.type = AtomNamed(Connection, "WM_PROTOCOLS");
    Message.data.data32[0] = AtomNamed(Connection, "WM_DELETE_WINDOW");
    Message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_generic_error_t* Error = xcb_request_check(
        Connection, xcb_send_event_checked(Connection, 0, Message.window, XCB_EVENT_MASK_NO_EVENT,
                                           reinterpret_cast<const char*>(&Message)));
    if (Error) std::fprintf(stderr, "close_request: X error %d\n", Error->error_code);
    std::free(Error);
    xcb_disconnect(Connection);
    return Error ? 1 : 0;
}
