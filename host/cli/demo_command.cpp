// plughost demo
#include "commands.h"

int RunDemoCommand(const Arguments&) {
  // FIXME: not written yet.
  return UsageError("demo: not available yet");
}
