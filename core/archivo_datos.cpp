#include "core/archivo_datos.h"

#include "core/departamentos.h"

#include "core/archivos_textos.h"
#include "core/config.h"
#include "core/departamentos.h"
#include "core/lectura_comun.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/principal_textos.h"
#include "core/textos.h"
#include "core/ventana_datos.h"
#include "platform/binario.h"
#include "platform/escritura.h"
#include "platform/ini.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

QByteArray Firma = QByteArray(kFirmaDatos);
char VersionDatos = kVersionActual;

namespace {

SerializaAlineada gSerializaAlineada = nullptr;

// The data file's bytes written to `ruta`, complete or not at all.
bool EscribeBytes(const QString &ruta, const std::function<QByteArray()> &bytes, QString *error,
                  plat::FalloEscritura *fallo, plat::Nombrado nombrado)
{
    if (!ListaAsig) {
        if (error) *error = QStringLiteral("no hay memoria reservada para los datos");
        if (fallo) *fallo = plat::FalloEscritura::Escribir;
        return false;
    }
    return plat::EscribeArchivoSeguro(ruta, bytes(), error, fallo, nombrado);
}

int Limita(int n, int capacidad)
{
    return std::clamp(n, 0, std::max(capacidad, 0));
}

// The stored column count of a slot's matrix: up to the last column that
// holds a subject entry, at least 1; 0 when the slot has no matrix to store.
int ColumnasGuardadas(int k)
{
    const ConexRec &c = ListaConex[k];
    if (c.Filas <= 0 || c.Columnas <= 0) return 0;
    const std::vector<CeldaConexRec> &m = AnexoConex[k].Matriz;
    const std::size_t paso = std::size_t(c.Columnas);
    if (m.size() < (std::size_t(c.Filas) + 1) * paso + 1) return 0;
    int ultima = -1;
    for (int f = 0; f < c.Filas; ++f)
        for (int col = c.Columnas - 1; col > ultima; --col) {
            const std::int32_t a = m[std::size_t(f) * paso + std::size_t(col)].Asig;
            if (a >= 0 && a < MaxAsig) {
                ultima = col;
                break;
            }
        }
    return ultima + 1 > 0 ? ultima + 1 : 1;
}

// A file that could not be made says so; one that was made but could not
// be written (a full disk) says that instead.
void AvisaError(const QString &ruta, const QString &detalle, plat::FalloEscritura fallo)
{
    const TextoDef &que = fallo == plat::FalloEscritura::Escribir ? txt::Otros::SImposibleEscribir
                                                                  : txt::Otros::SImposibleAbrir;
    QString texto = Mensaje(que) + QLatin1Char('\n') + QDir::toNativeSeparators(ruta);
    // The reason stands on a line of its own, as a sentence.
    if (!detalle.isEmpty())
        texto += QLatin1Char('\n') + detalle.front().toUpper() + detalle.mid(1) + QLatin1Char('.');
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
}

} // namespace

void FijaSerializaAlineada(SerializaAlineada serializa)
{
    gSerializaAlineada = serializa;
}

