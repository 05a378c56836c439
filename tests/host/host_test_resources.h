/*
 * Defines the numeric resource ids behind the dialog the interface tests load.
 */
#pragma once

#define IDD_TEST_PAGE 200
#define IDC_TEST_LABEL 1200
