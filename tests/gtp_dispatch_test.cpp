/*
 * Tests the path of a command line through the GTP layer: cleaning the raw text, splitting off the
 * id, reading arguments, running a handler and ending the loop. Handlers are run directly with a
 * made-up call, while the loop test goes through gtp_execute; both compare the captured output to
 * the byte. The rule behind most handler cases is that a command gives at most one reply, closed
 * by one empty line.
 */
#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "board/game.h"
#include "gtp/gtp_call.h"
#include "gtp/gtp_dispatch.h"
#include "gtp/gtp_line.h"
#include "gtp/gtp_reply.h"

namespace korvi {
namespace {

struct Output {
    std::string out, err;
};

// The call text is fixed, so a handler has exactly one argument to read. With `replies` false a
// failure must go to stderr and leave stdout empty.
Output run_handler(GtpHandler handler, bool replies, int id = kNoCommandId) {
    Game game{};
    GtpCall call(id, "cmd arg", game);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    gtp_run_handler(handler, call, replies);
    Output o;
    o.err = testing::internal::GetCapturedStderr();
    o.out = testing::internal::GetCapturedStdout();
    return o;
}

TEST(GtpDispatch, HandlerExceptionsBecomeOneFailure) {
    const auto throws_runtime = [](GtpCall&) { throw std::runtime_error("disk on fire"); };
    const auto throws_gtp = [](GtpCall&) { throw GtpError("illegal move"); };
    const auto throws_alloc = [](GtpCall&) { throw std::bad_alloc(); };
    const auto throws_other = [](GtpCall&) { throw 42; };
    // The reply is already out when the exception comes, so the failure goes to stderr; a second
    // reply would put the controller out of step.
    const auto replies_then_throws = [](GtpCall& call) {
        gtp_ok(call, "e5");
        throw std::runtime_error("late failure");
    };
    // The empty line after a reply is the only one a controller may see.
    const auto throws_line_end = [](GtpCall&) { throw GtpError("Color not understood.\n"); };
    const auto replies_empty_lines = [](GtpCall& call) { gtp_ok(call, "\na\n\n\r\nb\n\n"); };
    // The first read takes "arg"; the second finds nothing left and throws, which becomes the
    // syntax failure.
    const auto reads_missing_word = [](GtpCall& call) {
        arg_word(call);
        arg_word(call);
    };

    struct Case {
        const char* what;
        GtpHandler handler;
        bool replies;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {"runtime error", throws_runtime, true, "?7 disk on fire\n\n", ""},
        {"gtp error", throws_gtp, true, "?7 illegal move\n\n", ""},
        {"allocation", throws_alloc, true, "?7 std::bad_alloc\n\n", ""},
        {"not an exception", throws_other, true, "?7 internal error\n\n", ""},
        {"after the reply", replies_then_throws, true, "=7 e5\n\n", "late failure\n"},
        {"command without reply", throws_runtime, false, "", "disk on fire\n"},
        {"missing argument", reads_missing_word, true, "?7 syntax not understood\n\n", ""},
        {"message with a line end", throws_line_end, true, "?7 Color not understood.\n\n", ""},
        {"text with empty lines", replies_empty_lines, true, "=7 a\nb\n\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Output o = run_handler(c.handler, c.replies, 7);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, c.err);
    }
}

TEST(GtpDispatch, ArgumentReaders) {
    Game game{};
    GtpCall call(kNoCommandId, "komi 6.5 19x nan 1e99 -0.5", game);
    EXPECT_FLOAT_EQ(arg_float(call), 6.5f);
    // Reading stops at the first character that is no digit: 19 is taken from "19x" and the "x" is
    // left as the next word.
    EXPECT_EQ(arg_int(call), 19);
    EXPECT_EQ(arg_word(call), "x");
    EXPECT_THROW(arg_float(call), GtpError);  // nan
    EXPECT_THROW(arg_float(call), GtpError);  // out of float range
    // This value is reached only because the two failed reads before it consumed their words.
    EXPECT_FLOAT_EQ(arg_float(call), -0.5f);
    EXPECT_THROW(arg_word(call), GtpError);

    // The number does not fit a 32-bit int and must throw, not wrap round or be clamped.
    GtpCall big(kNoCommandId, "boardsize 99999999999", game);
    EXPECT_THROW(arg_int(big), GtpError);
}

TEST(GtpDispatch, QuitAndExitEndTheLoop) {
    Game game{};
    game_construct(game);
    init_game(game, 9);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(gtp_execute(game, "name"));
    EXPECT_TRUE(gtp_execute(game, ""));
    // With an id, "exit" is just an unknown command and the loop goes on. Without one, in either
    // case of letters, it ends the loop with no reply at all.
    EXPECT_TRUE(gtp_execute(game, "3 exit"));
    // An extra word makes quit unknown too; only the bare command, with or without an id, ends the
    // loop.
    EXPECT_TRUE(gtp_execute(game, "quit now"));
    EXPECT_FALSE(gtp_execute(game, "EXIT"));
    EXPECT_FALSE(gtp_execute(game, "4 quit"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "= Korvi\n\n?3 unknown command\n\n? unknown command\n\n=4 \n\n");
}

// Tabs count as spaces, runs of them shrink to one and the ends are trimmed; other control
// characters vanish without leaving a gap. The explicit length 3 keeps the zero byte inside its
// string.
TEST(GtpLine, CleanUp) {
    struct Case {
        std::string raw, cleaned;
    };
    const Case cases[] = {
        {"PLAY B D4", "play b d4"},
        {"play\t\tb  \t d4", "play b d4"},
        {"  name  ", "name"},
        {"\tname\t", "name"},
        {"na\x01\x08\x0b\x1f\x7fme\r", "name"},
        {std::string("a\0b", 3), "ab"},
        {"\xC9T\xE9", "\xC9t\xE9"},  // only A-Z fold: high bytes are data
        {"loadsgf Games/A.SGF", "loadsgf Games/A.SGF"},
        {"LOADSGF X", "loadsgf x"},  // the test is on the raw, lower-case text
        {"NAME # loadsgf", "name"},   // nor does the comment keep the case
        {"# comment", ""},
        {"  # comment", ""},
        {"play b d4 # and then", "play b d4"},
        {"name#", "name"},
        {"1 name # x", "1 name"},
        {"\t", ""},
        {"\x01\x02", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(gtp_clean_line(c.raw), c.cleaned) << c.raw;
}

// Leading digits form the id, and the one character after them is dropped whatever it is, so
// "12name" leaves "ame". Too large an id is clamped to 2147483647, and only id_valid tells it from
// a real 2147483647. A leading space means no id.
TEST(GtpLine, CommandId) {
    struct Case {
        std::string cleaned;
        int id;
        bool valid;
        std::string text;
    };
    const Case cases[] = {
        {"name", kNoCommandId, true, "name"},
        {"1 name", 1, true, "name"},
        {"12name", 12, true, "ame"},
        {"0 name", 0, true, "name"},
        {"5", 5, true, ""},
        {"2147483647 name", 2147483647, true, "name"},
        {"2147483648 name", 2147483647, false, "name"},
        {"99999999999999999999999 x", 2147483647, false, "x"},
        {" 1 name", kNoCommandId, true, " 1 name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleaned);
        const GtpCommandText cmd = gtp_split_id(c.cleaned);
        EXPECT_EQ(cmd.id, c.id);
        EXPECT_EQ(cmd.id_valid, c.valid);
        EXPECT_EQ(cmd.text, c.text);
    }
}

}  // namespace
}  // namespace korvi
