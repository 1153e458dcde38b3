/*
 * Declares long options with the variables they fill, then parses argv with getopt_long. flag,
 * text and number each append an Option whose callback writes the caller's variable by reference,
 * so those variables must outlive parse. parse builds getopt's table from the options in their
 * order, adds --help last, runs each callback as its option is met and keeps the operands in
 * words. Refused input prints a reason and gives status 2, --help prints the list and gives 0, and
 * a completed parse gives no status.
 */
#include "tools/options/CommandLine.h"

#include <getopt.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace tools {

namespace {
// Option i is given code 256 + i, above any character code getopt_long returns, so code - 256
// recovers the index; --help gets the index options.size().
constexpr int FirstOptionValue = 256;  // getopt_long's code of option 0; below are the characters
constexpr std::size_t HelpColumn = 22;  // where the explanations start in the --help list
}  // namespace

// Accepts an optional sign followed by digits only: ' 5' fails the digit test, '5x' stops strtol
// before the end, and '+7' gives 7. errno is cleared first because strtol sets ERANGE on overflow
// but leaves it alone otherwise.
std::optional<long> parseNumber(const std::string& text, long min, long max) {
    // strtol alone would skip leading blanks and stop quietly at the first stray character.
    const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (digits >= text.size() || !std::isdigit(static_cast<unsigned char>(text[digits]))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0' || value < min || value > max) return std::nullopt;
    return value;
}

CommandLine::CommandLine(std::string program, std::string usage, std::string about)
    : program(std::move(program)), usage(std::move(usage)), about(std::move(about)) {}

// The returned reference points into options; callers use it at once, before another add can move
// the vector.
CommandLine::Option& CommandLine::add(const std::string& name, const std::string& valueName,
                                      const std::string& help, Kind kind) {
    Option o;
    o.name = name;
    o.valueName = valueName;
    o.help = help;
    o.kind = kind;
    options.push_back(std::move(o));
    return options.back();
}

void CommandLine::flag(const std::string& name, const std::string& help, bool& target) {
    add(name, "", help, Kind::Flag).set = [&target] { target = true; };
}

void CommandLine::text(const std::string& name, const std::string& valueName, const std::string& help,
                       std::string& target) {
    add(name, valueName, help, Kind::Text).text = [&target](const std::string& value) { target = value; };
}

void CommandLine::number(const std::string& name, const std::string& valueName, const std::string& help,
                         int min, int max, int& target) {
    Option& o = add(name, valueName, help, Kind::Number);
    o.min = min;
    o.max = max;
    // parseNumber has already held the value within min..max, which came from ints, so the cast
    // keeps it.
    o.number = [&target](long value) { target = static_cast<int>(value); };
}

void CommandLine::number(const std::string& name, const std::string& valueName, const std::string& help,
                         unsigned min, unsigned max, unsigned& target) {
    Option& o = add(name, valueName, help, Kind::Number);
    o.min = static_cast<long>(min);
    o.max = static_cast<long>(max);
    o.number = [&target](long value) { target = static_cast<unsigned>(value); };
}

std::optional<int> CommandLine::parse(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const int help = static_cast<int>(options.size());
    std::vector<option> table;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const Option& o = options[i];
        // Flags take no value; text and number options require one.
        table.push_back({o.name.c_str(), o.kind == Kind::Flag ? no_argument : required_argument, nullptr,
                         FirstOptionValue + static_cast<int>(i)});
    }
    table.push_back({"help", no_argument, nullptr, FirstOptionValue + help});
    // getopt_long stops at this all-zero entry.
    table.push_back({nullptr, 0, nullptr, 0});

    // Cleared so that a second parse does not keep the operands of the first.
    words.clear();
    opterr = 0;  // the messages below name the option; getopt's own would come first
    optind = 0;  // 0 rather than 1: starts getopt's scan afresh, also for a second parse
    // The leading '-' hands the operands over in their places (code 1) instead of moving them
    // to the end; the ':' tells a missing value (':') from an unknown option ('?').
    for (int code; (code = getopt_long(argc, argv, "-:", table.data(), nullptr)) != -1;) {
        if (code == 1) {
            words.push_back(optarg);
            continue;
        }
        if (code == ':') {
            // Only options requiring a value can lack one, and optopt then holds that option's
            // code, so its index maps back into options.
            const Option& o = options[static_cast<std::size_t>(optopt - FirstOptionValue)];
            return refuse("--" + o.name + " needs a value (" + o.valueName + ")", err);
        }
        if (code == '?') {
            // A long option given '=value' though it takes none, --help included.
            if (optopt >= FirstOptionValue) {
                const int index = optopt - FirstOptionValue;
                const std::string name = index == help ? "help" : options[static_cast<std::size_t>(index)].name;
                return refuse("--" + name + " takes no value", err);
            }
            if (optopt != 0) return refuse(std::string("unknown option -") + static_cast<char>(optopt), err);
            // optopt 0 means an unrecognized or ambiguous long option; optind has already moved
            // past the offending word.
            return refuse(unknownReason(argv[optind - 1]), err);
        }
        const int index = code - FirstOptionValue;
        if (index == help) {
            printHelp(out);
            return 0;
        }
        const Option& o = options[static_cast<std::size_t>(index)];
        if (o.kind == Kind::Text) {
            o.text(optarg);
        } else if (o.kind == Kind::Flag) {
            o.set();
        } else if (const std::optional<long> value = parseNumber(optarg, o.min, o.max)) {
            o.number(*value);
        } else {
            return refuse("--" + o.name + " wants a whole number from " + std::to_string(o.min) + " to " +
                              std::to_string(o.max) + ", not '" + optarg + "'",
                          err);
        }
    }
    // Whatever followed "--".
    for (int i = optind; i < argc; ++i) words.push_back(argv[i]);
    return std::nullopt;
}

