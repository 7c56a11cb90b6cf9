#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialogue/TalkScript.h"
#include "dialogue/TalkStep.h"
#include "platform/gui/SpokenText.h"

namespace {

// The talk label says what each step brings: the row's text for a step that
// replaces or adds one, nothing for a blank or silent step. The label knows
// only its captions before and after; this holds it to the script's rows,
// step by step, to the end.
TEST(TalkAnnouncementTest, EveryStepSaysItsRowsTextAndNothingElse) {
  std::string caption;
  for (int step = 1; step < TalkScript::LastStep; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    TalkOutcome outcome = PerformTalkStep(step, caption);
    std::string said;
    if (outcome.caption && *outcome.caption != caption) said = SpokenText(NewPart(caption, *outcome.caption));
    if (outcome.caption) caption = *outcome.caption;

    std::optional<TalkRow> row = TalkScript::RowFor(step);
    bool speaks = row && (row->action == TalkAction::Replace || row->action == TalkAction::Append);
    EXPECT_EQ(said, speaks ? SpokenText(row->text) : "");
    EXPECT_EQ(speaks, !said.empty()) << "a step that shows a text says nothing";
  }
}

}  // namespace
