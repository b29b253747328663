#pragma once
// GTP replies on standard output: "= " or "? " ("=id " / "?id " when the
// command carried an id), the text, then an empty line. The empty line is
// the only one: a text's own line ends at its end and empty lines inside it
// are dropped. Standard output is unbuffered, so a reply reaches the
// controller as soon as it is written.

namespace korvi {

constexpr int kNoCommandId = -1;

void gtp_reply_ok(int id, const char* format, ...) __attribute__((format(printf, 2, 3)));
void gtp_reply_fail(int id, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace korvi
