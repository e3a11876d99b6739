#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Where the window system's connection would go, as the environment names it.
struct DisplayNames {
    std::string Platform;  // QT_QPA_PLATFORM, or the -platform argument: "xcb", "wayland;xcb", ...
    std::string X11;       // DISPLAY
    std::string Wayland;   // WAYLAND_DISPLAY
    std::string RuntimeDirectory;  // XDG_RUNTIME_DIR, where Wayland's sockets are
};

// One display to ask, with the words that name it in a message: "the X server at DISPLAY=:5".
struct DisplayEndpoint {
    std::string Description;
    bool Local = true;                 // a Unix socket, else TCP
    std::vector<std::string> Sockets;  // Unix socket paths to try in turn; "@..." is abstract
    std::string Host;                  // for TCP
    unsigned Port = 0;
    std::string Greeting;  // the bytes that make its server say something back
};

// The displays the window system's connection may go to: those the platform names, or every one
// named where no platform is. None where the environment names none, or in a form not known:
// those the window system's own connection reports at once.
std::vector<DisplayEndpoint> DisplaysToProbe(const DisplayNames& Names);

// Asks displays for a first answer, over connections of its own, so that the one that takes
// the connection and then says nothing can be named. Cancel() may come from any thread.
class DisplayProbe final {
  public:
    DisplayProbe();
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    // Until every display has answered or refused, Bound has passed, or Cancel() came: the
    // descriptions of those that took the connection (or kept it waiting) and said nothing by
    // then. Empty when cancelled.
    std::vector<std::string> Silent(const std::vector<DisplayEndpoint>& Displays,
                                    std::chrono::milliseconds Bound);
    void Cancel();

  private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