// getopt_long tells neither which word it did not know nor whether it was the beginning of
// several names.
std::string CommandLine::unknownReason(const std::string& word) const {
    // Drops any '=value' and a leading '--', then lists every name the rest begins. With options
    // timing and timing-limit, --ti gives "ambiguous option --ti (--timing, --timing-limit)". An
    // empty name matches nothing.
    const std::string given = word.substr(0, word.find('='));
    const std::string name = given.substr(given.rfind("--", 0) == 0 ? 2 : 0);
    std::vector<std::string> names;
    for (const Option& o : options) names.push_back(o.name);
    names.push_back("help");
    std::string matches;
    int count = 0;
    for (const std::string& candidate : names) {
        if (name.empty() || candidate.compare(0, name.size(), name) != 0) continue;
        matches += (count++ ? ", --" : "--") + candidate;
    }
    if (count > 1) return "ambiguous option " + given + " (" + matches + ")";
    return "unknown option " + given;
}

int CommandLine::refuse(const std::string& reason, std::ostream& err) const {
    err << program << ": " << reason << "\n" << "Try '" << program << " --help' for the options.\n";
    // Callers return this 2 as the program's exit status.
    return 2;
}

void CommandLine::printHelp(std::ostream& out) const {
    out << "usage: " << program << " " << usage << "\n";
    if (!about.empty()) out << "  " << about << "\n";
    out << "options:\n";
    auto line = [&out](const std::string& left, const std::string& help) {
        out << "  " << left;
        // Explanations start at column 22, so '--limit N' (9 chars) gets 11 spaces after its
        // 2-space indent. A left part of 20 chars or more gets a line of its own instead.
        if (left.size() + 2 < HelpColumn) out << std::string(HelpColumn - 2 - left.size(), ' ');
        else out << "\n" << std::string(HelpColumn, ' ');
        out << help << "\n";
    };
    for (const Option& o : options) line("--" + o.name + (o.valueName.empty() ? "" : " " + o.valueName), o.help);
    line("--help", "show this list and stop");
}

}  // namespace tools
