#pragma once

#include <string>

// The running program's own file, as the system knows it, in UTF-8; empty if it cannot tell.
std::string ProgramPath();
