// The harnesses of the readers whose input is a folder of tables or a pair
// of files: the interchange import, the department folder, the language
// files and the line depot.

#include "fuzz/arneses.h"
#include "fuzz/arneses_comun.h"

#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/departamentos.h"
#include "core/deposito.h"
#include "core/intercambio.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "core/tablas_trabajo.h"
#include "core/textos.h"
#include "depttool/carpetadep.h"
#include "engine/carga.h"
#include "engine/claves.h"
#include "platform/codepage.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/error.h"
#include "platform/dbf/tabla.h"
#include "platform/ini.h"
#include "platform/rutas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace arnes {

// ---------------------------------------------------------------------------
// Several files in one input.

namespace {

bool NombreValido(const QString &nombre)
{
    static const QRegularExpression patron(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}$"));
    return patron.match(nombre).hasMatch() && nombre != QLatin1String("..");
}

} // namespace

std::vector<ArchivoEntrada> DesempaquetaArchivos(const QByteArray &entrada)
{
    std::vector<ArchivoEntrada> archivos;
    qsizetype i = 0;
    while (i < entrada.size()) {
        const int largoNombre = static_cast<unsigned char>(entrada[i++]);
        if (largoNombre == 0 || i + largoNombre > entrada.size()) break;
        const QString nombre = QString::fromLatin1(entrada.mid(i, largoNombre));
        i += largoNombre;
        std::uint32_t largo = 0;
        for (int k = 0; k < 4 && i < entrada.size(); ++k)
            largo |= std::uint32_t(static_cast<unsigned char>(entrada[i++])) << (8 * k);
        const qsizetype n = std::min<qsizetype>(largo, entrada.size() - i);
        const QByteArray datos = entrada.mid(i, n);
        i += n;
        // A folder and a name, or a name.
        const QStringList partes = nombre.split(QLatin1Char('/'));
        if (partes.size() > 2 || !std::all_of(partes.begin(), partes.end(), NombreValido)) continue;
        archivos.push_back({nombre, datos});
    }
    return archivos;
}

QByteArray EmpaquetaArchivos(const std::vector<ArchivoEntrada> &archivos)
{
    QByteArray r;
    for (const ArchivoEntrada &a : archivos) {
        const QByteArray nombre = a.nombre.toLatin1();
        r += char(nombre.size());
        r += nombre;
        const auto n = std::uint32_t(a.datos.size());
        for (int k = 0; k < 4; ++k)
            r += char((n >> (8 * k)) & 0xFF);
        r += a.datos;
    }
    return r;
}

namespace {

using namespace comun;

// The subject entries of the working table read into memory as the
// data-entry window reads them: every slot emptied but its conditions, each
// row into the slot of its ID, the keys assigned. An empty table leaves the
// entries as they were.
void LeeEntradas()
{
    plat::Tabla &asig = DataMod->TablaAsig;
    if (!asig.Active()) asig.Open();
    if (asig.IsEmpty()) return;
    for (int i = 0; i < MaxAsig; ++i) {
        AsigRec &r = ListaAsig[i];
        VaciaAsig(r);
    }
    asig.SetFiltered(false);
    NAsig = 0;
    const int campoId = asig.FieldByName(QStringLiteral("ID")).Index();
    for (std::uint32_t registro : asig.Filas()) {
        asig.GotoBookmark(plat::Marca{registro});
        const QVariant id = asig.Fields(campoId).Value();
        if (!id.isNull() && id.toInt() >= 0 && id.toInt() < MaxAsig) LeeLineaAsig(asig, id.toInt());
    }
    AsignaClav();
    CompletaAsigProf();
}

// The working tables an import wrote, read into memory as the data-entry
// window made over them reads them (its construction after an import).
void LeeTablasImportadas()
{
    for (plat::Tabla *t : {&DataMod->TablaNomAsg, &DataMod->TablaNomAsgList, &DataMod->TablaProf,
                           &DataMod->TablaProfList, &DataMod->TablaGrup, &DataMod->TablaGrupList,
                           &DataMod->TablaAula, &DataMod->TablaAulaList, &DataMod->TablaAsig})
        if (!t->Active()) t->Open();
    EventosDatos = 0;
    LeeTablaNomAsg();
    LeeTablaProf();
    // The teachers without a department are in "-".
    for (int i = 0; i < std::min(NProf, MaxProf); ++i) {
        ProfRec &r = ListaProf[i];
        if (r.ID != IdVacio && plat::DesdeAnsiCampo(r.DEPART, sizeof r.DEPART).trimmed().isEmpty())
            plat::CopiaAnsiCampo(r.DEPART, sizeof r.DEPART, std::string_view("-"));
    }
    LeeTablaGrup();
    LeeTablaAula();
    LeeEntradas();
    LeeTablaNomAsg();
    LeeEntradas();
    LlenaTablaAsig();
    EventosDatos = 1;
}

// A refusal must say why.
QString SinMotivo(const plat::ErrorTabla &e, const char *donde)
{
    return e.Texto().isEmpty() ? Fallo(donde) : QString();
}

} // namespace

