/*
 * Answers message boxes and file dialogs from a queue of expectations, using only its front entry,
 * while installed as the platform's interaction for its lifetime. Every box is recorded, then
 * checked against the tolerated fragments, then the front expectation, then the allow-others
 * switch; file dialogs are matched only against the front expectation.
 */
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>

namespace {
const char *Nombre(int t)
{
    // Indexed by Tipo's value, so this order follows the enum: Caja 0, Abrir 1, Guardar 2.
    static const char *n[] = {"message box", "open dialog", "save dialog"};
    return n[t];
}
} // namespace

InteraccionGuionada::InteraccionGuionada() { plat::FijaInteraccion(this); }

InteraccionGuionada::~InteraccionGuionada()
{
    // Uninstalled first, so no scripted answer stays in place; each expectation still queued is
    // one that never showed.
    plat::FijaInteraccion(nullptr);
    for (const Espera &e : esperas_)
        ADD_FAILURE() << "expected " << Nombre(static_cast<int>(e.tipo)) << " never showed: \""
                      << e.dato.toStdString() << "\"";
}

InteraccionGuionada &InteraccionGuionada::EsperaCaja(const QString &fragmento, int respuesta)
{
    esperas_.push_back({Tipo::Caja, fragmento, respuesta});
    return *this;
}

InteraccionGuionada &InteraccionGuionada::Tolera(const QString &fragmento)
{
    toleradas_.push_back(fragmento);
    return *this;
}

InteraccionGuionada &InteraccionGuionada::EsperaAbrir(const QString &archivo)
{
    esperas_.push_back({Tipo::Abrir, archivo, 0});
    return *this;
}

InteraccionGuionada &InteraccionGuionada::EsperaGuardar(const QString &archivo)
{
    esperas_.push_back({Tipo::Guardar, archivo, 0});
    return *this;
}

int InteraccionGuionada::Caja(const QString &texto, const QString &titulo, plat::Icono icono, plat::Botones botones,
                              int porDefecto)
{
    vistas_.push_back({texto, titulo, icono, botones});
    const bool esperada = !esperas_.empty() && esperas_.front().tipo == Tipo::Caja;
    for (const QString &f : toleradas_)
        if (texto.contains(f) && !(esperada && texto.contains(esperas_.front().dato)))
            return porDefecto ? porDefecto : plat::PrimeraRespuesta(botones);
    if (esperada) {
        Espera e = esperas_.front();
        esperas_.pop_front();
        // A box that does not match still uses up the expectation and gets its answer; an empty
        // fragment matches any text.
        EXPECT_TRUE(texto.contains(e.dato)) << "message box \"" << texto.toStdString() << "\" lacks \""
                                            << e.dato.toStdString() << "\"";
        return e.respuesta;
    }
    if (!permiteOtras_)
        ADD_FAILURE() << "unexpected message box [" << titulo.toStdString() << "] " << texto.toStdString();
    return porDefecto ? porDefecto : plat::PrimeraRespuesta(botones);
}

QString InteraccionGuionada::Archivo(Tipo tipo, const plat::DialogoArchivo &d)
{
    if (!esperas_.empty() && esperas_.front().tipo == tipo) {
        QString r = esperas_.front().dato;
        esperas_.pop_front();
        return r;
    }
    // A dialog of the wrong kind uses up nothing and returns empty, which stands for cancel.
    ADD_FAILURE() << "unexpected " << Nombre(static_cast<int>(tipo)) << ": " << d.titulo.toStdString();
    return {};
}

QString InteraccionGuionada::AbreArchivo(const plat::DialogoArchivo &d) { return Archivo(Tipo::Abrir, d); }
QString InteraccionGuionada::GuardaArchivo(const plat::DialogoArchivo &d) { return Archivo(Tipo::Guardar, d); }
