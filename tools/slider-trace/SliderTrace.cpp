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
            std::cout << TraceUsage();
            return 0;
        case TTraceRequest::TWhat::Mistake:
            std::cerr << "slider-trace: " << Request.Message << '\n';
            return 2;
        case TTraceRequest::TWhat::Trace:
            std::cout << TraceCsv(Request.Options);
            return 0;
    }
    return 2;
}