bool MismoArchivo(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

QByteArray SerializaDatos(ClaseCopia clase)
{
    NTextosLibres = 0;
    for (int i = 0; i < MaxTextosLibres; ++i)
        if (ListaTextosLibres[i].Celda != -1) ++NTextosLibres;

    const int nNomAsg = Limita(NNomAsg, MaxNomAsg), nGrup = Limita(NGrup, MaxGrup), nProf = Limita(NProf, MaxProf),
              nAula = Limita(NAula, MaxAula), nAsig = Limita(NAsig, MaxAsig),
              nAsigProf = Limita(NAsigProf, MaxAsigProf), nAsigDepart = Limita(NAsigDepart, MaxAsigDepart);
    const int ultima = std::clamp(UltimaSesion, -1, MaxSesiones - 1);

    QByteArray cabecera(kFirmaDatos);
    cabecera += ' ';
    for (std::int32_t v : {NDias, NHoras, nNomAsg, nGrup, nProf, nAula, nAsig, nAsigProf, ultima, NTextosLibres, Corte1,
                           Corte2, Corte3, Corte4, Corte5, Corte6, MaxHoras, MinHoras, MediasHoras, SesionesEnMitad,
                           PrGrAs, ProfIndet, AulaIndet, ConexFlex, MacrosPref, NoNuevosNombres, nAsigDepart,
                           clase == ClaseCopia::CopiaAutomatica ? kMarcaCopiaAutomatica : 0, 0, 0}) {
        cabecera += QByteArray::number(v);
        cabecera += ' ';
    }

    plat::EscritorBinario e;
    e.Escribe(cabecera.constData(), std::size_t(cabecera.size()));
    e.EscribeRegistros(ListaNomAsg, std::size_t(nNomAsg));
    e.EscribeRegistros(ListaGrup, std::size_t(nGrup));
    e.EscribeRegistros(ListaProf, std::size_t(nProf));
    e.EscribeRegistros(ListaAula, std::size_t(nAula));
    e.EscribeRegistros(ListaAsig, std::size_t(nAsig));
    e.EscribeRegistros(ListaAsigProf, std::size_t(nAsigProf));
    e.EscribeRegistros(ListaAsigDepart, std::size_t(nAsigDepart));

    // Matrices are stored only up to their last column in use; the rows
    // keep the stride they have in memory.
    int columnas[kMaxConex];
    for (int k = 0; k < kMaxConex; ++k) {
        columnas[k] = ColumnasGuardadas(k);
        ConexRec c = ListaConex[k];
        c.RefAsigs = c.RefMatriz = 0;
        if (columnas[k] > 0)
            c.Columnas = columnas[k];
        else if (c.Filas > 0 && c.Columnas > 0)
            c.Filas = c.Columnas = 0; // rows and columns without a matrix
        e.EscribeRegistro(c);
    }
    // A cell's start slot and session are a working copy of the timetable,
    // filled from the sessions before every use (the connection panel when
    // it loads a connection, the retry of flexible connections): the file
    // keeps them empty, so that looking at a connection changes nothing
    // that is saved.
    std::vector<CeldaConexRec> fila;
    for (int k = 0; k < kMaxConex; ++k) {
        if (columnas[k] <= 0) continue;
        const ConexRec &c = ListaConex[k];
        const CeldaConexRec *m = AnexoConex[k].Matriz.data();
        for (int f = 0; f <= c.Filas; ++f) {
            const CeldaConexRec *desde = m + std::size_t(f) * std::size_t(c.Columnas);
            fila.assign(desde, desde + columnas[k] + 1);
            for (CeldaConexRec &x : fila)
                x.Inicio = x.Sesion = -1;
            e.EscribeRegistros(fila.data(), fila.size());
        }
    }

    e.Escribe(ComentarioDatos, sizeof ComentarioDatos);
    for (int i = 0; i <= ultima; ++i) {
        Pila[i].Flags &= kFijada | kMarcada;
        e.EscribeRegistro(Pila[i]);
    }
    e.Escribe(ComentarioSolucion, sizeof ComentarioSolucion);
    for (int i = 0; i < MaxTextosLibres; ++i)
        if (ListaTextosLibres[i].Celda != -1) e.EscribeRegistro(ListaTextosLibres[i]);
    const int comentarios = std::clamp(nProf + nGrup + nAula, 0, NumComentariosHorarios());
    e.EscribeRegistros(ComentariosHorarios, std::size_t(comentarios));
    return e.Datos();
}

QByteArray HuellaDatos()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    auto registros = [&h](const auto *lista, int n, int capacidad) {
        if (!lista) return;
        n = Limita(n, capacidad);
        h.addData(QByteArrayView(reinterpret_cast<const char *>(lista), qsizetype(sizeof *lista) * n));
    };
    for (std::int32_t v :
         {NDias,     NHoras,      NNomAsg,    NGrup,          NProf,           NAula,  NAsig,
          NAsigProf, NAsigDepart, Corte1,     Corte2,         Corte3,          Corte4, Corte5,
          Corte6,    MaxHoras,    MinHoras,   MediasHoras,    SesionesEnMitad, PrGrAs, ProfIndet,
          AulaIndet, ConexFlex,   MacrosPref, NoNuevosNombres})
        h.addData(QByteArrayView(reinterpret_cast<const char *>(&v), sizeof v));
    registros(ListaNomAsg, NNomAsg, MaxNomAsg);
    registros(ListaGrup, NGrup, MaxGrup);
    registros(ListaProf, NProf, MaxProf);
    registros(ListaAula, NAula, MaxAula);
    registros(ListaAsig, NAsig, MaxAsig);
    registros(ListaAsigProf, NAsigProf, MaxAsigProf);
    registros(ListaAsigDepart, NAsigDepart, MaxAsigDepart);
    // A connection's own settings; its size and matrix follow its entries
    // and the timetable.
    for (int k = 0; ListaConex && k < kMaxConex; ++k) {
        const ConexRec &c = ListaConex[k];
        for (std::int32_t v : {c.ColorFondo, c.EstiloFondo, c.ColorFuente, c.Tipo})
            h.addData(QByteArrayView(reinterpret_cast<const char *>(&v), sizeof v));
    }
    h.addData(QByteArrayView(ComentarioDatos, sizeof ComentarioDatos));
    return h.result();
}

