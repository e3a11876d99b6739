#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mixer/Backend.h"
#include "mixer/Channel.h"
#include "mixer/PeakMeter.h"
#include "mixer/Rise.h"
#include "mixer/Settings.h"

namespace mixer {

// What a window is told of the console's strips as they come, go and change. A strip's row is
// its place in the console's order; a window that keeps rows of its own is told before and
// after each strip comes or goes.
class ConsoleView {
  public:
    // What of a strip changed, for a window that redraws only that.
    enum Change : unsigned {
        LevelChanged = 1U << 0,
        AvailabilityChanged = 1U << 1,  // available and offline
        DeviceChanged = 1U << 2,        // its name, icon and mute
        PeakChanged = 1U << 3,          // its meter
    };

    virtual void stripAdding(int row) = 0;
    virtual void stripAdded() = 0;
    virtual void stripRemoving(int row) = 0;
    virtual void stripRemoved() = 0;
    virtual void stripChanged(int row, unsigned changes) = 0;
    // Whether the backends' servers and devices answer, or what they say.
    virtual void connectionsChanged() = 0;
    virtual void hiddenChanged() = 0;
    // A set of a channel's own waits: call Console::nextFrame a frame from now.
    virtual void frameWanted() = 0;
    // A meter moves After from now: call Console::nextMeterPass then, or at the meters' own
    // pace if that is later, slower than frames.
    virtual void meterPassWanted(std::chrono::steady_clock::duration after) = 0;

  protected:
    ~ConsoleView() = default;
};

// The mixer's strips, whatever shows them: one per channel, the configured channels in the
// settings' order, or else every sink, then every stream, then every network strip, each in
// the order its backend made them, up to the most a panel shows, the rest counted. It matches
// the devices the backends tell to the strips, keeps each channel's rules, and routes what a
// channel sends to the backend of its device. Free of any window system and event loop: the
// time comes from the clock it is given.
class Console {
  public:
    using Clock = std::chrono::steady_clock;

    struct Strip {
        ChannelSettings settings;
        std::unique_ptr<Channel> channel;
        std::optional<std::string> key;  // the device it shows, while there is one
        // A configured application's further streams, by key, each with its newest level:
        // they move with the strip, and its level is the first one's.
        std::map<std::string, double> others;
        std::size_t source = 0;  // the backend of that device
        DeviceState device;
        bool configured = false;
        bool sendDue = false;  // a set of the channel's own waits for the next frame
        Clock::time_point pacedAt{};
        std::optional<Rise> rise;  // an un-mute's, frame by frame
        PeakMeter meter;
        PeakMeter::Reading meterTold;  // what the window was last told its meter shows
        bool meterShown = false;       // its meter is in view: its device's peaks are wanted
    };

    using Log = std::function<void(const std::string&)>;

    // Log: a line for whoever runs the program, such as a configured device the server lacks.
    Console(Settings settings, ConsoleView& view, Log log = {},
            std::function<Clock::time_point()> clock = &Clock::now);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    using BackendMaker = std::function<std::unique_ptr<Backend>(BackendListener&)>;
    // A backend for some of the strips' devices, made to tell this console, which owns it.
    // Network: the name of the network device it is, if it is one.
    void addBackend(const BackendMaker& make, const std::string& network = {});
    void start();

    std::size_t size() const { return m_strips.size(); }
    const Strip& strip(std::size_t row) const { return m_strips[row]; }
    // What a strip is called: its label, or its device's description, or its target.
    std::string label(std::size_t row) const;
    // What stands in a strip's place of a level, when it has none to show: its network device
    // does not answer; the server of its device does not; or the server answers but has no
    // such device.
    enum class Absence { None, Offline, NoServer, NotFound };
    Absence absence(std::size_t row) const;
    // A network strip whose device does not answer.
    bool isOffline(std::size_t row) const { return absence(row) == Absence::Offline; }
    std::size_t hiddenCount() const { return m_hidden.size(); }
    // The devices a strip holds: one, or every stream of a configured application.
    std::size_t deviceCount(std::size_t row) const;
    // The part of the panel a strip stands in: "Outputs", "Applications", or its network
    // device's name. The strips stand section by section, in this order, then each network
    // device's in the order the settings name them.
    std::string section(std::size_t row) const;

