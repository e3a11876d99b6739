#include "GlibLoop.h"

#include <sys/time.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace mixer {

// What every kind of event has: its loop, what it calls, and whether it is freed.
template <typename Callback, typename Destroy>
struct LoopEvent {
    GlibLoop* loop;
    Callback callback;
    void* userdata;
    Destroy destroy = nullptr;
    bool freed = false;
};

}  // namespace mixer

// The library declares its events and leaves them to each loop to define.
struct pa_io_event : mixer::LoopEvent<pa_io_event_cb_t, pa_io_event_destroy_cb_t> {
    mixer::GlibLoop::Watch* watch;
    gushort events;
};

struct pa_time_event : mixer::LoopEvent<pa_time_event_cb_t, pa_time_event_destroy_cb_t> {
    bool enabled;
    gint64 at;  // microseconds of the wall clock
};

struct pa_defer_event : mixer::LoopEvent<pa_defer_event_cb_t, pa_defer_event_destroy_cb_t> {
    bool enabled = true;
};

namespace mixer {

namespace {

gushort EventsOf(pa_io_event_flags_t flags) {
    gushort events = 0;
    if (flags & PA_IO_EVENT_INPUT) events |= G_IO_IN;
    if (flags & PA_IO_EVENT_OUTPUT) events |= G_IO_OUT;
    if (flags & PA_IO_EVENT_HANGUP) events |= G_IO_HUP;
    if (flags & PA_IO_EVENT_ERROR) events |= G_IO_ERR;
    return events;
}

pa_io_event_flags_t FlagsOf(gushort events) {
    unsigned flags = PA_IO_EVENT_NULL;
    if (events & G_IO_IN) flags |= PA_IO_EVENT_INPUT;
    if (events & G_IO_OUT) flags |= PA_IO_EVENT_OUTPUT;
    if (events & G_IO_HUP) flags |= PA_IO_EVENT_HANGUP;
    if (events & G_IO_ERR) flags |= PA_IO_EVENT_ERROR;
    return static_cast<pa_io_event_flags_t>(flags);
}

constexpr int drainRounds = 8;

gint64 MicrosecondsOf(const struct timeval& at) {
    return static_cast<gint64>(at.tv_sec) * G_USEC_PER_SEC + at.tv_usec;
}

struct timeval TimevalOf(gint64 at) {
    struct timeval time {};
    time.tv_sec = static_cast<time_t>(at / G_USEC_PER_SEC);
    time.tv_usec = static_cast<suseconds_t>(at % G_USEC_PER_SEC);
    return time;
}

// Calls Visit on each event that is not freed, by index: a callback may add events or free any.
template <typename Event, typename Visit>
void EachLive(std::vector<std::unique_ptr<Event>>& events, Visit visit) {
    for (std::size_t at = 0; at < events.size(); ++at)
        if (!events[at]->freed) visit(*events[at]);
}

template <typename Event>
void Forget(std::vector<std::unique_ptr<Event>>& events, pa_mainloop_api* api) {
    std::vector<std::unique_ptr<Event>> freed;
    for (auto& event : events)
        if (event->freed) freed.push_back(std::move(event));
    std::erase(events, nullptr);
    // A destroy callback may free or add other events.
    for (auto& event : freed)
        if (event->destroy) event->destroy(api, event.get(), event->userdata);
}

}  // namespace

template <typename Event>
void GlibLoop::Free(Event* event) {
    event->freed = true;
    event->loop->m_freed = true;
}

template <typename Event, typename Destroy>
void GlibLoop::SetDestroy(Event* event, Destroy callback) {
    event->destroy = callback;
}

struct GlibLoop::Source {
    GSource base;
    GlibLoop* loop;
};

GlibLoop::GlibLoop() : m_api{} {
    static GSourceFuncs funcs{
        &GlibLoop::Prepare, &GlibLoop::Check, &GlibLoop::Dispatch, nullptr, nullptr, nullptr};
    m_api.userdata = this;
    m_api.io_new = &GlibLoop::IoNew;
    m_api.io_enable = &GlibLoop::IoEnable;
    m_api.io_free = &GlibLoop::IoFree;
    m_api.io_set_destroy = &GlibLoop::SetDestroy<pa_io_event, pa_io_event_destroy_cb_t>;
    m_api.time_new = &GlibLoop::TimeNew;
    m_api.time_restart = &GlibLoop::TimeRestart;
    m_api.time_free = &GlibLoop::Free<pa_time_event>;
    m_api.time_set_destroy = &GlibLoop::SetDestroy<pa_time_event, pa_time_event_destroy_cb_t>;
    m_api.defer_new = &GlibLoop::DeferNew;
    m_api.defer_enable = &GlibLoop::DeferEnable;
    m_api.defer_free = &GlibLoop::Free<pa_defer_event>;
    m_api.defer_set_destroy = &GlibLoop::SetDestroy<pa_defer_event, pa_defer_event_destroy_cb_t>;
    m_api.quit = &GlibLoop::Quit;
    m_source = g_source_new(&funcs, sizeof(Source));
    reinterpret_cast<Source*>(m_source)->loop = this;
    g_source_set_name(m_source, "sound server");
    g_source_set_can_recurse(m_source, TRUE);
    g_source_attach(m_source, nullptr);
}

GlibLoop::~GlibLoop() {
    // What the library did not free itself has its destroy callbacks, as it expects.
    for (auto& event : m_io) event->freed = true;
    for (auto& event : m_times) event->freed = true;
    for (auto& event : m_defers) event->freed = true;
    forgetFreed();
    g_source_destroy(m_source);
    g_source_unref(m_source);
}

gboolean GlibLoop::Prepare(GSource* source, gint* timeout) {
    GlibLoop& loop = *reinterpret_cast<Source*>(source)->loop;
    if (loop.m_dispatching) {
        *timeout = -1;
        return FALSE;
    }
    if (loop.m_freed) loop.forgetFreed();
    if (loop.deferDue()) {
        *timeout = 0;
        return TRUE;
    }
    const gint64 next = loop.nextTime();
    if (next == std::numeric_limits<gint64>::max()) {
        *timeout = -1;
        return FALSE;
    }
    const gint64 wait = next - Now();
    if (wait <= 0) {
        *timeout = 0;
        return TRUE;
    }
    // Up to the next whole millisecond, so that the time has come when the poll ends.
    *timeout = static_cast<gint>(std::min<gint64>((wait + 999) / 1000, G_MAXINT));
    return FALSE;
}

gboolean GlibLoop::Check(GSource* source) {
    const GlibLoop& loop = *reinterpret_cast<Source*>(source)->loop;
    return !loop.m_dispatching && (loop.deferDue() || loop.nextTime() <= Now() || loop.ioReady());
}

gboolean GlibLoop::Dispatch(GSource* source, GSourceFunc, gpointer) {
    GlibLoop& loop = *reinterpret_cast<Source*>(source)->loop;
    if (loop.m_dispatching) return G_SOURCE_CONTINUE;
    loop.block(true);
    pa_mainloop_api* api = &loop.m_api;
    EachLive(loop.m_defers, [api](pa_defer_event& event) {
        if (event.enabled) event.callback(api, &event, event.userdata);
    });
    const gint64 now = Now();
    EachLive(loop.m_times, [api, now](pa_time_event& event) {
        if (!event.enabled || event.at > now) return;
        // Once, unless the callback sets it again.
        event.enabled = false;
        const struct timeval at = TimevalOf(event.at);
        event.callback(api, &event, &at, event.userdata);
    });
    // A message of the server's is two reads, and its socket often has several waiting: read on
    // while there is more, a few times, before the rest of the loop has its turn.
    for (int round = 0; round < drainRounds && loop.dispatchIo() && loop.pollAgain(); ++round) {
    }
    loop.block(false);
    return G_SOURCE_CONTINUE;
}

void GlibLoop::block(bool blocked) {
    m_dispatching = blocked;
    for (const auto& watch : m_watches) watch->poll.events = blocked ? 0 : watch->wanted;
}

bool GlibLoop::dispatchIo() {
    // What each descriptor's poll found, taken first: the library frees a socket's event and
    // makes a new one at every read, and the new one waits for the next poll.
    for (const auto& watch : m_watches) watch->found = std::exchange(watch->poll.revents, 0);
    bool called = false;
    const std::size_t before = m_io.size();
    for (std::size_t at = 0; at < before && at < m_io.size(); ++at) {
        pa_io_event& event = *m_io[at];
        if (event.freed) continue;
        const gushort ready = event.watch->found & (event.events | G_IO_HUP | G_IO_ERR);
        if (!ready) continue;
        event.callback(&m_api, &event, event.watch->poll.fd, FlagsOf(ready), event.userdata);
        called = true;
    }
    return called;
}

bool GlibLoop::pollAgain() {
    std::vector<GPollFD> polls;
    for (const auto& watch : m_watches) polls.push_back(GPollFD{watch->poll.fd, watch->wanted, 0});
    if (g_poll(polls.data(), static_cast<guint>(polls.size()), 0) <= 0) return false;
    for (std::size_t at = 0; at < polls.size(); ++at)
        m_watches[at]->poll.revents = polls[at].revents;
    return ioReady();
}

gint64 GlibLoop::nextTime() const {
    gint64 next = std::numeric_limits<gint64>::max();
    for (const auto& event : m_times)
        if (!event->freed && event->enabled) next = std::min(next, event->at);
    return next;
}

bool GlibLoop::deferDue() const {
    return std::any_of(m_defers.begin(), m_defers.end(),
                       [](const auto& event) { return !event->freed && event->enabled; });
}

bool GlibLoop::ioReady() const {
    return std::any_of(m_watches.begin(), m_watches.end(), [](const auto& watch) {
        return (watch->poll.revents & (watch->wanted | G_IO_HUP | G_IO_ERR)) != 0;
    });
}

// What the poll looks for on a descriptor: all that its events wait for.
void GlibLoop::watchFor(Watch& watch) {
    gushort events = 0;
    for (const auto& event : m_io)
        if (!event->freed && event->watch == &watch) events |= event->events;
    watch.wanted = events;
    if (!m_dispatching) watch.poll.events = events;
}

void GlibLoop::forgetFreed() {
    m_freed = false;
    Forget(m_io, &m_api);
    Forget(m_times, &m_api);
    Forget(m_defers, &m_api);
    // A descriptor no event waits on any more is closed, or soon will be: not polled again.
    std::erase_if(m_watches, [this](const std::unique_ptr<Watch>& watch) {
        const bool used = std::any_of(m_io.begin(), m_io.end(), [&watch](const auto& event) {
            return event->watch == watch.get();
        });
        if (!used) g_source_remove_poll(m_source, &watch->poll);
        return !used;
    });
}

pa_io_event* GlibLoop::IoNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events,
                             pa_io_event_cb_t callback, void* userdata) {
    GlibLoop& loop = Of(api);
    auto watch = std::find_if(loop.m_watches.begin(), loop.m_watches.end(),
                              [fd](const auto& each) { return each->poll.fd == fd; });
    if (watch == loop.m_watches.end()) {
        watch = loop.m_watches.insert(loop.m_watches.end(),
                                      std::make_unique<Watch>(Watch{GPollFD{fd, 0, 0}, 0, 0}));
        g_source_add_poll(loop.m_source, &(*watch)->poll);
    }
    pa_io_event& event = *loop.m_io.emplace_back(std::make_unique<pa_io_event>(
        pa_io_event{{&loop, callback, userdata}, watch->get(), EventsOf(events)}));
    loop.watchFor(*event.watch);
    return &event;
}

