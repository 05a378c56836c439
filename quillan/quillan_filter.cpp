#include "quillan_filter.h"

#include "module.h"
#include "resource.h"

// FIXME: the dialogs, the configuration block and the frame fill are not written yet.
QuillanFilter::QuillanFilter() : reserved(0), startColor{0, 0, 0, 65535}, endColor{65535, 65535, 65535, 65535} {}
QuillanFilter::~QuillanFilter() {}
const char* QuillanFilter::Description() { return LoadModuleString(IDS_DESCRIPTION); }
const char* QuillanFilter::AuthorName() { return "Vornak"; }
const char* QuillanFilter::CopyrightMessage() { return "Copyright Vornak"; }
void QuillanFilter::ShowAbout(HWND) {}
BOOL QuillanFilter::ShowControl(HWND) { return FALSE; }
BOOL QuillanFilter::Render(HWND) { return FALSE; }
DWORD QuillanFilter::EvaluateConfigure() { return 20; }
BOOL QuillanFilter::LoadConfigure(void*) { return FALSE; }
BOOL QuillanFilter::SaveConfigure(void*) { return FALSE; }
