#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct spa_pod;

namespace safe {

// The volume part of a node's Props, as the sound server tells it and as it is set.
struct VolumeProps {
    std::vector<float> channelVolumes;  // linear amplitude, one a channel
    std::optional<bool> mute;
};

VolumeProps ReadVolumeProps(const spa_pod* props);

// A Props object that sets what Props holds, built into Buffer.
const spa_pod* BuildVolumeProps(const VolumeProps& props, std::vector<std::uint8_t>& buffer);

// dB of a linear amplitude, -inf for 0.
double DbOf(float amplitude);
float AmplitudeOf(double db);

}  // namespace safe
