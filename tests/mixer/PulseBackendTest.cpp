// The sound server's backend where there is no server: every failed connection is let go
// whatever order GLib runs the retry and the rest in, and it keeps trying, saying why.
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PulseBackend.h"

namespace {

struct Told final : mixer::BackendListener {
    void devicePresent(const mixer::DeviceState&) override {}
    void deviceGone(const std::string&) override {}
    void devicesListed() override {}
    void devicePeak(const std::string&, double) override {}
    void deviceMeter(const std::string&, double) override {}
    void connectionChanged(bool connected, const std::string& words) override {
        Connected = connected;
        Words.push_back(words);
    }
    bool Connected = false;
    std::vector<std::string> Words;
};

void RunPending() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// A busy window lets the retry's timer come due before anything else the failure left to do:
// GLib then runs the timer first.
TEST(PulseBackend, FailedConnectionsAreLetGoHoweverLateTheLoopComesBack) {
    Told Listener;
    {
        mixer::PulseBackend Backend(Listener, "unix:/nonexistent/socket",
                                    mixer::PulseBackend::Loop::Runs);
        Backend.start();
        for (std::size_t Failures = 1; Failures <= 4; ++Failures) {
            while (Listener.Words.size() < Failures) g_main_context_iteration(nullptr, TRUE);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        RunPending();
    }
    RunPending();
    ASSERT_GE(Listener.Words.size(), 4U);
    EXPECT_FALSE(Listener.Connected);
    EXPECT_EQ(Listener.Words[0].rfind("No sound server (", 0), 0U) << Listener.Words[0];
    EXPECT_NE(Listener.Words[0].find("trying again"), std::string::npos) << Listener.Words[0];
}

TEST(PulseBackend, WithoutGLibsLoopSaysWhyAndNeverConnects) {
    EXPECT_FALSE(mixer::PulseBackend::LoopRuns([] {}));
    EXPECT_TRUE(mixer::PulseBackend::LoopRuns([] { g_main_context_iteration(nullptr, FALSE); }));

    Told Listener;
    mixer::PulseBackend Backend(Listener, "", mixer::PulseBackend::Loop::Absent);
    Backend.start();
    RunPending();
    ASSERT_EQ(Listener.Words.size(), 1U);
    EXPECT_NE(Listener.Words[0].find("QT_NO_GLIB"), std::string::npos) << Listener.Words[0];
}

}  // namespace
