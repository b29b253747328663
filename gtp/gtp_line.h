#pragma once
// Turning one raw input line into a command: clean-up, then the optional
// numeric id. Every byte is data: values 128 to 255 pass through unchanged.

#include <string>

namespace korvi {

// Cuts the comment (from "#" to the end), drops control bytes (0-8, 11-31,
// 127), turns a tab into a blank, shrinks every run of white space to its
// first character, removes white space at both ends and lower-cases A-Z,
// except on lines whose command part contains "loadsgf", "bookgen", "tune"
// or "genesplit" (file names keep their case). An empty result gets no reply.
std::string gtp_clean_line(const std::string& raw);

struct GtpCommandText {
    int id;            // kNoCommandId when the line carries none
    bool id_valid;     // false when the digits do not fit in an int
    std::string text;  // command name and arguments
};

// A leading decimal number is the id; the one character after it (whatever
// it is) separates it from the command text.
GtpCommandText gtp_split_id(const std::string& cleaned);

}  // namespace korvi
