/*
 * Whole words are compared, so a prefix like "blac" or an empty string yields -1.
 */
#include "board/colour_word.h"

#include "board/board.h"

namespace korvi {

int colour_from_word(const std::string& word) {
    if (word == "b" || word == "black") return kBlack;
    if (word == "w" || word == "white") return kWhite;
    return -1;
}

}  // namespace korvi