void GlibLoop::IoEnable(pa_io_event* event, pa_io_event_flags_t events) {
    event->events = EventsOf(events);
    event->loop->watchFor(*event->watch);
}

// Its descriptor stays polled until the next pass, where the library's next event for it
// takes it over, as it does at every read, or it is let go.
void GlibLoop::IoFree(pa_io_event* event) {
    Free(event);
    event->loop->watchFor(*event->watch);
}

pa_time_event* GlibLoop::TimeNew(pa_mainloop_api* api, const struct timeval* at,
                                 pa_time_event_cb_t callback, void* userdata) {
    GlibLoop& loop = Of(api);
    auto event = std::make_unique<pa_time_event>(
        pa_time_event{{&loop, callback, userdata}, at != nullptr, at ? MicrosecondsOf(*at) : 0});
    return loop.m_times.emplace_back(std::move(event)).get();
}

void GlibLoop::TimeRestart(pa_time_event* event, const struct timeval* at) {
    event->enabled = at != nullptr;
    if (at) event->at = MicrosecondsOf(*at);
}

pa_defer_event* GlibLoop::DeferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback,
                                   void* userdata) {
    GlibLoop& loop = Of(api);
    auto event = std::make_unique<pa_defer_event>(pa_defer_event{{&loop, callback, userdata}});
    return loop.m_defers.emplace_back(std::move(event)).get();
}

void GlibLoop::DeferEnable(pa_defer_event* event, int enabled) {
    event->enabled = enabled != 0;
}

}  // namespace mixer
