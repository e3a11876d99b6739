/*
 * Looks up nodes and links in an audio graph and steers streams by writing PipeWire metadata. The
 * lookups hand out pointers and references into the node map, so these last no longer than the
 * entry itself. The writers return quietly while there is no metadata object, and they leave the
 * maps unchanged.
 */
#include "Graph.h"

#include <pipewire/extensions/metadata.h>

#include <set>

#include "PipeWireInterface.h"

namespace safe {

const GraphNode* Graph::nodeNamed(const std::string& name, const std::string& mediaClass) const {
    for (const auto& [id, node] : nodes)
        if (node.name == name && node.mediaClass == mediaClass) return &node;
    return nullptr;
}

void Graph::forEachInto(std::uint32_t node, const std::string& mediaClass,
                        const std::function<void(const GraphNode&)>& visit) const {
    // A stereo stream has a link a channel: each stream once.
    std::set<std::uint32_t> seen;
    for (const auto& [id, link] : links) {
        // Two links from node 40 into this one give one visit, as the second insert of 40 fails.
        if (link.inputNode != node || !seen.insert(link.outputNode).second) continue;
        const auto from = nodes.find(link.outputNode);
        if (from != nodes.end() && from->second.mediaClass == mediaClass) visit(from->second);
    }
}

void Graph::moveStream(std::uint32_t stream, const GraphNode& target) const {
    if (!metadata) return;
    const std::string id = std::to_string(target.id);
    const auto methods = InterfaceOf<pw_metadata_methods>(metadata);
    // The target is named twice, by id here and by serial below.
    methods.methods->set_property(methods.data, stream, "target.node", "Spa:Id", id.c_str());
    methods.methods->set_property(methods.data, stream, "target.object", "Spa:Id",
                                  target.serial.c_str());
}

void Graph::clearTarget(std::uint32_t stream) const {
    if (!metadata) return;
    const auto methods = InterfaceOf<pw_metadata_methods>(metadata);
    // A null value removes a key; both that moveStream writes must go, or one would still name a
    // target.
    for (const char* key : {"target.node", "target.object"})
        methods.methods->set_property(methods.data, stream, key, nullptr, nullptr);
}

void Graph::setDefaultSink(const std::optional<std::string>& json) const {
    if (!metadata) return;
    const auto methods = InterfaceOf<pw_metadata_methods>(metadata);
    // Subject 0 stands for the whole graph; without json the setting is removed.
    methods.methods->set_property(methods.data, 0, "default.configured.audio.sink",
                                  json ? "Spa:String:JSON" : nullptr,
                                  json ? json->c_str() : nullptr);
}

}  // namespace safe
