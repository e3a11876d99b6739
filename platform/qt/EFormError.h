#pragma once

#include <stdexcept>

// A form description that cannot be read: the message names the description, the object and
// the setting at fault.
class EFormError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
