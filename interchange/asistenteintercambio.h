#pragma once
// The two converter wizards: the user chooses the school-management system
// that data come from (import) or go to (export); for most systems the
// wizard starts its converter (interchange/transformador.h), waits while
// the program keeps answering until the converter writes the hand-shake key
// or the user presses "Cerrar", and ends the converter if it still runs.
//
// Step 1 shows the choice and writes 0 to the hand-shake key; "Siguiente"
// acts on the choice (step 2): it closes the wizard, tells that the process
// is done, or starts the converter and waits. The export without a target
// chosen starts and waits for nothing: it tells where the tables are and
// closes. "Anterior" ends the converter
// and the wait and shows the choice again. A converter that cannot be found
// or started is reported and the choice is shown again.

#include "interchange/asistente.h"
#include "interchange/transformador.h"

#include <QTimer>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QRadioButton;

class AsistenteIntercambio : public Asistente
{
    Q_OBJECT
public:
    struct Opcion
    {
        const TextoDef &texto;
        Transformador transformador;
    };

    QLabel *LTexto11;
    // The systems, in two columns; RadioGroup1_<i> is item i.
    QGroupBox *RadioGroup1;
    QButtonGroup *Opciones;
    // What step 2 is doing.
    QLabel *LEspera;
    // Set by "Cerrar"; ends the wait.
    bool EsperaCancelada = false;
    ProcesoTransformador Proceso;

    // The item chosen, -1 for none.
    int Elegido() const;
    void Elige(int indice);
    bool Esperando() const { return espera_.isActive(); }

    void MuestraPaso() override;
    void BAnteriorClick() override;
    void BCerrarClick() override;
    // Starts the converter of an option with the wizard's word; false (and
    // the user told why) when it cannot be.
    // The hand-shake key put to 0 before a converter is waited for; false,
    // the user told, when it cannot be.
    bool Reinicia();
    bool LanzaTransformador(const Transformador &t);

protected:
    AsistenteIntercambio(QWidget *owner, const QString &nombre, const TextoDef &caption, const Textos &textos,
                         QSize cliente, int contextoAyuda, const TextoDef &grupo, const TextoDef &texto11,
                         const std::vector<Opcion> &opciones, const char *argumento);
    // Step 2: what the chosen option does.
    virtual void Actua() = 0;
    // The wait: the hand-shake key read again every few tenths of a second
    // while the program answers the user; ends when the key is not 0.
    void Espera(bool conTransformador);
    void TerminaEspera();
    // The key read once: when the converter wrote it, the wait ends (true).
    bool MiraTransformado();
    // The wait ended because the converter wrote the key.
    virtual void FinEspera() = 0;

    const std::vector<Opcion> opciones_;

private:
    QTimer espera_;
    const char *argumento_;
};

class TFormAsistenteImportarDatos : public AsistenteIntercambio
{
    Q_OBJECT
public:
    explicit TFormAsistenteImportarDatos(QWidget *owner = nullptr);
    ~TFormAsistenteImportarDatos() override;
    // The sources: index = item = the Tag returned.
    static const std::vector<Opcion> &Fuentes();

    void BCerrarClick() override;

protected:
    void Actua() override;
    void FinEspera() override;
};

class TFormAsistenteExportar : public AsistenteIntercambio
{
    Q_OBJECT
public:
    explicit TFormAsistenteExportar(QWidget *owner = nullptr);
    ~TFormAsistenteExportar() override;
    static const std::vector<Opcion> &Destinos();

protected:
    void Actua() override;
    void FinEspera() override;
};

extern TFormAsistenteImportarDatos *FormAsistenteImportarDatos;
extern TFormAsistenteExportar *FormAsistenteExportar;

// The import source "IES 2000", whose data are imported whatever its
// converter wrote.
inline constexpr int kFuenteIES = 6;
