// Text to record tree: structure and values, without positions.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "sgf/record_node.h"
#include "sgf/sgf_error.h"
#include "sgf/sgf_parser.h"

namespace korvi {
namespace {

// The tree in a canonical SGF-like form: ";" + NAME[value] per entry, one
// child follows directly, several are each put in parentheses. Brackets and
// backslashes in values are escaped, so what a value holds is visible.
std::string render(const GameRecordNode& node) {
    std::string out = ";";
    for (const auto& [name, value] : node.properties) {
        out += name + "[";
        for (char c : value) {
            if (c == ']' || c == '\\') out += '\\';
            out += c;
        }
        out += "]";
    }
    if (node.children.size() == 1) return out + render(node.children[0]);
    for (const GameRecordNode& child : node.children) out += "(" + render(child) + ")";
    return out;
}

std::string parse(const std::string& text) {
    GameRecordNode root;
    parse_sgf_text(text, root);
    return render(root);
}

struct ParseCase {
    const char* text;
    const char* tree;
};

TEST(SgfParser, StructureAndValues) {
    const ParseCase cases[] = {
        // A game text as the collection readers hand it over.
        {"GM[1]SZ[9];B[ee];W[]", ";GM[1]SZ[9];B[ee];W[]"},
        {"GM[1]SZ[9];B[ee];W[])", ";GM[1]SZ[9];B[ee];W[]"},
        // One entry per value, in the order read, blanks around values.
        {"AB[dd][pp]  [qq]\n AW [cc]", ";AB[dd]AB[pp]AB[qq]AW[cc]"},
        // Equal names keep their order even when other names come between.
        {"AB[aa]AW[bb]AB[cc]", ";AB[aa]AB[cc]AW[bb]"},
        // Variations: the first one read is the main line.
        {";B[aa](;W[bb])(;W[cc])", ";;B[aa](;W[bb])(;W[cc])"},
        {";B[aa](;W[bb](;B[cc])(;B[dd];W[ee]))(;W[ff])",
         ";;B[aa](;W[bb](;B[cc])(;B[dd];W[ee]))(;W[ff])"},
        // A blank between "(" and ";": an empty first node, the rest below it.
        {";B[aa]( ;W[bb])(;W[cc])", ";;B[aa](;;W[bb])(;W[cc])"},
        // Escapes: the byte after a backslash is kept, whatever it is.
        {"C[a\\]b\\\\c\\d]", ";C[a\\]b\\\\cd]"},
        {"C[two\\\nlines]", ";C[two\nlines]"},
        // Structure characters inside values are data.
        {"C[smile :) (;B(]", ";C[smile :) (;B(]"},
        // High-bit bytes are data inside values and ignored outside them.
        {"PB[\xe6\x9d\x8e\xe6\x98\x8c]\xc3\xa9;B[aa]", ";PB[\xe6\x9d\x8e\xe6\x98\x8c];B[aa]"},
        // A name with no value adds nothing; lower case and digits are ignored.
        {"XX FF[4] ab3 ;B[aa]", ";FF[4];B[aa]"},
        // A value with no name before it is dropped with everything in it.
        {"[(;B)];W[bb]", ";;W[bb]"},
        // The end of the text ends a value and the reading.
        {"C[cut", ";C[cut]"},
        {"C[cut\\", ";C[cut]"},
        {";B[aa](;W[bb]", ";;B[aa];W[bb]"},
        {"", ";"},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(parse(c.text), c.tree) << "text: " << c.text;
}

TEST(SgfParser, StreamStopsAtUnmatchedClose) {
    std::istringstream in("GM[1];B[aa](;W[bb]));X[1]");
    GameRecordNode root;
    parse_sgf_stream(in, root);
    EXPECT_EQ(render(root), ";GM[1];B[aa];W[bb]");
    EXPECT_EQ(in.get(), ')');  // left for the caller
}

TEST(SgfParser, StreamAndTextAgree) {
    const std::string text = "GM[1]SZ[9]C[a\\]b];B[ee](;W[dd];B[cc])(;W[ff])";
    std::istringstream in(text);
    GameRecordNode from_stream;
    parse_sgf_stream(in, from_stream);
    EXPECT_EQ(render(from_stream), parse(text));
}

std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// Hostile inputs end with a clear error, neither overflowing the stack nor
// growing without bound; the part read before the limit stays.
TEST(SgfParser, RefusesRecordsPastTheLimits) {
    struct LimitCase {
        std::string text;
        bool refused;
    };
    const LimitCase cases[] = {
        {repeat(";", kMaxRecordDepth), false},
        {repeat(";", kMaxRecordDepth + 1), true},
        {repeat("(;", kMaxRecordDepth) + repeat(")", kMaxRecordDepth), false},
        {repeat("(;", kMaxRecordDepth + 1), true},
        {repeat("(", 200000), true},
        // Wide and shallow: the node count alone refuses it.
        {repeat("(;B[aa])", kMaxRecordNodes), false},
        {repeat("(;B[aa])", kMaxRecordNodes + 1), true},
        {"AB" + repeat("[aa]", kMaxRecordValues), false},
        {"AB" + repeat("[aa]", kMaxRecordValues + 1), true},
    };
    for (const LimitCase& c : cases) {
        GameRecordNode root;
        if (c.refused) {
            try {
                parse_sgf_text(c.text, root);
                ADD_FAILURE() << "accepted " << c.text.substr(0, 20) << "... of " << c.text.size() << " bytes";
            } catch (const SgfError& e) {
                EXPECT_STREQ(e.what(), kSgfErrorTooLarge);
            }
        } else {
            EXPECT_NO_THROW(parse_sgf_text(c.text, root)) << c.text.substr(0, 20);
        }
    }
    GameRecordNode root;
    EXPECT_THROW(parse_sgf_text(repeat(";B[aa]", kMaxRecordDepth + 5), root), SgfError);
    EXPECT_EQ(main_line_length(root), static_cast<unsigned>(kMaxRecordDepth));
}

TEST(SgfRecordNode, CopyIsDeepAndAppendCopies) {
    GameRecordNode root;
    parse_sgf_text("GM[1];B[aa](;W[bb])(;W[cc])", root);
    GameRecordNode copy;
    record_node_copy(copy, root);
    add_property_value(root.children[0].children[0], "C", "changed");
    EXPECT_EQ(render(copy), ";GM[1];B[aa](;W[bb])(;W[cc])");

    GameRecordNode leaf;
    add_property_value(leaf, "B", "dd");
    GameRecordNode& appended = append_child_node(copy, leaf);
    add_property_value(leaf, "C", "not seen");
    EXPECT_EQ(render(appended), ";B[dd]");
    EXPECT_EQ(copy.children.size(), 2u);
    EXPECT_EQ(main_line_length(copy), 2u);
    EXPECT_EQ(main_line_length(leaf), 0u);
    EXPECT_EQ(first_child_node(leaf), nullptr);

    record_node_init(copy);
    EXPECT_EQ(render(copy), ";");
    EXPECT_EQ(copy.position.board_size, kMaxBoardSize);
    EXPECT_FLOAT_EQ(copy.position.komi, 7.5f);
}

}  // namespace
}  // namespace korvi
