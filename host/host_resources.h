// Resource ids of the stand-in host's own templates. They are compiled into every program that
// links hostapp, beside that program's own resources, so they keep clear of the test programs'
// ids.
#pragma once

// The MAXScript Listener, a modeless top-level dialog.
#define IDD_HOST_SCRIPT_LISTENER 9001
#define IDC_HOST_LISTENER_TEXT 9002
