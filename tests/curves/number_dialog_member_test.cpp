// The one-number dialogs' members: how presets show, which texts OK takes, what Cancel leaves.
#include "curves/number_dialog_member.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/rounding.h"

namespace kpx {
namespace {

constexpr char kNotANumber[] = "请输入一个数字。";
constexpr char kNotAnInteger[] = "请输入一个整数。";
constexpr char kLoadRange[] = "请输入一个 1 至 100000 之间的整数。";

const std::vector<NumberDialogKind> kDoubleKinds = {
    NumberDialogKind::AddNum, NumberDialogKind::MulNum, NumberDialogKind::Moveto};

TEST(NumberDialogMemberTest, PresetsShowInTheirShortestForm) {
    struct Case {
        double preset;
        const char* text;
    };
    const std::vector<Case> cases = {
        {-1.23, "-1.23"},
        {-1.0, "-1"},
        {0.0, "0"},
        {-0.0, "0"}, // a settlement of 0 whose sign came from a subtraction
        {1.0 / 3.0, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {1e-5, "1e-05"},
        {123456.78, "123456.78"},
    };
    for (NumberDialogKind kind : kDoubleKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(NumberDialogMember(kind, c.preset).Text(), c.text);
        }
    }
    EXPECT_EQ(NumberDialogMember(250, "kN").Text(), "250");
    EXPECT_EQ(NumberDialogMember(0, "kPa").Text(), "0");
    EXPECT_EQ(NumberDialogMember(0, "kPa").Unit(), "kPa");
}

TEST(NumberDialogMemberTest, OkTakesNumbersAndRefusesOtherTextsKeepingTheMember) {
    struct Case {
        const char* text;
        const char* message; // empty: taken
        double value;
    };
    const std::vector<Case> cases = {
        {"5", "", 5.0},          {" -2.5 ", "", -2.5},    {"1e3", "", 1000.0},
        {".5", "", 0.5},         {"-0.004", "", -0.004},  {"abc", kNotANumber, 0},
        {"", kNotANumber, 0},    {"1,5", kNotANumber, 0}, {"5mm", kNotANumber, 0},
        {"--1", kNotANumber, 0}, {"inf", kNotANumber, 0}, {"1e999", kNotANumber, 0},
    };
    for (NumberDialogKind kind : kDoubleKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            NumberDialogMember member(kind, 7.25);
            EXPECT_EQ(member.Take(c.text), c.message);
            EXPECT_EQ(member.Value(), *c.message ? 7.25 : c.value);
        }
    }
}

constexpr char kRange[] = "请输入一个 -1000000 至 1000000 之间的数字。";

// An addend, a factor and a new displacement are bounded as a typed settlement is.
TEST(NumberDialogMemberTest, AddendFactorAndNewDisplacementLieWithinTheSettlementBound) {
    struct Case {
        const char* text;
        const char* message; // empty: taken
    };
    const std::vector<Case> cases = {
        {"1e300", kRange},    {"-1e300", kRange},       {"1000000.01", kRange},
        {"2e6", kRange},      {"-1000000.001", kRange}, {"1000000", ""},
        {"-1000000", ""},     {"1e-300", ""},           {"inf", kNotANumber},
        {"nan", kNotANumber}, {"-inf", kNotANumber},    {"1e999", kNotANumber},
    };
    for (NumberDialogKind kind : kDoubleKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            NumberDialogMember member(kind, 7.25);
            EXPECT_EQ(member.Take(c.text), c.message);
            EXPECT_EQ(member.Value() == 7.25, *c.message != 0);
        }
    }
}

// A value within the bound whose edit the caller finds would carry a reading past it is
// refused with the same message, so the dialog stays open for it too.
TEST(NumberDialogMemberTest, TheCallersResultCheckRefusesWithTheBoundsMessage) {
    struct Case {
        const char* text;
        const char* message; // empty: taken
        bool checked;        // whether the check saw the value
    };
    const std::vector<Case> cases = {
        {"999999", kRange, true}, // refused by the check below
        {"5", "", true},
        {"2e6", kRange, false}, // beyond the bound, refused before the check
        {"abc", kNotANumber, false},
    };
    for (NumberDialogKind kind : {NumberDialogKind::AddNum, NumberDialogKind::Moveto}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            NumberDialogMember member(kind, 7.25);
            std::vector<double> seen;
            member.SetResultCheck([&seen](double typed) {
                seen.push_back(typed);
                return typed < 1000.0;
            });
            EXPECT_EQ(member.Take(c.text), c.message);
            EXPECT_EQ(member.Value() == 7.25, *c.message != 0);
            EXPECT_EQ(seen.size(), c.checked ? 1u : 0u);
        }
    }
}

TEST(NumberDialogMemberTest, LoadIsAnIntegerFromOneTo100000) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"1", ""},
        {"100000", ""},
        {" 250", ""},
        {"0", kLoadRange},
        {"100001", kLoadRange},
        {"-5", kLoadRange},
        {"abc", kNotAnInteger},
        {"1.5", kNotAnInteger},
        {"", kNotAnInteger},
        {"99999999999", kNotAnInteger},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NumberDialogMember member(300, "kN");
        EXPECT_EQ(member.Take(c.text), c.message);
        EXPECT_EQ(member.Load(), *c.message ? 300 : std::stoi(c.text));
    }
}

TEST(NumberDialogMemberTest, CancelLeavesTheValueTheCommandsSkip) {
    // Cancel does not take the edit, so what was typed never reaches the member.
    NumberDialogMember add(NumberDialogKind::AddNum, -1.23);
    add.Cancel();
    EXPECT_EQ(add.Value(), 0.0);

    NumberDialogMember mul(NumberDialogKind::MulNum, -1.0);
    mul.Cancel();
    EXPECT_EQ(mul.Value(), 1.0);

    NumberDialogMember move(NumberDialogKind::Moveto, 12.34);
    move.Cancel();
    EXPECT_EQ(move.Value(), 12.34);

    NumberDialogMember load(500, "kN");
    load.Cancel();
    EXPECT_EQ(load.Load(), -1);
}

TEST(NumberDialogMemberTest, SmallAddValuesRoundToNothingAtTheCaller) {
    // The command rounds the dialog's value to 0.01 and skips a zero.
    struct Case {
        const char* text;
        double rounded;
    };
    for (const Case& c : std::vector<Case>{{"0.004", 0.0}, {"-0.004", 0.0}, {"0.005", 0.01}}) {
        SCOPED_TRACE(c.text);
        NumberDialogMember add(NumberDialogKind::AddNum, -1.0);
        ASSERT_EQ(add.Take(c.text), "");
        EXPECT_EQ(RoundDisplacement(add.Value()), c.rounded);
    }
}

} // namespace
} // namespace kpx
