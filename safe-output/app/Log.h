#pragma once

#include <functional>
#include <string>

namespace safe {

// Where the program's one-line messages go: its standard error, which its unit's journal keeps.
using Log = std::function<void(const std::string& line)>;

}  // namespace safe
