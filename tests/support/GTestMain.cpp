// The unit tests' main: GoogleTest's, but with standard output in binary mode on Windows,
// where the C runtime writes CRLF, which ctest's discovery of the tests would take into their
// names.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