// ---------------------------------------------------------------------------

QString GeneraEscuelaBase()
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    std::map<QString, int> cuenta;
    QString mayor;
    for (int i = 0; i < std::min(NProf, MaxProf); ++i) {
        if (ListaProf[i].ID == IdVacio) continue;
        const QString d = plat::DesdeAnsiCampo(ListaProf[i].DEPART, 41).trimmed();
        if (++cuenta[d] > cuenta[mayor] || mayor.isEmpty()) mayor = d;
    }
    ReconstruyeDepart(mayor);
    for (int i = 0; i < NAsigDepart; ++i)
        if (ListaAsigDepart[i].ID != IdVacio) ListaAsigDepart[i].MARCA = 1;
    return mayor;
}

QString Intercambio(const QByteArray &entrada)
{
    ReservaModelo();
    EnCarpeta carpeta;
    VaciaCarpeta();
    EscribeArchivos(DesempaquetaArchivos(entrada), Carpeta().path(),
                    {QStringLiteral("ZTEMP"), QStringLiteral("Import")}, false);
    // The import starts as the command does: the working tables made again
    // (and with them the templates the Import folder lacks), the model
    // emptied; a week as the general parameters give it. Each routine finds
    // the tables of the data set empty, as after the command's start.
    Modulo modulo;
    for (int rutina : {0, 1, 2}) {
        for (plat::Tabla *t : {&DataMod->TablaNomAsg, &DataMod->TablaProf, &DataMod->TablaGrup, &DataMod->TablaAula,
                               &DataMod->TablaAsig, &DataMod->TablaAsigProf, &DataMod->TablaConex}) {
            t->Close();
            plat::VaciaTabla(t->DatabaseName(), t->TableName());
        }
        BorraDatos();
        BorraSolucion(1);
        MediasHoras = entrada.size() % 3 == 0 ? 1 : 0;
        NDias = 5 + int(entrada.size() % 3);
        NHoras = 6 + int(entrada.size() % 15);
        CalculaBloques(NHoras);
        NoNuevosNombres = 1;
        DatosCargados = 1;
        try {
            ImportaTablas(rutina);
        } catch (const plat::ErrorTabla &e) {
            if (QString f = SinMotivo(e, "an import refused a table without a message"); !f.isEmpty()) return f;
            // The command then leaves no data set: nothing more to check.
            continue;
        }
        const char *etapa = rutina == 0 ? "ZTEMP" : rutina == 1 ? "Import" : "the group organiser's tables";
        try {
            LeeTablasImportadas();
        } catch (const plat::ErrorTabla &e) {
            if (QString f = SinMotivo(e, "the working tables refused without a message"); !f.isEmpty()) return f;
            continue;
        }
        if (QString f = CompruebaIdaYVuelta(etapa); !f.isEmpty()) return f;
        for (const HoraRec &h : TextosHoras)
            if (!Terminado(h.TEXTOHOR) || !Terminado(h.HORADESDE) || !Terminado(h.MINUTOS) ||
                h.LargoDesde != std::strlen(h.HORADESDE) || h.LargoMinutos != std::strlen(h.MINUTOS))
                return Fallo("period texts of the import");
        for (const QString &d : NombresDias)
            if (plat::AAnsi(d).size() >= std::size_t(kNombreDia)) return Fallo("day name longer than its field");
    }
    // What the next input (or test) finds: no data set, the week of a new one.
    BorraDatos();
    BorraSolucion(1);
    DatosCargados = 0;
    NoNuevosNombres = MediasHoras = 0;
    NDias = 5;
    NHoras = 6;
    CalculaBloques(NHoras);
    ConfigPorDefecto();
    return {};
}

