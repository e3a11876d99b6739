#pragma once

// A settings file for a test, and the faulty files the settings' tests read.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// A settings file with the text given, removed again at the end of the test.
class SettingsFile {
  public:
    explicit SettingsFile(const std::string& Text) {
        char Name[] = "/tmp/mixer-settings-XXXXXX";
        const int Descriptor = mkstemp(Name);
        EXPECT_GE(Descriptor, 0);
        close(Descriptor);
        Path = Name;
        std::ofstream(Path) << Text;
    }
    ~SettingsFile() { std::remove(Path.c_str()); }

    std::string Path;
};

struct BadFile {
    std::string Name;
    std::string Text;
    std::string Says;  // after the file's path
};

void PrintTo(const BadFile& Case, std::ostream* Out) {
    *Out << Case.Name;
}

}  // namespace
