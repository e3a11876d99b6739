/*
 * Checks two steps: turning display settings into endpoints to try, and finding which endpoints
 * accept a connection yet say nothing. A table covers the first step, comparing each endpoint as
 * one line of text. The second runs against real sockets: LocalDisplay listens on a Unix socket
 * and may answer from a thread of its own, and the last test listens on loopback TCP. Tests that
 * expect a silent display wait 300 ms for it; those that expect none allow an hour, so a probe
 * that waits needlessly shows up as a hang.
 */
#include "DisplayProbe.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct Case {
    const char* What;
    // The rows fill this in the order platform, DISPLAY, WAYLAND_DISPLAY, runtime folder.
    DisplayNames Names;
    std::vector<std::string> Expected;  // each display as "description | where"
};

// Joins a local endpoint's paths in their stored order, so the table checks that order as well as
// the paths.
std::string Where(const DisplayEndpoint& Endpoint) {
    if (!Endpoint.Local) return Endpoint.Host + " port " + std::to_string(Endpoint.Port);
    std::string Paths;
    for (const std::string& Each : Endpoint.Sockets) Paths += (Paths.empty() ? "" : ", ") + Each;
    return Paths;
}

TEST(DisplaysToProbe, FollowTheEnvironmentAsTheWindowSystemLibrariesReadIt) {
    const std::string X5 = "the X server at DISPLAY=";
    const std::string W = "the Wayland compositor at WAYLAND_DISPLAY=";
    // An X display number gives both the socket's name and the TCP port: display 2 on a host is
    // port 6000 + 2 = 6002. Display 60000 would need port 66000, past the last one, 65535, and
    // yields nothing even when local. The @ marks a name in Linux's abstract socket namespace,
    // expected ahead of the socket file of the same name.
    const Case Table[] = {
        {"nothing named", {}, {}},
        {"a local X display",
         {"", ":5", "", ""},
         {X5 + ":5 | @/tmp/.X11-unix/X5, /tmp/.X11-unix/X5"}},
        {"a screen after the number",
         {"", ":12.1", "", ""},
         {X5 + ":12.1 | @/tmp/.X11-unix/X12, /tmp/.X11-unix/X12"}},
        {"the unix host",
         {"", "unix:3", "", ""},
         {X5 + "unix:3 | @/tmp/.X11-unix/X3, /tmp/.X11-unix/X3"}},
        {"a remote host",
         {"", "mixer.local:2", "", ""},
         {X5 + "mixer.local:2 | mixer.local port 6002"}},
        {"a protocol before the host",
         {"", "tcp/10.0.0.7:0", "", ""},
         {X5 + "tcp/10.0.0.7:0 | 10.0.0.7 port 6000"}},
        {"an IPv6 address in brackets", {"", "[::1]:1", "", ""}, {X5 + "[::1]:1 | ::1 port 6001"}},
        {"a socket's own path",
         {"", "/run/x/org.x:0", "", ""},
         {X5 + "/run/x/org.x:0 | /run/x/org.x"}},
        {"no number", {"", "host:", "", ""}, {}},
        {"a number that is not one", {"", ":five", "", ""}, {}},
        {"a number past the ports", {"", ":60000", "", ""}, {}},
        {"no colon", {"", "host", "", ""}, {}},
        {"a protocol not known", {"", "decnet/host:0", "", ""}, {}},
        {"a Wayland name in the runtime folder",
         {"", "", "wayland-1", "/run/user/7"},
         {W + "wayland-1 | /run/user/7/wayland-1"}},
        {"a Wayland path", {"", "", "/srv/w/socket", ""}, {W + "/srv/w/socket | /srv/w/socket"}},
        {"a Wayland name with no runtime folder", {"", "", "wayland-1", ""}, {}},
        {"both, with no platform named",
         {"", ":0", "w", "/r"},
         {X5 + ":0 | @/tmp/.X11-unix/X0, /tmp/.X11-unix/X0", W + "w | /r/w"}},
        {"the X platform named: Wayland is not asked",
         {"xcb", ":0", "w", "/r"},
         {X5 + ":0 | @/tmp/.X11-unix/X0, /tmp/.X11-unix/X0"}},
        {"Wayland named, with its default name",
         {"wayland-egl", ":0", "", "/r"},
         {W + "wayland-0 | /r/wayland-0"}},
        {"a list of platforms, with arguments",
         {"wayland:foo;xcb", ":0", "w", "/r"},
         {X5 + ":0 | @/tmp/.X11-unix/X0, /tmp/.X11-unix/X0", W + "w | /r/w"}},
        {"the X platform with no DISPLAY", {"xcb", "", "w", "/r"}, {}},
        {"a platform with no display", {"offscreen", ":0", "w", "/r"}, {}},
    };
    for (const Case& Each : Table) {
        std::vector<std::string> Seen;
        // Order counts here: X comes before Wayland even in the row whose platform list names
        // Wayland first.
        for (const DisplayEndpoint& Endpoint : DisplaysToProbe(Each.Names))
            Seen.push_back(Endpoint.Description + " | " + Where(Endpoint));
        EXPECT_EQ(Seen, Each.Expected) << Each.What;
    }
}

