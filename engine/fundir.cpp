#include "engine/fundir.h"

#include "core/archivo_datos.h"
#include "core/archivos_textos.h"
#include "core/busquedas.h"
#include "core/departamentos.h"
#include "core/lectura.h"
#include "core/limites.h"
#include "core/modelo.h"
#include "core/preferencias.h"
#include "core/principal.h"
#include "core/principal_textos.h"
#include "core/textos.h"
#include "core/ventana_datos.h"
#include "engine/carga.h"
#include "engine/claves.h"
#include "engine/cuadros.h"
#include "engine/fundir_textos.h"
#include "engine/numerar.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <set>
#include <string>

namespace {

void Error(const QString &texto)
{
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
}

void NoSePuedeAbrir(const QString &ruta)
{
    Error(Mensaje(txt::Otros::SImposibleAbrir) + QStringLiteral(" (") + QDir::toNativeSeparators(ruta) +
          QLatin1Char(')'));
}

// A file whose sessions were never made: there is no timetable to merge.
void SinHorario(const QString &ruta)
{
    Error(MensajeF(txt::Otros::SFusionSinHorario, {QFileInfo(ruta).fileName()}));
}

template <std::size_t N> std::string Texto(const char (&campo)[N])
{
    return std::string(campo, strnlen(campo, N));
}

bool Valido(std::int32_t id)
{
    return id >= 0 && id < IdVarios;
}

// The lowest version letter the merge takes: the one whose records it was
// written for.
constexpr char kVersionFusion = 'M';
constexpr char kVersionComprobada = 'I';

// The first file's text, then the second's, at most 1199 characters.
void UneComentario(char (&destino)[1200], const std::array<char, 1200> &origen, bool primero)
{
    if (primero) {
        std::memcpy(destino, origen.data(), sizeof destino);
        destino[1199] = '\0';
        return;
    }
    const std::size_t largo = strnlen(destino, 1199);
    const std::size_t mas = std::min(strnlen(origen.data(), 1200), 1199 - largo);
    std::memcpy(destino + largo, origen.data(), mas);
    destino[largo + mas] = '\0';
}

void CalculaBloques()
{
    std::fill(std::begin(LimitesBloque), std::end(LimitesBloque), -1);
    LimitesBloque[0] = 0;
    NBloques = 1;
    for (std::int32_t c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
        if (c > 0) LimitesBloque[NBloques++] = c * 2;
    LimitesBloque[NBloques] = NHoras * 2;
}

} // namespace

// ---------------------------------------------------------------- the test of a file

int CompruebaArchivoFusion(const QString &ruta, int *horas, int n)
{
    QByteArray datos;
    if (ruta.isEmpty() || !plat::LeeArchivo(plat::BuscaArchivo(ruta), datos)) {
        NoSePuedeAbrir(ruta);
        return 0;
    }
    // The signature word and the 30 integers of the text header; the hours
    // per day are taken, and the index of the last session tells whether
    // the file's sessions were made.
    const QList<QByteArray> palabras = datos.left(400).simplified().split(' ');
    bool numero = false, sesiones = false;
    const int leidas = palabras.size() > 2 ? palabras[2].toInt(&numero) : 0;
    const int ultima = palabras.size() > 9 ? palabras[9].toInt(&sesiones) : 0;
    if (horas && numero) *horas = leidas;
    const QByteArray firma = palabras.value(0);
    if (firma.size() < 9 || firma.left(8).toUpper() != QByteArray(kFirmaDatos, 8) ||
        firma[8] < kVersionComprobada || !numero || !sesiones) {
        Error(Mensaje(txt::Otros::SArchivNoComp));
        return 0;
    }
    // The first file's timetable is the one the other joins; the second's
    // entries may come without sessions.
    if (ultima <= 0 && n == 1) {
        SinHorario(ruta);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- the merge

// A data file as the reader left it in the model, kept while the model
// takes the other file.
struct FusionHorarios::Imagen
{
    int dias = 0, horas = 0;
    int cortes[6] = {};
    int maxHoras = 0, minHoras = 0, medias = 0, mitad = 0, prGrAs = 0, profIndet = 0, aulaIndet = 0,
        conexFlex = 0, macros = 0, noNuevos = 0;
    std::vector<NomAsgRec> nombres;
    std::vector<ProfRec> grupos, profes, aulas;
    std::vector<AsigRec> entradas;
    std::vector<AsigProfRec> pools;
    std::vector<AsigDepartRec> lineas;
    std::vector<ConexRec> conex;
    std::vector<std::vector<CeldaConexRec>> matrices;
    std::array<char, 1200> comentarioDatos{}, comentarioSolucion{};
    std::vector<SesionRec> sesiones;
    // The matrix cell of each session (row, column).
    std::vector<std::pair<int, int>> celdas;
    std::vector<TextoLibreRec> textos;
    // The free text of the file each of `textos` is (a text of an hour
    // stands on both halves in half hours).
    std::vector<int> origenTexto;
    std::vector<ComentarioHorarioRec> comentarios;
    int mayorGrupoPartes = -1;
    // No session of the file has an entry: its timetable was never made.
    bool sinHorario = false;
    // For each group, teacher and room of the file (0, 1, 2), by its number
    // there, read in the file's own week: its grid with its preference items
    // applied as the generator applies them (restrictions only), and its
    // items that name days written into a free grid as the generator
    // expands them (every kind).
    std::vector<std::array<char, kCeldasCuadro>> prohibidas[3], condiciones[3];
};

void FusionHorarios::CalculaCombinado()
{
    ComienzoComb = Comienzo1;
    if (Comienzo2 > 0 && (ComienzoComb <= 0 || Comienzo2 < ComienzoComb)) ComienzoComb = Comienzo2;
    FinalComb = Comienzo1 > 0 ? Comienzo1 + Horas1 : 0;
    if (Comienzo2 > 0 && Comienzo2 + Horas2 > FinalComb) FinalComb = Comienzo2 + Horas2;
    --FinalComb;
}

bool FusionHorarios::Solapadas() const
{
    return Archivos == 2 && Comienzo2 < Comienzo1 + Horas1;
}

bool FusionHorarios::Lee(const QString &ruta, Imagen &im, int n)
{
    QByteArray datos;
    const QString archivo = plat::BuscaArchivo(ruta);
    if (ruta.isEmpty() || !plat::LeeArchivo(archivo, datos)) {
        NoSePuedeAbrir(ruta);
        return false;
    }
    // What killed saves of it left beside it, as when it is opened.
    plat::BorraRestosEscritura(QFileInfo(archivo).absolutePath());
    // The file's own comments companion comes with it.
    const QString antes = ArchivoDatos;
    ArchivoDatos = ruta;
    QString detalle;
    const ResultadoLectura r = LeeRegistrosDatos(datos, &detalle);
    ArchivoDatos = antes;
    if (r != ResultadoLectura::Leido) {
        if (r == ResultadoLectura::NoCabe)
            Error(Mensaje(txt::Otros::SArchivNoCabe));
        else if (r == ResultadoLectura::Danado)
            Error(MensajeF(txt::Otros::SArchivDanado, {detalle}));
        else
            Error(Mensaje(txt::Otros::SArchivNoComp));
        return false;
    }
    if (VersionDatos < kVersionFusion) {
        VaciaModelo();
        Error(Mensaje(txt::Otros::SArchivNoComp));
        return false;
    }
    bool conEntrada = false;
    for (int i = 0; i <= UltimaSesion && i < MaxSesiones && !conEntrada; ++i)
        conEntrada = Valido(RegSesion(i)->Asig);
    im.sinHorario = UltimaSesion <= 0 && !conEntrada;
    if (im.sinHorario && n == 0) {
        VaciaModelo();
        SinHorario(ruta);
        return false;
    }
    // The conditions of every group, teacher and room as this file's week
    // reads them, before the merged week changes what a day is.
    const ProfRec *const listas[3] = {ListaGrup, ListaProf, ListaAula};
    const int cuentas[3] = {std::min(NGrup, MaxGrup), std::min(NProf, MaxProf), std::min(NAula, MaxAula)};
    for (int k = 0; k < 3; ++k) {
        const ProfRec *lista = listas[k];
        for (int i = 0; i < cuentas[k]; ++i) {
            std::array<char, kCeldasCuadro> prohibida, condicion;
            std::memcpy(prohibida.data(), lista[i].CUAD, kCeldasCuadro);
            AplicaPref(prohibida.data(), lista[i].PREF, kModoRestricciones);
            condicion.fill('.');
            ExpandePref(condicion.data(), lista[i].PREF, kModoTodo);
            im.prohibidas[k].push_back(prohibida);
            im.condiciones[k].push_back(condicion);
        }
    }
    im.dias = NDias;
    im.horas = NHoras;
    const std::int32_t cortes[6] = {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6};
    std::copy(std::begin(cortes), std::end(cortes), im.cortes);
    im.maxHoras = MaxHoras;
    im.minHoras = MinHoras;
    im.medias = MediasHoras;
    im.mitad = SesionesEnMitad;
    im.prGrAs = PrGrAs;
    im.profIndet = ProfIndet;
    im.aulaIndet = AulaIndet;
    im.conexFlex = ConexFlex;
    im.macros = MacrosPref;
    im.noNuevos = NoNuevosNombres;
    im.nombres.assign(ListaNomAsg, ListaNomAsg + std::min(NNomAsg, MaxNomAsg));
    im.grupos.assign(ListaGrup, ListaGrup + std::min(NGrup, MaxGrup));
    im.profes.assign(ListaProf, ListaProf + std::min(NProf, MaxProf));
    im.aulas.assign(ListaAula, ListaAula + std::min(NAula, MaxAula));
    for (int i = 0; i < std::min(NAsig, MaxAsig); ++i)
        im.entradas.push_back(*RegAsig(i));
    im.pools.assign(ListaAsigProf, ListaAsigProf + std::min(NAsigProf, MaxAsigProf));
    im.lineas.assign(ListaAsigDepart, ListaAsigDepart + std::min(NAsigDepart, MaxAsigDepart));
    im.conex.assign(ListaConex, ListaConex + kMaxConex);
    im.matrices.resize(kMaxConex);
    for (int k = 0; k < kMaxConex; ++k)
        im.matrices[std::size_t(k)] = AnexoConex[k].Matriz;
    std::memcpy(im.comentarioDatos.data(), ComentarioDatos, sizeof ComentarioDatos);
    std::memcpy(im.comentarioSolucion.data(), ComentarioSolucion, sizeof ComentarioSolucion);
    for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
        im.sesiones.push_back(*RegSesion(i));
        im.celdas.emplace_back(FilaMatriz(i), ColMatriz(i));
        const std::int16_t g = im.sesiones.back().GrupoPartes;
        if (g >= 0 && g < std::int16_t(IdVacio)) im.mayorGrupoPartes = std::max<int>(im.mayorGrupoPartes, g);
    }
    for (const std::vector<CeldaConexRec> &m : im.matrices)
        for (const CeldaConexRec &c : m)
            if (c.GrupoPartes >= 0 && c.GrupoPartes < std::int16_t(IdVacio))
                im.mayorGrupoPartes = std::max<int>(im.mayorGrupoPartes, c.GrupoPartes);
    for (int i = 0; i < std::min(NTextosLibres, MaxTextosLibres); ++i) {
        im.textos.push_back(*RegTextoLibre(i));
        im.origenTexto.push_back(i);
    }
    for (int i = 0; i < NumComentariosHorarios(); ++i)
        if (ComentariosHorarios[i].Id != IdVacio) im.comentarios.push_back(ComentariosHorarios[i]);
    VaciaModelo();
    return true;
}

// What the stack builder makes of a session of whole hours in half hours:
// each part of one hour two parts of half an hour, parts and offsets counted
// in half hours, the second half an hour after the first. Those of a ring
// stay in its place in the stack, ring by ring and, within a ring, matrix
// column by matrix column (a column's members, then those of the column
// after it, as the builder lays them); the matrices take two columns for
// each of theirs. The two parts of a session of one part take a part group
// of their own, as the builder's do.
void FusionHorarios::EnMediasHoras(Imagen &im)
{
    const int n = int(im.sesiones.size());
    std::vector<SesionRec> sesiones;
    std::vector<std::pair<int, int>> celdas;
    sesiones.reserve(2 * std::size_t(n));
    celdas.reserve(2 * std::size_t(n));
    // Where each half of session i went.
    std::vector<int> mitades[2] = {std::vector<int>(std::size_t(n), -1),
                                   std::vector<int>(std::size_t(n), -1)};
    int grupo = im.mayorGrupoPartes;
    auto nuevoGrupo = [&] { return std::int16_t(grupo < IdVacio - 1 ? ++grupo : IdVacio - 1); };
    auto partes = [](auto &x, int mitad) {
        if (x.Parte < 0 || x.NPartes < 1) return;
        x.Parte = std::int16_t(2 * x.Parte + mitad);
        x.NPartes = std::int16_t(2 * x.NPartes);
    };
    for (int k = 0; k < n;) {
        int miembros = im.sesiones[std::size_t(k)].SigConectada - k + 1;
        if (miembros <= 0 || k + miembros > n) miembros = 1;
        const int primero = int(sesiones.size());
        for (int a = k; a < k + miembros;) {
            int b = a + 1;
            while (b < k + miembros && im.celdas[std::size_t(b)].second == im.celdas[std::size_t(a)].second)
                ++b;
            for (int mitad : {0, 1})
                for (int i = a; i < b; ++i) {
                    SesionRec x = im.sesiones[std::size_t(i)];
                    const bool entrada = Valido(x.Asig);
                    // A part of another length (none in a file of this
                    // version) stays as it is.
                    if (entrada && x.Duracion != 2) {
                        if (mitad == 0) {
                            mitades[0][std::size_t(i)] = int(sesiones.size());
                            sesiones.push_back(x);
                            celdas.push_back(im.celdas[std::size_t(i)]);
                        }
                        continue;
                    }
                    if (entrada) {
                        x.Duracion = 1;
                        if (x.GrupoPartes == std::int16_t(IdVacio))
                            x.GrupoPartes =
                                mitad == 0 ? nuevoGrupo()
                                           : sesiones[std::size_t(mitades[0][std::size_t(i)])].GrupoPartes;
                    }
                    partes(x, mitad);
                    x.Desplaz = std::int16_t(2 * x.Desplaz);
                    if (x.Inicio >= 0) x.Inicio += mitad;
                    mitades[mitad][std::size_t(i)] = int(sesiones.size());
                    sesiones.push_back(x);
                    const auto [fila, col] = im.celdas[std::size_t(i)];
                    celdas.emplace_back(fila, col < 0 ? col : 2 * col + mitad);
                }
            a = b;
        }
        const int fin = int(sesiones.size());
        for (int t = primero; t < fin; ++t)
            sesiones[std::size_t(t)].SigConectada = t == primero ? fin - 1 : t - 1;
        k += miembros;
    }

    // An empty column of a connection list ('.') is a column of its block,
    // an hour in whole hours: two columns of half an hour now, as the
    // matrices take them, so that a rebuilt stack lays the block alike.
    for (AsigRec &e : im.entradas) {
        const std::string lista = Texto(e.SESICON);
        if (lista.find('.') == std::string::npos) continue;
        std::string doble;
        for (char c : lista)
            doble += c == '.' ? std::string("..") : std::string(1, c);
        if (doble.size() < sizeof e.SESICON) plat::CopiaAnsiCampo(e.SESICON, sizeof e.SESICON, doble);
    }

    // A free text of an hour stands on both its halves.
    std::vector<TextoLibreRec> textos;
    std::vector<int> origen;
    textos.reserve(2 * im.textos.size());
    for (std::size_t i = 0; i < im.textos.size(); ++i) {
        const TextoLibreRec &t = im.textos[i];
        textos.push_back(t);
        origen.push_back(im.origenTexto[i]);
        if (t.Celda < 0) continue;
        textos.push_back(t);
        ++textos.back().Celda;
        origen.push_back(im.origenTexto[i]);
    }
    im.origenTexto = std::move(origen);
    im.textos = std::move(textos);

    for (int c = 0; c < kMaxConex; ++c) {
        ConexRec &conex = im.conex[std::size_t(c)];
        std::vector<CeldaConexRec> &vieja = im.matrices[std::size_t(c)];
        if (conex.Filas <= 0 || conex.Columnas <= 0 || vieja.empty()) continue;
        const std::size_t columnas = std::size_t(conex.Columnas);
        std::vector<CeldaConexRec> nueva((std::size_t(conex.Filas) + 1) * 2 * columnas + 1);
        for (CeldaConexRec &x : nueva)
            IniciaCeldaConex(x);
        for (std::size_t r = 0; r <= std::size_t(conex.Filas); ++r)
            for (std::size_t j = 0; j < columnas && r * columnas + j < vieja.size(); ++j) {
                std::int16_t propio = std::int16_t(IdVacio);
                for (int mitad : {0, 1}) {
                    CeldaConexRec x = vieja[r * columnas + j];
                    // The block row carries block numbers: each column's twice.
                    if (r < std::size_t(conex.Filas)) {
                        if (Valido(x.Asig) && x.Duracion == 2) {
                            x.Duracion = 1;
                            partes(x, mitad);
                            const bool deSesion =
                                x.Sesion >= 0 && x.Sesion < n && mitades[mitad][std::size_t(x.Sesion)] >= 0;
                            if (deSesion)
                                x.GrupoPartes =
                                    sesiones[std::size_t(mitades[mitad][std::size_t(x.Sesion)])].GrupoPartes;
                            else if (x.GrupoPartes == std::int16_t(IdVacio))
                                x.GrupoPartes = mitad == 0 ? (propio = nuevoGrupo()) : propio;
                        }
                        x.Desplaz = std::int16_t(2 * x.Desplaz);
                        if (x.Inicio >= 0) x.Inicio += mitad;
                        if (x.Sesion >= 0 && x.Sesion < n) {
                            const int a = mitades[mitad][std::size_t(x.Sesion)];
                            x.Sesion = a >= 0 ? a : mitades[0][std::size_t(x.Sesion)];
                        }
                    }
                    nueva[r * 2 * columnas + 2 * j + std::size_t(mitad)] = x;
                }
            }
        conex.Columnas = std::int32_t(2 * columnas);
        vieja = std::move(nueva);
    }
    im.sesiones = std::move(sesiones);
    im.celdas = std::move(celdas);
    im.mayorGrupoPartes = grupo;
}

int FusionHorarios::Traduce(int n, Tipo t, std::int32_t id) const
{
    if (!Valido(id)) return id; // "none" and "several" mean the same everywhere
    const std::vector<std::int32_t> &m = Mapa[n][t];
    return id < std::int32_t(m.size()) && m[std::size_t(id)] >= 0 ? m[std::size_t(id)] : IdVacio;
}

int FusionHorarios::Desplaza(int n, int slot, int horasArchivo) const
{
    if (slot < 0 || horasArchivo < 1) return -1;
    const int s = n == 0 ? Comienzo1 : Comienzo2;
    const int d = slot / (2 * horasArchivo), p = slot % (2 * horasArchivo) + 2 * (s - 1);
    if (d >= NDias || p < 0 || p >= 2 * NHoras) return -1;
    return d * 2 * NHoras + p;
}

namespace {

// How strict a grid code is, by what it leaves of the cell for the
// resource's sessions (what the generator reads in each code):
//   'z'  absolute prohibition: no session, no place in a room;
//   'x'  prohibition: the cell is not available;
//   'p'  available, but to be avoided;
//   '1' to '9'  a room's sessions at once: the smaller, the stricter;
//   '0'  a room's cell with no limit;
//   'o'  obligatory, then 'a' and 'd' (at the start, at the end of the
//        interval): available, they only draw sessions to the cell, 'o'
//        over the other two as the generator merges them;
//   '.'  free: nothing said, so the other file's code stands.
// A digit stands over a placement code: the capacity is what the room
// states of the cell. Two codes of one rank ('a' and 'd') keep the first.
int Rigor(char c)
{
    switch (c) {
    case 'z':
        return 100;
    case 'x':
        return 90;
    case 'p':
        return 80;
    case 'o':
        return 30;
    case 'a':
    case 'd':
        return 20;
    case '0':
        return 40;
    default:
        return c >= '1' && c <= '9' ? 70 - (c - '1') : 0;
    }
}

// A grid of the file, its week moved to its band of the combined day: into
// every cell, or, for a record both files share, combined with the other
// file's: each cell takes the stricter of the two codes.
void CopiaCuadro(char *destino, const char *origen, int dias, int horas, bool combina,
                 const std::function<int(int)> &desplaza)
{
    for (int d = 0; d < dias; ++d)
        for (int p = 0; p < 2 * horas; ++p) {
            const int de = d * 2 * horas + p;
            const int a = desplaza(de);
            if (de >= kCeldasCuadro || a < 0 || a >= kCeldasCuadro) continue;
            const char o = origen[de];
            char &x = destino[a];
            if (!combina || Rigor(o) > Rigor(x)) x = o;
        }
}

// Whether a preference item is one the generator writes into a grid: a
// grid-code kind on a day, or on every day ('@').
bool SeExpande(const char *item)
{
    return item[1] != 'B' && item[1] != 'I' && item[1] != 'i' && item[0] >= '@' && item[0] <= 'G';
}

// The preference items' half-slot ranges moved with the band; free blocks
// (their numbers are blocks) and the alternation mark have none.
void DesplazaPref(char *pref, int desplazamiento)
{
    if (desplazamiento == 0) return;
    const int tope = '0' + 2 * NHoras;
    for (int i = 0; i < kItemsPref; ++i) {
        char *item = pref + 4 * i;
        if (!item[0] || !item[1] || item[0] == 'T' || item[1] == 'B') continue;
        for (int j : {2, 3})
            if (item[j] >= '0') item[j] = char(std::min(item[j] + desplazamiento, tope));
    }
}

// The items of `origen` (another file's record of the same abbreviation)
// that no grid holds, moved with its band, joined after the items of
// `destino`: counts of days, free blocks, alternative pairs (both ranges
// together) and the alternation mark; one already there is not written
// twice. False when they do not all fit in the ten; those that fit are
// written.
bool UnePref(char *destino, const char *origen, int desplazamiento)
{
    std::vector<std::array<char, 4>> items;
    auto anade = [&](const char *item) {
        std::array<char, 4> x;
        std::memcpy(x.data(), item, 4);
        items.push_back(x);
    };
    for (int i = 0; i < kItemsPref; ++i)
        if (destino[4 * i] && destino[4 * i + 1]) anade(destino + 4 * i);
    char movidas[4 * kItemsPref + 1];
    std::memcpy(movidas, origen, sizeof movidas);
    DesplazaPref(movidas, desplazamiento);
    bool caben = true;
    for (int i = 0; i < kItemsPref; ++i) {
        const char *item = movidas + 4 * i;
        if (!item[0] || !item[1] || SeExpande(item)) continue;
        const bool par = ParAlternativo(movidas, i);
        // An "I" without its "i", or an "i" alone, is no condition.
        if (!par && (item[1] == 'I' || item[1] == 'i')) continue;
        const std::size_t largo = par ? 2 : 1;
        bool esta = false;
        for (std::size_t k = 0; k + largo <= items.size() && !esta; ++k)
            esta = std::memcmp(items[k].data(), item, 4) == 0 &&
                   (!par || std::memcmp(items[k + 1].data(), item + 4, 4) == 0);
        if (!esta) {
            if (items.size() + largo > std::size_t(kItemsPref)) {
                caben = false;
            } else {
                anade(item);
                if (par) anade(item + 4);
            }
        }
        if (par) ++i;
    }
    std::memset(destino, 0, 4 * kItemsPref);
    for (std::size_t k = 0; k < items.size(); ++k)
        std::memcpy(destino + 4 * k, items[k].data(), 4);
    return caben;
}

// Whether an entry of the model from `desde` on draws on the pool of p's
// subject, level and course: teacher "*", the first group of its group
// abbreviation of that level and course.
bool TomaDelPool(const AsigProfRec &p, int desde)
{
    for (int i = desde; i < NAsig; ++i) {
        const AsigRec &e = *RegAsig(i);
        if (EntradaLibre(e) || e.PROF[0] != '*' || Texto(e.ASIG) != Texto(p.ASIG)) continue;
        int g = 0;
        while (g < NGrup && !(ListaGrup[g].ID == g && Texto(ListaGrup[g].ABREV) == Texto(e.GRUP)))
            ++g;
        if (g < NGrup && Texto(ListaGrup[g].NIVEL) == Texto(p.NIVEL) &&
            Texto(ListaGrup[g].CURSO) == Texto(p.CURSO))
            return true;
    }
    return false;
}

// The teachers of pool `otro` joined to `pool`: a teacher of both adds the
// groups, another takes a free column. False, with `pool` unchanged, when
// the columns do not hold them all.
bool UnePool(AsigProfRec &pool, const AsigProfRec &otro)
{
    AsigProfRec unido = pool;
    for (int k = 0; k < 10; ++k) {
        if (otro.PR[k][0] == '\0') continue;
        int c = 0;
        while (c < 10 && Texto(unido.PR[c]) != Texto(otro.PR[k]))
            ++c;
        if (c == 10) {
            c = 0;
            while (c < 10 && (unido.PR[c][0] != '\0' || unido.NGR[c] != 0))
                ++c;
            if (c == 10) return false;
            std::memcpy(unido.PR[c], otro.PR[k], sizeof unido.PR[c]);
            unido.IdPR[c] = otro.IdPR[k];
            unido.NGR[c] = 0;
        }
        const int grupos = std::int8_t(unido.NGR[c]) + std::int8_t(otro.NGR[k]);
        if (grupos > limites::kMaxGruposProfesor) return false;
        unido.NGR[c] = std::uint8_t(std::int8_t(grupos));
    }
    pool = unido;
    return true;
}

bool TienePref(const char *pref)
{
    for (int i = 0; i < kItemsPref; ++i)
        if (pref[4 * i] && pref[4 * i + 1]) return true;
    return false;
}

// The record of `abrev` among the `cuenta` records of `lista` merged so far.
std::int32_t BuscaEn(ProfRec *lista, std::int32_t *cuenta, const char *abrev)
{
    NBuscaAbrev = cuenta;
    return BuscaAbrev(lista, abrev, -1);
}

// The merged teachers of a pool's or a line's ten abbreviations.
void BuscaProfesores(std::int32_t *ids, const char (*pr)[11])
{
    for (int k = 0; k < 10; ++k)
        ids[k] = pr[k][0] ? BuscaEn(ListaProf, &NProf, pr[k]) : IdVacio;
}

} // namespace

void FusionHorarios::Anade(const Imagen &im, int n, int baseSesiones, int baseGrupoPartes)
{
    AnadeNombres(im, n);
    AnadeRecursos(im, n);
    // The pools look at the entries this file brings.
    const int entradasAntes = NAsig;
    AnadeEntradas(im, n);
    AnadePools(im, n, entradasAntes);
    AnadeLineas(im, n);
    UneComentario(ComentarioDatos, im.comentarioDatos, n == 0);
    UneComentario(ComentarioSolucion, im.comentarioSolucion, n == 0);
    AnadeSesiones(im, n, baseSesiones, baseGrupoPartes);
    AnadeTextos(im, n);
    AnadeComentariosHorarios(im, n);
}

int FusionHorarios::Desplazamiento(int n) const
{
    return 2 * ((n == 0 ? Comienzo1 : Comienzo2) - 1);
}

void FusionHorarios::AnadeNombres(const Imagen &im, int n)
{
    // One of the same abbreviation that was there is shared.
    const int nNombres = NNomAsg;
    std::vector<std::int32_t> &nombres = Mapa[n][Nombres];
    nombres.assign(im.nombres.size(), -1);
    for (std::size_t i = 0; i < im.nombres.size(); ++i) {
        const NomAsgRec &r = im.nombres[i];
        if (r.ABREV[0] == '\0') continue;
        int j = 0;
        while (j < nNombres && !(ListaNomAsg[j].ID == j && Texto(ListaNomAsg[j].ABREV) == Texto(r.ABREV)))
            ++j;
        if (j < nNombres) {
            nombres[i] = j;
            continue;
        }
        ListaNomAsg[NNomAsg] = r;
        ListaNomAsg[NNomAsg].ID = NNomAsg;
        nombres[i] = NNomAsg++;
    }
}

void FusionHorarios::AnadeRecursos(const Imagen &im, int n)
{
    AnadeRecursosDe(im, n, Grupos, im.grupos, ListaGrup, NGrup);
    AnadeRecursosDe(im, n, Profesores, im.profes, ListaProf, NProf);
    AnadeRecursosDe(im, n, Aulas, im.aulas, ListaAula, NAula);
}

void FusionHorarios::AnadeRecursosDe(const Imagen &im, int n, Tipo tipo, const std::vector<ProfRec> &origen,
                                     ProfRec *lista, std::int32_t &cuenta)
{
    // Shared by abbreviation as the names; their grids and preference items
    // moved with the band.
    const int desplazamiento = Desplazamiento(n);
    auto desplaza = [&](int slot) { return Desplaza(n, slot, im.horas); };
    const int antes = cuenta;
    const std::size_t k = std::size_t(tipo - Grupos);
    std::vector<std::int32_t> &mapa = Mapa[n][tipo];
    mapa.assign(origen.size(), -1);
    std::vector<std::vector<char>> &prohibidas = Prohibidas[n][k];
    for (std::size_t i = 0; i < origen.size(); ++i) {
        const ProfRec &r = origen[i];
        if (r.ID == IdVacio || r.ABREV[0] == '\0') continue;
        int j = 0;
        while (j < antes && !(lista[j].ID == j && Texto(lista[j].ABREV) == Texto(r.ABREV)))
            ++j;
        if (j < antes) {
            // Shared: the other file's conditions of its band join its
            // own, those on days written into the grid (its items read
            // in its own week), the others among the items.
            CopiaCuadro(lista[j].CUAD, r.CUAD, im.dias, im.horas, true, desplaza);
            CopiaCuadro(lista[j].CUAD, im.condiciones[k][i].data(), im.dias, im.horas, true, desplaza);
            if (!UnePref(lista[j].PREF, r.PREF, desplazamiento))
                CondicionesFuera.push_back({tipo, plat::DesdeAnsiCampo(r.ABREV, sizeof r.ABREV)});
            // A room takes no more pupils than either file lets it: the
            // smaller capacity of the two (0 states none).
            if (tipo == Aulas && r.MAXALUM > 0 && (lista[j].MAXALUM <= 0 || r.MAXALUM < lista[j].MAXALUM))
                lista[j].MAXALUM = r.MAXALUM;
            mapa[i] = j;
        } else {
            ProfRec &nuevo = lista[cuenta];
            nuevo = r;
            nuevo.ID = cuenta;
            nuevo.RefOcupacion = 0;
            std::memset(nuevo.CUAD, '.', sizeof nuevo.CUAD);
            CopiaCuadro(nuevo.CUAD, r.CUAD, im.dias, im.horas, false, desplaza);
            DesplazaPref(nuevo.PREF, desplazamiento);
            mapa[i] = j = cuenta++;
        }
        if (prohibidas.size() <= std::size_t(j)) prohibidas.resize(std::size_t(j) + 1);
        prohibidas[std::size_t(j)].assign(kCeldasCuadro, '.');
        CopiaCuadro(prohibidas[std::size_t(j)].data(), im.prohibidas[k][i].data(), im.dias, im.horas, false,
                    desplaza);
    }
}

void FusionHorarios::AnadeEntradas(const Imagen &im, int n)
{
    // Every entry is appended, its names found again among the merged
    // records: also one of the same subject, group, teacher and room as an
    // entry of the first file, for the second file's sessions are its own
    // and an entry stands for the sessions that point at it.
    const int desplazamiento = Desplazamiento(n);
    auto desplaza = [&](int slot) { return Desplaza(n, slot, im.horas); };
    std::vector<std::int32_t> &entradas = Mapa[n][Entradas];
    entradas.assign(im.entradas.size(), -1);
    for (std::size_t i = 0; i < im.entradas.size(); ++i) {
        AsigRec e = im.entradas[i];
        if (e.ID == IdVacio || e.ASIG[0] == '\0') continue;
        e.IdNomAsg = BuscaNomAsg(e.ASIG, -1);
        e.IdGrup = BuscaEn(ListaGrup, &NGrup, e.GRUP);
        e.IdProf = BuscaEn(ListaProf, &NProf, e.PROF);
        e.IdAula = BuscaEn(ListaAula, &NAula, e.AULA[0]);
        e.IdActiv = BuscaNomAsg(e.ACTIV, -1);
        for (std::int16_t *c : {&e.NCON, &e.NCONFLEX})
            NumeraConexion(*c, n);
        std::memset(e.CUAD, '.', sizeof e.CUAD);
        CopiaCuadro(e.CUAD, im.entradas[i].CUAD, im.dias, im.horas, false, desplaza);
        DesplazaPref(e.PREF, desplazamiento);
        e.ID = NAsig;
        *RegAsig(NAsig) = e;
        entradas[i] = NAsig++;
    }
}

void FusionHorarios::NumeraConexion(std::int16_t &c, int n)
{
    if (c < 1 || c >= kMaxConex) return;
    if (n == 0) {
        Ocupada[std::size_t(c)] = true;
        return;
    }
    std::int32_t &nuevo = Renumerada[std::size_t(c)];
    if (nuevo < 0) {
        if (!Ocupada[std::size_t(c)]) {
            nuevo = c;
            Ocupada[std::size_t(c)] = true;
        } else {
            int d = 1;
            while (d < kMaxConex && Ocupada[std::size_t(d)])
                ++d;
            if (d == kMaxConex) {
                // No number left: the entry leaves the connection.
                c = std::int16_t(IdVacio);
                return;
            }
            Ocupada[std::size_t(d)] = true;
            nuevo = d;
        }
    }
    c = std::int16_t(nuevo);
}

void FusionHorarios::AnadePools(const Imagen &im, int n, int entradasAntes)
{
    // One subject, level and course has one pool, which every entry of both
    // files that draws on it counts against: the first file's stands for
    // both when none of this file's entries draws on it, else it takes this
    // file's teachers and groups too.
    const int nPools = NAsigProf;
    std::vector<std::int32_t> &pools = Mapa[n][Pools];
    pools.assign(im.pools.size(), -1);
    for (std::size_t i = 0; i < im.pools.size(); ++i) {
        AsigProfRec p = im.pools[i];
        if (p.ID == IdVacio || p.ASIG[0] == '\0') continue;
        p.IdNomAsg = BuscaNomAsg(p.ASIG, -1);
        BuscaProfesores(p.IdPR, p.PR);
        int j = 0;
        while (j < nPools &&
               !(ListaAsigProf[j].IdNomAsg == p.IdNomAsg && Texto(ListaAsigProf[j].NIVEL) == Texto(p.NIVEL) &&
                 Texto(ListaAsigProf[j].CURSO) == Texto(p.CURSO)))
            ++j;
        if (j < nPools && (!TomaDelPool(p, entradasAntes) || UnePool(ListaAsigProf[j], p))) {
            pools[i] = j;
            continue;
        }
        p.ID = NAsigProf;
        std::fill(std::begin(p.NGRSolucion), std::end(p.NGRSolucion), std::uint8_t(0));
        ListaAsigProf[NAsigProf] = p;
        pools[i] = NAsigProf++;
    }
}

void FusionHorarios::AnadeLineas(const Imagen &im, int n)
{
    // In overlapping bands a line of the same subject, level and course as
    // one of the first file stands for both, and the second's is named.
    const bool solapadas = n == 1 && Solapadas();
    const int nLineas = NAsigDepart;
    for (const AsigDepartRec &origen : im.lineas) {
        AsigDepartRec d = origen;
        if (d.ID == IdVacio || d.ASIG[0] == '\0') continue;
        d.IdNomAsg = BuscaNomAsg(d.ASIG, -1);
        BuscaProfesores(d.IdPR, d.PR);
        bool repetida = false;
        if (solapadas)
            for (int j = 0; j < nLineas && !repetida; ++j)
                repetida = ListaAsigDepart[j].IdNomAsg == d.IdNomAsg &&
                           Texto(ListaAsigDepart[j].NIVEL) == Texto(d.NIVEL) &&
                           Texto(ListaAsigDepart[j].CURSO) == Texto(d.CURSO);
        if (repetida) {
            QStringList clave;
            for (const QString &x :
                 {plat::DesdeAnsiCampo(d.ASIG, sizeof d.ASIG), plat::DesdeAnsiCampo(d.NIVEL, sizeof d.NIVEL),
                  plat::DesdeAnsiCampo(d.CURSO, sizeof d.CURSO)})
                if (!x.trimmed().isEmpty()) clave << x.trimmed();
            LineasFuera.push_back(clave.join(QLatin1Char(' ')));
            continue;
        }
        d.ID = NAsigDepart;
        ListaAsigDepart[NAsigDepart] = d;
        if (std::size_t(NAsigDepart) < LineasAsigDepart.size())
            LineasAsigDepart[std::size_t(NAsigDepart)] = NAsigDepart + 1;
        ++NAsigDepart;
    }
}

void FusionHorarios::AnadeSesiones(const Imagen &im, int n, int baseSesiones, int baseGrupoPartes)
{
    // After the first file's: their rings, references, starts and
    // connection numbers translated.
    for (std::size_t i = 0; i < im.sesiones.size(); ++i) {
        SesionRec s = im.sesiones[i];
        const bool colocada = s.Inicio >= 0;
        // Its place in the combined day, -1 past its end; whether the ring
        // is laid there is told when every ring is laid (ColocaAnillos).
        if (colocada) s.Inicio = Desplaza(n, s.Inicio, im.horas);
        ColocadaEnArchivo[std::size_t(baseSesiones) + i] = colocada;
        if (n == 1)
            for (std::int16_t *c : {&s.NCon, &s.NConFlex})
                if (*c >= 1 && *c < kMaxConex && Renumerada[std::size_t(*c)] > 0)
                    *c = std::int16_t(Renumerada[std::size_t(*c)]);
        if (s.SigConectada >= 0) s.SigConectada += baseSesiones;
        if (s.GrupoPartes >= 0 && s.GrupoPartes < std::int16_t(IdVacio))
            s.GrupoPartes = std::int16_t(std::min<int>(s.GrupoPartes + baseGrupoPartes, IdVacio - 1));
        const bool conEntrada = Valido(s.Asig);
        s.Asig = Traduce(n, Entradas, s.Asig);
        if (conEntrada && s.Asig == IdVacio) {
            // Its entry was left out (it named no subject): the session
            // stays as an empty member of its ring, placed nowhere.
            s.Inicio = -1;
            ColocadaEnArchivo[std::size_t(baseSesiones) + i] = false;
            s.NomAsg = s.Grup = s.Prof = s.ProfElegido = s.ProfElegidoGuardado = s.Aula = s.AulaElegida =
                s.AulaGuardada = s.GrupReasig = s.ProfReasig = s.AulaReasig = s.FilaAsigProf = IdVacio;
            s.Flags = 0;
        } else {
            s.NomAsg = Traduce(n, Nombres, s.NomAsg);
            for (std::int32_t *g : {&s.Grup, &s.GrupReasig})
                *g = Traduce(n, Grupos, *g);
            for (std::int32_t *p : {&s.Prof, &s.ProfElegido, &s.ProfElegidoGuardado, &s.ProfReasig})
                *p = Traduce(n, Profesores, *p);
            for (std::int32_t *a : {&s.Aula, &s.AulaElegida, &s.AulaGuardada, &s.AulaReasig})
                *a = Traduce(n, Aulas, *a);
            s.FilaAsigProf = Traduce(n, Pools, s.FilaAsigProf);
        }
        if (s.Duracion == 1) MediasHoras = 1;
        *RegSesion(baseSesiones + int(i)) = s;
        FijaCeldaMatriz(baseSesiones + int(i), im.celdas[i].first, im.celdas[i].second);
    }
}

void FusionHorarios::AnadeTextos(const Imagen &im, int n)
{
    // Where both files put a text in one cell of a timetable (which shows
    // one), the first file's stands.
    const int nTextos = NTextosLibres;
    std::set<int> fuera;
    for (std::size_t k = 0; k < im.textos.size(); ++k) {
        TextoLibreRec t = im.textos[k];
        if (NTextosLibres >= MaxTextosLibres) break;
        t.Prof = Traduce(n, Profesores, t.Prof);
        t.Grup = Traduce(n, Grupos, t.Grup);
        t.Aula = Traduce(n, Aulas, t.Aula);
        if (t.Celda >= 0) {
            t.Celda = std::int16_t(Desplaza(n, t.Celda, im.horas));
            if (t.Celda < 0) fuera.insert(im.origenTexto[k]);
        }
        bool tapada = false;
        for (int i = 0; i < nTextos && t.Celda >= 0; ++i) {
            const TextoLibreRec &o = *RegTextoLibre(i);
            if (o.Celda != t.Celda) continue;
            for (auto r : {&TextoLibreRec::Prof, &TextoLibreRec::Grup, &TextoLibreRec::Aula})
                if (Valido(t.*r) && o.*r == t.*r) {
                    t.*r = IdVacio;
                    tapada = true;
                }
        }
        if (!Valido(t.Prof) && !Valido(t.Grup) && !Valido(t.Aula)) {
            if (tapada) continue;
            t.Celda = -1;
        }
        *RegTextoLibre(NTextosLibres++) = t;
    }
    TextosFuera += int(fuera.size());
}

void FusionHorarios::AnadeComentariosHorarios(const Imagen &im, int n)
{
    // Where both files comment one timetable, the first file's stands.
    for (ComentarioHorarioRec c : im.comentarios) {
        const Tipo tipo = c.Tipo == 'P' ? Profesores : c.Tipo == 'G' ? Grupos : Aulas;
        if (c.Tipo != 'P' && c.Tipo != 'G' && c.Tipo != 'A') continue;
        c.Id = Traduce(n, tipo, c.Id);
        if (!Valido(c.Id)) continue;
        int libre = -1;
        bool hay = false;
        for (int i = 0; i < NumComentariosHorarios() && !hay; ++i) {
            const ComentarioHorarioRec &x = ComentariosHorarios[i];
            if (x.Id == IdVacio) {
                if (libre < 0) libre = i;
            } else {
                hay = x.Tipo == c.Tipo && x.Id == c.Id;
            }
        }
        if (!hay && libre >= 0) ComentariosHorarios[libre] = c;
    }
}

void FusionHorarios::Matrices(const Imagen &im, int n, int baseSesiones, int baseGrupoPartes)
{
    const int columnas = ColumnasConex();
    if (columnas <= 0) return;
    for (int k = 1; k < kMaxConex; ++k) {
        const ConexRec &c = im.conex[std::size_t(k)];
        const std::vector<CeldaConexRec> &vieja = im.matrices[std::size_t(k)];
        if (c.Filas <= 0 || c.Columnas <= 0 || vieja.empty()) continue;
        const int t = n == 0 ? k : Renumerada[std::size_t(k)];
        if (t < 1 || t >= kMaxConex) continue;
        std::vector<CeldaConexRec> nueva(std::size_t(c.Filas + 1) * std::size_t(columnas) + 1);
        for (CeldaConexRec &x : nueva)
            IniciaCeldaConex(x);
        for (int r = 0; r <= c.Filas; ++r)
            for (int col = 0; col < std::min(c.Columnas, columnas); ++col) {
                const std::size_t de = std::size_t(r) * std::size_t(c.Columnas) + std::size_t(col);
                if (de >= vieja.size()) break;
                CeldaConexRec x = vieja[de];
                if (x.Asig != IdVacio) {
                    x.Asig = Traduce(n, Entradas, x.Asig);
                    if (x.Asig == IdVacio) IniciaCeldaConex(x);
                }
                if (n == 1 && x.NCon >= 1 && x.NCon < kMaxConex && Renumerada[std::size_t(x.NCon)] > 0)
                    x.NCon = std::int16_t(Renumerada[std::size_t(x.NCon)]);
                if (x.Inicio >= 0) x.Inicio = Desplaza(n, x.Inicio, im.horas);
                if (x.Sesion >= 0) x.Sesion += baseSesiones;
                if (x.GrupoPartes >= 0 && x.GrupoPartes < std::int16_t(IdVacio))
                    x.GrupoPartes = std::int16_t(std::min<int>(x.GrupoPartes + baseGrupoPartes, IdVacio - 1));
                nueva[std::size_t(r) * std::size_t(columnas) + std::size_t(col)] = x;
            }
        ConexRec &destino = ListaConex[t];
        destino = c;
        destino.RefAsigs = destino.RefMatriz = 0;
        destino.Columnas = columnas;
        AnexoConex[t].Matriz = std::move(nueva);
    }
}

void FusionHorarios::ColocaAnillos()
{
    const int n = UltimaSesion + 1;
    const int dia = CeldasDia(), u = UnidadHora();
    const CortesDia cortes;
    // The cells each group, teacher and room forbids in the merged data set,
    // its grid with its preference items applied as the generator applies
    // them.
    std::vector<std::vector<char>> efectivas[3];
    const ProfRec *const listas[3] = {ListaGrup, ListaProf, ListaAula};
    const int cuentas[3] = {NGrup, NProf, NAula};
    for (int k = 0; k < 3; ++k) {
        const ProfRec *lista = listas[k];
        efectivas[k].resize(std::size_t(std::max(cuentas[k], 0)));
        for (int i = 0; i < cuentas[k]; ++i) {
            std::vector<char> &e = efectivas[k][std::size_t(i)];
            e.assign(lista[i].CUAD, lista[i].CUAD + kCeldasCuadro);
            AplicaPref(e.data(), lista[i].PREF, kModoRestricciones);
        }
    }
    // Whether cell c is closed to a ring of file f on resource r of kind k.
    auto cerradaA = [&](int f, int k, int r, int c) {
        if (r < 0 || std::size_t(r) >= efectivas[k].size() || c < 0 || c >= kCeldasCuadro) return false;
        const char e = efectivas[k][std::size_t(r)][std::size_t(c)];
        if (e == 'z') return true;
        if (e < 'x') return false;
        const std::vector<std::vector<char>> &propias = Prohibidas[f][k];
        return std::size_t(r) >= propias.size() || propias[std::size_t(r)].empty() ||
               propias[std::size_t(r)][std::size_t(c)] < 'x';
    };
    plat::Prog().Medidor(0);
    int medido = 0;
    std::vector<bool> visto(std::size_t(std::max(n, 0)), false);
    for (int t = 0; t < n; ++t) {
        if (visto[std::size_t(t)]) continue;
        // The ring's members with an entry, and whether its file had it placed.
        std::vector<int> miembros;
        bool enArchivo = false;
        int inicio = -1;
        RecorreAnillo(t, [&](int i, SesionRec &m) {
            visto[std::size_t(i)] = true;
            // Placeholders of a connection's matrix stand nowhere.
            if (m.Asig < 0 || m.Asig >= MaxAsig) {
                m.Inicio = -1;
                return true;
            }
            miembros.push_back(i);
            enArchivo = enArchivo || ColocadaEnArchivo[std::size_t(i)];
            if (inicio < 0 && m.Inicio >= 0) inicio = InicioAnillo(m);
            return true;
        });
        const int porcentaje = int(std::int64_t(t) * 100 / std::max(n, 1));
        if (porcentaje % 2 == 0 && porcentaje != medido) {
            medido = porcentaje;
            plat::Prog().Medidor(porcentaje);
        }
        auto quita = [&](int &cuenta) {
            for (int i : miembros) {
                Pila[i].Inicio = -1;
                Pila[i].Flags = 0;
                cuenta += ColocadaEnArchivo[std::size_t(i)];
            }
        };
        int ninguna = 0;
        if (!enArchivo) {
            quita(ninguna);
            continue;
        }
        // The whole ring in the combined day, every member on the day of
        // its start: a member that fell past hour 20, or that would run past
        // its day, takes the ring out with it.
        bool cabe = inicio >= 0 && dia > 0;
        for (int i : miembros) {
            if (!cabe) break;
            const SesionRec &m = Pila[i];
            const int a = InicioMiembro(m, inicio);
            cabe = !(ColocadaEnArchivo[std::size_t(i)] && m.Inicio < 0) && a >= 0 && a < CeldasUsadas() &&
                   a / dia == inicio / dia && a % dia + std::max<int>(m.Duracion, 1) <= dia;
        }
        if (!cabe) {
            quita(FueraDelDia);
            continue;
        }
        // Nor across a break of the combined day (the other file's breaks
        // among them), nor on a cell closed to one of its resources in the
        // merged data set (a teacher or group of both files is closed where
        // either file closed it, by its grid or by a condition).
        const int archivo = miembros.front() < Base2 ? 0 : 1;
        bool cruza = false, cerrada = false;
        for (int i : miembros) {
            const SesionRec &m = Pila[i];
            const int a = InicioMiembro(m, inicio);
            const int L = m.Duracion > u ? m.Duracion : (m.NPartes - m.Parte) * u;
            cruza = cruza || cortes.Cruza(a % dia, L);
            const int recursos[3] = {GrupSesion(m), ProfSesion(m), AulaSesion(m)};
            for (int k = 0; k < 3; ++k)
                for (int c = a; c < a + m.Duracion && !cerrada; ++c)
                    cerrada = cerradaA(archivo, k, recursos[k], c);
        }
        if (cruza) {
            quita(CruzanCorte);
            continue;
        }
        if (cerrada) {
            quita(Cerradas);
            continue;
        }
        // Laid as a whole, or not at all when a member meets a session of a
        // ring laid before (a group, a teacher or a room without a free
        // layer): the first file's rings come first.
        for (int i : miembros)
            Pila[i].Inicio = -1;
        if (!PonSesion(miembros.front(), inicio)) {
            quita(Coinciden);
            continue;
        }
        for (int i : miembros)
            HeredaAsigProf(i);
    }
}

int FusionHorarios::Funde(const QString &ruta1, const QString &ruta2)
{
    plat::CursorOcupado cursor;
    FueraDelDia = CruzanCorte = Cerradas = Coinciden = 0;
    SinHorario2 = false;
    CortesFuera.clear();
    TextosFuera = 0;
    LineasFuera.clear();
    CondicionesFuera.clear();
    for (auto &porArchivo : Prohibidas)
        for (std::vector<std::vector<char>> &p : porArchivo)
            p.clear();
    for (auto &porArchivo : Mapa)
        for (std::vector<std::int32_t> &m : porArchivo)
            m.clear();
    std::fill(Ocupada.begin(), Ocupada.end(), false);
    std::fill(Renumerada.begin(), Renumerada.end(), -1);

    // Both files are read before the model takes anything: one that fails
    // leaves no half-merged data set.
    Imagen im[2];
    const bool leido1 = Lee(ruta1, im[0], 0);
    const bool leido2 = Lee(ruta2, im[1], 1);
    VaciaModelo();
    for (std::int32_t &e : Edicion)
        e = -1;
    if (!leido1 || !leido2) return 0;
    SinHorario2 = im[1].sinHorario;
    // Half hours when either file counts in them: a file of whole hours
    // then takes the shape of half hours.
    const bool medias = im[0].medias || im[1].medias;
    for (Imagen &i : im)
        if (medias && !i.medias) EnMediasHoras(i);
    auto suma = [&](auto miembro) { return (im[0].*miembro).size() + (im[1].*miembro).size(); };
    if (suma(&Imagen::nombres) > std::size_t(MaxNomAsg) || suma(&Imagen::grupos) > std::size_t(MaxGrup) ||
        suma(&Imagen::profes) > std::size_t(MaxProf) || suma(&Imagen::aulas) > std::size_t(MaxAula) ||
        suma(&Imagen::entradas) > std::size_t(MaxAsig) || suma(&Imagen::pools) > std::size_t(MaxAsigProf) ||
        suma(&Imagen::lineas) > std::size_t(MaxAsigDepart) ||
        suma(&Imagen::sesiones) > std::size_t(MaxSesiones) ||
        suma(&Imagen::textos) > std::size_t(MaxTextosLibres)) {
        Error(Mensaje(txt::Otros::SArchivNoCabe));
        return 0;
    }
    plat::Prog().Estado(Mensaje(txt::Otros::STrabajando) + QStringLiteral(": ") + ruta2);

    // The week and the options of both files, from neither's before.
    NHoras = std::clamp(FinalComb, 1, 20);
    NDias = std::clamp(std::max(im[0].dias, im[1].dias), 1, 7);
    MaxHoras = std::max(im[0].maxHoras, im[1].maxHoras);
    MinHoras = std::min(im[0].minHoras, im[1].minHoras);
    MediasHoras = medias;
    SesionesEnMitad = im[0].mitad || im[1].mitad;
    PrGrAs = im[0].prGrAs || im[1].prGrAs;
    ProfIndet = im[0].profIndet || im[1].profIndet;
    AulaIndet = im[0].aulaIndet || im[1].aulaIndet;
    ConexFlex = im[0].conexFlex || im[1].conexFlex;
    MacrosPref = im[0].macros || im[1].macros;
    NoNuevosNombres = im[1].noNuevos;
    // The breaks of both bands, in order, each once: at most six.
    std::vector<int> cortes;
    for (int n = 0; n < 2; ++n)
        for (int c : im[n].cortes) {
            const int h = c + (n == 0 ? Comienzo1 : Comienzo2) - 1;
            if (c > 0 && h < NHoras) cortes.push_back(h);
        }
    std::sort(cortes.begin(), cortes.end());
    cortes.erase(std::unique(cortes.begin(), cortes.end()), cortes.end());
    if (cortes.size() > 6) CortesFuera.assign(cortes.begin() + 6, cortes.end());
    cortes.resize(6, 0);
    Corte1 = cortes[0];
    Corte2 = cortes[1];
    Corte3 = cortes[2];
    Corte4 = cortes[3];
    Corte5 = cortes[4];
    Corte6 = cortes[5];
    CalculaBloques();
    LineasAsigDepart.assign(std::size_t(MaxAsigDepart), 0);

    const int base2 = int(im[0].sesiones.size());
    Base2 = base2;
    const int grupoPartes2 = im[0].mayorGrupoPartes + 1;
    ColocadaEnArchivo.assign(im[0].sesiones.size() + im[1].sesiones.size(), false);
    Anade(im[0], 0, 0, 0);
    Anade(im[1], 1, base2, grupoPartes2);
    UltimaSesion = std::max(0, int(im[0].sesiones.size() + im[1].sesiones.size()) - 1);

    // What the merged entries use.
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec &a = *RegAsig(i);
        if (EntradaLibre(a)) continue;
        if (a.IdAula == IdVarios) AulaIndet = 1;
        if (a.IdProf == IdVarios) ProfIndet = 1;
        if (a.NCONFLEX >= 1 && a.NCONFLEX < kMaxConex) ConexFlex = 1;
    }
    if (UsaMediasHoras()) MediasHoras = 1;
    for (const ProfRec *lista : {ListaProf, ListaGrup, ListaAula}) {
        const int cuenta = lista == ListaProf ? NProf : lista == ListaGrup ? NGrup : NAula;
        for (int i = 0; i < cuenta; ++i)
            if (lista[i].ID == i && TienePref(lista[i].PREF)) MacrosPref = 1;
    }
    Matrices(im[0], 0, 0, 0);
    Matrices(im[1], 1, base2, grupoPartes2);

    // The departments of the teachers and the lines of the placed free
    // texts join their working tables.
    TablasLeidas tablas;
    for (int i = 0; i < NProf; ++i) {
        const QString d = plat::DesdeAnsiCampo(ListaProf[i].DEPART, sizeof ListaProf[i].DEPART).trimmed();
        if (ListaProf[i].ID == i && !d.isEmpty() && !tablas.departamentos.contains(d))
            tablas.departamentos << d;
    }
    for (int i = 0; i < NTextosLibres; ++i) {
        const TextoLibreRec &t = *RegTextoLibre(i);
        if (t.Celda < 0) continue;
        for (const auto &linea : t.Lineas) {
            const QString x = plat::DesdeAnsiCampo(linea, sizeof linea).trimmed();
            if (!x.isEmpty() && !tablas.textosCelda.contains(x)) tablas.textosCelda << x;
        }
    }
    LlenaTablasLeidas(tablas);

    ClavesPendientes = 1;
    AsignaClav();
    ColocaAnillos();
    plat::Prog().Medidor(0);
    plat::Prog().Estado(QString());
    DatosCargados = 1;
    HaySolucion = 1;
    SolucionModificada = 1;
    DatosModificados = 1;
    ClavesPendientes = 1;
    Regenerado = 0;
    return 1;
}
