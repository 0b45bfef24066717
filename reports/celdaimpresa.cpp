/*
 * The printed content of timetable cells is built for one entity of ListaProf, ListaGrup or
 * ListaAula, one day at a time. LlenaDia must run first: it copies the day's occupation into up to
 * ten layers of session numbers per period, which Capa, MinutosSesion and LlenaCelda then read.
 * LlenaCelda decides whether a cell continues a session from the row above and lays out each
 * session that starts there on its own line through PintaCelda and TextoElemento, following the
 * configured slot codes. It then fills the remaining lines with free text, counts what did not
 * fit, and gives an empty cell a condition line.
 */
#include "reports/celdaimpresa.h"

#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "engine/vistas.h"
#include "platform/codepage.h"
#include "ui/colores.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

bool SlotEnUso(const char *codigo)
{
    // A slot is used only when its code has at least two characters; null, empty and one-character
    // codes count as unused.
    return codigo && codigo[0] && codigo[1];
}

int UltimoSlotCelda(const ConfCeldaRec &r)
{
    // The scan runs down from slot 9, so loops can stop at the last used slot; -1 means no slot is
    // used.
    for (int i = 9; i >= 0; --i)
        if (SlotEnUso(r.CodCelda[i])) return i;
    return -1;
}

char CodigoCondicionImpreso(const EntidadImpresa &e, int celda)
{
    // An out-of-range entity or cell gives '.', the neutral mark.
    if (e.Indice < 0 || e.Indice >= CapacidadTabla(e.Tabla) || celda < 0 || celda >= kCeldasCuadro)
        return '.';
    char cuadro[kCeldasCuadro];
    std::memset(cuadro, '.', sizeof cuadro);
    // The preference is expanded over the whole cell array; where it leaves '.', the code stored
    // for that cell is used instead.
    ExpandePref(cuadro, e.Tabla[e.Indice].PREF, kModoTodo);
    if (cuadro[celda] == '.') return e.Tabla[e.Indice].CUAD[celda];
    return cuadro[celda];
}

QString TextoHora(int periodo)
{
    return periodo >= 0 && periodo < 40 ? TextoCampo(TextosHoras[periodo].TEXTOHOR) : QString();
}

QString InicioHora(int periodo)
{
    return periodo >= 0 && periodo < 40 ? TextoCampo(TextosHoras[periodo].HORADESDE) : QString();
}

int MinutosPeriodo(int periodo)
{
    if (periodo < 0 || periodo >= 40) return 0;
    // The field is copied into a buffer one byte longer and zero-terminated, because the field
    // itself need not be terminated; atoi gives 0 when there are no digits.
    char m[sizeof TextosHoras[0].MINUTOS + 1] = {};
    std::memcpy(m, TextosHoras[periodo].MINUTOS, sizeof TextosHoras[0].MINUTOS);
    return std::atoi(m);
}

CeldasImpresas::CeldasImpresas(const ConfCelda &vista, EntidadImpresa entidad, bool todas)
    : conf_(vista.Rec), entidad_(entidad), todas_(todas)
{
    // -1 marks an empty layer slot.
    for (auto &capa : capas_)
        std::fill(std::begin(capa), std::end(capa), -1);
}

void CeldasImpresas::LlenaDia(int dia)
{
    for (auto &capa : capas_)
        std::fill(std::begin(capa), std::end(capa), -1);
    const std::int32_t *ocup = Ocupacion(entidad_.Tabla, entidad_.Indice);
    if (!ocup || dia < 0 || dia >= NDias) return;
    // Each day spans NHoras * 2 periods; for example, with NHoras 8, day 2 starts at 32.
    const int base = dia * NHoras * 2;
    for (int q = 0; q < NHoras * 2 && q < 40; ++q) {
        if (entidad_.Tabla == ListaAula) {
            int libre = 0;
            // A room has several layers, each kCeldasCuadro entries apart; occupied entries are
            // packed into the lowest free layers, so capas_[0] holds the first occupied one.
            for (int k = 0; k < kCapasAula; ++k)
                if (const std::int32_t v = ocup[k * kCeldasCuadro + base + q]; v >= 0) capas_[libre++][q] = v;
        } else {
            capas_[0][q] = ocup[base + q];
        }
    }
}

