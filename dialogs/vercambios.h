#pragma once
// The changes viewer: a change of the timetable shown before it is made. In
// mode 1 (a manual move) the lines of its diagnosis; in mode 2 (advanced
// generation with "Mostrar Cambios") the proposals of the run, browsed one
// at a time in a grid of their moves. In both, the timetables of every
// teacher, group and room the change touches as they would be after it (the
// half-slots a ring leaves in lime, those it arrives at in aqua, both in
// yellow), and the evaluation of the current solution (and of the proposal).
// The engine fills and reads it through PresentadorCambios
// (engine/vercambios.h); the answer is the modal result of its buttons:
// Poner 1, No poner 2 (also closing it), Alto 3, Poner desplazadas 6.

#include "engine/vercambios.h"
#include "ui/formas.h"

#include <array>
#include <vector>

class Lienzo;
class QBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTabWidget;
class RejillaDibujo;

class TFormVerCambios : public FormaModal
{
public:
    explicit TFormVerCambios(QWidget *padre = nullptr);
    ~TFormVerCambios() override;

    // The buttons.
    QPushButton *BSalvarEstado, *BPoner, *BNoPoner, *BAlto, *BPonerDesplazadas;
    QPushButton *BPrimera, *BAnterior, *BSiguiente, *BUltima;
    QLabel *LCombinaciones, *LActual;
    // The colour samples and their captions.
    QWidget *Shape1, *Shape2, *Shape3;
    QLabel *LDestino, *LOrigen, *LOrigenyDestino;
    // The evaluation: headings, the row of the current solution, the row of
    // the proposal shown.
    QLabel *LHuecos, *LTotal, *LMedia, *LOtras, *label4, *label5, *LAlternas, *LPonderacion, *LValoracion;
    QLabel *LEstadoActual, *labHuecosp0, *labHuecospm0, *labxp0, *labpp0, *labAlter0, *labPonder0, *labValor0;
    QLabel *LPropuesta, *labHuecosp, *labHuecospm, *labxp, *labpp, *labAlter, *labPonder, *labValor;
    // The moves of the proposal (mode 2) or the diagnosis (mode 1).
    QTableWidget *StringGridCambios;
    QListWidget *ListBox;
    // The timetables, one page per kind.
    QTabWidget *PageControl1;
    QWidget *TabProfes, *TabGrupos, *TabAulas;
    QScrollArea *ScrollBoxProfes, *ScrollBoxGrupos, *ScrollBoxAulas;

    // The viewer shown in mode 1 or 2 over what the engine filled.
    void Prepara(VerCambios &v);
    int Modo() const { return modo_; }

    // Shows proposal PropuestaActual: its moves, its evaluation, its timetables.
    void Actualiza();
    void MuestraPropuesta();
    // Lays the timetables out in rows as wide as their page; a page narrower
    // than one timetable shows none.
    void FormResize();
    // The size of the timetables of a kind (0 teachers, 1 groups, 2 rooms):
    // their headings and titles whole in the fonts they are drawn in.
    const GeometriaCambios &GeometriaRejillas(int tipo) const { return geometrias_[std::size_t(tipo)]; }
    void FormActivate();
    QSize minimumSizeHint() const override;

    void BPrimeraClick();
    void BAnteriorClick();
    void BSiguienteClick();
    void BUltimaClick();
    void BSalvarEstadoClick();

    // One timetable: the resource it shows (1000 + teacher, 2000 + group,
    // 3000 + room), its grid and its title.
    struct Horario
    {
        int Tag = 0;
        RejillaDibujo *Rejilla = nullptr;
        QLabel *Titulo = nullptr;
    };
    const std::vector<Horario> &Horarios(int tipo) const { return horarios_[std::size_t(tipo)]; }

    // Paints a cell of the timetable `tag` (see Horario).
    static void DrawGridDrawCell(int tag, Lienzo &l, int col, int fila, const QRect &r);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void NuevoHorario(int tipo, int tag, const QString &titulo);
    void PreparaRejilla(RejillaDibujo *rejilla, QLabel *titulo, const GeometriaCambios &g);
    // The two panels of the top side by side while the window is wide
    // enough for both, else one above the other; the window no smaller
    // than its parts need.
    void AjustaPaneles();
    // The timetables laid out in rows as wide as the page in front.
    void ColocaRejillas();

    int modo_ = 1;
    bool imposible_ = false;
    QString combinaciones_, actual_; // captions before mode 2 changed them
    std::array<std::vector<Horario>, 3> horarios_;
    std::array<QScrollArea *, 3> cajas_{};
    std::array<GeometriaCambios, 3> geometrias_{};
    QBoxLayout *arriba_ = nullptr;
    QWidget *draw1_ = nullptr, *draw2_ = nullptr, *panel2_ = nullptr;
};

// The viewer while it is shown; null otherwise.
extern TFormVerCambios *FormVerCambiosVentana;

// The changes viewer the engine shows, owned by the active window.
class PresentadorCambiosVentana final : public PresentadorCambios
{
public:
    int Muestra(VerCambios &v) override;
};
