// Resource ids of dravick.dlu.
#pragma once

// String table
#define IDS_LIB_DESCRIPTION 1
#define IDS_CATEGORY 2
#define IDS_CLASS_NAME 3
#define IDS_ROLLUP_TITLE 4
#define IDS_VERSION_LABEL 5

// Bitmaps
#define IDB_LOGO 101

// Rollup page
#define IDD_DRAVICK_PANEL 101
#define IDC_SPLIT_OBJECTS 1002
#define IDC_VERSION_LABEL 1003
#define IDC_KEEP_ORIGINALS 1004

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
