#pragma once

#include <fader/Law.h>

#include "AddressScheme.h"

namespace mixer::osc {

// A console that has a path for each channel's fader, such as /ch/01/mix/fader, with its
// position from 0 to 1 on the console's law, and maybe one for its mute, 0 or 1; a path alone
// asks for its value, and a subscription, renewed on a period, has the changes pushed.
class TemplateScheme final : public AddressScheme {
  public:
    explicit TemplateScheme(const DeviceSettings& device);

    std::vector<Message> ask(const std::vector<int>& strips) const override;
    std::vector<Message> renew(const std::vector<int>& strips) const override;
    Message set(int strip, double levelDb) const override;
    std::optional<Message> mute(int strip, bool muted) const override;
    Reading read(const Message& message) const override;

  private:
    ChannelPath m_fader;
    std::optional<ChannelPath> m_mute;
    int m_muteValue;
    fader::Law m_law;
    std::string m_subscribe;
};

}  // namespace mixer::osc
