#pragma once

#include <glib.h>
#include <pulse/mainloop-api.h>

#include <memory>
#include <vector>

namespace mixer {

// libpulse's events on GLib's default main context, the loop Qt's runs on, as one source of it.
// The library's own adapter makes each read of the server's socket cost four more system calls
// and a second pass of the loop: it adds and removes the socket's descriptor whenever the
// library stops and starts waiting on it, and GLib blocks the source while it runs, both of
// which wake the loop up. A meter's peaks come dozens of times a second for every stream, so
// here a wait changes only the events looked for, which GLib reads again at every pass, and
// the source is never blocked: while its callbacks run, it looks for nothing and dispatches
// nothing, so that a loop run inside one neither enters the library again nor spins.
class GlibLoop {
  public:
    GlibLoop();
    ~GlibLoop();
    GlibLoop(const GlibLoop&) = delete;
    GlibLoop& operator=(const GlibLoop&) = delete;

    pa_mainloop_api* api() { return &m_api; }

    // A descriptor polled for the events that wait on it.
    struct Watch {
        GPollFD poll;
        gushort wanted;  // what its events wait for; polled for, but not while dispatching
        gushort found;   // what the poll found, as its events are called
    };

  private:
    struct Source;
    static gboolean Prepare(GSource* source, gint* timeout);
    static gboolean Check(GSource* source);
    static gboolean Dispatch(GSource* source, GSourceFunc, gpointer);

    static GlibLoop& Of(pa_mainloop_api* api) { return *static_cast<GlibLoop*>(api->userdata); }
    static pa_io_event* IoNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events,
                              pa_io_event_cb_t callback, void* userdata);
    static void IoEnable(pa_io_event* event, pa_io_event_flags_t events);
    static void IoFree(pa_io_event* event);
    static pa_time_event* TimeNew(pa_mainloop_api* api, const struct timeval* at,
                                  pa_time_event_cb_t callback, void* userdata);
    static void TimeRestart(pa_time_event* event, const struct timeval* at);
    static pa_defer_event* DeferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback,
                                    void* userdata);
    static void DeferEnable(pa_defer_event* event, int enabled);
    static void Quit(pa_mainloop_api*, int) {}
    // Every kind's free, and its destroy callback.
    template <typename Event>
    static void Free(Event* event);
    template <typename Event, typename Destroy>
    static void SetDestroy(Event* event, Destroy callback);

    // Microseconds of the wall clock, which libpulse gives a loop not its own its times in.
    static gint64 Now() { return g_get_real_time(); }
    gint64 nextTime() const;
    bool deferDue() const;
    bool ioReady() const;
    // Calls the events whose descriptors are ready; whether any was.
    bool dispatchIo();
    // Looks again, not waiting; whether any descriptor is ready.
    bool pollAgain();
    void watchFor(Watch& watch);
    // While its callbacks run the source is as GLib blocks one, without its wake-ups.
    void block(bool blocked);
    // Events freed are forgotten between passes, never under a callback that may still hold one.
    void forgetFreed();

    pa_mainloop_api m_api;
    GSource* m_source;
    std::vector<std::unique_ptr<Watch>> m_watches;
    std::vector<std::unique_ptr<pa_io_event>> m_io;
    std::vector<std::unique_ptr<pa_time_event>> m_times;
    std::vector<std::unique_ptr<pa_defer_event>> m_defers;
    bool m_dispatching = false;
    bool m_freed = false;
};

}  // namespace mixer
