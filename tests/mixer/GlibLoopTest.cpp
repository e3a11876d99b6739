// The sound server's client's events on GLib's loop, as the library uses them: a socket's event
// freed and made again at every read, events freed under their own callbacks, times on the wall
// clock, deferred work that runs at every pass while it is enabled.
#include <glib.h>
#include <gtest/gtest.h>
#include <pulse/timeval.h>
#include <unistd.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "GlibLoop.h"

namespace {

// Whatever is due now, and nothing that waits.
void RunWhatIsDue() {
    for (int pass = 0; pass < 100 && g_main_context_iteration(nullptr, FALSE); ++pass) {
    }
}

struct Pipe {
    Pipe() { EXPECT_EQ(pipe(ends.data()), 0); }
    ~Pipe() {
        close(ends[0]);
        close(ends[1]);
    }
    void send() { EXPECT_EQ(write(ends[1], "x", 1), 1); }
    void take() {
        char byte = 0;
        EXPECT_EQ(read(ends[0], &byte, 1), 1);
    }
    std::array<int, 2> ends{};
};

// What the events did, in order.
struct Heard {
    std::vector<std::string> said;
    static void Said(void* heard, const char* what) {
        static_cast<Heard*>(heard)->said.emplace_back(what);
    }
    std::vector<std::string> taken() { return std::exchange(said, {}); }
};

using Said = std::vector<std::string>;

// As the library reads its socket: on each readable, take one message, free the event and make
// a new one that waits for the next.
struct Reader {
    pa_mainloop_api* api;
    Pipe& pipe;
    Heard& heard;
    pa_io_event* event = nullptr;
    static void OnReadable(pa_mainloop_api*, pa_io_event* event, int, pa_io_event_flags_t flags,
                           void* self) {
        auto& reader = *static_cast<Reader*>(self);
        EXPECT_EQ(event, reader.event);
        EXPECT_TRUE(flags & PA_IO_EVENT_INPUT);
        reader.pipe.take();
        Heard::Said(&reader.heard, "read");
        reader.api->io_free(event);
        reader.wait();
    }
    void wait() {
        event = api->io_new(api, pipe.ends[0], PA_IO_EVENT_INPUT, &OnReadable, this);
        api->io_set_destroy(event, [](pa_mainloop_api*, pa_io_event*, void* self) {
            Heard::Said(&static_cast<Reader*>(self)->heard, "destroyed");
        });
    }
};

TEST(GlibLoop, ASocketsEventMadeAgainAtEveryReadGoesOnReading) {
    // What the loop's end still tells outlives it.
    Heard Events;
    Pipe Socket;
    mixer::GlibLoop Loop;
    Reader Client{Loop.api(), Socket, Events};
    Client.wait();
    RunWhatIsDue();
    EXPECT_EQ(Events.taken(), Said{});
    for (int message = 0; message < 3; ++message) {
        Socket.send();
        RunWhatIsDue();
        // The freed event's destroy callback comes at the next pass, after its own callback.
        EXPECT_EQ(Events.taken(), (Said{"read", "destroyed"})) << message;
    }
    // Several waiting are read in one pass of the loop, not a pass each.
    for (int message = 0; message < 3; ++message) Socket.send();
    g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(Events.taken(), (Said{"read", "read", "read"}));
    RunWhatIsDue();
    EXPECT_EQ(Events.taken(), (Said{"destroyed", "destroyed", "destroyed"}));
    // Not waited on, a readable socket calls nothing.
    Loop.api()->io_enable(Client.event, PA_IO_EVENT_NULL);
    Socket.send();
    RunWhatIsDue();
    EXPECT_EQ(Events.taken(), Said{});
    Loop.api()->io_enable(Client.event, PA_IO_EVENT_INPUT);
    RunWhatIsDue();
    EXPECT_EQ(Events.taken(), (Said{"read", "destroyed"}));
}

// A loop run inside a callback, as a modal dialog would: the library is not entered again,
// and a socket it has not read yet makes that loop wait rather than spin.
TEST(GlibLoop, ALoopRunInsideACallbackEntersNothingOfTheLibrary) {
    Heard Events;
    Pipe First, Second;
    mixer::GlibLoop Loop;
    pa_mainloop_api* Api = Loop.api();
    struct Nested {
        Heard& heard;
        bool innerPassDispatched = true;
    } Inner{Events};
    Api->io_new(
        Api, First.ends[0], PA_IO_EVENT_INPUT,
        [](pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* nested) {
            auto& inner = *static_cast<Nested*>(nested);
            char byte = 0;
            EXPECT_EQ(read(fd, &byte, 1), 1);
            Heard::Said(&inner.heard, "first");
            inner.innerPassDispatched = g_main_context_iteration(nullptr, FALSE);
        },
        &Inner);
    Reader Other{Api, Second, Events};
    Other.wait();
    First.send();
    Second.send();
    g_main_context_iteration(nullptr, FALSE);
    EXPECT_FALSE(Inner.innerPassDispatched);
    // Both read in the outer pass, one after the other.
    EXPECT_EQ(Events.taken(), (Said{"first", "read"}));
}

TEST(GlibLoop, ATimeComesOnceOnTheWallClockUntilSetAgain) {
    Heard Events;
    mixer::GlibLoop Loop;
    pa_mainloop_api* Api = Loop.api();
    struct timeval At {};
    pa_timeval_add(pa_gettimeofday(&At), 30 * PA_USEC_PER_MSEC);
    pa_time_event* Time = Api->time_new(
        Api, &At,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* heard) {
            Heard::Said(heard, "time");
        },
        &Events);
    RunWhatIsDue();
    EXPECT_EQ(Events.taken(), Said{});  // not yet
    const gint64 Start = g_get_monotonic_time();
    while (Events.said.empty() && g_get_monotonic_time() - Start < G_USEC_PER_SEC)
        g_main_context_iteration(nullptr, TRUE);
    EXPECT_EQ(Events.taken(), Said{"time"});
    struct timeval Now {};
    EXPECT_GE(pa_timeval_cmp(pa_gettimeofday(&Now), &At), 0);
    RunWhatIsDue();
    EXPECT_EQ(Events.taken(), Said{});  // once
    Api->time_restart(Time, pa_gettimeofday(&At));
    RunWhatIsDue();
    EXPECT_EQ(Events.taken(), Said{"time"});
    Api->time_restart(Time, pa_gettimeofday(&At));
    Api->time_restart(Time, nullptr);
    RunWhatIsDue();
    EXPECT_EQ(Events.taken(), Said{});
}

