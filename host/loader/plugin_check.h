// Runs the check process for one library (plugin_check_process.h) and judges how it went, so that a
// library that crashes, throws or hangs in its entry points does so outside the host.
#pragma once

#include <string>

#include "loader/plugin_check_record.h"

// Starts `checkProgram check-plugin path`, reads its record and its error output as they come,
// and stops it when one step takes longer than `timeoutMs`. The outcome names what went wrong.
PluginCheckOutcome CheckPluginInChildProcess(const std::string& checkProgram, unsigned timeoutMs,
                                             const std::string& path);
