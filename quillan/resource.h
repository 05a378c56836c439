// Resource ids of quillan.flt.
#pragma once

// String table
#define IDS_CLASS_NAME 1
#define IDS_CATEGORY 2

// Bitmaps
#define IDB_ABOUT_PICTURE 102

// About box
#define IDD_ABOUT 101
#define IDC_ABOUT_PICTURE 5

// Colour set-up dialog
#define IDD_SETUP 102
#define IDC_START_COLOR 1029
#define IDC_END_COLOR 1030

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
