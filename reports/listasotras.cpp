#include "reports/listasotras.h"

#include "core/modelo.h"
#include "core/principal.h"
#include "dataentry/datos.h"
#include "dataentry/datos_textos.h"
#include "engine/edicion_textos.h"
#include "platform/codepage.h"
#include "platform/dbf/tabla.h"
#include "reports/listados_textos.h"
#include "reports/listas.h"
#include "solution/buscases_textos.h"
#include "ui/paginas.h"
#include "ui/rejillatextos.h"

#include <algorithm>
#include <map>

TFormConexPrint *FormConexPrint = nullptr;
TFormEstructPr *FormEstructPr = nullptr;
TFormListasc *FormListasc = nullptr;
TFormListasb *FormListasb = nullptr;

namespace {

namespace o = txt::Otros;

QStringList Campos(std::initializer_list<const char *> nombres)
{
    QStringList r;
    for (const char *n : nombres)
        r << QLatin1String(n);
    return r;
}

// The records of a table of the working database in its stored order (or
// in the order of an index), the fields named.
std::vector<QStringList> LeeTabla(const QString &archivo, const QStringList &campos,
                                  const QString &indice = {})
{
    plat::Tabla t(QStringLiteral("Zelvar"), archivo);
    if (!indice.isEmpty()) t.SetIndexName(indice);
    t.Open();
    std::vector<ColumnaDatos> columnas;
    for (const QString &c : campos)
        columnas.push_back({c, 0, c});
    return FilasTabla(t, columnas);
}

// A column of the entries under a heading: its title's left edge and title,
// its data's left edge and width (report pixels from the band's left edge).
ColumnaListado Columna(double izquierdaTitulo, const QString &titulo, double izquierda, double ancho)
{
    ColumnaListado c;
    c.Titulo = titulo;
    c.Izquierda = izquierda;
    c.Ancho = ancho;
    c.IzquierdaTitulo = izquierdaTitulo;
    return c;
}

} // namespace

// ---------------------------------------------------------------------------
// Headings with their entries

void MarcoBloques::ConstruyeBloques(double altoCabecera, double xCabecera, double xValor,
                                    double arribaTitulos, double altoFila)
{
    FuenteFilas = QFont(QStringLiteral("Arial"), 8);
    // Each title as wide as its text, smaller where it would run into the
    // next one.
    TitulosAjustados = true;
    const std::vector<VentanaColumnas> ventanas = Encaja();
    // The column titles stand under each heading, not in the page header.
    ConstruyeCabecera({});
    const QFont arial = *FuenteFilas;
    QFont negrita(QStringLiteral("Arial"), 9);
    negrita.setBold(true);
    const double alto = AltoTexto(QStringLiteral("O"), arial) + 2;
    for (std::size_t w = 0; w < ventanas.size(); ++w) {
        const std::vector<ColumnaListado> &columnas = ventanas[w].Columnas;
        const std::vector<std::size_t> &indices = ventanas[w].Indices;
        std::vector<double> anchos;
        for (std::size_t i = 0; i < columnas.size(); ++i)
            anchos.push_back(AnchoUtil(columnas, i, arial));
        if (w > 0) QR.NuevaPagina();
        for (const BloqueListado &b : Bloques) {
            BandaInforme cab;
            cab.Alto = altoCabecera;
            cab.Texto({xCabecera, 8, std::max(0.0, xValor - xCabecera - 4), 18}, b.Cabecera, negrita);
            cab.Texto({xValor, 8, 400, 18}, b.Valor, negrita);
            PonTitulos(cab, columnas, arribaTitulos, alto, arial);
            // The exports take each heading and entry once, whole.
            cab.Celdas = QStringList{b.Cabecera, b.Valor};
            cab.Exporta = w == 0;
            // The heading goes to the next page with its first entry rather
            // than stand alone at the foot of one.
            QR.Continuacion = {};
            QR.Detalle(cab, b.Filas.empty() ? 0 : altoFila);
            // Entries carried to the next page go on under their heading
            // and the column titles again, which the exports had already.
            BandaInforme sigue = cab;
            sigue.Exporta = false;
            QR.Continuacion = sigue;
            for (const QStringList &fila : b.Filas) {
                BandaInforme d;
                d.Alto = altoFila;
                for (std::size_t i = 0; i < columnas.size(); ++i) {
                    if (indices[i] >= std::size_t(fila.size())) continue;
                    const ColumnaListado &c = columnas[i];
                    d.Texto({c.Izquierda, 4, anchos[i], alto}, fila[qsizetype(indices[i])], arial).Comprime =
                        true;
                }
                d.Celdas = fila;
                d.Exporta = w == 0;
                QR.Detalle(d);
            }
            QR.Continuacion = {};
        }
    }
}

