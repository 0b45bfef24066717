#pragma once
// Windows docked into a panel of the main window, or floating on top of it:
// the data-entry window fills the data panel, the side panels share the
// information panel (one visible at a time), solution window 0 fills the
// solution panel and the others float above the main window.

class QWidget;

// Docks a window into a panel: no frame, filling the panel. Several windows
// may be docked into one panel; the visible one fills it (the others are
// hidden by their owner). The caller shows it.
void AcoplaEnPanel(QWidget *ventana, QWidget *panel);
// A window of its own that stays on top of the main window (not of other
// programs) and goes with it; the caller shows it.
void FlotaSobre(QWidget *ventana, QWidget *principal);
// Docked into a panel (not a window of its own).
bool EstaAcoplada(const QWidget *ventana);
