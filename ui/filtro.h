#pragma once
// The filter dialog of a cursor: criteria field by field, which narrow the
// cursor's rows as a condition of their own, apart from the cursor's filter
// text (the two add up; switching the text off leaves the criteria).
//
// A criterion asks a field for a value or a range:
// - by value, the value matches the field exactly, at its start or anywhere
//   in it; "%" stands for any run of characters; "a or b" takes either,
//   "a and b" both, and "null" an empty field (the words in any case);
// - by range, the field lies between the two ends, both included (an empty
//   end is open); numbers compare as numbers;
// letters compare regardless of case unless the criterion says otherwise.
//
//   DialogoFiltro f;                           // wwFilterDialogAsig
//   f.PonTabla(&TablaAsig);
//   f.PonCampoDefecto("ASIG");
//   f.PonTitulo(Mensaje(txt::Otros::SFiltrarAsig));
//   if (f.Ejecuta(ventana)) ...                // OK: the criteria now act
//   if (!f.Criterios().empty()) ...
//   auto guardados = f.Criterios();            // set aside, cleared, put back
//   f.VaciaCriterios(); f.Aplica(); ... f.PonCriterios(guardados); f.Aplica();

#include <cstdint>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class QDialog;
class QWidget;

namespace plat {
class Tabla;
}

struct CriterioFiltro
{
    enum class Tipo { Valor, Rango };
    enum class Coincidencia { Exacta, Comienzo, Cualquiera };

    QString campo;
    Tipo tipo = Tipo::Valor;
    QString valor;
    QString desde, hasta;
    Coincidencia coincidencia = Coincidencia::Comienzo;
    bool mayusculas = false; // letter case counts

    // Nothing is asked: the criterion is dropped.
    bool Vacio() const;
    // A range whose start comes after its end, as numbers (when both are)
    // and as texts alike: no value can pass it.
    bool Invertido() const;
    // One line of the summary: "ASIG = MAT%", "NALUM: 10 .. 20".
    QString Resumen() const;
    bool operator==(const CriterioFiltro &) const = default;
};

// Whether a field's value passes the criterion.
bool CumpleCriterio(const CriterioFiltro &c, const QVariant &valor);

class DialogoFiltro
{
public:
    DialogoFiltro();
    ~DialogoFiltro();

    void PonTabla(plat::Tabla *tabla) { tabla_ = tabla; }
    plat::Tabla *Tabla() const { return tabla_; }
    void PonTitulo(const QString &titulo) { titulo_ = titulo; }
    const QString &Titulo() const { return titulo_; }
    // The fields the dialog offers, in this order, each under its label
    // (field name, label); none: every field of the table under its name.
    void PonCampos(std::vector<std::pair<QString, QString>> campos) { campos_ = std::move(campos); }
    const std::vector<std::pair<QString, QString>> &Campos() const { return campos_; }
    // The field chosen when the dialog opens without criteria, and the
    // match of a new criterion.
    void PonCampoDefecto(const QString &campo) { campoDefecto_ = campo; }
    void PonCoincidenciaDefecto(CriterioFiltro::Coincidencia c) { coincidencia_ = c; }

    // The criteria, one per field, in the order they were made.
    const std::vector<CriterioFiltro> &Criterios() const { return criterios_; }
    // Replace them (empty ones are dropped); they act once applied.
    void PonCriterios(std::vector<CriterioFiltro> criterios);
    void AnadeCriterio(const CriterioFiltro &c);
    void VaciaCriterios() { criterios_.clear(); }
    // The criteria become the cursor's row condition (none: no condition).
    void Aplica();
    // Whether a stored row passes every criterion.
    bool Pasa(const plat::Tabla &t, std::uint32_t registro) const;

    // The dialog, modal: OK takes the criteria it shows (ending with none
    // clears them) and applies them; true then. Cancel changes nothing.
    bool Ejecuta(QWidget *padre);
    // The dialog while it is open, for tests.
    QDialog *VentanaAbierta() const { return abierta_; }

private:
    plat::Tabla *tabla_ = nullptr;
    QString titulo_, campoDefecto_;
    CriterioFiltro::Coincidencia coincidencia_ = CriterioFiltro::Coincidencia::Comienzo;
    std::vector<CriterioFiltro> criterios_;
    std::vector<std::pair<QString, QString>> campos_;
    QDialog *abierta_ = nullptr;
};
