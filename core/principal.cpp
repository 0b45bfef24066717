/*
 * Holds the program-wide message-box captions and day names and the questions and notices shown
 * before the data set in memory is dropped or a program file fails. The captions and day names
 * start as the language file's defaults, and LeeTitulosYDias replaces them with the loaded texts.
 * Dropping the data set runs PuedeDejarDatos, which calls SigueSinNoGuardable, ConfirmaEdiciones,
 * HayCambiosSinSalvar and PreguntaSalvarDatos in that order. These functions share globals such as
 * ArchivoDatos, NombreDatos, DataMod and the modification flags.
 */
#include "core/principal.h"

#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal_textos.h"
#include "core/textos.h"
#include "core/ventana_datos.h"
#include "platform/escritura.h"
#include "platform/formato.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <QDir>

// Until LeeTitulosYDias runs, every box gets these default captions.
QString TituloAtencion = txt::Otros::SAtencion.Defecto();
QString TituloAdvertencia = txt::Otros::SAdvertencia.Defecto();
QString TituloInformacion = txt::Otros::SInformacion.Defecto();
// Index 0 is Monday and index 6 is Sunday; LeeNombresDias fills the array in the same order.
QString NombresDias[7] = {txt::Otros::SLunes.Defecto(),     txt::Otros::SMartes.Defecto(),
                          txt::Otros::SMiercoles.Defecto(), txt::Otros::SJueves.Defecto(),
                          txt::Otros::SViernes.Defecto(),   txt::Otros::SSabado.Defecto(),
                          txt::Otros::SDomingo.Defecto()};

void LeeTitulosYDias()
{
    TituloAtencion = Mensaje(txt::Otros::SAtencion, kTitulo);
    TituloAdvertencia = Mensaje(txt::Otros::SAdvertencia, kTitulo);
    TituloInformacion = Mensaje(txt::Otros::SInformacion, kTitulo);
    // Kept separate so the day names can be read again without the captions.
    LeeNombresDias();
}

void LeeNombresDias()
{
    // Pointers in NombresDias order, so entry i of this array fills NombresDias[i].
    const TextoDef *dias[7] = {&txt::Otros::SLunes,  &txt::Otros::SMartes,  &txt::Otros::SMiercoles,
                               &txt::Otros::SJueves, &txt::Otros::SViernes, &txt::Otros::SSabado,
                               &txt::Otros::SDomingo};
    for (int i = 0; i < 7; ++i)
        NombresDias[i] = Mensaje(*dias[i], kNombreDia);
}

QString TituloDatos()
{
    // As a side effect this sets the four path globals, and PreguntaSalvarDatos names the file
    // through NombreDatos. The extension is split off but left out of the caption.
    const plat::PartesRuta p = plat::SeparaRuta(ArchivoDatos);
    UnidadDatos = p.unidad;
    DirDatos = p.dir;
    NombreDatos = p.nombre;
    ExtDatos = p.ext;
    return QStringLiteral("Dartomel  ") + (UnidadDatos + DirDatos + NombreDatos).toLower();
}

void MemoriaInsuficiente(const QString &etiqueta)
{
    // The tag is appended straight after the message, with no separator added here.
    plat::Ui().Caja(Mensaje(txt::Otros::SMemoriaInsuf) + etiqueta, TituloAtencion, plat::Icono::Exclamacion,
                    plat::Botones::Ok);
}

void VaciaErrores()
{
    // Cleared before the DataMod check, so the flag resets even when there is no data module.
    HayErrores = 0;
    if (!DataMod) return;
    plat::Tabla &t = DataMod->TablaErrores;
    // Close, empty, reopen and append run in this order. A plat::ErrorTabla from any step skips
    // the steps after it and is shown.
    try {
        t.Close();
        DataMod->VaciaTabla(t);
        t.Open();
        t.Append();
    } catch (const plat::ErrorTabla &e) {
        plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    }
}

