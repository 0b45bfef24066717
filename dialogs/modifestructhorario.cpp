#include "dialogs/modifestructhorario.h"

#include "core/modelo.h"
#include "core/principal.h"
#include "dialogs/modifestructhorario_textos.h"
#include "dialogs/paragen.h"
#include "engine/claves.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "platform/interfaz.h"
#include "solution/reasigna.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

namespace {

constexpr int kMaxDiasSemana = 7;
constexpr int kMaxHorasDia = 20;

// Where a slot of the old week (day, half-slot of the day) goes in the new
// one; -1 when it goes nowhere.
using Destino = std::function<int(int dia, int mitad)>;

// The codes of the old week's D x H x 2 slots at their new places, the rest
// free.
void MueveCuadro(char *cuad, int D, int H, const Destino &destino)
{
    std::array<char, kCeldasCuadro> viejo;
    std::copy(cuad, cuad + kCeldasCuadro, viejo.begin());
    std::fill(cuad, cuad + kCeldasCuadro, '.');
    for (int d = 0; d < D; ++d)
        for (int s = 0; s < 2 * H; ++s) {
            const int n = destino(d, s);
            if (n >= 0 && n < kCeldasCuadro) cuad[n] = viejo[std::size_t(d * 2 * H + s)];
        }
}

// The grids of every group, teacher, room and subject entry; the occupancy
// grids freed (the placement is laid again at the end).
void MueveCuadros(int D, int H, const Destino &destino)
{
    const struct
    {
        ProfRec *lista;
        std::int32_t n;
        int capas;
    } recursos[] = {{ListaGrup, NGrup, 1}, {ListaProf, NProf, 1}, {ListaAula, NAula, kCapasAula}};
    for (const auto &r : recursos)
        for (int i = 0; r.lista && i < r.n; ++i) {
            MueveCuadro(r.lista[i].CUAD, D, H, destino);
            if (std::int32_t *o = Ocupacion(r.lista, i))
                std::fill(o, o + std::size_t(r.capas) * kCeldasCuadro, -1);
        }
    for (int i = 0; i < NAsig; ++i)
        if (AsigRec *a = RegAsig(i); a && a->ID != IdVacio) MueveCuadro(a->CUAD, D, H, destino);
}

// Every preference code of the groups, teachers, rooms and subject entries.
void RecorreCodigos(const std::function<void(char *codigos)> &f)
{
    for (auto [lista, n] : {std::pair{ListaGrup, NGrup}, {ListaProf, NProf}, {ListaAula, NAula}})
        for (int i = 0; lista && i < n; ++i)
            f(lista[i].PREF);
    for (int i = 0; i < NAsig; ++i)
        if (AsigRec *a = RegAsig(i); a && a->ID != IdVacio) f(a->PREF);
}

// Removes item k (with the other range of its alternative pair) and packs
// the rest to the front.
void QuitaItem(char *codigos, int k);

// The half-slot ranges of the codes: items of a day or days with a kind
// other than free blocks (whose digits count blocks) and no alternation
// mark. An item whose range `f` leaves empty, having had hours, goes.
void MueveRangos(char *codigos, const std::function<void(int &desde, int &hasta)> &f)
{
    for (int k = kItemsPref - 1; k >= 0; --k) {
        char *c = codigos + 4 * k;
        if (c[0] == '\0' || c[0] == 'T' || c[1] == 'B') continue;
        int desde = c[2] - '0', hasta = c[3] - '0';
        const bool habia = desde < hasta;
        f(desde, hasta);
        c[2] = char('0' + std::max(desde, 0));
        c[3] = char('0' + std::max(hasta, 0));
        if (habia && desde >= hasta) QuitaItem(codigos, k);
    }
}

// Removes item k (with the other range of its alternative pair) and packs
// the rest to the front.
void QuitaItem(char *codigos, int k)
{
    int desde = k, hasta = k + 1;
    if (codigos[4 * k + 1] == 'I' && k + 1 < kItemsPref && codigos[4 * (k + 1) + 1] == 'i') hasta = k + 2;
    if (codigos[4 * k + 1] == 'i' && k > 0 && codigos[4 * (k - 1) + 1] == 'I') desde = k - 1;
    char *p = codigos + 4 * desde;
    const int resto = 4 * (kItemsPref - hasta);
    std::memmove(p, codigos + 4 * hasta, std::size_t(resto));
    std::memset(p + resto, 0, std::size_t(4 * (hasta - desde)));
}

// Sessions split where a deleted hour takes a part away: every placed part
// of a multi-part session that starts on the hour's first half-slot becomes
// a session of its own, so that only that part leaves with the hour.
void SeparaEnHora(int A)
{
    const int H = NHoras;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec *s = RegSesion(i);
        if (!s || s->Inicio < 0 || s->Desagregada != 0 || s->NPartes <= 1) continue;
        if (s->Inicio % (2 * H) == A) DisgregaSesion(i);
    }
}

