#pragma once

#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

// Runs a command given as one string, the program's path and its arguments after spaces, in
// place of the calling process (a child just forked); exits 127 where it cannot.
[[noreturn]] inline void ExecCommand(const std::string& Command) {
    std::vector<std::string> Words;
    std::istringstream In(Command);
    for (std::string Word; In >> Word;) Words.push_back(Word);
    std::vector<char*> Arguments;
    for (std::string& Word : Words) Arguments.push_back(Word.data());
    Arguments.push_back(nullptr);
    execv(Arguments[0], Arguments.data());
    _exit(127);
}
