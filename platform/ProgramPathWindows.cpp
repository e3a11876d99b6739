/*
 * Asks Windows for the path in UTF-16, doubling the buffer until it fits, then converts it to
 * UTF-8.
 */
#include "ProgramPath.h"

#include <windows.h>

#include <vector>

std::string ProgramPath() {
    // Long paths need more than MAX_PATH: grow until the name fits.
    std::vector<wchar_t> Wide(MAX_PATH);
    for (;;) {
        const DWORD Length =
            GetModuleFileNameW(nullptr, Wide.data(), static_cast<DWORD>(Wide.size()));
        if (Length == 0) return {};
        // A truncated name returns the full buffer size, so only a smaller length shows that it
        // fitted.
        if (Length < Wide.size()) {
            const int Size = WideCharToMultiByte(CP_UTF8, 0, Wide.data(), static_cast<int>(Length),
                                                 nullptr, 0, nullptr, nullptr);
            std::string Path(static_cast<std::size_t>(Size), '\0');
            WideCharToMultiByte(CP_UTF8, 0, Wide.data(), static_cast<int>(Length), Path.data(),
                                Size, nullptr, nullptr);
            return Path;
        }
        // Doubling from 260 reaches 33,280 before this gives up.
        if (Wide.size() >= 32'768) return {};
        Wide.resize(Wide.size() * 2);
    }
}
