/*
 * Runs the template harness: the base school is loaded, the input's files become the template
 * folder "general", a data module of its own fills the data tables, and the group dialog makes
 * groups from the template's first levels and courses. The dialog's tables are then read back, and
 * the data set must survive a write-and-read round trip. The order matters: the folder is emptied
 * and the template written before the module opens its tables.
 */
#include "fuzz/arneses_ventanas.h"

#include "core/modelo.h"
#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "dialogs/anadirgrupo.h"
#include "fuzz/arneses.h"
#include "fuzz/arneses_comun.h"
#include "platform/dbf/error.h"
#include "platform/dbf/tabla.h"
#include "ui/combobusqueda.h"

#include <QDir>
#include <QLineEdit>
#include <QTableWidget>

namespace arnes {

using namespace comun;

QString Plantillas(const QByteArray &entrada)
{
    ReservaModelo();
    EnCarpeta carpeta;
    VaciaCarpeta();
    if (!CargaEscuela()) return Fallo("the school is not read");
    // The templates are there when the program starts.
    const QString plantilla = QDir(Carpeta().path()).filePath(QStringLiteral("Plantillas/general"));
    QDir().mkpath(plantilla);
    EscribeArchivos(DesempaquetaArchivos(entrada), plantilla, {}, true);
    FijaPlantillaActual(QStringLiteral("general"));
    // Made only after the template files are written and chosen, so that its tables read them.
    Modulo modulo;
    LlenaTablasDatos();
    try {
        TFormAnadirGrupo d;
        // The first levels and courses of the template, as the user picks
        // them in the dialog's combo.
        QStringList cursos;
        plat::Tabla &niveles = DataMod->TablaNivCurPl;
        // A template without a readable levels table leaves it closed, and no group is made.
        if (niveles.Active())
            for (niveles.First(); !niveles.Eof() && cursos.size() < 3; niveles.Next())
                cursos << niveles.FieldByName(QStringLiteral("NIVCUR")).AsString();
        int g = 0;
        for (const QString &curso : cursos) {
            d.wwDBLookupComboNivCur->PonTexto(curso);
            d.wwDBLookupComboNivCurChange();
            d.EdTurno->setText(QStringLiteral("M"));
            // For three courses, the groups are Q, R and S.
            d.EdGrupo->setText(QString(QChar(u'Q' + g++)));
            d.SBDerTodoClick();
            d.SGOptativas->setCurrentCell(0, 0);
            d.SBIzqClick();
            d.BCrearGrupoClick();
        }
    } catch (const plat::ErrorTabla &e) {
        // The program says so and goes on.
        if (e.Texto().isEmpty()) return Fallo("the group dialog refused a table without a message");
    } catch (const plat::Aborta &) {
    }
    try {
        LeeTablasAnadirGrupo();
    } catch (const plat::ErrorTabla &e) {
        if (e.Texto().isEmpty()) return Fallo("the tables the dialog wrote refused without a message");
    }
    return CompruebaIdaYVuelta("the groups made from a template");
}

} // namespace arnes