// ---------------------------------------------------------------------------
// The connections

TFormConexPrint::TFormConexPrint(QWidget *duena)
{
    PasosMarco(duena, true);
    Prepara();
}

TFormConexPrint::TFormConexPrint(bool a3, bool apaisado)
{
    PasosPapel(a3, apaisado, true);
    Prepara();
}

void TFormConexPrint::Prepara()
{
    Titulo = Mensaje(o::SConexiones);
    AltoTitulo = 76;
    Columnas = {
        Columna(3, Mensaje(o::SNum), 1, 48),
        Columna(54, Mensaje(o::SAsig), 52, 35),
        Columna(93, Mensaje(o::SGrup), 91, 37),
        Columna(132, Mensaje(o::SProf), 130, 36),
        // The rooms' text takes the room it needs.
        Columna(171, Mensaje(o::SAula), 171, 155),
        Columna(329, QStringLiteral("NALUM"), 326, 29),
        Columna(368, QStringLiteral("NºH"), 365, 22),
        Columna(400, Mensaje(o::SSesiones), 397, 77),
        Columna(477, QStringLiteral("TIPO"), 475, 14),
        Columna(495, Mensaje(o::SCon), 496, 33),
        Columna(535, Mensaje(o::SCon) + Mensaje(o::SFlex), 536, 33),
        Columna(583, Mensaje(o::SNiv) + Mensaje(o::SCon), 584, 33),
        Columna(631, Mensaje(o::SSesiones), 631, 76),
    };
    const QStringList campos = Campos({"N", "ASIG", "GRUP", "PROF", "AULA0", "NALUM", "NHORAS", "SESI",
                                       "TIPO", "NCON", "NCONFLEX", "NIVELCON", "SESICON"});
    const std::vector<QStringList> conexiones = LeeTabla(QStringLiteral("conex.DBF"), Campos({"ABREV"}));
    // The entries in the order of each connection index.
    const std::vector<QStringList> porNcon =
        LeeTabla(QStringLiteral("asig.DBF"), campos, QStringLiteral("NCON"));
    const std::vector<QStringList> porFlex =
        LeeTabla(QStringLiteral("asig.DBF"), campos, QStringLiteral("NCONFLEX"));
    const QString nCon = QStringLiteral(" nº:");
    for (const QStringList &c : conexiones) {
        const QString abrev = c[0].trimmed();
        bool numero = false;
        const int n = abrev.toInt(&numero);
        const bool flexible = numero && n > 0 && n < kMaxConex && ListaConex && ListaConex[n].Tipo != 0;
        BloqueListado b;
        b.Cabecera = (flexible ? Mensaje(o::SConexionFlex) : Mensaje(o::SConexion)) + nCon;
        b.Valor = abrev;
        const int campo = flexible ? 10 : 9;
        for (const QStringList &e : flexible ? porFlex : porNcon) {
            bool es = false;
            if (numero && e[campo].trimmed().toInt(&es) == n && es) b.Filas.push_back(e);
        }
        Bloques.push_back(std::move(b));
    }
    ConstruyeBloques(55, 3, 148, 35, 25);
}

// ---------------------------------------------------------------------------
// The teachers, groups or rooms with their entries

TFormEstructPr::TFormEstructPr(Recurso r, QWidget *duena) : Tipo(r)
{
    PasosMarco(duena, true);
    Prepara();
}

TFormEstructPr::TFormEstructPr(Recurso r, bool a3, bool apaisado) : Tipo(r)
{
    PasosPapel(a3, apaisado, true);
    Prepara();
}

