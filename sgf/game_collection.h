#pragma once
// SGF collections: files holding one or more games "(;...)" one after the
// other. The scanner finds each game's extent with the value rules the
// parser uses (a "[...]" value may hold parentheses, "\]" does not end it),
// so a comment such as "C[:)]" or an escaped bracket never cuts a game short,
// and bytes of 128 and above are plain data: records with UTF-8 names or
// comments are split exactly like ASCII ones.
//
// A game's text is everything between its opening "(" (with the ";" right
// after it, when there is one) and its matching ")", both excluded. A ")"
// outside every game is ignored.
//
// Reading is streaming: GameTextReader holds one game's text at a time, so
// a collection of any size costs the memory of its largest game.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace korvi {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct GameTextReader {
    std::unique_ptr<std::FILE, FileCloser> file;
    std::vector<char> buffer;
    size_t at = 0;
    size_t filled = 0;
    int64_t depth = 0;        // parenthesis depth outside values
    int64_t line = 0;         // line feeds read so far
    int64_t games_read = 0;   // complete games returned
    bool in_value = false;
    bool escaped = false;     // the byte before was a backslash inside a value
    bool after_open = false;  // the byte before opened a game
    bool report_tag_errors = false;  // print "Tag error on line %d" for a stray "]"
    bool unclosed_at_end = false;    // the file ended inside a game
};

// Opens the file (name as given, case kept) in binary mode; raises
// SgfError(kSgfErrorOpening) when it cannot be read and
// SgfError("not a regular file") for a folder, FIFO or device.
void open_game_texts(GameTextReader& reader, const std::string& file_name);

// Text of the next complete game; false at the end of the file. When the
// file holds no complete game the first call raises SgfError: kSgfErrorNoGame,
// or kSgfErrorIncomplete when it ends inside its first game. A later game cut
// off by the end of the file sets unclosed_at_end and is not returned.
bool next_game_text(GameTextReader& reader, std::string& text);

// Number of complete games in the file (0 for an empty file).
int tally_file_games(const std::string& file_name);

// Text of game `index` (0-based). Raises kSgfErrorIncomplete when the file
// ends inside that game, kSgfErrorNoGame when it has fewer games.
std::string read_game_text(const std::string& file_name, int index);

// Texts of all games, each followed by its closing ")". Prints
// "Tag error on line %d" (no line end) on standard error for each "]"
// outside a value, and a warning for a last game that the file cuts off.
// Raises as next_game_text does when the file holds no complete game.
std::vector<std::string> split_game_texts(const std::string& file_name);

}  // namespace korvi
