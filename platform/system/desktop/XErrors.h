#pragma once

// Keeps X errors from ending the program, for the whole run: call before the
// window system starts (SDL keeps the handler it finds and puts it back when
// it closes) and again once it has started. An error on a window that has
// already gone is expected and passed over; any other is reported on
// standard error in one line. The loss of the display connection is the end
// of the session: the program ends at once with code 0.
void KeepXErrorsNonFatal();
