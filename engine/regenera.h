#pragma once
// The session stack rebuilt from the data with the current placement carried
// over to it.

// 1 when the stack is ready for a run that keeps the current solution; 0
// when it could not be made (the user has been told).
int Regenera();
