#pragma once
// The configuration file: what is not part of the data but of how the
// program shows and prints it. One format, two files: mode 1 is the
// program's own "DARTOMEL.CFG" in the program folder (it also keeps the last
// folder, the language, the recent files and the display of the teachers',
// groups' and rooms' tables), mode 2 the data set's own
// ".CFG" beside its data file.
//
// The layouts of the six timetable views are stored raw with their fonts;
// the fonts live beside the records (ConfCelda::Fuentes), never as
// references inside them.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#pragma pack(push, 1)

// A font as the files store it, 64 bytes.
struct FuenteRec
{
    std::int32_t Color; // Windows colour value; 0 with no face: no font stored
    char Nombre[52];    // face name
    std::int32_t Tamano; // points
    std::uint8_t Estilo; // kNegrita | kCursiva | kSubrayada | kTachada
    char Libre61[3];
};

// The texts of one half-hour period of the day, 47 bytes. The length bytes
// equal the lengths of the texts after them.
struct HoraRec
{
    char Numero[4];   // number label
    char TEXTOHOR[21];
    std::uint8_t LargoDesde;
    char HORADESDE[10]; // hh:mm
    std::uint8_t LargoMinutos;
    char MINUTOS[10]; // length in minutes
};

// The cell and print layout of one timetable view, 704 bytes.
struct ConfCeldaRec
{
    std::int32_t NLineas;       // lines per cell (SpinNLin)
    std::int32_t AltoCelda;     // cell panel
    std::int32_t AnchoCelda;
    std::int32_t AltoCabecera;  // page-header panel
    std::int32_t AnchoCabecera;
    char CodCelda[10][5];       // cell element codes, "." none
    char CodCabecera[10][5];    // page-header element codes, "." none
    std::int32_t RectCelda[10][4];    // left, top, right, bottom
    std::int32_t RectCabecera[10][4];
    std::int32_t HoraDesde; // first hour shown (SpinDesde)
    std::int32_t HoraHasta; // last hour shown (SpinHasta)
    std::uint8_t Lineas;          // CBLineas
    std::uint8_t Borrador;        // CBBorrador
    std::uint8_t Color;           // CBColor
    std::uint8_t ListaProf;       // CBListaProf
    std::uint8_t Comentarios;     // CBComentarios
    std::uint8_t UnoSolo;         // CBUnoSolo
    std::uint8_t AjustarCeldas;   // CBAjustarCeldas
    std::uint8_t AcumularGrupos;  // CBAcumularGrupos
    std::uint8_t RepEnCadaCelda;  // CBRepEnCadaCelda
    std::uint8_t OcultarColumnaHoras; // CBOcultarColumnaHoras
    char Libre458[2];
    std::int32_t CursorMitadInferior; // 1: the pointer is in the lower half of the cell
    std::int32_t Papel;               // index into the paper table of the print dialog
    std::int32_t Orientacion;         // 0 portrait, 1 landscape
    float AnchoPapel;                 // mm
    float AltoPapel;
    std::int32_t Columnas;
    float MargenSup, MargenIzq, MargenInf, MargenDer; // mm
    char Libre500[80];
    std::int32_t RefTabla;    // written as 0; the view's table is ConfCelda::Tipo
    std::int32_t CursorRecurso;
    std::int32_t CursorDia;
    std::int32_t CursorMitad;
    std::int32_t CursorSesion; // -1 none
    std::int32_t RefFuentes[26]; // written as 0; the fonts are ConfCelda::Fuentes
};

#pragma pack(pop)

