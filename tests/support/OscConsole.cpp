// osc_console: a small digital console on loopback for the mixer's tests, on liblo, written
// apart from the mixer's own OSC code. It keeps a fader position from 0 to 1 for each channel
// at /ch/NN/mix/fader and an on switch at /ch/NN/mix/on (an integer, 1 sounding, 0 muted),
// answers each path asked with no argument, and pushes every change to those who sent
// /xremote within the last SUBSCRIPTION seconds. /test/bad pushes bad levels
// and a packet that is not OSC to them. Each packet it takes is logged, with its sender and
// its bytes in hex, on standard output.
// Usage: osc_console PORT CHANNELS POSITION SUBSCRIPTION   (PORT 0: any; it prints "port N")
#include <arpa/inet.h>
#include <lo/lo_lowlevel.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The key of a subscriber: address and port together, so two clients on one host stay apart. Both
// are compared in network byte order, which is enough because the map needs a consistent order,
// not a numeric one.
struct Sender {
    sockaddr_in address;
    bool operator<(const Sender& other) const {
        return std::make_pair(address.sin_addr.s_addr, address.sin_port) <
               std::make_pair(other.address.sin_addr.s_addr, other.address.sin_port);
    }
};

// Takes one packet at a time and answers on the same socket it came in by. It holds no lock, so
// take must be called from one thread, as the loop in main does.
class Console {
  public:
    Console(int socket, int channels, float position, double subscription)
        : m_socket(socket),
          m_positions(static_cast<std::size_t>(channels), position),
          m_on(static_cast<std::size_t>(channels), 1),
          m_subscription(subscription) {}

