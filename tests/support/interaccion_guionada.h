#pragma once
// A scripted user: answers the message boxes and file dialogs that the code
// under test shows, in the order they are expected, and fails the test when
// an expected one never came or an unexpected one did.
//
//     InteraccionGuionada ui;                       // installed for its scope
//     ui.EsperaCaja("ha sido modificado", plat::RespNo);
//     ... code under test ...
//     // the destructor fails the test if the box never showed

#include "platform/interfaz.h"

#include <QString>
#include <deque>
#include <vector>

class InteraccionGuionada final : public plat::Interaccion {
public:
    InteraccionGuionada();
    ~InteraccionGuionada() override;

    // The next box must contain `fragmento` in its text (empty: any text).
    InteraccionGuionada &EsperaCaja(const QString &fragmento, int respuesta);
    InteraccionGuionada &EsperaAbrir(const QString &archivo);    // empty: cancel
    InteraccionGuionada &EsperaGuardar(const QString &archivo);  // empty: cancel
    // Answer every box that no expectation covers with its default instead of failing.
    void PermiteOtras(bool si) { permiteOtras_ = si; }
    // A box whose text contains `fragmento` may come, any number of times or
    // none, and is answered with its default; every other box is held to the
    // expectations as before.
    InteraccionGuionada &Tolera(const QString &fragmento);

    struct CajaVista {
        QString texto, titulo;
        plat::Icono icono;
        plat::Botones botones;
    };
    const std::vector<CajaVista> &Vistas() const { return vistas_; }
    bool Pendientes() const { return !esperas_.empty(); }

    int Caja(const QString &texto, const QString &titulo, plat::Icono icono, plat::Botones botones,
             int porDefecto) override;
    QString AbreArchivo(const plat::DialogoArchivo &d) override;
    QString GuardaArchivo(const plat::DialogoArchivo &d) override;

private:
    enum class Tipo { Caja, Abrir, Guardar };
    struct Espera {
        Tipo tipo;
        QString dato;
        int respuesta = 0;
    };
    QString Archivo(Tipo tipo, const plat::DialogoArchivo &d);

    std::deque<Espera> esperas_;
    std::vector<QString> toleradas_;
    std::vector<CajaVista> vistas_;
    bool permiteOtras_ = false;
};
