#include <gtest/gtest.h>

#include "Contrast.h"

namespace {

struct ContrastCase {
    const char* Name;
    TColor First;
    TColor Second;
    double Ratio;
};

void PrintTo(const ContrastCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class Contrast : public testing::TestWithParam<ContrastCase> {};

TEST_P(Contrast, MeasuresAsTheGuidelinesDoEitherWayRound) {
    const ContrastCase& Case = GetParam();
    EXPECT_NEAR(ContrastRatio(Case.First, Case.Second), Case.Ratio, 0.01);
    EXPECT_NEAR(ContrastRatio(Case.Second, Case.First), Case.Ratio, 0.01);
}

// The guidelines' own figures: the greys are the lightest on white that still read as text
// (4.54) and the middle grey that does not (3.95).
const ContrastCase Cases[] = {
    {"BlackOnWhite", clBlack, clWhite, 21.0},
    {"WhiteOnWhite", clWhite, clWhite, 1.0},
    {"LightestReadableGrey", RGBColor(0x76, 0x76, 0x76), clWhite, 4.54},
    {"MiddleGrey", clGray, clWhite, 3.95},
    {"RedOnYellow", clRed, clYellow, 3.72},
};

INSTANTIATE_TEST_SUITE_P(, Contrast, testing::ValuesIn(Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