// Sessions split where an inserted hour falls inside them: a ring that
// begins before the hour's first half-slot A and has a member from A on, on
// the same day, would be torn apart by the shift, so its sessions become
// sessions of their own. A ring that begins at A or later, or ends before
// it, moves whole and keeps its parts.
void SeparaCortadas(int A)
{
    const int dia = 2 * NHoras;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec *s = RegSesion(i);
        if (!s || s->Inicio < 0 || s->Desagregada != 0) continue;
        const int inicio = InicioAnillo(*s);
        if (inicio < 0 || inicio / dia != s->Inicio / dia) continue;
        if (inicio % dia < A && s->Inicio % dia >= A) DisgregaSesion(i);
    }
}

// The starts of the sessions and the cells of the free texts at their new
// places (`D` x `H` the old week, NDias x NHoras the new one); a session
// left outside the new week leaves with its whole ring, a free text is
// taken off.
void MuevePosiciones(int D, int H, const Destino &destino)
{
    const int celdas = NDias * NHoras * 2;
    auto nueva = [&](int celda) {
        const int d = celda / (2 * H), s = celda % (2 * H);
        const int n = d < D ? destino(d, s) : -1;
        return n >= 0 && n < celdas ? n : -1;
    };
    std::vector<int> fuera;
    for (int i = 0; i <= UltimaSesion; ++i) {
        SesionRec *s = RegSesion(i);
        if (!s || s->Inicio < 0) continue;
        s->Inicio = nueva(s->Inicio);
        if (s->Inicio < 0) fuera.push_back(i);
    }
    for (int i : fuera)
        QuitaSesion(i);
    // Every free text, wherever it lies in the array.
    for (int i = 0; i < MaxTextosLibres; ++i)
        if (TextoLibreRec *t = RegTextoLibre(i); t && t->Celda >= 0) t->Celda = std::int16_t(nueva(t->Celda));
}

// The placement laid again over the new week.
void Termina()
{
    DatosModificados = 1;
    SolucionModificada = 1;
    Regenerado = 0;
    if (NAsig < 1) return;
    AsignaClav();
    Regenera();
}

std::int32_t *const kCortes[6] = {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6};

// The breaks in use packed to the front, each once.
void CompactaCortes()
{
    std::vector<std::int32_t> v;
    for (std::int32_t *c : kCortes)
        if (*c > 0 && std::find(v.begin(), v.end(), *c) == v.end()) v.push_back(*c);
    for (int k = 0; k < 6; ++k)
        *kCortes[k] = k < int(v.size()) ? v[std::size_t(k)] : 0;
}

} // namespace

