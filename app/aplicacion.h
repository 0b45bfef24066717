#pragma once
#include <QApplication>

// The application object: an error that escapes an event handler is shown in
// a message box and the program goes on where it can.
class Aplicacion : public QApplication {
public:
    Aplicacion(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;
};

// The application's title, with its trailing blank.
inline constexpr const char *kTituloAplicacion = "Dartomel. Generador de horarios ";