    // Whether every backend's server or device answers, and what those that do not say, a
    // line each.
    bool isConnected() const;
    std::vector<std::string> status() const;

    // What a strip's fader does; a row that is no strip's is nothing.
    void touchBegan(int row);
    void touchEnded(int row);
    void moved(int row, double levelDb);
    // A strip's mute toggle: a mute at once; an un-mute brings the level to silence, lifts the
    // mute and raises the level back to where it was under the profile's rates, no higher
    // than the ceiling, with no hold-off. Pressed during that rise, or a touch on the fader,
    // stops the rise where it is.
    void toggleMute(int row);
    // A strip's meter coming into view or going out of it; its clip mark tapped.
    void setMeterShown(int row, bool shown);
    void clearClip(int row);
    // What a strip's meter shows now, in dBFS, and the peak it holds.
    double meterLevel(std::size_t row) const;
    double meterHeld(std::size_t row) const;

    // The frame the view was asked for: the sets that waited for it go, and an un-mute's
    // rise goes on.
    void nextFrame();
    // The meters' pass the view was asked for: the meters that fall are told again, and the
    // next pass asked for.
    void nextMeterPass();

  private:
    class Source;
    struct Hidden {
        std::size_t source;
        DeviceState device;
    };

    void devicePresent(std::size_t source, const DeviceState& device);
    void deviceGone(const std::string& key);
    void devicesListed(std::size_t source);
    void connectionChanged(std::size_t source, bool connected, const std::string& words);
    // A peak, or a standing level.
    void devicePeak(const std::string& key, double dbfs, bool standing);

    int rowOf(const std::string& key) const;
    int rowFor(std::size_t source, const DeviceState& device);
    ChannelSettings underSafeOutput(ChannelSettings channel, bool configured) const;
    void remove(int row);
    void showHidden();
    void sendPaced(int row);
    // To every device of the strip; the guard's, only to those above it, since a guard
    // never raises a level.
    enum class Sending { Fader, Guard };
    void sendFrom(int row, Sending sending = Sending::Fader);
    void otherPresent(int row, const DeviceState& device);
    // What goes to each device a strip holds, through their backend.
    void toEachDevice(const Strip& strip,
                      const std::function<void(Backend&, const std::string&)>& send);
    bool isRow(int row) const;
    void rise(int row, std::uint32_t nowMs);
    void tellMeter(int row, Clock::time_point now);
    std::uint32_t nowMs() const;
    void forget(Strip& strip);
    void renumberFrom(std::size_t row);
    // The backend a strip's device would come from: its network device's, or the server's.
    const Source* sourceFor(const Strip& strip) const;
    // Says which configured devices the server, just listed, does not have.
    void tellMissing(std::size_t source) const;
    static bool SortsBefore(const DeviceState& a, std::size_t aSource, const DeviceState& b,
                            std::size_t bSource);

    Settings m_settings;
    ConsoleView& m_view;
    Log m_log;
    std::function<Clock::time_point()> m_clock;
    std::vector<Strip> m_strips;
    std::map<std::string, std::size_t> m_rows;  // the row of each device's key
    std::map<std::string, Hidden> m_hidden;     // by key
    struct Present {
        std::size_t source;
        ChannelSettings::Kind kind;
        std::string name;
    };
    std::map<std::string, Present> m_present;  // every device told, shown or not, by key
    int m_sendsDue = 0;
    // Last, so that the backends go first: they may still tell the strips as they go.
    std::vector<std::unique_ptr<Source>> m_sources;
};

}  // namespace mixer
