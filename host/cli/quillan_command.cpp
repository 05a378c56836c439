// plughost quillan
#include "commands.h"

int RunQuillanCommand(const Arguments&) {
  // FIXME: not written yet.
  return UsageError("quillan: not available yet");
}
