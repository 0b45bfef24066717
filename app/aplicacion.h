#pragma once
#include <QApplication>
#include <functional>

// The application object: an error that escapes an event handler is shown in
// a message box and the program goes on where it can.
class Aplicacion : public QApplication {
public:
    Aplicacion(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;
};

// The application's title, with its trailing blank.
// Delivers one event: an error that escapes its handler is shown in a message
// box and the program goes on; a record event's silent abort is dropped.
bool EntregaProtegida(const std::function<bool()> &entrega);
// An error that reached the top of the event loop, shown to the user.
void MuestraErrorInesperado(const QString &texto);

inline constexpr const char *kTituloAplicacion = "Dartomel. Generador de horarios ";