std::int32_t CeldasImpresas::Capa(int capa, int periodo) const
{
    return capa >= 0 && capa < 10 && periodo >= 0 && periodo < 40 ? capas_[capa][periodo] : -1;
}

int CeldasImpresas::MinutosSesion(int sesion, int dia, int periodo) const
{
    const int base = dia * NHoras * 2;
    // When the session is not in layer 0 at this period, counting starts at the next period.
    const int desde = Capa(0, periodo) == sesion ? periodo : periodo + 1;
    // Steps one period at a time with MediasHoras, otherwise two.
    const int paso = MediasHoras ? 1 : 2;
    int minutos = 0;
    for (int k = desde; k < NHoras * 2 && k < 40; k += paso) {
        // Counting stops at the first period that is not connected to the session.
        if (!ComparaConectadasRecurso(sesion, Capa(0, k), base + desde, base + k, entidad_.Tabla,
                                      entidad_.Indice))
            break;
        minutos += MinutosPeriodo(k);
    }
    return minutos;
}

QString CeldasImpresas::TextoElemento(CodigoCelda c, int sesion, int dia, int periodo) const
{
    const SesionRec *m = SesionEnUso(sesion);
    switch (c) {
    case CodigoCelda::Pref:
        return QString(QChar(plat::Cp1252AUnicode(
            std::uint8_t(CodigoCondicionImpreso(entidad_, dia * NHoras * 2 + periodo)))));
    case CodigoCelda::Hora:
        return InicioHora(periodo);
    case CodigoCelda::HorD:
        return dia >= 0 && dia < 7 && periodo >= 0 && periodo < 40 ? TextoCampo(EtiquetasCelda[dia][periodo])
                                                                   : QString();
    case CodigoCelda::Ninguno:
        return {};
    default:
        break;
    }
    // Every code handled below needs a session in use; without one the text is empty.
    if (!m) return {};
    if (ElementoDeGrupo(c)) {
        // Group and room codes are joined texts built for the whole line, accumulated or not.
        const std::optional<std::string> t = TextoGruposLinea(c, sesion, Acumula());
        return t ? plat::DesdeAnsi(*t) : QString();
    }
    if (c == CodigoCelda::Au4 || c == CodigoCelda::Au40) {
        const std::optional<std::string> t = TextoAulasLinea(c, sesion, Acumula());
        return t ? plat::DesdeAnsi(*t) : QString();
    }
    const AsigRec *entrada = RegAsig(m->Asig);
    const NomAsgRec *nombre = m->NomAsg >= 0 && m->NomAsg < NNomAsg ? &ListaNomAsg[m->NomAsg] : nullptr;
    const int prof = ProfSesion(*m);
    const ProfRec *p = prof >= 0 ? &ListaProf[prof] : nullptr;
    switch (c) {
    case CodigoCelda::Dura:
        return QStringLiteral("[%1m]").arg(MinutosSesion(sesion, dia, periodo));
    case CodigoCelda::As4:
        return nombre ? TextoCampo(nombre->ABREV) : QString();
    case CodigoCelda::As8:
        return nombre ? TextoCampo(nombre->ABREV8) : QString();
    case CodigoCelda::As40:
        return nombre ? TextoCampo(nombre->NOMBRE) : QString();
    case CodigoCelda::Pr4:
        return p ? TextoCampo(p->ABREV) : QString();
    case CodigoCelda::Pr40:
        return p ? TextoCampo(p->NOMBRE) : QString();
    case CodigoCelda::Dep:
        return p ? TextoCampo(p->DEPART) : QString();
    case CodigoCelda::Edif: {
        const char edificio = EdificioLinea(sesion, Acumula());
        return edificio ? QString(QChar(plat::Cp1252AUnicode(std::uint8_t(edificio)))) : QString();
    }
    case CodigoCelda::Con:
        // IdVacio prints as blank.
        return entrada && entrada->NCON != IdVacio ? QString::number(entrada->NCON) : QString();
    case CodigoCelda::NAI: {
        const int alumnos = AlumnosLinea(sesion, Acumula());
        return alumnos ? QString::number(alumnos) : QString();
    }
    default:
        return {};
    }
}

