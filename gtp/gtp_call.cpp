#include "gtp/gtp_call.h"

#include <cmath>

#include "gtp/gtp_reply.h"

namespace korvi {

GtpCall::GtpCall(int command_id, std::string command_text, Game& g)
    : id(command_id), text(std::move(command_text)), game(g), args(text) {
    std::string name;
    args >> name;
}

void gtp_ok(GtpCall& call, const std::string& text) {
    gtp_reply_ok(call.id, "%s", text.c_str());
    call.replied = true;
}

void gtp_fail(GtpCall& call, const std::string& text) {
    gtp_reply_fail(call.id, "%s", text.c_str());
    call.replied = true;
}

std::string arg_word(GtpCall& call) {
    std::string word;
    if (!(call.args >> word)) throw GtpError(kSyntaxError);
    return word;
}

int arg_int(GtpCall& call) {
    int value;
    if (!(call.args >> value)) throw GtpError(kSyntaxError);
    return value;
}

float arg_float(GtpCall& call) {
    // Read as a word first: the stream does not know nan or inf, and a word
    // of its own cannot leave a half-read number behind.
    const std::string word = arg_word(call);
    std::istringstream in(word);
    float value;
    if (!(in >> value) || !std::isfinite(value)) throw GtpError(kSyntaxError);
    return value;
}

}  // namespace korvi
