#pragma once

namespace qorvel {

// The runner's side of the script channel (script_wire.h): a script machine
// that takes the chart, runs scripts and answers on fd until the program
// closes the channel. SIGUSR1 asks the running script to stop (through the
// machine's hook); input boxes are asked of the program over the channel.
// Returns the process's exit status.
int ServeScriptRequests(int fd);

}  // namespace qorvel
