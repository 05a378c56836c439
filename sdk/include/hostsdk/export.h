// Import/export of the stand-in host SDK's concrete classes and functions.
// hostsdk.dll is built with HOSTSDK_BUILD; plug-ins and the host import from it.
#pragma once

#if !defined(_WIN32)
#define HOSTSDK_API  // the native build links the SDK's sources in
#elif defined(HOSTSDK_BUILD)
#define HOSTSDK_API __declspec(dllexport)
#else
#define HOSTSDK_API __declspec(dllimport)
#endif
