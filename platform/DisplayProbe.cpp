#include "DisplayProbe.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

// The X11 connection setup with no authorisation: byte order, protocol 11.0, empty names. A
// server answers it with success, failure or a demand for authorisation; any answer will do.
const std::string X11Greeting("l\0\x0b\0\0\0\0\0\0\0\0\0", 12);

// A wl_display.sync request on the display object (1) for a new callback (2); the compositor
// answers with the callback's done event. Wayland speaks in the host's byte order.
std::string WaylandGreeting() {
    const std::uint32_t Words[3] = {1, 12u << 16, 2};
    return std::string(reinterpret_cast<const char*>(Words), sizeof Words);
}

// DISPLAY as the X library reads it: [protocol/][host]:number[.screen], the host "unix" or
// none for the local socket, or a socket's own path before the colon.
std::optional<DisplayEndpoint> X11Endpoint(const std::string& Display) {
    const std::size_t Colon = Display.rfind(':');
    if (Display.empty() || Colon == std::string::npos) return std::nullopt;
    std::string Host = Display.substr(0, Colon);
    std::string Protocol;
    if (const std::size_t Slash = Host.find('/'); Slash != std::string::npos && Host[0] != '/') {
        Protocol = Host.substr(0, Slash);
        Host = Host.substr(Slash + 1);
    }
    const std::string Rest = Display.substr(Colon + 1);
    const std::string Number = Rest.substr(0, Rest.find('.'));
    unsigned Value = 0;
    const auto [End, Error] = std::from_chars(Number.data(), Number.data() + Number.size(), Value);
    if (Number.empty() || Error != std::errc() || End != Number.data() + Number.size() ||
        Value > 59535)
        return std::nullopt;

    DisplayEndpoint Endpoint;
    Endpoint.Description = "the X server at DISPLAY=" + Display;
    Endpoint.Greeting = X11Greeting;
    if (!Host.empty() && Host[0] == '/') {
        Endpoint.Sockets = {Host};
    } else if (Host.empty() || Host == "unix" || Protocol == "unix") {
        if (!Protocol.empty() && Protocol != "unix") return std::nullopt;
        const std::string Path = "/tmp/.X11-unix/X" + Number;
        Endpoint.Sockets = {"@" + Path, Path};
    } else {
        if (!Protocol.empty() && Protocol != "tcp" && Protocol != "inet" && Protocol != "inet6")
            return std::nullopt;
        // An IPv6 address may come in brackets.
        if (Host.size() > 2 && Host.front() == '[' && Host.back() == ']')
            Host = Host.substr(1, Host.size() - 2);
        Endpoint.Local = false;
        Endpoint.Host = Host;
        Endpoint.Port = 6000 + Value;
    }
    return Endpoint;
}

// WAYLAND_DISPLAY as libwayland reads it: a path, or a name in the runtime directory.
std::optional<DisplayEndpoint> WaylandEndpoint(const DisplayNames& Names) {
    const std::string Name = Names.Wayland.empty() ? "wayland-0" : Names.Wayland;
    std::string Path = Name;
    if (Name[0] != '/') {
        if (Names.RuntimeDirectory.empty()) return std::nullopt;
        Path = Names.RuntimeDirectory + "/" + Name;
    }
    DisplayEndpoint Endpoint;
    Endpoint.Description = "the Wayland compositor at WAYLAND_DISPLAY=" + Name;
    Endpoint.Sockets = {Path};
    Endpoint.Greeting = WaylandGreeting();
    return Endpoint;
}

bool NamesWayland(const std::string& Plugin) {
    return Plugin.rfind("wayland", 0) == 0;
}

}  // namespace

std::vector<DisplayEndpoint> DisplaysToProbe(const DisplayNames& Names) {
    bool X11 = false;
    bool Wayland = false;
    if (Names.Platform.empty()) {
        X11 = !Names.X11.empty();
        Wayland = !Names.Wayland.empty();
    } else {
        // Qt tries the plugins in the order given; any of them may be the one that waits.
        std::size_t Start = 0;
        while (Start <= Names.Platform.size()) {
            const std::size_t End = Names.Platform.find(';', Start);
            const std::string Entry = Names.Platform.substr(
                Start, End == std::string::npos ? std::string::npos : End - Start);
            const std::string Plugin = Entry.substr(0, Entry.find(':'));
            X11 = X11 || (Plugin == "xcb" && !Names.X11.empty());
            Wayland = Wayland || NamesWayland(Plugin);
            if (End == std::string::npos) break;
            Start = End + 1;
        }
    }
    std::vector<DisplayEndpoint> Endpoints;
    if (X11)
        if (auto Endpoint = X11Endpoint(Names.X11)) Endpoints.push_back(std::move(*Endpoint));
    if (Wayland)
        if (auto Endpoint = WaylandEndpoint(Names)) Endpoints.push_back(std::move(*Endpoint));
    return Endpoints;
}
