#pragma once

#include <string>
#include <string_view>

namespace mixer {

// Text from outside (a device's or a stream's name, a settings file, the network) made safe to
// show: every byte that would not show as itself becomes \xNN, so that nothing it holds can
// break a line, move the cursor or hide what follows.
enum class Shown {
    // In a window: control characters and line breaks are escaped; the direction marks stay,
    // for the window isolates the text as a whole (see Isolated).
    InAWindow,
    // On a terminal, which isolates nothing: the direction and invisible format marks too.
    OnATerminal,
};
std::string Printable(std::string_view text, Shown where);

// Printable text between the marks that isolate its direction from what stands around it: a
// right-to-left override inside ends at the end of the text.
std::string Isolated(std::string_view text);

}  // namespace mixer
