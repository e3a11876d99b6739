/*
 * Reads the channel volumes and mute out of a Props pod, builds such a pod from them, and converts
 * between amplitude and dB. Absence survives both ways: a property that is not there reads as an
 * empty vector or optional, and an empty one is not written, so a pod can set the mute alone.
 */
#include "VolumeProps.h"

#include <spa/param/props.h>
#include <spa/pod/builder.h>
#include <spa/pod/iter.h>
#include <spa/pod/parser.h>

#include <algorithm>
#include <cmath>

namespace safe {

namespace {

// More channels than any sink has: the most a Props array is read for.
constexpr std::uint32_t MostChannels = 64;

// A value that is no float array copies nothing and gives an empty vector; channels past
// MostChannels are dropped.
std::vector<float> FloatsOf(const spa_pod* value) {
    float values[MostChannels];
    const std::uint32_t count = spa_pod_copy_array(value, SPA_TYPE_Float, values, MostChannels);
    return {values, values + count};
}

std::optional<bool> BoolOf(const spa_pod* value) {
    bool flag = false;
    if (spa_pod_get_bool(value, &flag) < 0) return std::nullopt;
    return flag;
}

void AddFloats(spa_pod_builder& builder, std::uint32_t key, const std::vector<float>& values) {
    if (values.empty()) return;
    spa_pod_builder_prop(&builder, key, 0);
    spa_pod_builder_array(&builder, sizeof(float), SPA_TYPE_Float,
                          static_cast<std::uint32_t>(values.size()), values.data());
}

void AddBool(spa_pod_builder& builder, std::uint32_t key, std::optional<bool> value) {
    if (!value) return;
    spa_pod_builder_prop(&builder, key, 0);
    spa_pod_builder_bool(&builder, *value);
}

}  // namespace

VolumeProps ReadVolumeProps(const spa_pod* props) {
    VolumeProps read;
    if (!props || !spa_pod_is_object_type(props, SPA_TYPE_OBJECT_Props)) return read;
    const auto* object = reinterpret_cast<const spa_pod_object*>(props);
    const std::uint32_t size = props->size;
    // The bounds check comes before each property is read, so a size that runs past the object
    // ends the loop. If a key is repeated, the last one wins.
    for (const spa_pod_prop* prop = spa_pod_prop_first(&object->body);
         spa_pod_prop_is_inside(&object->body, size, prop); prop = spa_pod_prop_next(prop)) {
        if (prop->key == SPA_PROP_channelVolumes) read.channelVolumes = FloatsOf(&prop->value);
        if (prop->key == SPA_PROP_mute) read.mute = BoolOf(&prop->value);
    }
    return read;
}

const spa_pod* BuildVolumeProps(const VolumeProps& props, std::vector<std::uint8_t>& buffer) {
    // 1024 + 4 * 64 = 1280 bytes: a full set of volumes, with room for headers and the mute. The
    // pod returned lies inside the buffer, so it lasts only until the buffer is changed or built
    // into again.
    buffer.assign(1024 + sizeof(float) * MostChannels, 0);
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    spa_pod_frame frame{};
    spa_pod_builder_push_object(&builder, &frame, SPA_TYPE_OBJECT_Props, SPA_PARAM_Props);
    AddFloats(builder, SPA_PROP_channelVolumes, props.channelVolumes);
    AddBool(builder, SPA_PROP_mute, props.mute);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &frame));
}

// 1 gives 0 dB and 0.5 about -6.02; negative and NaN amplitudes give -inf, like 0.
double DbOf(float amplitude) {
    return amplitude > 0 ? 20 * std::log10(static_cast<double>(amplitude)) : -INFINITY;
}

// -20 dB gives 0.1. Anything not finite gives 0, so NaN and even +inf become silence.
float AmplitudeOf(double db) {
    return std::isfinite(db) ? static_cast<float>(std::pow(10.0, db / 20)) : 0.0f;
}

}  // namespace safe
