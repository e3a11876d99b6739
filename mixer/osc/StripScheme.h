#pragma once

#include "AddressScheme.h"

namespace mixer::osc {

// The workstations' control surfaces: a strip's gain in dB as `/strip/gain ssid dB`, its mute
// as `/strip/mute ssid 0|1` and its meter as `/strip/meter ssid dBFS`, feedback of every
// strip's buttons, variable controls and meters switched on by `/set_surface`, answered to the
// port it came from.
class StripScheme final : public AddressScheme {
  public:
    std::vector<Message> ask(const std::vector<int>& strips) const override;
    std::vector<Message> renew(const std::vector<int>& strips) const override;
    Message set(int strip, double levelDb) const override;
    std::optional<Message> mute(int strip, bool muted) const override;
    Reading read(const Message& message) const override;
};

}  // namespace mixer::osc
