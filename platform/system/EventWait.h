#pragma once

// Waits until an event is queued or `timeoutMs` milliseconds have passed;
// a negative timeout waits for an event alone. Takes no event from the queue.
void WaitForEvent(int timeoutMs);
