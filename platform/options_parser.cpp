/*
 * Turns argv into int values and flags keyed by long option name, and prints the help table. run()
 * walks the arguments by index: split_long and split_short cut an argument into tokens, finish
 * resolves each name through find and may consume the next argument as a value, and store converts
 * the results into a variables_map. The parser and its result hold a pointer to the
 * options_description, which must therefore outlive both. Problems leave as `error` exceptions.
 */
#include "platform/options_parser.h"

#include <algorithm>
#include <climits>

namespace korvi::options_lite {

namespace {

constexpr size_t kLineLength = 80;
constexpr size_t kMinDescriptionLength = 40;

std::string format_name(const option_description& o) {
    if (o.short_name.empty()) return "--" + o.long_name;
    return o.short_name + " [ --" + o.long_name + " ]";
}

std::string first_column(const option_description& o) {
    // The space after the name is added for flags too and counts towards the column width:
    // "--help" gives a column of 9 characters, indent included.
    return "  " + format_name(o) + ' ' + (o.takes_value ? "arg" : "");
}

std::string strip_prefixes(const std::string& s) {
    // Both "-x" and "x" come out as "x", so canonical() gives "--x" for either; a string of only
    // dashes and slashes becomes empty.
    const size_t p = s.find_first_not_of("-/");
    return p == std::string::npos ? std::string() : s.substr(p);
}

// How errors name an option: always its long form.
std::string canonical(const std::string& key) { return "--" + strip_prefixes(key); }

// One token as the parser splits it.
struct Token {
    std::string key;  // as written, without "--" for long options; "-x" for short
    std::vector<std::string> values;
    std::string original;  // the whole token, for unknown-option errors
};

// Boost's lookup: exact long or short name, else a unique prefix of a long
// name (with `approx`). Null when nothing matches; throws when more than
// one option matches equally well.
const option_description* find(const options_description& desc, const std::string& name,
                               bool approx) {
    // Points into the description's own vector, so the result is valid only until another option
    // is added there.
    const option_description* found = nullptr;
    std::vector<std::string> full, partial;
    for (const option_description& o : desc.options()) {
        const bool exact = o.long_name == name || (!o.short_name.empty() && o.short_name == name);
        const bool prefix = !exact && approx && o.long_name.compare(0, name.size(), name) == 0;
        if (exact) {
            full.push_back(o.long_name);
            found = &o;
        } else if (prefix) {
            partial.push_back(o.long_name);
            // An exact match wins wherever it stands in the list: for "go" with options "gogui"
            // and "go", the prefix match is set first and then replaced, and later prefix matches
            // leave it alone.
            if (full.empty()) found = &o;
        }
    }
    if (full.size() > 1 || (full.empty() && partial.size() > 1)) {
        std::vector<std::string> names = full.size() > 1 ? full : partial;
        // Sorting comes first because unique drops only adjacent duplicates. Two options
        // registered under the same long name shrink to one entry, which selects the "different
        // versions of" wording.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        std::string text = "option '" + canonical(name) + "' is ambiguous and matches ";
        for (size_t i = 0; i + 1 < names.size(); ++i) text += "'--" + names[i] + "', ";
        if (names.size() > 1) text += "and ";
        if (names.size() == 1) text += "different versions of ";
        text += "'--" + names.back() + "'";
        throw error(text);
    }
    return found;
}

// "--name", "--name=value": nothing when the token is not a long option.
bool split_long(const std::string& tok, std::vector<Token>& out) {
    // A bare "--" is too short to pass, which leaves it for run() to treat as the end of the
    // options.
    if (tok.size() < 3 || tok[0] != '-' || tok[1] != '-') return false;
    Token t;
    t.original = tok;
    // The first equal sign splits, so "--a=b=c" has the value "b=c". "--=5" yields an empty key,
    // which finish skips and run() counts as positional.
    const size_t eq = tok.find('=');
    if (eq == std::string::npos) {
        t.key = tok.substr(2);
    } else {
        t.key = tok.substr(2, eq - 2);
        const std::string value = tok.substr(eq + 1);
        if (value.empty()) {
            throw error("the argument for option '" +
                        (t.key.empty() ? std::string() : canonical(t.key)) +
                        "' should follow immediately after the equal sign");
        }
        t.values.push_back(value);
    }
    out.push_back(t);
    return true;
}

// "-x", "-xvalue", grouped flags "-xy".
bool split_short(const options_description& desc, const std::string& tok,
                 std::vector<Token>& out) {
    if (tok.size() < 2 || tok[0] != '-' || tok[1] == '-') return false;
    std::string name = tok.substr(0, 2);
    std::string rest = tok.substr(2);
    // Each pass peels one flag off the group, so the loop ends when rest is empty or a letter is
    // not a plain flag. With flags -a and -b and a value option -n, "-abn5" becomes "-a", "-b" and
    // "-n" with value "5". An unknown letter keeps the remainder as its value, and finish then
    // rejects it by name.
    for (;;) {
        const option_description* d = find(desc, name, false);
        Token t;
        t.key = name;
        t.original = tok;
        if (d && !d->takes_value && !rest.empty()) {
            out.push_back(t);
            name = std::string("-") + rest[0];
            rest.erase(rest.begin());
            continue;
        }
        if (!rest.empty()) t.values.push_back(rest);
        out.push_back(t);
        return true;
    }
}

bool looks_like_option(const options_description& desc, const std::string& tok) {
    std::vector<Token> ignored;
    return split_long(tok, ignored) || split_short(desc, tok, ignored);
}

// Resolves the name and takes a following value where one is needed.
void finish(const options_description& desc, Token& t, std::vector<std::string>& rest,
            size_t& next) {
    if (t.key.empty()) return;
    const option_description* d = find(desc, t.key, true);
    if (!d) throw error("unrecognised option '" + t.original + "'");
    // From here on "-x", a prefix and the full name share one key, which store relies on for its
    // exact lookup and its check for repeats.
    t.key = d->long_name;
    const size_t needed = d->takes_value ? 1 : 0;
    if (!t.values.empty() && needed == 0) {
        throw error("option '" + canonical(t.key) + "' does not take any arguments");
    }
    // next is at most rest.size(), so the unsigned subtraction cannot wrap.
    if (t.values.size() + (rest.size() - next) < needed) {
        throw error("the required argument for option '" + canonical(t.key) + "' is missing");
    }
    if (t.values.size() < needed) {
        // "-5" has the shape of a short option, so shape alone does not refuse it: when no option
        // has that name, find returns null and the token becomes the value. Negative numbers can
        // follow their option this way.
        const std::string& following = rest[next];
        // A following token is a value unless it names a known option.
        if (looks_like_option(desc, following) && find(desc, following, true)) {
            throw error("the required argument for option '" + canonical(t.key) +
                        "' is missing");
        }
        t.values.push_back(following);
        ++next;
    }
}

// lexical_cast<int>: an optional sign and digits only, in range.
bool to_int(const std::string& s, int& out) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return false;
    long long magnitude = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        magnitude = magnitude * 10 + (s[i] - '0');
        // Checked after each digit, so magnitude cannot overflow however long the text is. The
        // extra 1 admits "-2147483648"; the test after the loop refuses the same digits without a
        // minus.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (!negative && magnitude > INT_MAX) return false;
    out = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace

options_description::easy_init& options_description::easy_init::operator()(
    const char* names, const char* description) {
    return (*this)(names, nullptr, description);
}

options_description::easy_init& options_description::easy_init::operator()(
    const char* names, const value_semantic* value, const char* description) {
    option_description o;
    const std::string spec = names;
    const size_t comma = spec.find(',');
    o.long_name = spec.substr(0, comma);
    // Stored with its dash, so find can compare it directly with the "-x" keys that split_short
    // makes.
    if (comma != std::string::npos) o.short_name = "-" + spec.substr(comma + 1);
    o.takes_value = value != nullptr;
    o.description = description;
    owner_->options_.push_back(o);
    return *this;
}

std::ostream& operator<<(std::ostream& os, const options_description& desc) {
    if (!desc.caption().empty()) os << desc.caption() << ":\n";
    size_t width = 23;
    for (const option_description& o : desc.options()) {
        width = std::max(width, first_column(o).size());
    }
    // Descriptions start at column 24 to 40. With the minimum width, "  --threads arg" (15
    // characters) gets 9 spaces of padding; a column that reaches the width puts its description
    // on the next line.
    width = std::min(width, kLineLength - kMinDescriptionLength - 1) + 1;
    for (const option_description& o : desc.options()) {
        const std::string column = first_column(o);
        os << column;
        if (!o.description.empty()) {
            if (column.size() >= width) {
                os << '\n' << std::string(width, ' ');
            } else {
                os << std::string(width - column.size(), ' ');
            }
            os << o.description;
        }
        os << '\n';
    }
    return os;
}

command_line_parser::command_line_parser(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) args_.push_back(argv[i]);
}

command_line_parser& command_line_parser::options(const options_description& desc) {
    desc_ = &desc;
    return *this;
}

parsed_options command_line_parser::run() {
    // Static because the returned result keeps a pointer to it after run() ends.
    static const options_description empty("");
    const options_description& desc = desc_ ? *desc_ : empty;
    parsed_options result;
    result.description = &desc;
    bool positional = false;
    size_t next = 0;
    while (next < args_.size()) {
        const std::string tok = args_[next];
        std::vector<Token> tokens;
        if (split_long(tok, tokens) || split_short(desc, tok, tokens)) {
            // Must precede finish, which reads args_[next] as the candidate value and advances
            // past it if taken.
            ++next;
            for (Token& t : tokens) {
                // Only the last of a group may take the following token.
                std::vector<std::string> none;
                size_t none_next = 0;
                if (&t == &tokens.back()) {
                    finish(desc, t, args_, next);
                } else {
                    finish(desc, t, none, none_next);
                }
                if (t.key.empty()) positional = true;
                result.options.push_back({t.key, t.values});
            }
        } else if (tok == "--") {
            // Everything after "--" is positional.
            positional = positional || next + 1 < args_.size();
            // Ends the loop. A trailing "--" with nothing after it is accepted.
            next = args_.size();
        } else {
            positional = true;
            ++next;
        }
    }
    // Raised only after the loop, so a bad option later on the line is reported in preference to a
    // stray argument.
    if (positional) {
        throw error("too many positional options have been specified on the command line");
    }
    return result;
}

void store(const parsed_options& parsed, variables_map& vm) {
    for (const parsed_option& p : parsed.options) {
        if (p.key.empty()) continue;
        const option_description* d = find(*parsed.description, p.key, false);
        if (vm.values_.count(p.key)) {
            throw error("option '" + canonical(p.key) + "' cannot be specified more than once");
        }
        variable_value v;
        if (d && d->takes_value) {
            // finish leaves one value on an option that takes one, so front() has an element to
            // read.
            const std::string& text = p.values.front();
            if (!to_int(text, v.number_)) {
                // Boost leaves out the quoted value when it is empty.
                const std::string quoted = text.empty() ? "" : "('" + text + "') ";
                throw error("the argument " + quoted + "for option '" + canonical(p.key) +
                            "' is invalid");
            }
        }
        // A flag is stored with the number 0; its presence shows through count().
        vm.values_[p.key] = v;
    }
}

}  // namespace korvi::options_lite