static_assert(sizeof(FuenteRec) == 64);
static_assert(offsetof(FuenteRec, Nombre) == 4 && offsetof(FuenteRec, Tamano) == 56);
static_assert(offsetof(FuenteRec, Estilo) == 60);
static_assert(sizeof(HoraRec) == 47);
static_assert(offsetof(HoraRec, TEXTOHOR) == 4 && offsetof(HoraRec, LargoDesde) == 25);
static_assert(offsetof(HoraRec, HORADESDE) == 26 && offsetof(HoraRec, LargoMinutos) == 36);
static_assert(offsetof(HoraRec, MINUTOS) == 37);
static_assert(sizeof(ConfCeldaRec) == 704);
static_assert(offsetof(ConfCeldaRec, CodCelda) == 20 && offsetof(ConfCeldaRec, CodCabecera) == 70);
static_assert(offsetof(ConfCeldaRec, RectCelda) == 120 && offsetof(ConfCeldaRec, RectCabecera) == 280);
static_assert(offsetof(ConfCeldaRec, HoraDesde) == 440 && offsetof(ConfCeldaRec, Lineas) == 448);
static_assert(offsetof(ConfCeldaRec, OcultarColumnaHoras) == 457);
static_assert(offsetof(ConfCeldaRec, CursorMitadInferior) == 460 && offsetof(ConfCeldaRec, Papel) == 464);
static_assert(offsetof(ConfCeldaRec, AnchoPapel) == 472 && offsetof(ConfCeldaRec, Columnas) == 480);
static_assert(offsetof(ConfCeldaRec, MargenSup) == 484 && offsetof(ConfCeldaRec, MargenDer) == 496);
static_assert(offsetof(ConfCeldaRec, RefTabla) == 580 && offsetof(ConfCeldaRec, CursorRecurso) == 584);
static_assert(offsetof(ConfCeldaRec, CursorSesion) == 596 && offsetof(ConfCeldaRec, RefFuentes) == 600);
static_assert(std::is_trivially_copyable_v<ConfCeldaRec> && std::is_trivially_copyable_v<FuenteRec>);

inline constexpr std::uint8_t kNegrita = 1, kCursiva = 2, kSubrayada = 4, kTachada = 8;
// The colour of a font that has none of its own: the system's window-text
// colour (above 16777214, so no colour value of the palette).
inline constexpr std::int32_t kColorTextoVentana = std::int32_t(0x80000008u);

// The font slots of a layout: 0 to 9 the cell elements, 11 to 20 the
// page-header elements, 22 other texts, 23 the first row, 24 the first
// column, 25 listings; 10 and 21 hold none.
inline constexpr int kFuentesConfCelda = 26;

// The cell part of a layout that a default model lays out: lines, line
// size, element codes, rectangles and fonts.
struct GeometriaCelda
{
    std::int32_t NLineas = 0, AltoCelda = 0, AnchoCelda = 0;
    char Cod[10][5] = {};
    std::int32_t Rect[10][4] = {};
    FuenteRec Fuentes[10] = {};
};

// A layout with its fonts, and the kind of resources its view shows.
struct ConfCelda
{
    ConfCeldaRec Rec;
    FuenteRec Fuentes[kFuentesConfCelda];
    char Tipo;       // 'G' groups, 'P' teachers, 'A' rooms
    bool Individual; // the view of one resource, not of all
    // The default model that laid the cell part out (1 small, 2 large; 0
    // none: a layout the user set), and the cell part it gave. While the
    // cell part stands as given, the model is fitted to the data set (its
    // elements as wide as the names they show, its lines as many as a cell
    // holds); a layout the user set is kept as it is. The files keep which
    // of the two a layout is in the record's unused bytes; a layout of a
    // file that does not say is a model's when it has a model's shape.
    int Modelo = 0;
    GeometriaCelda Dada{};
};

// The six views: one group, all groups, one teacher, all teachers, one room,
// all rooms.
extern ConfCelda ConfCeldaGrupo, ConfCeldaGrupos, ConfCeldaProfe, ConfCeldaProfes, ConfCeldaAula,
    ConfCeldaAulas;

// The font every slot starts with, and the one the layout defaults use.
FuenteRec FuentePorDefecto();
FuenteRec FuenteArial10();

// Fills a layout with its defaults: part 0 everything, 1 the cell part, 2
// the page part. Uses NHoras for the last hour shown.
void ConfCeldaPorDefecto(ConfCelda &c, int parte);