int CeldasImpresas::PintaCelda(int sesion, int dia, int linea, int periodo, LineaImpresa &l,
                               bool primeraLinea, int periodoLinea) const
{
    // Groups on one line: one line a cell (a half of the hour, in the
    // all-rows print).
    if (Acumula() && linea > 0 && !(todas_ && primeraLinea)) return -2;
    const int ultimo = UltimoSlotCelda(conf_);

    if (sesion < 0) {
        l.Tipo = LineaImpresa::Clase::Condicion;
        l.Sesion = -1;
        l.Fondo = Qt::white;
        l.EstiloFondo = 0;
        l.Tinta = Qt::black;
        // Only the Pref slots are written on a condition line, and only on its first line.
        if (primeraLinea)
            for (int j = 0; j <= ultimo; ++j)
                if (CodigoCeldaDe(conf_.CodCelda[j]) == CodigoCelda::Pref)
                    l.Elementos[j] = TextoElemento(CodigoCelda::Pref, -1, dia, periodo);
        return -2;
    }

    const SesionRec *m = SesionEnUso(sesion);
    if (!m) return -1;
    const int propio = entidad_.Tabla == ListaProf   ? ProfSesion(*m)
                       : entidad_.Tabla == ListaGrup ? GrupSesion(*m)
                                                     : AulaSesion(*m);
    // A session whose own entity is a different one is skipped with -1.
    if (propio < 0 || propio != entidad_.Indice) return -1;

    l.Tipo = LineaImpresa::Clase::Sesion;
    l.Sesion = sesion;
    l.Fondo = Qt::white;
    l.EstiloFondo = 0;
    l.Tinta = Qt::black;
    // Colours apply only when printing in colour and the name index is valid; an invalid colour
    // keeps the white background and black ink.
    if (EnColor() && m->NomAsg >= 0 && m->NomAsg < MaxNomAsg) {
        const NomAsgRec &n = ListaNomAsg[m->NomAsg];
        if (const QColor f = ColorWindows(n.COLORFONDO); f.isValid()) {
            l.Fondo = f;
            l.EstiloFondo = n.ESTILOFOND;
        }
        if (const QColor t = ColorWindows(n.COLORFUENT); t.isValid()) l.Tinta = t;
    }
    for (int j = 0; j <= ultimo; ++j) {
        if (!SlotEnUso(conf_.CodCelda[j])) continue;
        const CodigoCelda c = CodigoCeldaDe(conf_.CodCelda[j]);
        switch (c) {
        case CodigoCelda::Pref:
            if (primeraLinea) l.Elementos[j] = TextoElemento(c, sesion, dia, periodo);
            break;
        case CodigoCelda::Hora:
            // Uses periodoLinea, which may differ from the period the texts are taken for.
            if (primeraLinea) l.Elementos[j] = InicioHora(periodoLinea);
            break;
        case CodigoCelda::Dura:
            if (!primeraLinea) break;
            if (todas_) {
                // The all-rows print shows the length of the hour it stands in.
                int minutos = MinutosPeriodo(periodo);
                // With half hours, the hour spans this period and the next.
                if (MediasHoras) minutos += MinutosPeriodo(periodo + 1);
                l.Elementos[j] = QStringLiteral("[%1m]").arg(minutos);
            } else {
                l.Elementos[j] = TextoElemento(c, sesion, dia, periodo);
            }
            break;
        case CodigoCelda::HorD:
            // HorD is left out of the all-rows print.
            if (primeraLinea && !todas_) l.Elementos[j] = TextoElemento(c, sesion, dia, periodo);
            break;
        default:
            l.Elementos[j] = TextoElemento(c, sesion, dia, periodo);
            break;
        }
    }
    return 1;
}

