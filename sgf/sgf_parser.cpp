/*
 * Builds the record tree in one pass over the bytes, with one loop serving both text in memory and
 * streams. The top entry of the level stack names the node that takes the next property or child;
 * opening a variation pushes an entry and its end pops it. Running out of input stops the loop and
 * leaves the tree as built so far, while exceeding a limit throws.
 */
#include "sgf/sgf_parser.h"

#include <string>
#include <vector>

#include "sgf/sgf_error.h"

namespace korvi {

namespace {

constexpr int kEnd = -1;

struct TextSource {
    const char* at;
    const char* end;
    // Without the unsigned cast a byte 0xFF could become -1, which is kEnd, and end the text
    // early.
    int peek() const { return at < end ? static_cast<unsigned char>(*at) : kEnd; }
    int get() { return at < end ? static_cast<unsigned char>(*at++) : kEnd; }
};

struct StreamSource {
    std::istream& in;
    int peek() { return in.peek(); }  // EOF or the byte as unsigned char
    int get() { return in.get(); }
};

// StreamSource passes on what the stream returns, so its end is recognised only if eof() equals
// kEnd.
static_assert(kEnd == std::char_traits<char>::eof());

inline bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_upper(int c) { return c >= 'A' && c <= 'Z'; }

// The bare pointer stays valid because a node gets further children only while it is current in
// the top level, and by then the levels that read its earlier children have been popped.
struct Level {
    GameRecordNode* current;
    int depth;   // of current, the start node being 0
    bool mark;   // a nested variation has just been read
};

template <typename Source>
class Parser {
public:
    Parser(Source& source, GameRecordNode& root) : in_(source) { levels_.push_back({&root, 0, false}); }

    void run() {
        while (!levels_.empty()) {
            int c = skip_space();
            if (c == kEnd) return;
            Level& level = levels_.back();
            if (is_upper(c)) {
                if (!read_property(*level.current)) return;
            } else if (c == '(') {
                in_.get();
                // A ";" directly after "(" is taken with it, so "(;B[aa])" makes one node, not
                // two.
                if (in_.peek() == ';') in_.get();
                GameRecordNode& child = new_child(level);
                const int depth = level.depth + 1;
                level.mark = true;
                levels_.push_back({&child, depth, false});  // invalidates level
            } else if (c == ')') {
                // For "(;B[aa])" the inner level has no mark, so it pops and leaves the ")"
                // unread; the outer level, marked at "(", then consumes it and clears the mark.
                // One more ")" would pop the outer level too.
                if (!level.mark) {
                    levels_.pop_back();  // the ")" belongs to the enclosing level
                    continue;
                }
                in_.get();
                level.mark = false;
            } else if (c == ';') {
                in_.get();
                GameRecordNode& child = new_child(level);
                level.current = &child;
                level.depth += 1;
            } else if (c == '[') {
                in_.get();
                std::string dropped;
                if (!read_value(dropped)) return;
            } else {
                in_.get();
            }
        }
    }

private:
    int skip_space() {
        int c = in_.peek();
        while (is_space(c)) {
            in_.get();
            c = in_.peek();
        }
        return c;
    }

    GameRecordNode& new_child(const Level& level) {
        // Checked before the append, so a refused node is never added: depth 1000 is accepted,
        // 1001 throws.
        if (++nodes_ > kMaxRecordNodes || level.depth + 1 > kMaxRecordDepth)
            throw SgfError(kSgfErrorTooLarge);
        level.current->children.emplace_back();
        return level.current->children.back();
    }

    // False when the input ended inside a value.
    bool read_property(GameRecordNode& node) {
        std::string name;
        while (is_upper(in_.peek())) name.push_back(static_cast<char>(in_.get()));
        std::string value;
        for (;;) {
            if (skip_space() != '[') return true;
            in_.get();
            value.clear();
            const bool complete = read_value(value);
            if (++values_ > kMaxRecordValues) throw SgfError(kSgfErrorTooLarge);
            add_property_value(node, name, value);
            if (!complete) return false;
        }
    }

    // Reads up to the closing "]" (consumed). A backslash keeps the next
    // byte whatever it is. False when the input ended first.
    bool read_value(std::string& value) {
        for (;;) {
            int c = in_.get();
            if (c == kEnd) return false;
            if (c == ']') return true;
            if (c == '\\') {
                // The backslash itself is dropped: "a\]b" gives "a]b".
                c = in_.get();
                if (c == kEnd) return false;
            }
            value.push_back(static_cast<char>(c));
        }
    }

    Source& in_;
    std::vector<Level> levels_;
    int nodes_ = 0;
    int values_ = 0;
};

}  // namespace

void parse_sgf_stream(std::istream& in, GameRecordNode& node) {
    StreamSource source{in};
    Parser<StreamSource>(source, node).run();
}

void parse_sgf_text(std::string_view text, GameRecordNode& node) {
    TextSource source{text.data(), text.data() + text.size()};
    Parser<TextSource>(source, node).run();
}

}  // namespace korvi
