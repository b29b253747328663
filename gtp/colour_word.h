#pragma once
// The commands read colour words as the game's move text does.

#include "board/colour_word.h"
