// The sound server's backend asked for every device's meter and told to drop it ROUNDS times,
// as strips swept through view ask, then left with every meter wanted (on) or none (off). With
// no SPACING, each drop follows its ask in the same pass of the loop; with one, it comes
// SPACING ms later and 0 to 9 ms more, round by round, so that some come as the server is
// making the stream. It prints "churned" once that is done, then serves the loop until it is
// ended, so that the server's meter streams can be counted while its connection stands.
// Usage: meter_churn ROUNDS on|off [SPACING]
#include <glib-unix.h>
#include <glib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "PulseBackend.h"

namespace {

class Churn final : public mixer::BackendListener {
  public:
    Churn(int rounds, bool metered, int spacingMs)
        : m_rounds(rounds), m_metered(metered), m_spacingMs(spacingMs) {}
    void use(mixer::Backend& backend) { m_backend = &backend; }

    void devicePresent(const mixer::DeviceState& state) override { m_keys.insert(state.key); }
    void deviceGone(const std::string& key) override { m_keys.erase(key); }
    void devicesListed() override {
        if (m_spacingMs == 0) {
            for (; m_round < m_rounds; ++m_round) {
                meterAll(true);
                meterAll(false);
            }
            end();
        } else {
            nextRound();
        }
    }
    void devicePeak(const std::string&, double) override {}
    void deviceMeter(const std::string&, double) override {}
    void connectionChanged(bool connected, const std::string& words) override {
        if (!connected) std::fprintf(stderr, "meter_churn: %s\n", words.c_str());
    }

  private:
    void meterAll(bool metered) {
        for (const std::string& key : m_keys) m_backend->setMetered(key, metered);
    }
    void nextRound() {
        if (m_round == m_rounds) return end();
        meterAll(true);
        const auto drop = [](gpointer self) {
            auto& churn = *static_cast<Churn*>(self);
            churn.meterAll(false);
            ++churn.m_round;
            // Time for the dropped ones to go before the next are asked for.
            g_timeout_add(
                50,
                [](gpointer again) {
                    static_cast<Churn*>(again)->nextRound();
                    return G_SOURCE_REMOVE;
                },
                self);
            return G_SOURCE_REMOVE;
        };
        g_timeout_add(static_cast<guint>(m_spacingMs + m_round % 10), drop, this);
    }
    void end() {
        meterAll(m_metered);
        std::printf("churned %zu devices\n", m_keys.size());
        std::fflush(stdout);
    }

    int m_rounds;
    bool m_metered;
    int m_spacingMs;
    int m_round = 0;
    mixer::Backend* m_backend = nullptr;
    std::set<std::string> m_keys;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (std::string(argv[2]) != "on" && std::string(argv[2]) != "off")) {
        std::fprintf(stderr, "Usage: meter_churn ROUNDS on|off [SPACING]\n");
        return 2;
    }
    Churn churn(std::atoi(argv[1]), std::string(argv[2]) == "on",
                argc == 4 ? std::atoi(argv[3]) : 0);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    {
        mixer::PulseBackend backend(churn, "", mixer::PulseBackend::Loop::Runs);
        churn.use(backend);
        backend.start();
        g_unix_signal_add(
            SIGTERM,
            [](gpointer running) {
                g_main_loop_quit(static_cast<GMainLoop*>(running));
                return G_SOURCE_REMOVE;
            },
            loop);
        g_main_loop_run(loop);
    }
    g_main_loop_unref(loop);
    return 0;
}