QString Departamento(const QByteArray &entrada)
{
    ReservaModelo();
    EnCarpeta carpeta;
    VaciaCarpeta();
    if (!CargaEscuela()) return Fallo("the school is not read");
    const QString departamento = Escuela().departamento;
    Modulo modulo;
    LlenaTablasDatos();
    SalvaAsigDepart();
    // The folder a department sends back, chosen as the source: copied into
    // the department folder and read.
    const QString origen = QDir(Carpeta().path()).filePath(QStringLiteral("Origen"));
    QDir().mkpath(origen);
    EscribeArchivos(DesempaquetaArchivos(entrada), origen, {}, true);
    const auto importa = [&](const QString &desde, const char *etapa) -> QString {
        const ResultadoImportaDepart r = ImportaDepart(departamento, desde);
        if (r.estado == ResultadoImportaDepart::Danada && r.detalle.isEmpty())
            return Fallo("a damaged department folder refused without a message");
        return CompruebaIdaYVuelta(etapa);
    };
    if (QString f = importa(origen, "the department folder"); !f.isEmpty()) return f;

    // The department tool on the folder as it was copied: its first
    // teachers chosen, a code of the week cycled and written, a group count
    // typed into the first subjects of each with the totals after it.
    {
        CarpetaDepart c;
        QString error;
        if (!c.Abre(CarpetaDepartamentos(), &error)) {
            if (error.isEmpty()) return Fallo("the tool refused a folder without a message");
        } else {
            try {
                // Every number of the teachers and subjects of a folder the tool
                // may write is held to its range as the folder opens, in the
                // file too: what the tool shows, sums and writes agree.
                if (!c.SoloLectura())
                    for (plat::Tabla *t : {&c.TablaProfes, &c.TablaAsigDepart, &c.TablaAsigdeProf}) {
                        plat::Tabla todas;
                        todas.SetDatabaseName(CarpetaDepartamentos());
                        todas.SetTableName(t->TableName());
                        todas.Open();
                        for (todas.First(); !todas.Eof(); todas.Next())
                            for (int i = 0; i < todas.FieldCount(); ++i) {
                                const plat::Campo &f = todas.Fields(i);
                                const RangoNumero *r = RangoCampoDepart(f.FieldName());
                                if (!r || f.IsNull() || f.Tipo() == plat::TipoCampo::Texto) continue;
                                if (r->Acota(f.AsFloat()) != f.AsFloat())
                                    return Fallo(
                                        "a number of the folder beyond its range once the tool opened it",
                                        todas.RecNo());
                            }
                    }
                const SemanaDepart semana = c.LeeSemana(nullptr);
                (void)c.Departamento();
                c.CuentaGruposSin();
                int k = 0;
                for (c.TablaProfes.First(); !c.TablaProfes.Eof() && k < 4; c.TablaProfes.Next(), ++k) {
                    c.FiltraProfesor();
                    CuadroCodigos cuadro;
                    c.LeeCodigos(semana, cuadro);
                    const int n = std::clamp(semana.Lugares(), 0, kLugaresCuadro);
                    if (n > 0) {
                        char &codigo = cuadro[std::size_t(k % n)];
                        codigo = SiguienteCodigo(codigo);
                    }
                    if (!c.SoloLectura()) {
                        c.EscribeCodigos(semana, cuadro);
                        // Each text runs up to its first place without a
                        // code; a place that holds no code (a blank at the
                        // end of a text) may read back as none.
                        for (const auto &[desde, hasta] : {std::pair{0, std::min(n, 200)}, std::pair{200, n}})
                            for (int i = desde, fin = 0; i < hasta; ++i) {
                                fin = fin || cuadro[std::size_t(i)] == '\0';
                                if (fin) cuadro[std::size_t(i)] = '\0';
                            }
                        CuadroCodigos leido;
                        c.LeeCodigos(semana, leido);
                        for (int i = 0; i < n; ++i) {
                            const char a = leido[std::size_t(i)], b = cuadro[std::size_t(i)];
                            if (a != b && (EsCodigoDepart(a) || EsCodigoDepart(b)))
                                return Fallo("a code written by the tool does not read back", i);
                        }
                    }
                    int fila = 0;
                    for (c.TablaAsigdeProf.First(); !c.TablaAsigdeProf.Eof() && fila < 3;
                         c.TablaAsigdeProf.Next(), ++fila) {
                        if (c.SoloLectura()) break;
                        c.TablaAsigdeProf.Edit();
                        c.TablaAsigdeProf.FieldByName(QStringLiteral("NGRUPOSPROF")).SetAsInteger((k + fila) % 10);
                        c.RecalculaTotales();
                        c.CuentaGruposSin();
                    }
                }
            } catch (const plat::ErrorTabla &e) {
                // The tool says so and goes on.
                if (QString f = SinMotivo(e, "the tool refused a change without a message"); !f.isEmpty())
                    return f;
            }
        }
    }
    // What the tool left, read back by the main program from the folder.
    return importa(QString(), "the department folder after the tool");
}

