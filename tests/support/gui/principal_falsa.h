#pragma once
// A main window for tests of windows: it stands in for the real one through
// the interface the windows reach it by, notes every call in order and keeps
// the state of the controls the windows change. Installed for its scope; the
// main window installed before it comes back afterwards.

#include "ui/principal.h"

#include <functional>
#include <map>
#include <QString>
#include <QStringList>
#include <QWidget>

class PrincipalFalsa final : public Principal
{
public:
    PrincipalFalsa() : anterior_(PrincipalInstalada())
    {
        ventana_.setObjectName(QStringLiteral("MainForm"));
        for (QWidget *p : {&info_, &dat_, &sol_})
            p->setParent(&ventana_);
        InstalaPrincipal(this);
    }
    ~PrincipalFalsa() override { InstalaPrincipal(anterior_); }
    PrincipalFalsa(const PrincipalFalsa &) = delete;
    PrincipalFalsa &operator=(const PrincipalFalsa &) = delete;

    QWidget *Ventana() override { return &ventana_; }
    QWidget *PanelDe(Panel panel) override
    {
        return panel == Panel::Info ? &info_ : panel == Panel::Dat ? &dat_ : &sol_;
    }
    void PonTitulo() override { Llamadas << QStringLiteral("PonTitulo"); }
    void MuestraMarcoDatos(int direccion) override
    {
        Llamadas << QStringLiteral("MuestraMarcoDatos %1").arg(direccion);
    }
    void AbreMarcoSoluc() override
    {
        Llamadas << QStringLiteral("AbreMarcoSoluc");
        if (AlAbrirMarcoSoluc) AlAbrirMarcoSoluc();
    }
    void AjustaPanelErrores() override { Llamadas << QStringLiteral("AjustaPanelErrores"); }
    void Sincroniza() override { Llamadas << QStringLiteral("Sincroniza"); }
    void CierraVentanas() override { Llamadas << QStringLiteral("CierraVentanas"); }
    void OcultaBuscar() override { Llamadas << QStringLiteral("OcultaBuscar"); }
    void MSalvarDatosClick() override { Llamadas << QStringLiteral("MSalvarDatosClick"); }
    void HabilitaMando(Mando m, bool si) override { Habilitado[m] = si; }
    void MuestraMando(Mando m, bool si) override { Visible[m] = si; }
    void PulsaMando(Mando m, bool si) override { Pulsado[m] = si; }
    void PonMenuDatos() override { Llamadas << QStringLiteral("PonMenuDatos"); }
    void ModoGuia(bool activo) override { Llamadas << QStringLiteral("ModoGuia %1").arg(activo); }

    // What AbreMarcoSoluc does besides noting the call (a test of the
    // solution windows opens one there).
    std::function<void()> AlAbrirMarcoSoluc;
    // The calls in order, with their arguments where they take one.
    QStringList Llamadas;
    // The last state each control was given; a control never touched is absent.
    std::map<Mando, bool> Habilitado, Visible, Pulsado;

private:
    Principal *anterior_;
    QWidget ventana_, info_, dat_, sol_;
};
