// The Windows build's command-line parser against Boost.Program_options,
// which the Linux builds use: the same option table must give the same help
// text, the same values and the same error texts.

#include "platform/options_parser.h"

#include <sstream>
#include <string>
#include <vector>

#include <boost/program_options.hpp>
#include <gtest/gtest.h>

namespace korvi {
namespace {

// The entry's table, declared the same way through either library.
// int_value makes a fresh value marker: Boost's options own theirs.
template <typename Desc, typename ValueFactory>
Desc engine_table(ValueFactory int_value) {
    Desc desc("Allowed options");
    // Each parenthesised entry is a call on the object add_options() returns, so both libraries
    // must offer the same chaining and the same overloads with and without a value.
    desc.add_options()
        ("help,h", "Show commandline options")
        ("gtp,g", "Enable GTP mode")
        ("threads,t", int_value(), "Number of threads to use")
        ("playouts,p", int_value(), "Limit number of playouts")
        ("noponder", "Disable pondering")
        ("nonets", "Disable use of neural networks");
    return desc;
}

// The summary follows this order, not that of the command line. An option added to engine_table
// must be added here too, or a difference in it goes unnoticed.
const char* const kOptionNames[] = {"help", "gtp", "threads", "playouts", "noponder", "nonets"};

// "ERROR: <text>" or the options present, with the int values: a summary
// that two parsers agree on only when they behave the same.
template <typename Po, typename Desc>
std::string outcome(const Desc& desc, const std::vector<std::string>& args) {
    // The first element takes the place of the program name, which the argc/argv constructor
    // skips. The other pointers borrow from args, which outlives the parse.
    std::vector<const char*> argv{"korvi"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    // A fresh map for each call matters because store keeps values that an earlier store has set.
    typename Po::variables_map vm;
    try {
        const typename Po::positional_options_description none;
        // With an empty positional description Boost rejects a bare argument such as foo; without
        // one, the argument would be dropped from the map unnoticed.
        Po::store(typename Po::command_line_parser(static_cast<int>(argv.size()), argv.data())
                      .options(desc)
                      .positional(none)
                      .run(),
                  vm);
        Po::notify(vm);
    } catch (const typename Po::error& e) {
        // Only the library's own error type becomes text; another exception leaves the function
        // and fails the test.
        return std::string("ERROR: ") + e.what();
    }
    std::string summary;
    for (const char* name : kOptionNames) {
        if (!vm.count(name)) continue;
        summary += name;
        const std::string n = name;
        // Only these two hold an int; as<int>() on a plain flag would throw in Boost. For example,
        // -hg -p 7 gives "help gtp playouts=7 ".
        if (n == "threads" || n == "playouts") summary += "=" + std::to_string(vm[n].template as<int>());
        summary += " ";
    }
    return summary;
}

// A namespace cannot be a template argument, so this struct gives outcome the library's types and
// functions under one name.
struct BoostPo {
    using variables_map = boost::program_options::variables_map;
    using positional_options_description = boost::program_options::positional_options_description;
    using command_line_parser = boost::program_options::command_line_parser;
    using error = boost::program_options::error;
    template <typename... A>
    static void store(A&&... a) { boost::program_options::store(std::forward<A>(a)...); }
    static void notify(variables_map& vm) { boost::program_options::notify(vm); }
};

// Must offer the same member names as BoostPo, so that outcome compiles unchanged for both.
struct LitePo {
    using variables_map = options_lite::variables_map;
    using positional_options_description = options_lite::positional_options_description;
    using command_line_parser = options_lite::command_line_parser;
    using error = options_lite::error;
    template <typename... A>
    static void store(A&&... a) { options_lite::store(std::forward<A>(a)...); }
    static void notify(variables_map& vm) { options_lite::notify(vm); }
};

TEST(OptionsParser, HelpTableMatchesBoost) {
    // Type and factory must come from the same library, since the table hands the factory's result
    // to that library's add_options().
    const auto boost_desc = engine_table<boost::program_options::options_description>(
        [] { return boost::program_options::value<int>(); });
    const auto lite_desc =
        engine_table<options_lite::options_description>([] { return options_lite::value<int>(); });
    std::ostringstream boost_text, lite_text;
    boost_text << boost_desc;
    lite_text << lite_desc;
    EXPECT_EQ(lite_text.str(), boost_text.str());
    // Equality alone would also hold if both texts were empty, so the caption and first option are
    // pinned literally, with the description starting after 24 characters.
    const std::string first_lines =
        "Allowed options:\n  -h [ --help ]         Show commandline options\n";
    // substr stops at the end of a shorter text, so truncated output fails the comparison instead
    // of throwing.
    EXPECT_EQ(lite_text.str().substr(0, first_lines.size()), first_lines);
}

TEST(OptionsParser, SameValuesAndErrorsAsBoost) {
    // No expected results are listed: Boost's outcome is the reference for each line. Among the
    // abbreviations, --non is a prefix of nonets only, while --no and --n also fit noponder. The
    // values include both int limits and the first number past each, 2147483648 and -2147483649.
    const std::vector<std::vector<std::string>> command_lines = {
        {},
        {"--gtp", "--threads", "4", "--playouts=100", "--noponder", "--nonets"},
        {"-g", "-t", "4"}, {"-t4"}, {"-gh"}, {"-hg", "-p", "7"},
        {"--help", "--bogus"}, {"--bogus", "--help"},
        // abbreviations of long names
        {"--thr", "3"}, {"--non"}, {"--no"}, {"--n"}, {"--h"},
        // unknown options, also inside a group of short flags
        {"--foo"}, {"-x"}, {"-gx"}, {"-g4"}, {"-h=3"}, {"---gtp"}, {"--GTP"},
        // values
        {"--threads"}, {"-t"}, {"--threads="}, {"--threads", "-5"}, {"--threads", "+4"},
        {"--threads", "abc"}, {"--threads", " 4"}, {"--threads", "4x"}, {"--threads", ""},
        {"--threads", "99999999999"}, {"--threads=2147483647"}, {"--threads=2147483648"},
        {"--threads=-2147483648"}, {"--threads=-2147483649"}, {"--playouts", "007"},
        {"--threads", "--gtp"}, {"--threads", "-g"}, {"--threads", "--"}, {"-tg"},
        {"-t", "-g"}, {"-g", "-t", "-p"}, {"-pt", "3"}, {"-gt", "3"}, {"--playouts", "-3"},
        {"--threads", "--non"}, {"--threads", "-x"},
        {"--gtp=1"}, {"--noponder=yes"},
        // repeats
        {"--gtp", "--gtp"}, {"-g", "-g"}, {"-gg"}, {"--threads", "3", "--threads", "4"},
        {"-t", "3", "--thr=4"},
        // positional arguments
        {"foo"}, {"foo", "--bogus"}, {"--gtp", "foo"}, {"-"}, {"--"}, {"--", "foo"},
        {"--gtp", "--", "--nonets"}, {"--=5"},
    };
    // Both tables are built once and passed as const; parsed values live in outcome's own map, so
    // no command line affects the next.
    const auto boost_desc = engine_table<boost::program_options::options_description>(
        [] { return boost::program_options::value<int>(); });
    const auto lite_desc =
        engine_table<options_lite::options_description>([] { return options_lite::value<int>(); });
    for (const auto& args : command_lines) {
        std::string shown;
        // The brackets make empty arguments and blanks visible in a failure: --threads with an
        // empty value shows as "[--threads] [] ".
        for (const std::string& a : args) shown += "[" + a + "] ";
        EXPECT_EQ(outcome<LitePo>(lite_desc, args), outcome<BoostPo>(boost_desc, args)) << shown;
    }
}

}  // namespace
}  // namespace korvi