    // Logs first and parses second, so a packet that liblo refuses still shows in the log. A path
    // that is unknown, a channel out of range or a value of the wrong type or range changes
    // nothing and gets no reply.
    void take(std::uint8_t* data, std::size_t size, const sockaddr_in& from) {
        std::printf("got %s:%d", inet_ntoa(from.sin_addr), ntohs(from.sin_port));
        for (std::size_t at = 0; at < size; ++at) std::printf("%s%02x", at ? "" : " ", data[at]);
        std::printf("\n");
        // Standard output is fully buffered when it is a pipe; without the flush a test reading
        // the log would wait for lines already printed.
        std::fflush(stdout);
        int result = 0;
        lo_message message = lo_message_deserialise(data, size, &result);
        if (!message) return;
        const std::string path = lo_get_path(data, static_cast<ssize_t>(size));
        const std::string types = lo_message_get_types(message);
        lo_arg** values = lo_message_get_argv(message);
        const Sender sender{from};
        int channel = 0;
        char rest = 0;
        if (path == "/xremote") {
            // Assigning through the key renews a subscription already there, so a client that
            // repeats /xremote moves its deadline on and is still sent each change once.
            m_subscribers[sender] =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(m_subscription));
        } else if (path == "/test/bad") {
            // sscanf counts conversions, not the literal text after them, so the last letter is
            // read as %c to prove that the text between was matched. Comparing with the formatted
            // path then refuses near misses: "/ch/1/mix/on" gives channel 1, but its path is
            // "/ch/01/mix/on", and trailing text fails the same way. The range check must come
            // before the index below.
            pushBad();
        } else if (std::sscanf(path.c_str(), "/ch/%2d/mix/o%c", &channel, &rest) == 2 &&
                   rest == 'n' && channel >= 1 && channel <= static_cast<int>(m_on.size()) &&
                   path == onPathOf(channel)) {
            std::int32_t& on = m_on[static_cast<std::size_t>(channel - 1)];
            // No types means no arguments: a question, answered to the asker alone. A change goes
            // to the subscribers instead, so whoever made it hears of it only if subscribed.
            if (types.empty()) {
                sendTo(from, onPathOf(channel), on);
            } else if (types == "i" && (values[0]->i == 0 || values[0]->i == 1)) {
                on = values[0]->i;
                toSubscribers([&](const sockaddr_in& to) { sendTo(to, onPathOf(channel), on); });
            }
        } else if (std::sscanf(path.c_str(), "/ch/%2d/mix/fade%c", &channel, &rest) == 2 &&
                   rest == 'r' && channel >= 1 && channel <= static_cast<int>(m_positions.size()) &&
                   path == pathOf(channel)) {
            float& position = m_positions[static_cast<std::size_t>(channel - 1)];
            if (types.empty()) {
                sendTo(from, pathOf(channel), position);
            } else if (types == "f" && values[0]->f >= 0 && values[0]->f <= 1) {
                position = values[0]->f;
                push(pathOf(channel), position);
            }
        }
        lo_message_free(message);
    }

  private:
    static std::string pathOf(int channel) {
        char path[32];
        std::snprintf(path, sizeof path, "/ch/%02d/mix/fader", channel);
        return path;
    }

    static std::string onPathOf(int channel) {
        char path[32];
        std::snprintf(path, sizeof path, "/ch/%02d/mix/on", channel);
        return path;
    }

    void sendBytes(const sockaddr_in& to, const void* data, std::size_t size) {
        sendto(m_socket, data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

    // The argument's type is chosen at compile time: exactly float is sent as "f", anything else
    // as "i". A double would therefore go out as an integer, so levels must be passed as float.
    template <class Value>
    void sendTo(const sockaddr_in& to, const std::string& path, Value value) {
        lo_message message = lo_message_new();
        if constexpr (std::is_same_v<Value, float>)
            lo_message_add_float(message, value);
        else
            lo_message_add_int32(message, value);
        std::size_t size = 0;
        // With no buffer given, liblo allocates one and sets size; it belongs to the caller, hence
        // the free once the bytes are sent.
        void* bytes = lo_message_serialise(message, path.c_str(), nullptr, &size);
        sendBytes(to, bytes, size);
        std::free(bytes);
        lo_message_free(message);
    }

    // Calls send for each live subscriber and drops the expired ones on the way, so a lapsed entry
    // stays in the map until the next push. A deadline equal to now still counts as live.
    template <class Send>
    void toSubscribers(Send send) {
        const auto now = Clock::now();
        for (auto entry = m_subscribers.begin(); entry != m_subscribers.end();) {
            if (entry->second < now) {
                // erase returns the entry after the one removed; stepping an erased iterator would
                // be undefined.
                entry = m_subscribers.erase(entry);
                continue;
            }
            send(entry->first.address);
            ++entry;
        }
    }

    void push(const std::string& path, float value) {
        toSubscribers([&](const sockaddr_in& to) { sendTo(to, path, value); });
    }

    // Sends five packets to each subscriber, all for channel 1: not a number, infinite, above 1,
    // below 0, and malformed. They bypass m_positions, so a later question still gets the true
    // level.
    void pushBad() {
        toSubscribers([&](const sockaddr_in& to) {
            sendTo(to, pathOf(1), NAN);
            sendTo(to, pathOf(1), INFINITY);
            sendTo(to, pathOf(1), 1.5f);
            sendTo(to, pathOf(1), -0.25f);
            const char notOsc[] = "/ch/01/mix/fader";  // no type tags, not padded
            // Leaves out the terminating zero as well: 16 bytes go out, the bare text of the path.
            sendBytes(to, notOsc, sizeof notOsc - 1);
        });
    }

    int m_socket;
    // Index 0 holds channel 1, here and in m_on; both have one entry for each channel.
    std::vector<float> m_positions;
    std::vector<std::int32_t> m_on;
    double m_subscription;
    // When each subscription ends, on the steady clock, so that a change of the system's time
    // cannot end or lengthen one.
    std::map<Sender, Clock::time_point> m_subscribers;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: osc_console PORT CHANNELS POSITION SUBSCRIPTION\n");
        return 2;
    }
    const int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(argv[1])));
    if (sock < 0 || bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::perror("osc_console");
        return 1;
    }
    // With PORT 0 the system picks the port at bind, so the number is read back from the socket.
    // It is printed only after bind succeeded: packets sent from then on queue in the socket even
    // before the loop starts.
    socklen_t length = sizeof address;
    getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    std::printf("port %d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    Console console(sock, std::atoi(argv[2]), std::strtof(argv[3], nullptr), std::atof(argv[4]));
    // Larger than the largest UDP payload over IPv4, 65507 bytes, so no packet is cut short.
    std::vector<std::uint8_t> packet(65536);
    for (;;) {
        sockaddr_in from{};
        // recvfrom overwrites the length with the size of the sender's address, so it is set anew
        // each time round.
        socklen_t fromLength = sizeof from;
        const ssize_t size = recvfrom(sock, packet.data(), packet.size(), 0,
                                      reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Skips empty datagrams and failed reads alike; the loop has no end of its own, and the
        // process runs until it is killed.
        if (size > 0) console.take(packet.data(), static_cast<std::size_t>(size), from);
    }
}
