/*
 * Turns the command line into a request and carries it out, ending in exit status 0, 1 or 2.
 * Results go to standard output and complaints to standard error, so redirected CSV holds no
 * messages. A trace's size is bounded before its first row is written.
 */
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "Trace.h"
#include "TraceArguments.h"

int main(int argc, char** argv) {
    const TTraceRequest Request =
        ParseTraceArguments(std::vector<std::string>(argv + 1, argv + argc));
    switch (Request.What) {
        case TTraceRequest::TWhat::Help:
            // Flushed before the stream is tested, because a failed write may show only then.
            std::cout << TraceUsage() << std::flush;
            return std::cout ? 0 : 1;
        case TTraceRequest::TWhat::Version:
            std::cout << "slider-trace " SLIDER_VERSION "\n" << std::flush;
            return std::cout ? 0 : 1;
        case TTraceRequest::TWhat::Mistake:
            std::cerr << "slider-trace: " << Request.Message << '\n';
            return 2;
        case TTraceRequest::TWhat::Trace: {
            const std::uint64_t Rows = MostRowsOf(Request.Options);
            if (Rows > Request.Options.MaxRows) {
                std::cerr << "slider-trace: the trace could have " << Rows
                          << " rows, more than the limit of " << Request.Options.MaxRows
                          << "; give --max-rows " << Rows << " to write it all the same\n";
                return 2;
            }
            // Cleared so that an older error is not given as the cause; if it stays 0, the message
            // names none.
            errno = 0;
            if (WriteTrace(Request.Options, std::cout)) return 0;
            std::cerr << "slider-trace: cannot write the trace"
                      << (errno ? std::string(": ") + std::strerror(errno) : std::string()) << '\n';
            return 1;
        }
    }
    return 2;
}
