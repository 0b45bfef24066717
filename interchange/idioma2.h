#pragma once
// Changing the program's language and editing its texts.
//
// A language is a language file <name>.IDI in the program folder, with its
// pristine copy <name>.INI beside it (never written by the program), which
// gives back the text of one entry as it came with the program. The dialog
// "Cambio de idioma" lists the languages (every .IDI file, its name in
// lower case), switches to another one, and edits the texts of the current
// file section by section (a section per window, "Otros" for messages and
// printed texts). Edits reach the file when another section or language is
// chosen and on "Salir"; then the main window, the data-entry window and
// the active solution window take the texts at once, the other windows when
// they are next made.

#include "ui/formas.h"

#include "core/config.h"

#include <QString>
#include <array>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The four titles of printed timetables (TituloHorario, TituloProfesor,
// TituloGrupo, TituloAula) as the language in force names them in section
// "Otros", each as a title keeps it (20 characters).
using TitulosIdioma = std::array<std::string, 4>;
TitulosIdioma TitulosDelIdioma();
// The titles the language in force names otherwise than `antes` (what it
// named before an act: another language chosen, its texts edited) are
// taken into force; a title the act left as the language named it stays as
// it is in force. The parts of the configuration taken (ParteConfig::Titulo).
ParteConfig TomaTitulosCambiados(const TitulosIdioma &antes);

// The language switch of the program, in one call: closes the open language
// file, makes `nombre` the language (NombreIdioma), opens <program
// folder>/<nombre>.IDI and applies it (AplicaIdioma), with the print titles
// the new language names otherwise (TomaTitulosCambiados). A name that is
// not a plain file name is refused (false) and nothing changes.
bool CambiaIdioma(const QString &nombre);

// The language file in force applied to the whole program: every open
// window through the main window (Principal::TraduceVentanas), the
// message-box captions and the day names. After the texts of the file were
// edited.
void AplicaIdioma();

// The section of the language file shown in the editor, kept for the whole
// run; empty until one is chosen.
extern QString SeccionActual;

class TFormCambioIdioma2 : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormCambioIdioma2(QWidget *owner = nullptr);
    ~TFormCambioIdioma2() override;

    QWidget *Draw3D1;
    QLabel *LIdiomaActual, *labIdioma, *LParaCambiar, *LSelecSeccion;
    QComboBox *ComboBoxIdiomas, *ComboBoxSecciones;
    QPushButton *BSalir, *BRecuperar;
    // The entries of the section shown: the key (read only) and its text.
    QTableWidget *ValueListEditor1;

    // Writes the editor's texts into section SeccionActual of the language
    // file (rows without a key are skipped; a text left empty is written
    // empty), then applies the language to this dialog and the whole
    // program (AplicaIdioma). False when the file could not be written (the
    // user has been told).
    bool GuardaSeccion();
    void ComboBoxIdiomasChange();
    void ComboBoxSeccionesChange();
    void BSalirClick();
    void BRecuperarClick();

private:
    // The texts of the editor can be written: else the one that cannot is
    // told and offered again, and the section and language shown stay.
    bool TextosGuardables();
    // The print titles the language names otherwise since the last look
    // are taken into force (TomaTitulosCambiados), and kept among what the
    // dialog changed.
    void TomaTitulos();
    void FormCreate();
    void LlenaSecciones();
    void TitulosEditor();

    // What the language named as print titles at the last look, and what
    // the dialog changed of the configuration: the titles taken, the day
    // names as they stood when it opened.
    TitulosIdioma titulos_;
    ParteConfig cambiados_;
    QString dias_[7];
};

// The dialog while it exists; null otherwise.
extern TFormCambioIdioma2 *FormCambioIdioma2;

// "Cambio de idioma": the dialog over `owner`, translated, shown modally and
// freed. Its result.
int MuestraCambioIdioma(QWidget *owner);
