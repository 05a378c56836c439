// The dialog driver answers real message boxes as a user would, and can make them fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host_test.h"

using ::testing::ElementsAre;

// Answers are queued in the driver before a box is raised, because MessageBoxA does not return
// until its box is closed.
class DialogDriverTest : public HostTest {
 protected:
  int AskQuestion() {
    return MessageBoxA(host.windows.Main(), "Really Cancel", "Question",
                       MB_YESNO | MB_ICONQUESTION);
  }
};

TEST_F(DialogDriverTest, AnswersAndRecordsMessageBoxes) {
  dialogs.Press(IDYES);
  dialogs.Press(IDNO);
  EXPECT_EQ(AskQuestion(), IDYES);
  EXPECT_EQ(AskQuestion(), IDNO);
  EXPECT_THAT(Calls({"MessageBox"}), ElementsAre(kReallyCancelQuestion, kReallyCancelQuestion));
}

TEST_F(DialogDriverTest, AnUnexpectedBoxIsAnsweredNo) {
  // Nothing is queued here, so IDNO is what the driver presses when left to itself, and the box
  // still counts as handled.
  EXPECT_EQ(AskQuestion(), IDNO);
  EXPECT_EQ(dialogs.HandledCount(), 1);
}

TEST_F(DialogDriverTest, AFailedBoxAnswersNeitherYesNorNo) {
  dialogs.FailNext();
  int answer = AskQuestion();
  // IDYES is 6 and IDNO is 7, so no answer of 0 or less can be taken for either.
  EXPECT_LE(answer, 0) << "MessageBox reports its failure as 0 or -1";
  EXPECT_EQ(dialogs.PendingCount(), 0);
}