TEST(GlibLoop, DeferredWorkRunsAtEveryPassWhileEnabledAndFreedWorkNever) {
    Heard Events;
    mixer::GlibLoop Loop;
    pa_mainloop_api* Api = Loop.api();
    pa_defer_event* Work = Api->defer_new(
        Api,
        [](pa_mainloop_api* api, pa_defer_event* work, void* heard) {
            Heard::Said(heard, "work");
            // As the library does once its work is done.
            api->defer_enable(work, 0);
        },
        &Events);
    Api->defer_set_destroy(Work, [](pa_mainloop_api*, pa_defer_event*, void* heard) {
        Heard::Said(heard, "destroyed");
    });
    RunWhatIsDue();
    EXPECT_EQ(Events.taken(), Said{"work"});
    Api->defer_enable(Work, 1);
    Api->defer_free(Work);
    RunWhatIsDue();
    EXPECT_EQ(Events.taken(), Said{"destroyed"});
}

// Freed but not yet forgotten, or never freed: each destroy callback once, with its user data.
TEST(GlibLoop, WhatTheLibraryLeavesIsDestroyedWithTheLoop) {
    Heard Events;
    {
        mixer::GlibLoop Loop;
        pa_mainloop_api* Api = Loop.api();
        const auto Nothing = [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void*) {};
        pa_time_event* Freed = Api->time_new(Api, nullptr, Nothing, &Events);
        Api->time_set_destroy(Freed, [](pa_mainloop_api*, pa_time_event*, void* heard) {
            Heard::Said(heard, "freed");
        });
        Api->time_free(Freed);
        pa_time_event* Left = Api->time_new(Api, nullptr, Nothing, &Events);
        Api->time_set_destroy(Left, [](pa_mainloop_api*, pa_time_event*, void* heard) {
            Heard::Said(heard, "left");
        });
    }
    EXPECT_EQ(Events.taken(), (Said{"freed", "left"}));
}

}  // namespace
