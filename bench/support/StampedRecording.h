#pragma once

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A recording read from a pipe as it is made (raw mono 32-bit float, as pw-record writes to
// standard output), each read stamped on the monotonic clock the moment it returns. A sample is
// timed from the reads that hold it and the few after it, each of which says it came no later
// than its stamp less the samples read since; the earliest is taken, so that a read that came
// late, or a buffer the recorder lost now and then on a loaded machine, misleads no more than
// the next few reads allow.
class StampedRecording {
  public:
    using Clock = std::chrono::steady_clock;

    StampedRecording(int fd, double rate) : m_fd(fd), m_rate(rate), m_reader([this] { read(); }) {}
    ~StampedRecording() {
        m_stopping = true;
        m_reader.join();
    }
    StampedRecording(const StampedRecording&) = delete;
    StampedRecording& operator=(const StampedRecording&) = delete;

    // The samples whose times fall between From and To, with those times.
    struct Timed {
        Clock::time_point at;
        float value;
    };
    std::vector<Timed> between(Clock::time_point from, Clock::time_point to) const {
        const std::lock_guard lock(m_mutex);
        std::vector<Timed> found;
        // A sample is timed no later than its read: the reads stamped before From hold none
        // that is due, but the few before them might, so a second more is looked at.
        const auto first = std::lower_bound(
            m_reads.begin(), m_reads.end(), from - std::chrono::seconds(1),
            [](const Read& read, Clock::time_point at) { return read.stamp < at; });
        std::size_t read = static_cast<std::size_t>(first - m_reads.begin());
        std::size_t index = read > 0 ? m_reads[read - 1].end : 0;
        for (; index < m_samples.size(); ++index) {
            while (read < m_reads.size() && m_reads[read].end <= index) ++read;
            if (read + lookahead > m_reads.size() ||
                m_reads[read].stamp > to + std::chrono::seconds(1))
                break;
            const Clock::time_point at = timeOf(index, read);
            if (at >= from && at < to) found.push_back({at, m_samples[index]});
        }
        return found;
    }
    std::size_t size() const {
        const std::lock_guard lock(m_mutex);
        return m_samples.size();
    }

  private:
    static constexpr std::size_t lookahead = 4;
    struct Read {
        Clock::time_point stamp;
        std::size_t end;  // the samples read up to and with this one
    };

    Clock::time_point timeOf(std::size_t index, std::size_t firstRead) const {
        std::optional<Clock::time_point> earliest;
        for (std::size_t read = firstRead; read < firstRead + lookahead; ++read) {
            const auto since = std::chrono::duration<double>(
                static_cast<double>(m_reads[read].end - 1 - index) / m_rate);
            const auto at =
                m_reads[read].stamp - std::chrono::duration_cast<Clock::duration>(since);
            earliest = earliest ? std::min(*earliest, at) : at;
        }
        return *earliest;
    }

    void read() {
        std::vector<char> buffer(1 << 16);
        std::vector<char> partial;
        while (!m_stopping) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 100) == 0) continue;
            const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
            const Clock::time_point stamp = Clock::now();
            if (got <= 0) return;
            partial.insert(partial.end(), buffer.begin(), buffer.begin() + got);
            const std::size_t whole = partial.size() / sizeof(float);
            const std::lock_guard lock(m_mutex);
            const std::size_t before = m_samples.size();
            m_samples.resize(before + whole);
            std::copy_n(partial.data(), whole * sizeof(float),
                        reinterpret_cast<char*>(m_samples.data() + before));
            partial.erase(partial.begin(),
                          partial.begin() + static_cast<std::ptrdiff_t>(whole * sizeof(float)));
            m_reads.push_back({stamp, m_samples.size()});
        }
    }

    int m_fd;
    double m_rate;
    mutable std::mutex m_mutex;
    std::vector<float> m_samples;
    std::vector<Read> m_reads;
    std::atomic<bool> m_stopping = false;
    std::thread m_reader;
};