int CeldasImpresas::LineasCelda(int dia, int periodo) const
{
    int n = LineasSesionCelda(entidad_.Tabla, entidad_.Indice, dia * NHoras * 2 + periodo, Acumula());
    const int t = BuscaTextoLibre(dia, periodo, entidad_.Tabla, entidad_.Indice);
    if (const TextoLibreRec *tl = t >= 0 ? RegTextoLibre(t) : nullptr)
        for (const auto &linea : tl->Lineas)
            n += linea[0] != 0;
    return n;
}

CeldaImpresa CeldasImpresas::LlenaCelda(int dia, int periodo, int lineas, bool primeraFila) const
{
    CeldaImpresa celda;
    // Held between 0 and 20 lines.
    lineas = std::clamp(lineas, 0, 20);
    celda.Lineas.resize(std::size_t(lineas));
    const int base = dia * NHoras * 2;

    // A session over several rows reads as one cell: the rows after its
    // first are left empty. Rooms write in every row.
    if (!conf_.RepEnCadaCelda && entidad_.Tabla != ListaAula) {
        const int paso = MediasHoras ? 1 : 2;
        const std::int32_t s = Capa(0, periodo);
        if (s >= 0 && periodo + paso < NHoras * 2 &&
            ComparaConectadasRecurso(s, Capa(0, periodo + paso), base + periodo, base + periodo + paso,
                                     entidad_.Tabla, entidad_.Indice))
            celda.SigueAbajo = true;
        // Except on the first row, where the session is written again, a continuation returns an
        // empty cell marked SigueArriba.
        if (!primeraFila && s >= 0 && periodo - paso >= 0 &&
            ComparaConectadasRecurso(s, Capa(0, periodo - paso), base + periodo, base + periodo - paso,
                                     entidad_.Tabla, entidad_.Indice)) {
            celda.SigueArriba = true;
            return celda;
        }
    }

    // The sessions that start here, one a line, each ring once in the order
    // every hour of it keeps.
    int linea = 0, acabado = -1;
    std::int32_t capas[10];
    for (int k = 0; k < 10; ++k)
        capas[k] = Capa(k, periodo);
    for (const LineaCelda &l : LineasDeCelda(capas, 10, base + periodo, entidad_.Tabla, -1)) {
        if (linea >= lineas) break;
        // The remaining entries of a ring that PintaCelda marked finished are skipped.
        if (l.Anillo == acabado) continue;
        const int r = PintaCelda(l.Sesion, dia, linea, periodo, celda.Lineas[std::size_t(linea)], linea == 0, periodo);
        if (r == 1) ++linea;
        if (r == -2) acabado = l.Anillo;
    }
    celda.LineasSesion = linea;
    // Mas counts the session lines that did not fit.
    celda.Mas =
        std::max(0, LineasSesionCelda(entidad_.Tabla, entidad_.Indice, base + periodo, Acumula()) - linea);

    // The free text fills the lines left, its first five lines at most.
    const int t = BuscaTextoLibre(dia, periodo, entidad_.Tabla, entidad_.Indice);
    if (const TextoLibreRec *tl = t >= 0 ? RegTextoLibre(t) : nullptr) {
        celda.HayTextoLibre = true;
        for (int i = 0; i < 5; ++i) {
            const QString texto = TextoCampo(tl->Lineas[i]);
            if (texto.isEmpty()) continue;
            // Free-text line i goes at linea + i, so an empty line still holds its place, and
            // lines that would fall past the end add to Mas.
            if (linea + i >= lineas) {
                ++celda.Mas;
                continue;
            }
            LineaImpresa &l = celda.Lineas[std::size_t(linea + i)];
            l.Tipo = LineaImpresa::Clase::TextoLibre;
            l.Texto = texto;
        }
    }

    // A cell with no session and no free text gets a condition line.
    if (linea == 0 && !celda.HayTextoLibre && lineas > 0)
        PintaCelda(-1, dia, 0, periodo, celda.Lineas[0], true, periodo);
    return celda;
}