bool InsertaHora(int i)
{
    const int D = NDias, H = NHoras;
    if (H >= kMaxHorasDia || i < 0 || i > H) return false;
    const int A = 2 * i;
    SeparaCortadas(A);
    NHoras = H + 1;
    MueveCuadros(D, H, [&](int d, int s) { return d * 2 * NHoras + (s < A ? s : s + 2); });
    RecorreCodigos([A](char *c) {
        MueveRangos(c, [A](int &desde, int &hasta) {
            const bool despues = desde >= A;
            if (despues) desde += 2;
            if (hasta > A || despues) hasta += 2;
        });
    });
    for (std::int32_t *c : kCortes)
        if (*c > 0 && *c >= i) ++*c;
    CalculaBloques(NHoras);
    MuevePosiciones(D, H, [&](int d, int s) { return d * 2 * NHoras + (s < A ? s : s + 2); });
    Termina();
    return true;
}

bool EliminaHora(int i)
{
    const int D = NDias, H = NHoras;
    // The week keeps one hour at least.
    if (H <= 1 || H > kMaxHorasDia || i < 0 || i >= H) return false;
    const int A = 2 * i;
    SeparaEnHora(A);
    NHoras = H - 1;
    MueveCuadros(D, H, [&](int d, int s) {
        if (s >= A && s < A + 2) return -1;
        return d * 2 * NHoras + (s < A ? s : s - 2);
    });
    RecorreCodigos([A](char *c) {
        // A range loses the half-slots of the hour; what lay beyond comes
        // two half-slots nearer.
        auto mueve = [A](int x) { return x <= A ? x : x <= A + 2 ? A : x - 2; };
        MueveRangos(c, [&](int &desde, int &hasta) {
            desde = mueve(desde);
            hasta = mueve(hasta);
        });
    });
    // A break after an hour before the deleted one stays where it is.
    for (std::int32_t *c : kCortes)
        if (*c > i) --*c;
    CompactaCortes();
    CalculaBloques(NHoras);
    // A session on the hour's first half goes; one on its second half comes
    // to the second half of the hour before, unless that lies on the day
    // before.
    MuevePosiciones(D, H, [&](int d, int s) {
        if (s == A) return -1;
        if (s < A) return d * 2 * NHoras + s;
        const int n = s - 2;
        return n < 0 ? -1 : d * 2 * NHoras + n;
    });
    Termina();
    return true;
}

bool InsertaDia(int i)
{
    const int D = NDias, H = NHoras;
    if (D >= kMaxDiasSemana || i < 0 || i > D) return false;
    NDias = D + 1;
    const Destino destino = [&](int d, int s) { return (d < i ? d : d + 1) * 2 * H + s; };
    MueveCuadros(D, H, destino);
    // The conditions of a day stay with it.
    RecorreCodigos([i](char *c) {
        for (int k = 0; k < kItemsPref; ++k) {
            char &dia = c[4 * k];
            if (dia >= 'A' && dia <= 'G' && dia - 'A' >= i && dia < 'G') ++dia;
        }
    });
    MuevePosiciones(D, H, destino);
    Termina();
    return true;
}

bool EliminaDia(int i)
{
    const int D = NDias, H = NHoras;
    if (D <= 1 || D > kMaxDiasSemana || i < 0 || i >= D) return false;
    NDias = D - 1;
    const Destino destino = [&](int d, int s) {
        if (d == i) return -1;
        return (d < i ? d : d - 1) * 2 * H + s;
    };
    MueveCuadros(D, H, destino);
    // The conditions of the deleted day go; those of the later days come
    // one day nearer.
    RecorreCodigos([i](char *c) {
        for (int k = kItemsPref - 1; k >= 0; --k) {
            char &dia = c[4 * k];
            if (dia < 'A' || dia > 'G') continue;
            if (dia - 'A' == i)
                QuitaItem(c, k);
            else if (dia - 'A' > i)
                --dia;
        }
    });
    MuevePosiciones(D, H, destino);
    Termina();
    return true;
}

// ---------------------------------------------------------------- the dialog

