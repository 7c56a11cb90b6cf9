#pragma once

// Keeps the canvas as large as the page, its windows in the middle of it;
// called on every idle turn.
void FollowPageSize();
