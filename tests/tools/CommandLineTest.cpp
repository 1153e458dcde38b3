/*
 * Tests tools::parseNumber and tools::CommandLine through a Tool that declares number, flag and
 * text options bound to its own fields. Each parse gets a fresh argv with the program name in
 * front and writes help to out and errors to err, both kept for the checks. A parse returns no
 * value when the program should go on, 2 after a refused line and 0 after --help. The last test
 * shows that a second CommandLine reads its words from the start.
 */
#include "tools/options/CommandLine.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct NumberCase {
    const char* name;
    const char* text;
    long min, max;
    std::optional<long> value;
};

class ParseNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumber, TakesWholeNumbersInRangeOnly) {
    const NumberCase& c = GetParam();
    // Only plain decimal digits with at most one leading sign and no blanks pass, and only within
    // [min, max]. A value beyond long gives nullopt rather than a clamped number.
    EXPECT_EQ(tools::parseNumber(c.text, c.min, c.max), c.value);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseNumber, ::testing::Values(
    NumberCase{"Plain", "42", 0, 100, 42},
    NumberCase{"Zero", "0", 0, 100, 0},
    NumberCase{"Negative", "-3", -10, 10, -3},
    NumberCase{"PlusSign", "+7", 0, 10, 7},
    NumberCase{"LeadingZeros", "007", 0, 10, 7},
    NumberCase{"BothEnds", "100", 0, 100, 100},
    NumberCase{"UnsignedTop", "4294967295", 0, 4294967295L, 4294967295L},
    NumberCase{"Letters", "abc", 0, 100, std::nullopt},
    NumberCase{"Empty", "", 0, 100, std::nullopt},
    NumberCase{"SignAlone", "-", -10, 10, std::nullopt},
    NumberCase{"TrailingLetters", "12x", 0, 100, std::nullopt},
    NumberCase{"Fraction", "1.5", 0, 100, std::nullopt},
    NumberCase{"Exponent", "1e3", 0, 10000, std::nullopt},
    NumberCase{"Hexadecimal", "0x10", 0, 100, std::nullopt},
    NumberCase{"LeadingBlank", " 5", 0, 100, std::nullopt},
    NumberCase{"TrailingBlank", "5 ", 0, 100, std::nullopt},
    NumberCase{"DoubleSign", "--5", -10, 10, std::nullopt},
    NumberCase{"BelowRange", "-1", 0, 100, std::nullopt},
    NumberCase{"AboveRange", "101", 0, 100, std::nullopt},
    NumberCase{"BeyondLong", "99999999999999999999", 0, LONG_MAX, std::nullopt},
    NumberCase{"BeyondLongNegative", "-99999999999999999999", LONG_MIN, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A tool's options as the tools declare them.
struct Tool {
    unsigned seed = 1;
    int beam = 160;
    bool watch = false;
    bool search = false;
    std::string dir;
    tools::CommandLine line{"tool", "[options] [FILE...]", "does things"};

    // Each registration binds an option to a field. Numbers carry their inclusive range, 0..1000
    // for seed and 1..500 for beam, which the refusal messages quote.
    Tool() {
        line.number("seed", "N", "random seed", 0u, 1000u, seed);
        line.number("beam", "N", "branches kept", 1, 500, beam);
        line.flag("watch", "show it", watch);
        line.flag("search", "search", search);
        line.text("shots-dir", "DIR", "where shots go", dir);
    }

    // Parses the words, keeping what was printed.
    std::optional<int> parse(std::vector<std::string> words) {
        // Puts a program name first, as a real argv has, so the given words become argv[1] onward.
        words.insert(words.begin(), "tool");
        std::vector<char*> argv;
        // The pointers point into the local words, which live until parse returns; the array ends
        // with a null, as main's argv does.
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        return line.parse(static_cast<int>(words.size()), argv.data(), out, err);
    }

    std::ostringstream out, err;
};

struct BadLine {
    const char* name;
    std::vector<std::string> words;
    const char* message;  // the first line on standard error
};

class RefusedCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(RefusedCommandLine, StopsWithStatus2AndNamesTheOption) {
    const BadLine& c = GetParam();
    Tool tool;
    // Every refusal returns 2, writes its message and the hint line to err, and writes nothing to
    // out.
    EXPECT_EQ(tool.parse(c.words), std::optional<int>(2));
    EXPECT_EQ(tool.err.str(), std::string("tool: ") + c.message + "\nTry 'tool --help' for the options.\n");
    EXPECT_EQ(tool.out.str(), "");
}

// A unique beginning such as --wat is accepted, but --s fits three options. The word after a
// number option is taken as its value even when it starts with --.
INSTANTIATE_TEST_SUITE_P(Lines, RefusedCommandLine, ::testing::Values(
    BadLine{"UnknownOption", {"--bogus"}, "unknown option --bogus"},
    BadLine{"UnknownOptionWithValue", {"--bogus=3", "file"}, "unknown option --bogus"},
    BadLine{"UnknownShortOption", {"-x"}, "unknown option -x"},
    BadLine{"AmbiguousBeginning", {"--s", "3"}, "ambiguous option --s (--seed, --search, --shots-dir)"},
    BadLine{"MissingNumber", {"file", "--seed"}, "--seed needs a value (N)"},
    BadLine{"MissingText", {"--shots-dir"}, "--shots-dir needs a value (DIR)"},
    BadLine{"NotANumber", {"--seed", "abc"}, "--seed wants a whole number from 0 to 1000, not 'abc'"},
    BadLine{"NumberWithTail", {"--beam=12x"}, "--beam wants a whole number from 1 to 500, not '12x'"},
    BadLine{"NumberBelowRange", {"--beam", "0"}, "--beam wants a whole number from 1 to 500, not '0'"},
    BadLine{"NumberAboveRange", {"--seed", "1001"}, "--seed wants a whole number from 0 to 1000, not '1001'"},
    BadLine{"NegativeForUnsigned", {"--seed", "-1"}, "--seed wants a whole number from 0 to 1000, not '-1'"},
    BadLine{"NextOptionTakenAsTheNumber", {"--seed", "--watch"},
            "--seed wants a whole number from 0 to 1000, not '--watch'"},
    BadLine{"FlagWithValue", {"--watch=yes"}, "--watch takes no value"},
    BadLine{"HelpWithValue", {"--help=all"}, "--help takes no value"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, ReadsValuesInBothFormsAndKeepsOperandsInOrder) {
    Tool tool;
    // --wat is the unique beginning of --watch, 'x y' stays one value, operands keep their order
    // around options, and everything after -- is an operand.
    EXPECT_EQ(tool.parse({"a", "--seed", "7", "b", "--beam=20", "--wat", "--shots-dir", "x y", "--", "--search"}),
              std::nullopt);
    EXPECT_EQ(tool.seed, 7u);
    EXPECT_EQ(tool.beam, 20);
    EXPECT_TRUE(tool.watch);
    EXPECT_FALSE(tool.search);  // after "--" it is a file's name
    EXPECT_EQ(tool.dir, "x y");
    EXPECT_EQ(tool.line.operands(), (std::vector<std::string>{"a", "b", "--search"}));
    EXPECT_EQ(tool.err.str(), "");
}

TEST(CommandLine, LeavesDefaultsAloneWithoutOptions) {
    Tool tool;
    EXPECT_EQ(tool.parse({}), std::nullopt);
    EXPECT_EQ(tool.seed, 1u);
    EXPECT_EQ(tool.beam, 160);
    EXPECT_TRUE(tool.line.operands().empty());
}

TEST(CommandLine, HelpListsEveryOptionAndStopsWithStatus0) {
    Tool tool;
    // --help ends the line with status 0 before --bogus is reached, so err stays empty.
    EXPECT_EQ(tool.parse({"--seed", "3", "--help", "--bogus"}), std::optional<int>(0));
    const std::string help = tool.out.str();
    EXPECT_EQ(help.rfind("usage: tool [options] [FILE...]\n  does things\n", 0), 0u) << help;
    // Each option's help line starts with two blanks, then the option and its value name.
    for (const char* option : {"--seed N", "--beam N", "--watch", "--search", "--shots-dir DIR", "--help"})
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option << " in\n" << help;
    EXPECT_NE(help.find("random seed"), std::string::npos);
    EXPECT_EQ(tool.err.str(), "");
}

// getopt_long keeps its place in globals: a second command line must be read from its start.
TEST(CommandLine, ReadsASecondCommandLineFromItsStart) {
    Tool first;
    // The first line is refused at 'abc'; the second must still find --seed 9 and the operand c.
    EXPECT_EQ(first.parse({"a", "--seed", "abc", "b"}), std::optional<int>(2));
    Tool second;
    EXPECT_EQ(second.parse({"--seed", "9", "c"}), std::nullopt);
    EXPECT_EQ(second.seed, 9u);
    EXPECT_EQ(second.line.operands(), std::vector<std::string>{"c"});
}

}  // namespace
