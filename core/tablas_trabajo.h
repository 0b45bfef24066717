#pragma once
// The working dBase tables of the data set in the program folder.

// Re-creates every working table empty (at start-up and whenever the data
// set's windows are rebuilt).
//
// Not built yet: comes with the working tables; until then it does nothing.
void CreaTablasTrabajo();
