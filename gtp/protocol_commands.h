#pragma once
// The protocol commands: protocol_version, name, version, quit,
// known_command, list_commands.

namespace korvi {

struct GtpCall;

void gtp_protocol_version(GtpCall& call);
void gtp_name(GtpCall& call);
void gtp_version(GtpCall& call);
void gtp_quit(GtpCall& call);
void gtp_known_command(GtpCall& call);
void gtp_list_commands(GtpCall& call);

}  // namespace korvi