bool EsCopiaAutomatica(const QString &ruta)
{
    // The signature and 28 numbers fit well within this. Only a file is
    // looked into: a FIFO would keep the reader waiting.
    QByteArray inicio;
    return plat::LeeInicioArchivo(ruta, 1024, inicio) && EsCopiaAutomatica(inicio);
}

bool EsCopiaAutomatica(const QByteArray &inicio)
{
    qsizetype i = 0;
    const QByteArray firma = lectura::FirmaCabecera(inicio, i);
    if (firma.size() < 9 || firma.left(8).toUpper() != QByteArray(kFirmaDatos, 8)) return false;
    long long v = 0;
    for (int k = 0; k < 28; ++k)
        if (lectura::EnteroCabecera(inicio, i, v) != lectura::EnteroLeido::Bien) return false;
    return v == kMarcaCopiaAutomatica;
}

bool EscribeDatos(const QString &ruta, QString *error, plat::FalloEscritura *fallo, ClaseCopia clase,
                 plat::Nombrado nombrado)
{
    return EscribeBytes(ruta, [clase] { return SerializaDatos(clase); }, error, fallo, nombrado);
}

int SalvaDatos(const QString &rutaPedida, ClaseCopia clase)
{
    const QString ruta = rutaPedida.isEmpty() ? ArchivoDatos : rutaPedida;
    // Nothing loaded (a refused file, or none yet): there is nothing that
    // could be written over a data file.
    if (!DatosCargados || ruta.isEmpty()) return 0;
    // What the open editors hold goes into the file too; the autosave
    // interrupts no one with what it could not store.
    ConfirmaEdiciones(clase == ClaseCopia::CopiaAutomatica ? AvisoEdicion::Calla : AvisoEdicion::Avisa);

    if (QFileInfo(ruta).fileName().compare(QLatin1String("anonimo.dat"), Qt::CaseInsensitive) == 0) {
        const int r = plat::Ui().Caja(MensajeF(txt::Otros::SGuardaAnonimo, {NombreDatos}), TituloAdvertencia,
                                      plat::Icono::Pregunta, plat::Botones::SiNo);
        if (r != plat::RespSi) return 0;
    }
    // Every road that writes the data set (save, save as, a kept state, the
    // autosave, the copy at the end of a run) writes session records that
    // follow their entries, whatever changed the entries since the stack
    // was built. Made before the status line names the file written:
    // bringing the stack in step shows its own progress, and may have a
    // word for the user.
    QByteArray datos;
    if (ListaAsig) datos = gSerializaAlineada ? gSerializaAlineada(clase) : SerializaDatos(clase);

    QString error;
    plat::FalloEscritura fallo = plat::FalloEscritura::Ninguno;
    bool escrito;
    {
        plat::CursorOcupado cursor;
        plat::Prog().Estado(Mensaje(txt::Otros::STrabajando) + QStringLiteral(": ") + ruta);
        escrito = EscribeBytes(ruta, [&datos] { return datos; }, &error, &fallo,
                               rutaPedida.isEmpty() ? plat::Nombrado::PorElUsuario : plat::Nombrado::PorElPrograma);
        plat::Prog().Estado(QString());
    }
    if (!escrito) {
        AvisaError(ruta, error, fallo);
        return 0;
    }
    // A copy (the autosave's) leaves the work unsaved, whatever file it went
    // to. The data set's own file written as a data file is no autosave
    // copy any more, even when it was read as one.
    const bool propio = clase == ClaseCopia::Datos && MismoArchivo(ruta, ArchivoDatos);
    if (propio) {
        SolucionModificada = 0;
        DatosModificados = 0;
        DatosDeRespaldo = 0;
    }
    // The settings follow the file written: the data set saved to its own
    // file writes every setting in force to its configuration, what waited
    // for this save too; the autosave's copy takes them beside it, and the
    // data set's own configuration keeps what the user has not saved out;
    // a kept state has none of its own (it is read with the data set's).
    // The file written stays written when they cannot, and the user is told
    // which file did not take them. The autosave comes back every few
    // minutes: it tells the same failure once, not at every copy.
    if (clase == ClaseCopia::Datos && !propio) return 1;
    static QString avisoRespaldo;
    QString motivo, config;
    bool configurado;
    if (clase == ClaseCopia::CopiaAutomatica) {
        configurado = SalvaConfigCopia(ruta, &motivo, &config);
    } else {
        configurado = SalvaConfig(2, &motivo);
        config = ArchivoConfig(2);
        if (configurado) ConfigEnPaso();
    }
    const QString aviso = configurado ? QString() : config + QLatin1Char('\n') + motivo;
    if (!configurado && !config.isEmpty() && (clase != ClaseCopia::CopiaAutomatica || aviso != avisoRespaldo))
        AvisaConfigNoGuardada(config, motivo);
    if (clase == ClaseCopia::CopiaAutomatica) avisoRespaldo = aviso;
    return 1;
}

