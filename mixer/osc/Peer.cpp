/*
 * Writes a peer's address in numbers with its port, IPv6 in square brackets so that its colons
 * stay apart from the port's.
 */
#include "Peer.h"

#include <arpa/inet.h>
#include <sys/socket.h>

namespace mixer::osc {

std::string Peer::text() const {
    char written[INET6_ADDRSTRLEN] = {};
    const bool v4 = family == Family::V4;
    inet_ntop(v4 ? AF_INET : AF_INET6, address.data(), written, sizeof written);
    const std::string host(written);
    return (v4 ? host : "[" + host + "]") + ":" + std::to_string(port);
}

}  // namespace mixer::osc
