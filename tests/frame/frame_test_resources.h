/*
 * Ids of the strings that the LoadModuleString tests read from this program's own string table.
 */
#pragma once

#define IDS_TEST_SHORT 1
#define IDS_TEST_OTHER 2
#define IDS_TEST_LONG 3
