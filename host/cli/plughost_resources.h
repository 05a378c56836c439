// The resources of plughost.exe itself.
#pragma once

// docs/plughost.md, the manual, as RCDATA: the help texts (command_help.h).
#define IDR_MANUAL 1