void TFormEstructPr::Prepara()
{
    AltoTitulo = 59;
    QString tabla, indice;
    switch (Tipo) {
    case Profesores:
        tabla = QStringLiteral("Prof.dbf");
        indice = QStringLiteral("PROF");
        Titulo = Mensaje(o::SListaProf);
        break;
    case Grupos:
        tabla = QStringLiteral("Grup.dbf");
        indice = QStringLiteral("GRUP");
        Titulo = Mensaje(o::SListaGrup);
        break;
    case Aulas:
        tabla = QStringLiteral("Aula.dbf");
        indice = QStringLiteral("AULA0");
        Titulo = Mensaje(o::SListaAulas);
        break;
    }
    Columnas = {
        Columna(3, Mensaje(o::SNum), 1, 29),
        Columna(35, Mensaje(o::SAsig), 34, 191),
        Columna(229, Mensaje(o::SGrupo), 229, 90),
        Columna(326, Mensaje(o::SProf), 327, 90),
        Columna(428, Mensaje(o::SAula), 429, 180),
        Columna(614, QStringLiteral("NºH"), 616, 20),
        Columna(639, Mensaje(o::SSesiones), 638, 78),
        Columna(762, QStringLiteral("NALUM"), 761, 21),
        Columna(787, QStringLiteral("TIPO"), 787, 13),
        Columna(801, QStringLiteral("NCon"), 802, 31),
        Columna(834, QStringLiteral("NConFlex"), 835, 31),
        Columna(879, Mensaje(o::SNivel), 880, 31),
        Columna(925, Mensaje(o::SSesiones) + Mensaje(o::SCon), 925, 67),
    };
    // The subject names by abbreviation.
    std::map<QString, QString> nombres;
    for (const QStringList &n : LeeTabla(QStringLiteral("NomAsg.DBF"), Campos({"ABREV", "NOMBRE"})))
        nombres.emplace(n[0].trimmed(), n[1].trimmed());
    const std::vector<QStringList> entradas =
        LeeTabla(QStringLiteral("asig.DBF"),
                 Campos({"N", "ASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3", "AULA4", "NHORAS",
                         "SESI", "NALUM", "TIPO", "NCON", "NCONFLEX", "NIVELCON", "SESICON"}),
                 indice);
    const int clave = Tipo == Profesores ? 3 : Tipo == Grupos ? 2 : 4;
    const QStringList campos =
        Tipo == Grupos ? Campos({"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}) : Campos({"ABREV", "NOMBRE"});
    for (const QStringList &r : LeeTabla(tabla, campos)) {
        BloqueListado b;
        b.Cabecera = r[0].trimmed();
        if (Tipo == Grupos) {
            // Shift, level, year and letter, each as wide as its field.
            b.Valor = r[1].leftJustified(1) + QStringLiteral("  ") + r[2].leftJustified(5) +
                      QStringLiteral("  ") + r[3].leftJustified(3) + QStringLiteral("  ") + r[4];
        } else {
            b.Valor = r[1].trimmed();
        }
        for (const QStringList &e : entradas) {
            if (e[clave].trimmed() != b.Cabecera) continue;
            const auto nombre = nombres.find(e[1].trimmed());
            QStringList aulas;
            for (int a = 4; a <= 8; ++a)
                aulas << e[a].trimmed();
            b.Filas.push_back({e[0], nombre == nombres.end() ? QString() : nombre->second, e[2], e[3],
                               aulas.join(QLatin1Char(' ')).trimmed(), e[9], e[10], e[11], e[12], e[13],
                               e[14], e[15], e[16]});
        }
        Bloques.push_back(std::move(b));
    }
    ConstruyeBloques(45, 8, 144, 27, 24);
}

// ---------------------------------------------------------------------------
// The cross table

TFormListasc::TFormListasc(QWidget *duena)
{
    PasosMarco(duena, false);
    Prepara();
}

TFormListasc::TFormListasc(bool a3, bool apaisado)
{
    PasosPapel(a3, apaisado, false);
    Prepara();
}

void TFormListasc::Prepara()
{
    const TMarcoDatos *d = MarcoDatos;
    if (!d) return;
    const char tipoFilas = d->TipoFilasPGA, tipoColumnas = d->TipoColumnasPGA;
    const struct
    {
        char filas, columnas;
        const TextoDef &titulo;
    } titulos[] = {
        {'P', 'G', o::SAsigProfGrup}, {'P', 'A', o::SGrupProfAsig}, {'G', 'P', o::SAsigGrupProf},
        {'G', 'A', o::SProfGrupAsig}, {'A', 'P', o::SGrupAsigProf}, {'A', 'G', o::SProfAsigGrup},
    };
    for (const auto &t : titulos)
        if (t.filas == tipoFilas && t.columnas == tipoColumnas) Titulo = Mensaje(t.titulo);
    const int nFilas = d->NumEntidadesPGA(tipoFilas), nColumnas = d->NumEntidadesPGA(tipoColumnas);
    // The row heading, four characters wide or as wide as the longest row
    // abbreviation (rows a cut abbreviation would no longer tell apart, as
    // "1ESOA" and "1ESOB"), then a column of four characters per column
    // element one character further on.
    double cabecera = 4 * AnchoCaracter;
    for (int r = 0; r < nFilas; ++r)
        cabecera = std::max(cabecera, AnchoTexto(d->AbrevFilaPGA(r + 1), Fuente) + 2);
    ColumnaListado columnaFilas;
    columnaFilas.Ancho = cabecera;
    Columnas.push_back(columnaFilas);
    x_ = cabecera + AnchoCaracter;
    for (int i = 0; i < nColumnas; ++i)
        AnadeColumna(d->AbrevColumnaPGA(i + 1), 4);
    // A cell shows the abbreviation of the kind that is neither the row's
    // nor the column's.
    const char tercero = tipoFilas != 'P' && tipoColumnas != 'P'   ? 'P'
                         : tipoFilas != 'G' && tipoColumnas != 'G' ? 'G'
                                                                   : 'A';
    for (int r = 0; r < nFilas; ++r) {
        QStringList fila{d->AbrevFilaPGA(r + 1)};
        for (int i = 0; i < nColumnas; ++i) {
            const AsigRec *e = RegAsig(d->SesionDeCelda(r + 1, i + 1));
            if (!e) {
                fila << QString();
                continue;
            }
            const char *texto = tercero == 'P' ? e->PROF : tercero == 'G' ? e->GRUP : e->ASIG;
            fila << plat::DesdeAnsiCampo(texto, sizeof e->PROF).trimmed();
        }
        Filas.push_back(fila);
    }
    Construye();
}

// ---------------------------------------------------------------------------
// The preference count

TFormListasb::TFormListasb(QWidget *duena)
{
    const RejillaTextos *rejilla = nullptr;
    if (MarcoDatos && MarcoDatos->isVisible() && MarcoDatos->PageControl &&
        MarcoDatos->PageControl->PaginaActiva() == MarcoDatos->TabResPref)
        rejilla = MarcoDatos->SGResPref;
    PasosMarco(duena, false);
    Prepara(rejilla);
}

TFormListasb::TFormListasb(const RejillaTextos *rejilla, bool a3, bool apaisado)
{
    PasosPapel(a3, apaisado, false);
    Prepara(rejilla);
}

void TFormListasb::Prepara(const RejillaTextos *rejilla)
{
    Titulo = Mensaje(o::SRecPref);
    if (!rejilla) return;
    int ultima = 0;
    for (int f = 1; f < rejilla->NumFilas(); ++f)
        if (!rejilla->Celda(0, f).isEmpty()) ultima = f;
    // The grid's columns at their widths; a hidden one keeps 3 pixels.
    for (int c = 0; c < rejilla->NumColumnas(); ++c) {
        ColumnaListado l;
        l.Titulo = rejilla->Celda(c, 0);
        l.Izquierda = x_;
        l.Ancho = std::max(3, rejilla->AnchoColumna(c));
        x_ += l.Ancho;
        Columnas.push_back(l);
    }
    // A column the grid hides keeps its 3 pixels but shows nothing: a sliver
    // of its text would only blot the line.
    for (int f = 1; f <= ultima; ++f) {
        QStringList fila;
        for (int c = 0; c < rejilla->NumColumnas(); ++c)
            fila << (rejilla->AnchoColumna(c) > 0 ? rejilla->Celda(c, f) : QString());
        Filas.push_back(fila);
    }
    Construye();
    // A count without rows still prints its titles.
    if (Filas.empty()) QR.Detalle(BandaInforme{});
}

// ---------------------------------------------------------------------------
// The print command

void ImprimeConexiones(QWidget *duena)
{
    ImprimeListado(FormConexPrint, duena);
}

void ImprimeEstructura(TFormEstructPr::Recurso r, QWidget *duena)
{
    ImprimeListado(FormEstructPr, duena, r);
}

void ImprimeCuadroCruzado(QWidget *duena)
{
    ImprimeListado(FormListasc, duena);
}

void ImprimeRecuentoPref(QWidget *duena)
{
    ImprimeListado(FormListasb, duena);
}
