#ifndef RONDIVALE_TOOLS_OPTIONS_COMMANDLINE_H
#define RONDIVALE_TOOLS_OPTIONS_COMMANDLINE_H

// The command line of a developer tool, read with the C library's getopt_long: long options
// only, a value either as the next word or after '=', operands anywhere among the options, "--"
// ends the options, and a unique beginning of a name is enough ("--pat" for "--patience").
// Numbers are read whole and checked against their range, so that "--seed abc" stops the tool
// instead of quietly playing seed 0. A bad command line ends with a message naming the option
// and status 2; "--help" lists the options and ends with status 0.

#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// The value of a whole decimal number (an optional sign, then digits and nothing else, not even
// blanks) within [min, max]; nothing for any other text.
std::optional<long> parseNumber(const std::string& text, long min, long max);

class CommandLine {
public:
    // `usage` follows the program's name on the usage line ("[options] SCRIPT"); `about` is
    // printed under it by --help.
    CommandLine(std::string program, std::string usage, std::string about);

    // The option sets the target to true.
    void flag(const std::string& name, const std::string& help, bool& target);
    // The option's value, as given; `valueName` stands for it in the list ("DIR").
    void text(const std::string& name, const std::string& valueName, const std::string& help,
              std::string& target);
    // A whole number in [min, max].
    void number(const std::string& name, const std::string& valueName, const std::string& help,
                int min, int max, int& target);
    void number(const std::string& name, const std::string& valueName, const std::string& help,
                unsigned min, unsigned max, unsigned& target);

    // Reads the arguments (getopt_long may reorder argv). Nothing when the tool should go on,
    // with the other words in operands(); otherwise the status to end with: 0 after the list of
    // --help (on `out`), 2 after a bad command line (the reason on `err`).
    std::optional<int> parse(int argc, char** argv, std::ostream& out = std::cout,
                             std::ostream& err = std::cerr);
    const std::vector<std::string>& operands() const { return words; }

    // For what the tool checks itself after parse: prints the reason as parse would and gives
    // the status to end with (2).
    int refuse(const std::string& reason, std::ostream& err = std::cerr) const;

    void printHelp(std::ostream& out) const;

private:
    enum class Kind { Flag, Text, Number };
    struct Option {
        std::string name;       // without the dashes
        std::string valueName;  // empty for a flag
        std::string help;
        Kind kind = Kind::Flag;
        long min = 0;
        long max = 0;
        std::function<void()> set;                      // a flag
        std::function<void(const std::string&)> text;   // a text
        std::function<void(long)> number;               // a number, already checked
    };

    Option& add(const std::string& name, const std::string& valueName, const std::string& help, Kind kind);
    std::string unknownReason(const std::string& word) const;

    std::string program;
    std::string usage;
    std::string about;
    std::vector<Option> options;
    std::vector<std::string> words;
};

}  // namespace tools

#endif