bool HayCambiosSinSalvar()
{
    // A timetable made or edited by hand is work too, and so are the
    // settings the data set's configuration file keeps. An autosave copy
    // opened holds work kept nowhere the user chose: the next autosave of
    // any data set in its folder may replace it.
    return DatosModificados || SolucionModificada || ConfigModificada || DatosDeRespaldo;
}

// Starts at zero; PuedeDejarDatos and HayActoEnCurso both read it.
int CambiosEnCurso = 0;

bool SigueSinNoGuardable()
{
    // The window's own refusal takes precedence, and an editor's is named only when the window has
    // none.
    QString rechazo = VDatos().RechazoNoGuardable();
    if (rechazo.isEmpty()) rechazo = RechazoEdiciones();
    // With nothing refused, the caller goes on without any question.
    if (rechazo.isEmpty()) return true;
    // Formatted outside the message buffer, which holds Windows-1252 texts
    // and would show the very letters the refusal names as "?".
    const QString pregunta = plat::FormateaSeguro(TextoCrudo(txt::Otros::SSeguirSinTexto),
                                                  txt::Otros::SSeguirSinTexto.Defecto(), {rechazo})
                                 .replace(QStringLiteral("\\n"), QStringLiteral(" \n"));
    // Any answer but Yes keeps the refused texts offered and stops the caller.
    if (plat::Ui().Caja(pregunta, TituloAdvertencia, plat::Icono::Pregunta, plat::Botones::SiNo) !=
        plat::RespSi)
        return false;
    // On Yes both the window's and the editors' refused texts are dropped, whichever one was
    // named.
    VDatos().DescartaNoGuardables();
    DescartaEdiciones();
    return true;
}

bool PuedeDejarDatos()
{
    // A change waiting in the viewer blocks the caller without a question.
    if (CambiosEnCurso > 0) return false;
    if (!SigueSinNoGuardable()) return false;
    // The commit runs only after the refused texts are settled, so that HayCambiosSinSalvar then
    // counts what was just committed.
    ConfirmaEdiciones();
    if (!HayCambiosSinSalvar()) return true;
    bool salvado = false;
    const int r = PreguntaSalvarDatos(&salvado);
    // Example: Yes with a failed save gives r == RespSi and salvado false, so the result is false.
    // Cancel also gives false.
    return r == plat::RespNo || (r == plat::RespSi && salvado);
}

int PreguntaSalvarDatos(bool *salvado)
{
    const int r = plat::Ui().Caja(MensajeF(txt::Otros::SArchivActModif, {NombreDatos}), TituloAdvertencia,
                                  plat::Icono::Pregunta, plat::Botones::SiNoCancelar);
    // SalvaDatos runs only on Yes, and the save counts as done only when it returns 1.
    const bool bien = r == plat::RespSi && SalvaDatos() == 1;
    if (salvado) *salvado = bien;
    return r;
}

bool LeeArchivoPrograma(const QString &ruta, QByteArray &datos)
{
    QString error;
    plat::FalloLectura fallo = plat::FalloLectura::Ninguno;
    if (plat::LeeArchivo(ruta, datos, &error, &fallo)) return true;
    // A missing file is silent; any other failure is told. Both return false.
    if (fallo != plat::FalloLectura::NoExiste) AvisaNoLeido(ruta, error);
    return false;
}

void AvisaNoLeido(const QString &ruta, const QString &motivo)
{
    // Native separators, so the path shows as the platform writes it.
    plat::Ui().Caja(MensajeF(txt::Otros::SArchivoNoLeido, {QDir::toNativeSeparators(ruta), motivo}),
                    TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

void AvisaConfigNoGuardada(const QString &ruta, const QString &motivo)
{
    plat::Ui().Caja(MensajeF(txt::Otros::SConfigNoGuardada, {QDir::toNativeSeparators(ruta), motivo}),
                    TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}
