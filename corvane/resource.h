// Resource ids of corvane.dlu.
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
#define IDD_CORVANE_PANEL 101
#define IDC_VERSION_LABEL 1001
#define IDC_SELECT 1002
#define IDC_LOWER_ID_EDIT 1490
#define IDC_UPPER_ID_EDIT 1491
#define IDC_LOWER_ID_SPINNER 1496
#define IDC_UPPER_ID_SPINNER 1497

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
