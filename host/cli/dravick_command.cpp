// plughost dravick
#include "commands.h"

int RunDravickCommand(const Arguments&) {
  // FIXME: not written yet.
  return UsageError("dravick: not available yet");
}
