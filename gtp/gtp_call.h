#pragma once
// One command as a handler sees it, and the argument readers. A reader that
// cannot produce its value throws GtpError; the dispatcher turns every error
// a handler lets out into one failure reply, so a handler needs no error
// path of its own.

#include <sstream>
#include <stdexcept>
#include <string>

namespace korvi {

struct Game;

// A failure reply with this exact text.
struct GtpError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kSyntaxError = "syntax not understood";

struct GtpCall {
    int id;                  // kNoCommandId when none
    const std::string text;  // the command text, name first
    Game& game;
    std::istringstream args; // positioned after the command name
    bool replied = false;    // set by gtp_ok / gtp_fail

    GtpCall(int command_id, std::string command_text, Game& g);
};

// Replies through the call, so the dispatcher knows a reply went out.
void gtp_ok(GtpCall& call, const std::string& text = "");
void gtp_fail(GtpCall& call, const std::string& text);

// Next whitespace-separated word, or GtpError(kSyntaxError).
std::string arg_word(GtpCall& call);
// Next int (ordinary stream extraction, trailing letters of the word left in
// the stream); missing, malformed or out of range -> GtpError(kSyntaxError).
int arg_int(GtpCall& call);
// Next finite float; missing, malformed, nan or inf -> GtpError(kSyntaxError).
float arg_float(GtpCall& call);

}  // namespace korvi