// A listening Unix socket in a folder of the test's own; it answers each connection with
// Answer when given one, or never accepts when not.
class LocalDisplay {
  public:
    // The socket is listening before the constructor returns, so a probe can connect at once,
    // whether or not the thread has reached accept.
    explicit LocalDisplay(std::string Name, std::optional<std::string> Answer = std::nullopt)
        : FPath(Folder() + "/" + Name), FAnswer(std::move(Answer)) {
        FListener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        // Address starts zeroed and the last byte is left alone, so the path stays terminated; one
        // too long would be cut short.
        std::strncpy(Address.sun_path, FPath.c_str(), sizeof Address.sun_path - 1);
        EXPECT_EQ(bind(FListener, reinterpret_cast<const sockaddr*>(&Address), sizeof Address), 0);
        EXPECT_EQ(listen(FListener, 8), 0);
        // With no thread, nothing accepts, yet the kernel still completes connections into the
        // listen queue. To a client that looks like a display that hangs.
        if (FAnswer) FServer = std::thread([this] { Serve(); });
    }
    ~LocalDisplay() {
        // Wakes a server thread still blocked in accept because nobody connected; without it the
        // join would wait for ever. The descriptor is closed after the join, while no thread can
        // be using it.
        shutdown(FListener, SHUT_RDWR);
        if (FServer.joinable()) FServer.join();
        close(FListener);
        std::filesystem::remove(FPath);
    }
    LocalDisplay(const LocalDisplay&) = delete;
    LocalDisplay& operator=(const LocalDisplay&) = delete;

    DisplayEndpoint Endpoint(const std::string& Greeting = "hello") const {
        DisplayEndpoint Endpoint;
        Endpoint.Description = "display " + FPath;
        Endpoint.Sockets = {FPath};
        Endpoint.Greeting = Greeting;
        return Endpoint;
    }
    // What the display was sent, once it has answered.
    std::string Greeted() {
        // Joining makes FGreeted readable without a lock. It works once, on a display given an
        // answer, and blocks until a probe has connected; the destructor then finds nothing left
        // to join.
        FServer.join();
        return FGreeted;
    }

  private:
    static std::string Folder() {
        // Made once per process and shared by the displays, so those alive together need different
        // names. mkdtemp writes the final name into its argument, hence the writable array.
        static const std::string Made = [] {
            char Name[] = "/tmp/display-probe-XXXXXX";
            return std::string(mkdtemp(Name));
        }();
        return Made;
    }