int SalvarDatos()
{
    if (NombreDatos.compare(QLatin1String("ANONIMO"), Qt::CaseInsensitive) == 0) return SalvarDatosComo();
    return SalvaDatos();
}

void BorraRestosDeGuardados()
{
    QStringList carpetas{plat::DirPrograma()};
    for (const QString &r : ArchivosRecientes)
        if (!r.isEmpty()) carpetas << QFileInfo(r).absolutePath();
    carpetas.removeDuplicates();
    for (const QString &c : carpetas)
        plat::BorraRestosEscritura(c);
    CompletaCarpetaDepart();
}

QString ArchivoIniPrograma()
{
    return plat::BuscaArchivo(plat::Une(plat::DirPrograma(), QStringLiteral("Dartomel.ini")));
}

QString CarpetaIniPrograma(const QString &defecto)
{
    const plat::ArchivoIni ini(ArchivoIniPrograma());
    const QString carpeta = ini.LeeCadena(u"Path", u"Path", defecto);
    if (!ini.ErrorLectura().isEmpty()) AvisaNoLeido(ini.Ruta(), ini.ErrorLectura());
    return carpeta;
}

bool GuardaCarpetaIniPrograma(const QString &carpeta)
{
    plat::ArchivoIni ini(ArchivoIniPrograma());
    if (ini.Escribe(u"Path", u"Path", carpeta)) return true;
    AvisaConfigNoGuardada(ini.Ruta(), ini.Error());
    return false;
}

int SalvarDatosComo()
{
    plat::DialogoArchivo d;
    d.carpeta = UltimoDir;
    d.filtros = {Mensaje(txt::Otros::SArchiDatos).trimmed() + plat::Formatea(QStringLiteral(" (%s.dat)"), {NombreDatos}) +
                 QStringLiteral(" (*.dat *.DAT)")};
    d.nombre = ArchivoDatos;
    d.extensionDefecto = QStringLiteral("DAT");
    // The current folder (where the autosave writes) follows the data set:
    // a choice that is not written leaves it beside the file the data set
    // keeps.
    const QString carpetaActual = plat::DirActual();
    const QString elegido = plat::EligeArchivoGuardar(d);
    if (elegido.isEmpty()) return 0;
    const auto rehusado = [&] {
        plat::FijaDirActual(carpetaActual);
        return 0;
    };

    // The data file of the name chosen, given the data extension when it
    // has none in any letter case: the file of that name the folder holds,
    // found without regard to letter case, else a new one. The dialog asked
    // about the file it returned; one it did not name (the name in another
    // letter case, or with the extension added) is asked about here.
    const QString pedido = plat::ExtensionIgual(elegido, QStringLiteral(".DAT"))
                               ? elegido
                               : plat::CambiaExtension(elegido, QStringLiteral(".DAT"));
    const QString destino = plat::BuscaArchivo(pedido);
    if (destino != elegido && QFileInfo::exists(destino) &&
        plat::Ui().Caja(MensajeF(txt::Otros::SArchivoExiste, {QDir::toNativeSeparators(destino)}), TituloAdvertencia,
                        plat::Icono::Pregunta, plat::Botones::SiNo, plat::RespNo) != plat::RespSi)
        return rehusado();

    const QString companero = plat::BuscaArchivo(plat::CambiaExtension(ArchivoDatos, QStringLiteral(".ZOM")));
    const QString anterior = ArchivoDatos;
    ArchivoDatos = destino;
    TituloDatos();
    UltimoDir = QDir::cleanPath(QFileInfo(ArchivoDatos).absolutePath());
    GuardaCarpetaIniPrograma(UltimoDir);

    // The data set takes the new name only with a file written under it: a
    // refused write (a folder or a read-only file there, a name too long)
    // leaves it named after the file it came from, which Salvar and the
    // close question go on writing.
    if (SalvaDatos() != 1) {
        ArchivoDatos = anterior;
        TituloDatos();
        return rehusado();
    }

    // The old comments go with the data set, over those of a data file it
    // replaced (found, like the data file, without regard to letter case).
    // They are copied, not moved: an older data file that ends before its
    // comments keeps them only in its companion, and the file saved from
    // must open with them as before. One that cannot be copied is no loss:
    // the data file written holds the comments.
    const QString nuevo = plat::BuscaArchivo(plat::CambiaExtension(ArchivoDatos, QStringLiteral(".ZOM")));
    if (!ArchivoDatos.isEmpty() && QFileInfo(companero).isFile() && !MismoArchivo(companero, nuevo))
        plat::CopiaArchivo(nuevo, companero);
    return 1;
}