TFormModifEstructHorario::TFormModifEstructHorario(QWidget *owner) : FormaModal(owner)
{
    namespace t = txt::ModifEstructHorario;
    setObjectName(QStringLiteral("FormModifEstructHorario"));
    setWindowTitle(Mensaje(t::FormModifEstructHorario));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    LTexto = Nombra(new QLabel(this), t::LTexto);
    LTexto->setWordWrap(true);
    LHora = Nombra(new QLabel(this), t::LHora);
    LDia = Nombra(new QLabel(this), t::LDia);
    CBHora = new QComboBox(this);
    CBHora->setObjectName(QStringLiteral("CBHora"));
    CBDia = new QComboBox(this);
    CBDia->setObjectName(QStringLiteral("CBDia"));
    // The item after the last appends an hour (a day) while the week has
    // room for one.
    for (int h = 1; h <= std::min(NHoras + 1, kMaxHorasDia); ++h)
        CBHora->addItem(QString::number(h));
    for (int d = 1; d <= std::min(NDias + 1, kMaxDiasSemana); ++d)
        CBDia->addItem(QString::number(d));
    CBHora->setCurrentIndex(0);
    CBDia->setCurrentIndex(0);
    LHora->setBuddy(CBHora);
    LDia->setBuddy(CBDia);
    BInsertarHora = Nombra(new QPushButton(this), t::BInsertarHora);
    BEliminarHora = Nombra(new QPushButton(this), t::BEliminarHora);
    BInsertarDia = Nombra(new QPushButton(this), t::BInsertarDia);
    BEliminarDia = Nombra(new QPushButton(this), t::BEliminarDia);
    BCancelar = Nombra(new QPushButton(this), t::BCancelar);

    auto *todo = new QVBoxLayout(this);
    todo->addWidget(LTexto);
    auto *rejilla = new QGridLayout;
    todo->addLayout(rejilla);
    rejilla->addWidget(LHora, 0, 0);
    rejilla->addWidget(CBHora, 0, 1);
    rejilla->addWidget(BInsertarHora, 0, 2);
    rejilla->addWidget(BEliminarHora, 0, 3);
    rejilla->addWidget(LDia, 1, 0);
    rejilla->addWidget(CBDia, 1, 1);
    rejilla->addWidget(BInsertarDia, 1, 2);
    rejilla->addWidget(BEliminarDia, 1, 3);
    rejilla->setColumnStretch(4, 1);
    auto *pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(BCancelar);
    todo->addLayout(pie);

    connect(BInsertarHora, &QPushButton::clicked, this, [this] { BInsertarHoraClick(); });
    connect(BEliminarHora, &QPushButton::clicked, this, [this] { BEliminarHoraClick(); });
    connect(BInsertarDia, &QPushButton::clicked, this, [this] { BInsertarDiaClick(); });
    connect(BEliminarDia, &QPushButton::clicked, this, [this] { BEliminarDiaClick(); });
    connect(BCancelar, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    resize(520, sizeHint().height());
}

void TFormModifEstructHorario::Opera(QComboBox *lista, bool (*operacion)(int))
{
    if (lista->currentIndex() < 0) return;
    {
        plat::CursorOcupado espera;
        operacion(lista->currentText().toInt() - 1);
    }
    done(plat::RespOk);
}

bool TFormModifEstructHorario::Cabe(int n, int maximo, const TextoDef &lleno)
{
    if (n < maximo) return true;
    // Nothing was done: the dialog stays for another choice.
    plat::Ui().Caja(Mensaje(lleno), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    return false;
}

void TFormModifEstructHorario::BInsertarHoraClick()
{
    if (Cabe(NHoras, kMaxHorasDia, txt::Otros::SSemanaMaxHoras)) Opera(CBHora, InsertaHora);
}

void TFormModifEstructHorario::BEliminarHoraClick()
{
    Opera(CBHora, EliminaHora);
}

void TFormModifEstructHorario::BInsertarDiaClick()
{
    if (Cabe(NDias, kMaxDiasSemana, txt::Otros::SSemanaMaxDias)) Opera(CBDia, InsertaDia);
}

void TFormModifEstructHorario::BEliminarDiaClick()
{
    Opera(CBDia, EliminaDia);
}
