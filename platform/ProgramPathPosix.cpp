/*
 * Reads the /proc/self/exe link, with an error code so that failure does not throw.
 */
#include "ProgramPath.h"

#include <filesystem>
#include <system_error>

std::string ProgramPath() {
    std::error_code Fault;
    const std::filesystem::path Path = std::filesystem::read_symlink("/proc/self/exe", Fault);
    return Fault ? std::string() : Path.string();
}
