// Fraction texts of the remark visibilities and hail sizes.
#include <gtest/gtest.h>

#include <string>

#include "dcdmetar.hpp"
#include "fracpart.hpp"

namespace {

TEST(FracPart, ValueOfFractionTexts) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"3/4", 0.75f},
        {"1/2", 0.5f},
        {"15/16", 0.9375f},
        {"7", 0.0f},  // no "/"
        {"", 0.0f},
        {"/4", 0.0f},
        {"M1/4", 0.0f},  // the numerator does not begin with a number
        {"1/2SM", 0.5f},
        {"1/0", UNSET_FLOAT},  // zero denominator: no value
        {"0/0", UNSET_FLOAT},
        {"3/", UNSET_FLOAT},
        {"/", UNSET_FLOAT},
        // Whole numbers of any length are read (no cut at 5 or 15 characters).
        {"123456/2", 61728.0f},
        {"1/0000000000000000004", 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("fracPart(\"") + c.text + "\")");
        EXPECT_EQ(fracPart(c.text), c.value);
        EXPECT_EQ(fracPart(std::string_view(c.text)), c.value);
    }
    EXPECT_EQ(fracPart(static_cast<const char*>(nullptr)), 0.0f);
}

TEST(FracPart, FractionTextShape) {
    struct Case {
        const char* text;
        bool fraction;
    };
    const Case cases[] = {
        {"1/2", true}, {"15/16", true}, {"/", true},      {"1/", true},     {"/2", true},
        {"12", false}, {"", false},     {"1/2/3", false}, {"1/2SM", false}, {"M1/4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_fraction_text(c.text), c.fraction);
    }
}

TEST(FracPart, WholePlusFractionStaysUnsetWithoutAValue) {
    EXPECT_EQ(whole_plus_fraction(1.0f, 0.5f), 1.5f);
    EXPECT_EQ(whole_plus_fraction(300.0f, fracPart("1/0")), UNSET_FLOAT);
    EXPECT_EQ(whole_plus_fraction(UNSET_FLOAT, 0.5f), UNSET_FLOAT);
}

}  // namespace
