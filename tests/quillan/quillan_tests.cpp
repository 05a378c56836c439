/*
 * Checks that the built plug-ins load with quillan among them.
 */
#include <gtest/gtest.h>

#include "host_test.h"

class QuillanTest : public HostTest {};

TEST_F(QuillanTest, TheLibraryLoads) {
  LoadBuildPlugins();
  EXPECT_NE(host.plugins.Find("quillan"), nullptr);
}