// Lays the cell part of a layout out by default model `modelo` (1 the
// small one, 2 the large one) for its view: two lines of 24 pixels, the
// subject, teacher and group elements the view shows (a group's own view
// leaves the group out, a teacher's the teacher) side by side, Arial 10.
// The layout is marked as laid out by the model (ConfCelda::Modelo).
// `minimos`: the widths in pixels the elements need at least, and the
// lines a cell needs (2 at least).
struct AnchosModelo
{
    int Asig = 0, Prof = 0, Grup = 0, Lineas = 2;
};
// The most lines a default model gives a cell: a fuller cell on screen says
// how many more it holds, and the prints give its row the lines it needs.
inline constexpr int kMaxLineasModelo = 4;
void ModeloCelda(ConfCelda &c, int modelo, const AnchosModelo &minimos = {});
// The cell part as it stands now.
GeometriaCelda GeometriaDe(const ConfCelda &c);
bool MismaGeometria(const GeometriaCelda &a, const GeometriaCelda &b);
// Whether the layout's cell part still stands as its default model left it
// (see ConfCelda::Modelo).
bool EsModeloCelda(const ConfCelda &c);
// Whether a layout stands otherwise than it did: its record, its fonts or
// whether it follows a default model (what its configuration file keeps).
bool ConfCeldaCambiada(const ConfCelda &antes, const ConfCelda &ahora);

// The six layouts whose hours covered every hour of a day of `horasAntes`
// hours show every hour of the day now (NHoras): a range left at its full
// extent follows the days' hours; one the user narrowed stays.
void HorasVistasCubren(int horasAntes);

// Settings of the configuration file besides the layouts.
extern char TituloHorario[21], TituloProfesor[21], TituloGrupo[21], TituloAula[21];
extern HoraRec TextosHoras[40];          // one per half-hour period of the day
extern char EtiquetasCelda[7][40][21];   // cell labels, day by day, half-slot by half-slot
extern FuenteRec FuenteRejillaConf;      // the grid font (the window keeps it as a QFont)
extern std::int32_t AnchoPanelInfo;      // width of the side panel
extern std::int32_t AltoPanelSol;        // height of the solution panel
extern std::int32_t AltoPanelSolGuardado; // the height it gets back when the errors pane closes
extern std::int32_t PosSplitNomAsgPl, PosSplitCursosPl; // splitters of the template editor
// Weights of the current generation configuration.
extern std::int32_t PesoHuecos, PesoProhib, PesoPrefer, PesoPonder, PesoAlter;
// A weight read from a file or a table, held to what the configuration file
// stores: 0 to 32767.
std::int32_t PesoValido(long long peso);
// The weights the user chose for the generation, in the order huecos,
// prohibiciones, preferencias, ponderación, alternancia: in force, and a
// change kept with the data set's configuration (CambiaAjusteDatos).
struct PesosGen
{
    std::int32_t Huecos, Prohib, Prefer, Ponder, Alter;
};
void FijaPesos(const PesosGen &p);
// The recent data files, slot 4 the newest; slot 5 is never shown.
extern QString ArchivosRecientes[6];
// The longest path the configuration file keeps among them, in bytes.
inline constexpr int kLargoReciente = 259;
// Whether the configuration file keeps `ruta` among the recent files as it
// is: in Windows-1252, and no longer than kLargoReciente.
bool RecienteGuardable(const QString &ruta);

// Settings kept in the data set's configuration file were accepted since
// that file was last written by a save of the data set (the texts of the
// printed timetables, the print options of a view, a cell layout its file
// could not take at once): leaving the data set asks first, as a change of
// its data does, so that what a dialog accepted is saved or dropped
// knowingly.
extern std::uint8_t ConfigModificada;

// The user changed a setting the data set's configuration file keeps and
// that is not written at once: with a data set open, leaving it asks first
// and its next save writes the setting (ConfigModificada). Every window that
// changes such a setting goes through here.
void MarcaConfigModificada();
// A setting of the data set's configuration given a value by the user:
// marked as above only when the value differs from the one in force, so a
// choice left as it stood asks nothing.
template <class T> void CambiaAjusteDatos(T &ajuste, const T &valor)
{
    if (ajuste == valor) return;
    ajuste = valor;
    MarcaConfigModificada();
}
// The same for the grid font, whose record has no comparison of its own.
void CambiaAjusteDatos(FuenteRec &ajuste, const FuenteRec &valor);

// The configuration file of a mode: the program's own, or the data set's
// (beside ArchivoDatos; empty when no data file is named).
QString ArchivoConfig(int modo);

// The mode-1 defaults of everything the file holds.
void ConfigPorDefecto();

