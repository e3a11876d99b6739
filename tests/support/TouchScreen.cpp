// A finger on a real touch screen for the tests: a client of the X server's own test input
// driver, inputtest, configured as a touch device. Its commands, one a line on standard input,
// become the driver's touch events, which the server hands to its clients as any touch
// screen's; positions are in screen pixels of a screen WIDTH by HEIGHT. It prints "ready" once
// the driver has taken it as its client: the driver takes one for each time it is enabled.
//   down FINGER X Y | move FINGER X Y | up FINGER X Y
// Usage: touch_screen SOCKET WIDTH HEIGHT
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xorg/xf86-input-inputtest-protocol.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// XInput 2's touch event types, which the driver takes as a touch's phase.
constexpr std::uint32_t TouchBegin = 18;
constexpr std::uint32_t TouchUpdate = 19;
constexpr std::uint32_t TouchEnd = 20;
// The driver's touch axes, 0 to 65535 across the screen.
constexpr double AxisRange = 65535;

bool SendAll(int Socket, const void* Data, std::size_t Length) {
    const auto* Bytes = static_cast<const char*>(Data);
    while (Length > 0) {
        const ssize_t Sent = write(Socket, Bytes, Length);
        if (Sent <= 0) return false;
        Bytes += Sent;
        Length -= static_cast<std::size_t>(Sent);
    }
    return true;
}

bool ReadResponse(int Socket, xf86ITResponseAny& Response) {
    auto* Bytes = reinterpret_cast<char*>(&Response);
    std::size_t Read = 0;
    while (Read < sizeof(xf86ITResponseHeader)) {
        const ssize_t Got = read(Socket, Bytes + Read, sizeof(xf86ITResponseHeader) - Read);
        if (Got <= 0) return false;
        Read += static_cast<std::size_t>(Got);
    }
    const std::size_t Length = Response.header.length;
    if (Length < Read || Length > sizeof(Response)) return false;
    while (Read < Length) {
        const ssize_t Got = read(Socket, Bytes + Read, Length - Read);
        if (Got <= 0) return false;
        Read += static_cast<std::size_t>(Got);
    }
    return true;
}

int Connect(const char* Path) {
    const int Socket = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    if (Socket < 0 || std::strlen(Path) >= sizeof(Address.sun_path)) return -1;
    std::strcpy(Address.sun_path, Path);
    if (connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0) {
        close(Socket);
        return -1;
    }
    xf86ITEventClientVersion Version{};
    Version.header.length = sizeof(Version);
    Version.header.type = XF86IT_EVENT_CLIENT_VERSION;
    Version.major = XF86IT_PROTOCOL_VERSION_MAJOR;
    Version.minor = XF86IT_PROTOCOL_VERSION_MINOR;
    xf86ITResponseAny Response{};
    if (!SendAll(Socket, &Version, sizeof(Version)) || !ReadResponse(Socket, Response) ||
        Response.header.type != XF86IT_RESPONSE_SERVER_VERSION) {
        close(Socket);
        return -1;
    }
    return Socket;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: touch_screen SOCKET WIDTH HEIGHT\n");
        return 2;
    }
    const double Width = std::atof(argv[2]);
    const double Height = std::atof(argv[3]);
    const int Socket = Width > 1 && Height > 1 ? Connect(argv[1]) : -1;
    if (Socket < 0) {
        std::fprintf(stderr, "touch_screen: no touch driver answers at %s\n", argv[1]);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (std::string Line; std::getline(std::cin, Line);) {
        std::istringstream Words(Line);
        std::string Command;
        Words >> Command;
        std::uint32_t Finger = 0;
        double X = 0;
        double Y = 0;
        const bool Known = Command == "down" || Command == "move" || Command == "up";
        if (!Known || !(Words >> Finger >> X >> Y)) {
            std::fprintf(stderr, "touch_screen: not a command: %s\n", Line.c_str());
            return 2;
        }
        xf86ITEventTouch Touch{};
        Touch.header.length = sizeof(Touch);
        Touch.header.type = XF86IT_EVENT_TOUCH;
        Touch.touchid = Finger;
        Touch.touch_type = Command == "down"   ? TouchBegin
                           : Command == "move" ? TouchUpdate
                                               : TouchEnd;
        Touch.valuators.mask[0] = 0x3;  // x and y
        Touch.valuators.valuators[0] = X / (Width - 1) * AxisRange;
        Touch.valuators.valuators[1] = Y / (Height - 1) * AxisRange;
        if (!SendAll(Socket, &Touch, sizeof(Touch))) return 1;
    }
    close(Socket);
    return 0;
}