QString Idioma(const QByteArray &entrada)
{
    EnCarpeta carpeta;
    ConfigPorDefecto();
    VaciaCarpeta();
    const std::vector<ArchivoEntrada> archivos = DesempaquetaArchivos(entrada);
    EscribeArchivos(archivos, Carpeta().path(), {}, true);
    const QStringList idiomas = IdiomasDisponibles();
    if (idiomas.isEmpty()) return {};
    const QString nombre = idiomas.front();
    const auto ruta = [&](const char *extension) {
        return plat::BuscaArchivo(plat::Une(plat::DirPrograma(), nombre + QLatin1String(extension)));
    };
    QString resultado;
    const auto falla = [&](const QString &f) {
        if (resultado.isEmpty()) resultado = f;
    };
    // The texts of the program the file holds, looked up in it; those with
    // placeholders filled as the program fills them (a real now and then
    // where an integer goes: the program passes hours so). The built-in
    // defaults of every other text are the same for every input: they are
    // formatted once.
    static const std::map<std::pair<std::string, std::string>, const TextoDef *> declarados = [] {
        std::map<std::pair<std::string, std::string>, const TextoDef *> m;
        for (const TextoDef &t : RegistroTextos())
            m.emplace(std::pair{Mayusculas(t.seccion), Mayusculas(t.clave)}, &t);
        return m;
    }();
    static bool todos = true;
    const auto textos = [&] {
        const double raros[] = {1e300, -1e300, 2.5, -7.0, std::nan("")};
        int k = 0;
        const auto formatea = [&](const TextoDef &t) {
            if (plat::AAnsi(Mensaje(t)).size() >= std::size_t(kTextoMensaje))
                return falla(QStringLiteral("a text beyond the message buffer: [%1] %2").arg(t.Seccion(), t.Clave()));
            const QString firma = plat::FirmaFormato(t.Defecto());
            if (firma.isEmpty()) return;
            std::vector<plat::ArgTexto> args;
            for (const QChar c : firma) {
                ++k;
                if (c == QLatin1Char('s'))
                    args.emplace_back(QStringLiteral("Ñandú %1").arg(k));
                else if (c == QLatin1Char('d') && k % 3)
                    args.emplace_back(k * 7919);
                else
                    args.emplace_back(raros[std::size_t(k) % std::size(raros)]);
            }
            while (args.size() < 4)
                args.emplace_back(0);
            const QString m = MensajeF(t, {args[0], args[1], args[2], args[3]});
            if (plat::AAnsi(m).size() >= std::size_t(kTextoMensaje))
                falla(QStringLiteral("a formatted text beyond the buffer: [%1] %2").arg(t.Seccion(), t.Clave()));
        };
        if (std::exchange(todos, false)) {
            for (const TextoDef &t : RegistroTextos())
                formatea(t);
        } else if (const plat::ArchivoIni *idioma = ArchivoIdioma()) {
            for (const auto &[clave, valor] : TodosLosValores(*idioma))
                if (const auto d = declarados.find(clave); d != declarados.end()) formatea(*d->second);
        }
        LeeTitulosYDias();
        for (const QString &d : NombresDias)
            if (plat::AAnsi(d).size() >= std::size_t(kNombreDia)) return falla(QStringLiteral("day name too long"));
    };
    AbreArchivoIdioma(ruta(".IDI"));
    textos();

    // A section edited as the language dialog edits it: the one the input
    // names, its first keys given texts of the input (line breaks too), one
    // given back its text of the pristine copy, and the file written.
    if (resultado.isEmpty()) {
        plat::ArchivoIni idioma(ruta(".IDI"));
        const QStringList secciones = idioma.Secciones();
        const Valores antes = TodosLosValores(idioma);
        if (!secciones.isEmpty()) {
            const QString seccion = secciones[int(std::size_t(entrada.size()) % std::size_t(secciones.size()))];
            // The dialog lists the sections as the file names them.
            const QStringList claves =
                Limpio(plat::AAnsi(seccion)).empty() || seccion.contains(QLatin1Char(']')) ? QStringList()
                                                                                          : ClavesIdioma(idioma, seccion);
            QList<std::pair<QString, QString>> editados;
            for (int i = 0; i < std::min<qsizetype>(claves.size(), 3); ++i) {
                const QByteArray trozo = entrada.mid(i * 17, 17);
                editados.append({claves[i], plat::DesdeAnsi(std::string(trozo.constData(), std::size_t(trozo.size())))});
            }
            if (!claves.isEmpty()) {
                // "Recuperar" on the last row: its cell takes the pristine text.
                const plat::ArchivoIni original(ruta(".INI"));
                const QString texto = original.Lee(seccion, claves.back()).value_or(QString());
                if (claves.size() <= 3)
                    editados.back().second = texto;
                else
                    editados.append({claves.back(), texto});
            }
            if (!GuardaSeccionIdioma(idioma, seccion, editados)) {
                if (idioma.Error().isEmpty()) falla(QStringLiteral("a language file not written, without a message"));
            } else {
                // What was written reads back as the dialog shows it again;
                // every other entry of the file stays.
                plat::ArchivoIni otra(ruta(".IDI"));
                std::set<std::pair<std::string, std::string>> escritas;
                for (const auto &[clave, texto] : editados) {
                    const std::string k = Limpio(plat::AAnsi(clave));
                    if (clave.trimmed().isEmpty() || k.empty() || k.find('=') != std::string::npos ||
                        k.front() == ';' || k.front() == '[')
                        continue;
                    escritas.insert({Mayusculas(plat::AAnsi(seccion)), Mayusculas(plat::AAnsi(clave))});
                    if (otra.Lee(seccion, clave) != TextoEnUnaLinea(texto))
                        falla(QStringLiteral("a text written does not read back: [%1] %2").arg(seccion, clave));
                }
                const Valores despues = TodosLosValores(otra);
                for (const auto &[c, v] : antes) {
                    if (escritas.count(c)) continue;
                    const auto it = despues.find(c);
                    if (it == despues.end() || it->second != v)
                        falla(QStringLiteral("an edit changed [%1] %2")
                                  .arg(plat::DesdeAnsi(c.first), plat::DesdeAnsi(c.second)));
                }
            }
        }
        // The program takes the texts of the file as written.
        CierraArchivoIdioma();
        AbreArchivoIdioma(ruta(".IDI"));
        textos();
    }
    CierraArchivoIdioma();
    if (QString f = CompruebaConfig(); !f.isEmpty()) falla(QStringLiteral("after the language: ") + f);
    ConfigPorDefecto();
    return resultado;
}