// Reads the configuration file of `modo` (mode 1 sets the defaults first;
// mode 2 also splits ArchivoDatos into its parts). A missing file, or one
// whose first nine bytes are not the signature, is left alone and nothing is
// read; a short file gives the values it holds whole. True when a file was
// read.
bool LeeConfig(int modo);
// The same from the bytes of a configuration file (nothing is set to its
// defaults first). Every value is checked before it is taken: a text ends
// within its field, a number outside its range is clamped into it, or keeps
// what it held where no value of the range can stand for it.
bool LeeDatosConfig(const QByteArray &datos, int modo);

// The settings of a configuration file that one act writes. An act writes
// only its own: the rest of the file is written as it stands on disk (as
// the data set's settings stood when its file was last read or saved,
// where no file holds them yet), so that what waits for the data set's
// save never reaches a file before the user says so.
class ParteConfig
{
public:
    // Nothing.
    ParteConfig() = default;
    // Every setting in force: the data set saved to its own file.
    static ParteConfig Todo();
    // The autosave copy's name and interval ("Copia de seguridad").
    static ParteConfig Respaldo();
    // What the cell layout editor sets in a view's layout: the elements of
    // a cell with their fonts, the lines and their size, the hours shown,
    // the colour and the cell options. The page header, the print options
    // and the paper of the same layout are the print dialog's.
    static ParteConfig Celda(const ConfCelda &vista);
    // A printed timetable's title: 0 the timetable's, 1 the teacher's, 2
    // the group's, 3 the room's.
    static ParteConfig Titulo(int i);
    // The day names.
    static ParteConfig Dias();
    // The language (the program's file keeps it).
    static ParteConfig Idioma();
    // What the program keeps of its own as it closes: the last folder, the
    // language, the recent files, the display of the tables, the panel
    // sizes and the template window's splitters, the backup settings; the other settings in
    // force too, unless a change of the data set's settings still waits
    // for its save (ConfigModificada): the user was asked about it on
    // leaving, and a No keeps it out of every file.
    static ParteConfig AlCerrar();

    ParteConfig operator|(ParteConfig o) const { return ParteConfig(campos_ | o.campos_); }
    bool operator==(const ParteConfig &o) const = default;
    bool Vacia() const { return campos_ == 0; }
    std::uint64_t Campos() const { return campos_; }

private:
    explicit ParteConfig(std::uint64_t campos) : campos_(campos) {}
    std::uint64_t campos_ = 0;
};

// Writes the configuration file of `modo` whole, with every setting in force
// (complete or not at all). False, and why, when it could not be written.
bool SalvaConfig(int modo, QString *error = nullptr);
// Writes `parte` of the configuration file of `modo`, the rest as the file
// holds it. The data set's file of a data set never saved (its data file
// is not on disk yet) is not made for one part: the part waits for the
// first save, and leaving the data set asks first (MarcaConfigModificada);
// with no data set loaded there is no such file, and the program's file
// keeps the part as it closes. Nothing is written when the file would
// stay as it is.
bool SalvaConfig(int modo, ParteConfig parte, QString *error = nullptr);
// The same, telling the user which file was not written and why (a link,
// a file this user may not write, a folder at its name): what it
// keeps would be lost without a word. False when it was not written.
bool SalvaConfigAvisando(int modo);
bool SalvaConfigAvisando(int modo, ParteConfig parte);
// The configuration a copy of the data set (the autosave's) needs to be
// opened as the data set stood, with every setting in force, those that
// wait for the data set's save too: written beside the copy under its name
// (the copy's data file with the extension ".CFG"). Never the data set's
// own file: a copy whose configuration would be that file writes none.
// The file written, empty when none, in `archivo`.
bool SalvaConfigCopia(const QString &copia, QString *error = nullptr, QString *archivo = nullptr);

// The data set's settings stand as its configuration file holds them (it
// was read or saved, or the data set is new): nothing waits for its save,
// and a part written alone finds the rest here where no file holds it yet.
void ConfigEnPaso();

// The bytes of the configuration file of `modo`.
QByteArray DatosConfig(int modo);

// The panel sizes a window of `ancho` x `alto` gives them: a side panel
// below 1 or not narrower than the window becomes ancho - 500; a solution
// panel below 1 or not lower than the window becomes half its height (with
// its remembered copy).
void AjustaPaneles(int ancho, int alto);
