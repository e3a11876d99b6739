#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

struct pw_metadata;

namespace safe {

// What the sound server's registry says of the nodes and links a protected output cares for.
struct GraphNode {
    std::uint32_t id = 0;
    std::string serial;  // object.serial: names a node for good, where ids are reused
    std::string name;
    std::string mediaClass;
};

struct GraphLink {
    std::uint32_t outputNode = 0;
    std::uint32_t inputNode = 0;
};

struct Graph {
    std::map<std::uint32_t, GraphNode> nodes;
    std::map<std::uint32_t, GraphLink> links;
    // The session manager's "default" metadata, where streams' targets and the default sink are.
    pw_metadata* metadata = nullptr;
    std::optional<std::string> configuredDefaultSink;  // its JSON value, as the server has it

    const GraphNode* nodeNamed(const std::string& name, const std::string& mediaClass) const;
    // The nodes of the class that play into Node.
    void forEachInto(std::uint32_t node, const std::string& mediaClass,
                     const std::function<void(const GraphNode&)>& visit) const;
    // Sends the stream to Target, as a mixer moves it.
    void moveStream(std::uint32_t stream, const GraphNode& target) const;
    // Leaves the stream to the session manager's choice again, the default output's.
    void clearTarget(std::uint32_t stream) const;
    // The sink a user chose as the default, as JSON; none clears the choice.
    void setDefaultSink(const std::optional<std::string>& json) const;
};

}  // namespace safe
