#include "board/game.h"

namespace korvi {

namespace {

constexpr int32_t kDefaultMainTime = 60000;  // ten minutes
constexpr int32_t kDefaultByoStones = 25;
constexpr int32_t kDefaultMovesExpected = 19 * 19 / 5;

}  // namespace

void game_construct(Game& game) {
    game.history.clear();
    Clock& clock = game.clock;
    clock.main_time = kDefaultMainTime;
    clock.byo_time = 0;
    clock.byo_stones = kDefaultByoStones;
    clock.byo_periods = 0;
    clock.moves_expected = kDefaultMovesExpected;
    clock_reset(clock);
    timestamp_now(clock.start[0]);
    timestamp_now(clock.start[1]);
}

}  // namespace korvi
