// Text from outside, shown: what would not show as itself is escaped byte by byte, in a window
// and on a terminal, and a window's text is isolated from its neighbours' direction.
#include <gtest/gtest.h>

#include <string>

#include "mixer/Printable.h"

namespace {

// Each case pairs one input with the text expected from Printable for a window and for a terminal,
// and the parameterised test runs both renderings over the table below. In these cases the two
// differ just for direction marks, which a window keeps and a terminal gets as escaped bytes. A
// separate test checks that Isolated escapes as well and closes what it opens.
struct TextCase {
    const char* Name;
    std::string Given;
    std::string InAWindow;
    std::string OnATerminal;
};

class PrintableText : public testing::TestWithParam<TextCase> {};

TEST_P(PrintableText, EscapesWhatWouldNotShowAsItself) {
    EXPECT_EQ(mixer::Printable(GetParam().Given, mixer::Shown::InAWindow), GetParam().InAWindow);
    EXPECT_EQ(mixer::Printable(GetParam().Given, mixer::Shown::OnATerminal),
              GetParam().OnATerminal);
}

// Escapes name UTF-8 bytes, not code points: U+2028 is e2 80 a8, so it becomes \xe2\x80\xa8. A
// broken sequence costs just its own bytes: after the stray c3 the bracket still shows.
const TextCase TextCases[] = {
    {"PlainAndMarkupStayAsTheyAre", "Stage left <b>x</b>", "Stage left <b>x</b>",
     "Stage left <b>x</b>"},
    {"OtherScriptsStay", "Bühne \u05e9\u05dc\u05d5\u05dd", "Bühne \u05e9\u05dc\u05d5\u05dd",
     "Bühne \u05e9\u05dc\u05d5\u05dd"},
    {"LineBreaksAndTheTerminalsControls", "a\nb\r\x1b[2J\t\x7f", "a\\x0ab\\x0d\\x1b[2J\\x09\\x7f",
     "a\\x0ab\\x0d\\x1b[2J\\x09\\x7f"},
    {"UnicodesLineSeparatorsAndC1Controls", "a\u2028b\u2029\u0085",
     "a\\xe2\\x80\\xa8b\\xe2\\x80\\xa9\\xc2\\x85", "a\\xe2\\x80\\xa8b\\xe2\\x80\\xa9\\xc2\\x85"},
    {"DirectionMarksOnlyOnATerminal", "x\u202eevil\u2066", "x\u202eevil\u2066",
     "x\\xe2\\x80\\xaeevil\\xe2\\x81\\xa6"},
    {"BytesThatAreNotUtf8", std::string("a\xff\xc3(\xe2\x82", 6), "a\\xff\\xc3(\\xe2\\x82",
     "a\\xff\\xc3(\\xe2\\x82"},
    {"OverlongAndSurrogateForms", "\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80",
     "\\xc0\\xaf\\xed\\xa0\\x80"},
};
INSTANTIATE_TEST_SUITE_P(, PrintableText, testing::ValuesIn(TextCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// U+2068 opens an isolate and U+2069 closes it, which also ends the unclosed U+202E inside.
TEST(IsolatedText, AnOverrideInsideEndsWithTheText) {
    EXPECT_EQ(mixer::Isolated("\u202eabc\n"), "\u2068\u202eabc\\x0a\u2069");
}

}  // namespace
