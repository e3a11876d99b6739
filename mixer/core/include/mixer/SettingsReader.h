#pragma once

#include <toml++/toml.h>

#include <any>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace mixer {

// What is wrong with the settings file, and where, in the one line the program says.
struct SettingsFault {
    std::string message;
};

// What every reader of the settings file shares: faults told with the file, the line, the
// column and the key, and the values of the kinds the file holds.
class SettingsReader {
  public:
    explicit SettingsReader(std::string path);

    [[noreturn]] void refuse(const toml::source_region& where, const std::string& key,
                             const std::string& why) const;
    [[noreturn]] void refuse(const toml::node& node, const std::string& key,
                             const std::string& why) const;

    // A finite number, integer or not.
    double number(const toml::node& node, const std::string& key) const;
    std::string text(const toml::node& node, const std::string& key) const;
    // The tables of the array of tables under Key ("[[key]]", the Form named in faults), at
    // most Most of them; none where the file has no such key.
    std::vector<const toml::table*> tables(const toml::table& file, const std::string& key,
                                           const std::string& form, std::size_t most) const;

  private:
    std::string m_path;
};

// A backend's own table of the settings file, "[[key]]": read by the backend's reader into
// what the settings keep of it, and asked whether it names a network device that a channel's
// device = "..." names.
struct SettingsTable {
    std::string key;
    std::function<std::any(const toml::table& file, const SettingsReader& reader)> read;
    std::function<bool(const std::any& read, const std::string& device)> hasDevice;
};

}  // namespace mixer
