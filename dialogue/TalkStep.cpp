/*
 * Turns a dialogue step into what happens to the caption: the script's row for the step replaces
 * the caption, appends its text after TalkBreak, blanks it or ends the talk. A step without a row
 * yields a default outcome.
 */
#include "dialogue/TalkStep.h"

#include "dialogue/TalkScript.h"

namespace {

std::string AppendedCaption(std::string_view caption, std::string_view text) {
  std::string joined;
  joined.reserve(caption.size() + TalkBreak.size() + text.size());
  joined.append(caption).append(TalkBreak).append(text);
  return joined;
}

}  // namespace

TalkOutcome PerformTalkStep(int step, std::string_view caption) {
  const std::optional<TalkRow> row = TalkScript::RowFor(step);
  if (!row) return {};
  switch (row->action) {
    case TalkAction::Replace:
      return {std::string(row->text)};
    case TalkAction::Append:
      return {AppendedCaption(caption, row->text)};
    case TalkAction::Blank:
      return {std::string(BlankText)};
    case TalkAction::Terminate:
      return {std::nullopt, true};
  }
  return {};
}
