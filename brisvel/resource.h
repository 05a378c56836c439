// Resource ids of brisvel.dlu.
#pragma once

// String table
#define IDS_LIB_DESCRIPTION 1
#define IDS_CATEGORY 2
#define IDS_CLASS_NAME 3
#define IDS_ROLLUP_TITLE 4

// Bitmaps
#define IDB_LOGO 106

// Rollup page: the Listener group, then the Editor group, each in the order TLeft, Top, TRight,
// Left, MAX, Right, BLeft, Bottom, BRight.
#define IDD_BRISVEL_PANEL 101
#define IDC_LISTENER_TLEFT 1002
#define IDC_LISTENER_TOP 1003
#define IDC_LISTENER_TRIGHT 1004
// 1005 to 1013 are no button's: the Listener group's ids jump from TRight to Left, as the panel
// has always numbered them (pinned by Resources.DialogTemplatesHoldExactlyTheirControls).
#define IDC_LISTENER_LEFT 1014
#define IDC_LISTENER_MAX 1015
#define IDC_LISTENER_RIGHT 1016
#define IDC_LISTENER_BLEFT 1017
#define IDC_LISTENER_BOTTOM 1018
#define IDC_LISTENER_BRIGHT 1019
#define IDC_EDITOR_TLEFT 1020
#define IDC_EDITOR_TOP 1021
#define IDC_EDITOR_TRIGHT 1022
#define IDC_EDITOR_LEFT 1023
#define IDC_EDITOR_MAX 1024
#define IDC_EDITOR_RIGHT 1025
#define IDC_EDITOR_BLEFT 1026
#define IDC_EDITOR_BOTTOM 1027
#define IDC_EDITOR_BRIGHT 1028

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
