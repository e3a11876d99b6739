#include "Peer.h"

#include <arpa/inet.h>
#include <sys/socket.h>

namespace mixer::osc {

std::string Peer::text() const {
    char address[INET6_ADDRSTRLEN] = {};
    const bool v4 = family == Family::V4;
    inet_ntop(v4 ? AF_INET : AF_INET6, this->address.data(), address, sizeof address);
    const std::string host(address);
    return (v4 ? host : "[" + host + "]") + ":" + std::to_string(port);
}

}  // namespace mixer::osc
