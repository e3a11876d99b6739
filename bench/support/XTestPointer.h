#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

// A pointer of the X server's own, moved and pressed through XTest from one long-lived
// connection, so that each event is stamped when the server has taken it, not a process start
// later.
class XTestPointer {
  public:
    using Clock = std::chrono::steady_clock;

    XTestPointer() : m_display(XOpenDisplay(nullptr)) {}
    ~XTestPointer() {
        if (m_display) XCloseDisplay(m_display);
    }
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    bool connected() const { return m_display != nullptr; }

    struct Corner {
        int x, y;
    };
    // The top-left corner on the screen of a mapped top-level window of that title, waited for
    // up to Patience.
    std::optional<Corner> windowCorner(const std::string& title, std::chrono::seconds patience) {
        const Clock::time_point until = Clock::now() + patience;
        while (Clock::now() < until) {
            if (const auto corner = find(title)) return corner;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

    // The left button pressed at (X, Y), or released there: when the server has it.
    Clock::time_point press(int x, int y) {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        return button(True);
    }
    Clock::time_point release() { return button(False); }

  private:
    Clock::time_point button(Bool down) {
        XTestFakeButtonEvent(m_display, 1, down, CurrentTime);
        XSync(m_display, False);
        return Clock::now();
    }

    std::optional<Corner> find(const std::string& title) {
        const Window root = DefaultRootWindow(m_display);
        Window parent = 0, unusedRoot = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, root, &unusedRoot, &parent, &children, &count)) return {};
        std::optional<Corner> corner;
        for (unsigned index = 0; index < count && !corner; ++index) {
            XWindowAttributes attributes;
            char* name = nullptr;
            if (!XGetWindowAttributes(m_display, children[index], &attributes) ||
                attributes.map_state != IsViewable ||
                !XFetchName(m_display, children[index], &name))
                continue;
            if (name && title == name) {
                Window child = 0;
                int x = 0, y = 0;
                XTranslateCoordinates(m_display, children[index], root, 0, 0, &x, &y, &child);
                corner = Corner{x, y};
            }
            XFree(name);
        }
        if (children) XFree(children);
        return corner;
    }

    Display* m_display;
};
