#pragma once
// bookgen FILE: the opening-book table from a collection of game records
// (tools/bookgen.h), written to BookData.h in the working directory. Sends no
// reply; progress and failures go to standard error.

namespace korvi {

struct GtpCall;

void gtp_bookgen(GtpCall& call);

}  // namespace korvi