    // Serves a single connection, then ends. It reads the greeting before answering, so FGreeted
    // is filled by the time the probe hears anything.
    void Serve() {
        const int Connection = accept(FListener, nullptr, nullptr);
        // Reached when the destructor shuts the listener down before a client came.
        if (Connection < 0) return;
        char Bytes[64];
        const ssize_t Size = read(Connection, Bytes, sizeof Bytes);
        if (Size > 0) FGreeted.assign(Bytes, static_cast<std::size_t>(Size));
        // An empty answer sends nothing and goes straight to the close, which the probe must also
        // take as a reply.
        if (!FAnswer->empty() && write(Connection, FAnswer->data(), FAnswer->size()) < 0) {
            ADD_FAILURE() << "the answer was not written";
        }
        close(Connection);
    }

    std::string FPath;
    std::optional<std::string> FAnswer;
    int FListener = -1;
    std::thread FServer;
    std::string FGreeted;
};

TEST(DisplayProbe, NamesOnlyTheDisplaysThatTookTheConnectionAndSaidNothing) {
    const LocalDisplay Answering("answering", "\x01");
    const LocalDisplay Closing("closing", "");
    const LocalDisplay Silent("silent");
    // Copied for its other fields, then pointed at a path where nothing listens: a refused
    // connection is not silence.
    DisplayEndpoint Missing = Answering.Endpoint();
    Missing.Description = "nobody";
    Missing.Sockets = {"/nonexistent/display"};
    DisplayProbe Probe;
    EXPECT_EQ(Probe.Silent(
                  {Answering.Endpoint("greeting"), Closing.Endpoint(), Missing, Silent.Endpoint()},
                  300ms),
              std::vector<std::string>{Silent.Endpoint().Description});
}

TEST(DisplayProbe, SendsTheGreetingWholeToTheDisplay) {
    std::string Greeted;
    {
        LocalDisplay Answering("greeted", "\x01");
        DisplayProbe Probe;
        // Only the greeting of this endpoint is used; it goes to the test's own socket, so no real
        // X server is contacted.
        const auto X11 = DisplaysToProbe({"", ":0", "", ""});
        ASSERT_EQ(X11.size(), 1u);
        EXPECT_TRUE(Probe.Silent({Answering.Endpoint(X11[0].Greeting)}, 1h).empty());
        Greeted = X11[0].Greeting;
        EXPECT_EQ(Answering.Greeted(), Greeted);
    }
    // An X11 setup request opens with 'l' for least significant byte first, a padding byte and the
    // protocol version, 11. Without authorisation data it is 12 bytes long.
    EXPECT_EQ(Greeted.size(), 12u);
    EXPECT_EQ(Greeted[0], 'l');
    EXPECT_EQ(Greeted[2], 11);
}

TEST(DisplayProbe, CancelledFromAnotherThreadItNamesNone) {
    const LocalDisplay Silent("waiting");
    DisplayProbe Probe;
    // Nothing orders the two threads, so Cancel may come before Silent starts or while it waits;
    // both must end the wait.
    std::thread Canceller([&] { Probe.Cancel(); });
    EXPECT_TRUE(Probe.Silent({Silent.Endpoint()}, 1h).empty());
    Canceller.join();
}

TEST(DisplayProbe, NamesASilentServerOverTcp) {
    const int Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(Listener, reinterpret_cast<const sockaddr*>(&Address), sizeof Address), 0);
    ASSERT_EQ(listen(Listener, 8), 0);
    socklen_t Size = sizeof Address;
    // Binding with port 0, from the zeroed address, lets the system pick a free port, which is
    // read back here.
    getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Size);
    DisplayEndpoint Endpoint;
    Endpoint.Description = "silent on loopback";
    Endpoint.Local = false;
    Endpoint.Host = "127.0.0.1";
    Endpoint.Port = ntohs(Address.sin_port);
    Endpoint.Greeting = "hello";
    DisplayProbe Probe;
    EXPECT_EQ(Probe.Silent({Endpoint}, 300ms), std::vector<std::string>{"silent on loopback"});
    close(Listener);
}

}  // namespace
