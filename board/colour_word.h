#pragma once
// The colour words of the commands and moves that name a side.

#include <string>

namespace korvi {

// kBlack for "b" or "black", kWhite for "w" or "white" (lower case only,
// as the cleaned line has it), -1 for any other word.
int colour_from_word(const std::string& word);

}  // namespace korvi
