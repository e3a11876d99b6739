#pragma once

#include <fader/Law.h>

#include "AddressScheme.h"

namespace mixer::osc {

// A console that has a path for each channel's fader, such as /ch/01/mix/fader, with its
// position from 0 to 1 on the console's law; the path alone asks for it, and a subscription,
// renewed on a period, has the changes pushed.
class TemplateScheme final : public AddressScheme {
  public:
    explicit TemplateScheme(const DeviceSettings& device);

    std::vector<Message> ask(const std::vector<int>& strips) const override;
    std::vector<Message> renew(const std::vector<int>& strips) const override;
    Message set(int strip, double levelDb) const override;
    Reading read(const Message& message) const override;

    std::string pathOf(int strip) const;

  private:
    std::string m_before;
    std::string m_after;
    int m_digits;
    fader::Law m_law;
    std::string m_subscribe;
};

}  // namespace mixer::osc
