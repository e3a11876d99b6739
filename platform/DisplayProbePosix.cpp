/*
 * Opens a non-blocking connection to each display, sends it the greeting and waits in one poll
 * loop for whatever comes back. Each Asking holds one socket and is done once that socket is
 * closed; those not done at the deadline are reported as silent. A pipe shared by Cancel() and the
 * poll loop ends the wait early.
 */
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "DisplayProbe.h"

namespace {

// One display's own connection, from the first try until it answers, refuses or runs out of
// time.
class Asking final {
  public:
    // Only a reference to the endpoint is kept, so the endpoint must outlive this object. A
    // connection still in progress is greeted later, from Heard().
    explicit Asking(const DisplayEndpoint& Endpoint) : FEndpoint(Endpoint) {
        FFd = Endpoint.Local ? ConnectLocal() : ConnectRemote();
        if (FFd >= 0 && !FConnecting) Greet();
    }
    ~Asking() {
        if (FFd >= 0) close(FFd);
    }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

    // A failed connection, a failed greeting and an answer all leave no descriptor, so none of
    // them counts as silent.
    bool Done() const { return FFd < 0; }
    // A TCP connection in progress reports its outcome by becoming writable; after the greeting,
    // input is what matters.
    pollfd Waiting() const { return {FFd, static_cast<short>(FConnecting ? POLLOUT : POLLIN), 0}; }
    // Whatever the server did: an answer, an error or a hang-up all mean it is not silent.
    void Heard(short Events) {
        // A writable socket may still have failed to connect, so SO_ERROR decides. Only success
        // leads to the greeting and a further wait.
        if (FConnecting && (Events & POLLOUT) && !(Events & (POLLERR | POLLHUP))) {
            int Error = 0;
            socklen_t Size = sizeof Error;
            getsockopt(FFd, SOL_SOCKET, SO_ERROR, &Error, &Size);
            FConnecting = false;
            if (Error == 0) {
                Greet();
                return;
            }
        }
        Stop();
    }
    const std::string& Description() const { return FEndpoint.Description; }

  private:
    int ConnectLocal() {
        for (const std::string& Path : FEndpoint.Sockets) {
            sockaddr_un Address{};
            Address.sun_family = AF_UNIX;
            // A path too long for the address is skipped, and the next one is tried.
            if (Path.size() >= sizeof Address.sun_path) continue;
            std::memcpy(Address.sun_path, Path.data(), Path.size());
            // "@" names a socket in the abstract namespace, whose name starts with a zero byte.
            if (Path[0] == '@') Address.sun_path[0] = '\0';
            // The length stops at the path's last byte, because in an abstract name any trailing
            // zeros would count as part of the name.
            const auto Size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + Path.size());
            const int Fd = Open(AF_UNIX);
            if (Fd < 0) return -1;
            if (connect(Fd, reinterpret_cast<const sockaddr*>(&Address), Size) == 0) return Fd;
            // A full backlog: the server has not come to its door.
            if (errno == EAGAIN) {
                FConnecting = true;
                return Fd;
            }
            close(Fd);
        }
        return -1;
    }

    int ConnectRemote() {
        addrinfo Hints{};
        Hints.ai_socktype = SOCK_STREAM;
        addrinfo* Found = nullptr;
        const std::string Port = std::to_string(FEndpoint.Port);
        if (getaddrinfo(FEndpoint.Host.c_str(), Port.c_str(), &Hints, &Found) != 0) return -1;
        int Fd = -1;
        for (const addrinfo* Each = Found; Each && Fd < 0; Each = Each->ai_next) {
            Fd = Open(Each->ai_family);
            if (Fd < 0) continue;
            if (connect(Fd, Each->ai_addr, Each->ai_addrlen) == 0) break;
            // The outcome is left to poll, and the remaining addresses are not tried.
            if (errno == EINPROGRESS) {
                FConnecting = true;
                break;
            }
            close(Fd);
            Fd = -1;
        }
        freeaddrinfo(Found);
        return Fd;
    }

    static int Open(int Family) {
        return socket(Family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    }

    void Greet() {
        const std::string& Bytes = FEndpoint.Greeting;
        // MSG_NOSIGNAL makes a closed connection an error here instead of a SIGPIPE, which would
        // by default end the program.
        if (send(FFd, Bytes.data(), Bytes.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(Bytes.size()))
            Stop();
    }

    void Stop() {
        close(FFd);
        FFd = -1;
    }

    const DisplayEndpoint& FEndpoint;
    int FFd = -1;
    bool FConnecting = false;
};

}  // namespace

struct DisplayProbe::TImpl {
    int Wake[2] = {-1, -1};  // Cancel() writes a byte to the first, the probe reads the zeroth
};

DisplayProbe::DisplayProbe() : FImpl(std::make_unique<TImpl>()) {
    // Without a pipe both ends stay -1: poll skips a negative descriptor and Cancel() writes
    // nothing, so the probe still works but runs to its bound.
    if (pipe2(FImpl->Wake, O_CLOEXEC | O_NONBLOCK) != 0) FImpl->Wake[0] = FImpl->Wake[1] = -1;
}

DisplayProbe::~DisplayProbe() {
    for (const int Fd : FImpl->Wake)
        if (Fd >= 0) close(Fd);
}

void DisplayProbe::Cancel() {
    const char Byte = 1;
    if (FImpl->Wake[1] >= 0 && write(FImpl->Wake[1], &Byte, 1) < 0) {
        // Full: a wake-up is already waiting.
    }
}

std::vector<std::string> DisplayProbe::Silent(const std::vector<DisplayEndpoint>& Displays,
                                              std::chrono::milliseconds Bound) {
    std::vector<std::unique_ptr<Asking>> Asked;
    for (const DisplayEndpoint& Display : Displays)
        Asked.push_back(std::make_unique<Asking>(Display));
    const auto Deadline = std::chrono::steady_clock::now() + Bound;
    for (;;) {
        // Rebuilt each round, as a display may have finished or gone from connecting to greeted.
        // The pipe takes the first place, so Waiting[0] belongs to Waits[1].
        std::vector<pollfd> Waits{{FImpl->Wake[0], POLLIN, 0}};
        std::vector<Asking*> Waiting;
        for (const auto& Each : Asked) {
            if (Each->Done()) continue;
            Waits.push_back(Each->Waiting());
            Waiting.push_back(Each.get());
        }
        if (Waiting.empty()) return {};
        // Rounded up: a remaining 0.4 ms becomes 1, where truncation to 0 would end the wait
        // early.
        const auto Left = std::chrono::ceil<std::chrono::milliseconds>(
            Deadline - std::chrono::steady_clock::now());
        if (Left.count() <= 0) break;
        const int Ready = poll(Waits.data(), Waits.size(), static_cast<int>(Left.count()));
        // Where the probe itself fails, it cannot tell who is silent.
        if (Ready < 0 && errno != EINTR) return {};
        // The byte stays in the pipe, so a cancel that comes before the wait is not lost, and it
        // ends later waits too.
        if (Waits[0].revents) return {};
        for (std::size_t Index = 0; Index < Waiting.size(); ++Index)
            if (const short Events = Waits[Index + 1].revents) Waiting[Index]->Heard(Events);
    }
    std::vector<std::string> Silent;
    for (const auto& Each : Asked)
        if (!Each->Done()) Silent.push_back(Each->Description());
    return Silent;
}
