#pragma once
// tune FILE: fits the move-prior weights to the games of a collection
// (tools/tune.h), writing r_fparam<pass>.txt after every pass in the working
// directory. Sends no reply and does not return on a collection that yields
// samples; a file that cannot be opened or yields no sample is reported on
// standard error and the loop goes on.

namespace korvi {

struct GtpCall;

void gtp_tune(GtpCall& call);

}  // namespace korvi
