#pragma once
// "Asistente de preferencias": composes preference conditions by choosing a
// kind of condition, an hour range and the days, instead of typing the items.
// The preference editor puts a part's preference text into the sample box
// EdMuestra, shows the wizard modally and, on OK, takes the sample back. Each
// "Añadir" appends the items the choices describe and rewrites the sample in
// the canonical form of a preference text (at most ten conditions); the
// wizard itself writes nothing into the model.

#include "ui/formas.h"

class Memo;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormPrefAsist : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormPrefAsist(QWidget *owner = nullptr);
    ~TFormPrefAsist() override;

    // The kind of condition: items 0 to 5 give "z", "x", "p", "a", "d", "o".
    QGroupBox *RGTipo;
    QRadioButton *RGTipoItem[6];
    QButtonGroup *grupoTipo;
    QGroupBox *GBHoras, *GBDias;
    QLabel *LDesde, *LHasta;
    QLineEdit *EdDesde, *EdHasta, *EdNumDias;
    QCheckBox *CBTodosDias, *CBLunes, *CBMartes, *CBMierc, *CBJueves, *CBViernes, *CBSabado, *CBDomingo,
        *CBNumDias;
    Memo *EdMuestra;
    QPushButton *BAnadir, *BBorrar, *BOK, *BCancelar;

    // The chosen item of RGTipo, -1 none.
    int TipoElegido() const;
    void PonTipo(int indice);

    void FormCreate();
    void CBTodosDiasClick();
    void CBNumDiasClick();
    void CBLunesClick(QCheckBox *dia);
    void BAnadirClick();
    void BBorrarClick();
    // OK takes only a sample the editor can read whole.
    void BOKClick();

    // The sample as the editor takes it back: Windows-1252 text with CR LF
    // line breaks, and setting it.
    QString Muestra() const;
    void PonMuestra(const QString &texto);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    // The boxes of the items about to be added hold an hour of the day and
    // a number of its days; false, told and the box in focus, when one
    // does not.
    bool CajasValidas();
    QCheckBox *dias_[7];
};

// The wizard while it exists; null otherwise.
extern TFormPrefAsist *FormPrefAsist;
