#include "DisplayProbe.h"

// Windows draws on its own desktop, which has no connection that could stay silent.
struct DisplayProbe::TImpl {};

DisplayProbe::DisplayProbe() : FImpl(std::make_unique<TImpl>()) {}

DisplayProbe::~DisplayProbe() = default;

void DisplayProbe::Cancel() {}

std::vector<std::string> DisplayProbe::Silent(const std::vector<DisplayEndpoint>&,
                                              std::chrono::milliseconds) {
    return {};
}
