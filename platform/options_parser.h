#pragma once
// A small command-line parser for the Windows build, which has no compiled
// Boost libraries. It covers the part of Boost.Program_options the entry
// uses, under the same names, and behaves like it for those options: the
// same option syntax (long options with "=value" or a following value,
// unique prefixes of long names, short options with adjacent or following
// values and grouped short flags, "--" ending the options), the same error
// texts and the same help table. Only int values are supported; positional
// arguments are always an error; descriptions are not wrapped (the engine's
// fit one line).

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace korvi::options_lite {

// Every parse error; what() is the text Boost would give.
class error : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Marks an option that takes a value; only int is supported.
struct value_semantic {};
template <typename T>
const value_semantic* value() {
    static_assert(std::is_same_v<T, int>, "only int option values are supported");
    static const value_semantic semantic;
    return &semantic;
}

struct option_description {
    std::string long_name;
    std::string short_name;  // "-x", or empty
    bool takes_value = false;
    std::string description;
};

class options_description {
public:
    explicit options_description(std::string caption) : caption_(std::move(caption)) {}

    class easy_init {
    public:
        explicit easy_init(options_description& owner) : owner_(&owner) {}
        // names: "long" or "long,x".
        easy_init& operator()(const char* names, const char* description);
        easy_init& operator()(const char* names, const value_semantic* value,
                              const char* description);

    private:
        options_description* owner_;
    };
    easy_init add_options() { return easy_init(*this); }

    const std::string& caption() const { return caption_; }
    const std::vector<option_description>& options() const { return options_; }

private:
    std::string caption_;
    std::vector<option_description> options_;
};

// The caption, ":" and one line per option, laid out as Boost does with its
// default width of 80 columns (description column at most at 40).
std::ostream& operator<<(std::ostream& os, const options_description& desc);

// No positional arguments are accepted.
class positional_options_description {};

struct parsed_option {
    std::string key;  // the long name; empty for a positional argument
    std::vector<std::string> values;
};

struct parsed_options {
    const options_description* description = nullptr;
    std::vector<parsed_option> options;
};

class command_line_parser {
public:
    // argv[0] is the program name and is skipped.
    command_line_parser(int argc, const char* const* argv);
    command_line_parser& options(const options_description& desc);
    command_line_parser& positional(const positional_options_description&) { return *this; }
    // Throws `error`.
    parsed_options run();

private:
    std::vector<std::string> args_;
    const options_description* desc_ = nullptr;
};

class variables_map;

class variable_value {
public:
    template <typename T>
    T as() const {
        static_assert(std::is_same_v<T, int>, "only int option values are supported");
        return number_;
    }

private:
    friend void store(const parsed_options&, variables_map&);
    int number_ = 0;
};

class variables_map {
public:
    size_t count(const std::string& name) const { return values_.count(name); }
    // The option must be present (see count).
    const variable_value& operator[](const std::string& name) const { return values_.at(name); }

private:
    friend void store(const parsed_options&, variables_map&);
    std::map<std::string, variable_value> values_;
};

// Converts and stores the values; throws `error` on a repeated option or a
// value that is not an int.
void store(const parsed_options& parsed, variables_map& vm);
inline void notify(variables_map&) {}

}  // namespace korvi::options_lite
