#pragma once
// The file dialogs of the program: Qt's own dialog (the same on every
// desktop), whose texts and whose files' types, sizes and dates are in
// Spanish whatever the language of the machine; Qt's translations give
// its captions and buttons, this gives what the machine's locale would.

class QFileDialog;
class QString;
class QWidget;

// Makes `f` one of the program's file dialogs.
void PreparaDialogoArchivo(QFileDialog *f);

// A folder chosen in one of them; empty when cancelled.
QString EligeCarpeta(QWidget *padre, const QString &titulo);
