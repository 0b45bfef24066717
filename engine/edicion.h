#pragma once
// Editing operations shared by the solution windows and the generator.

// Clears every free text that lies outside the days and hours in use or on a
// cell that a session of its teacher, group or room occupies (the first layer
// for rooms); each clearing marks the solution modified.
void LimpiaTextosLibres();