QString Deposito(const QByteArray &entrada)
{
    ReservaModelo();
    EnCarpeta carpeta;
    VaciaCarpeta();
    if (!CargaEscuela()) return Fallo("the school is not read");
    Modulo modulo;
    LlenaTablasDatos();
    SalvaAsigDepart();
    const QString deposito = QDir(Carpeta().path()).filePath(QString::fromLatin1(kArchivoDeposito));
    Escribe(deposito, entrada);
    std::vector<plat::DefCampo> campos;
    try {
        campos = plat::LeeCampos(Carpeta().path(), QString::fromLatin1(kArchivoDeposito));
    } catch (const plat::ErrorTabla &e) {
        return SinMotivo(e, "a depot refused without a message");
    }
    // Pasted, then recovered, into every table whose fields it fits.
    for (plat::Tabla *t : {&DataMod->TablaNomAsg, &DataMod->TablaAsig, &DataMod->TablaAsigProf,
                           &DataMod->TablaAsigDepart, &DataMod->TablaProf, &DataMod->TablaGrup,
                           &DataMod->TablaAula}) {
        try {
            if (!t->Active()) t->Open();
            if (CamposDistintos(campos, t->FieldDefs())) continue;
            plat::Tabla d(Carpeta().path(), QString::fromLatin1(kArchivoDeposito));
            d.Open();
            PegaDeposito(d, *t, true);
            PegaDeposito(d, *t, false);
        } catch (const plat::ErrorTabla &e) {
            if (QString f = SinMotivo(e, "a paste refused without a message"); !f.isEmpty()) return f;
        } catch (const plat::Aborta &) {
        }
    }
    return CompruebaIdaYVuelta("the tables pasted into");
}

} // namespace arnes
