#include "reports/listasd.h"

#include "core/modulo.h"
#include "core/principal.h"
#include "dataentry/datos_textos.h"
#include "engine/edicion_textos.h"
#include "platform/dbf/tabla.h"
#include "reports/listados_textos.h"
#include "reports/listas.h"
#include "solution/soluc_estado_textos.h"
#include "solution/soluc_informes.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include <memory>

TFormListasd *FormListasd = nullptr;
TFormListasE *FormListasE = nullptr;

namespace {

namespace o = txt::Otros;

// The table to read: the data module's cursor when it is open, else a
// cursor of its own over the same file in the same order (the report's rows
// are read without moving the window's cursor either way).
class TablaLeida
{
public:
    explicit TablaLeida(plat::Tabla *t) : t_(t)
    {
        if (!t_ || t_->Active()) return;
        propia_ = std::make_unique<plat::Tabla>(t_->DatabaseName(), t_->TableName());
        if (!t_->IndexName().isEmpty()) propia_->SetIndexName(t_->IndexName());
        propia_->Open();
        t_ = propia_.get();
    }
    plat::Tabla *operator->() const { return t_; }
    plat::Tabla &operator*() const { return *t_; }
    explicit operator bool() const { return t_ != nullptr; }

private:
    plat::Tabla *t_;
    std::unique_ptr<plat::Tabla> propia_;
};

const TextoDef *const kTitulos[kNumInformes] = {
    &o::SSesSinColoc, &o::SSesColocadas, &o::SSesFijadas, &o::SSesReasig, &o::SSesMarcadas,
    &o::SSesNoPref,   &o::SSesNoProhib,  &o::SSesNoAlter, &o::SInfoProf,  &o::SProfDisp,
};

} // namespace

int InformeListado(const QString &nombre)
{
    return InformePorNombre(nombre);
}

QString TituloInformeSoluc(int informe)
{
    if (informe < 0 || informe >= kNumInformes) return {};
    return Mensaje(*kTitulos[informe]);
}

// ---------------------------------------------------------------------------
// The session lists

TFormListasd::TFormListasd(QWidget *duena)
{
    if (!MarcoSoluc) return;
    PasosMarco(duena, true);
    NumInforme = InformePorNombre(MarcoSoluc->NombreInforme);
    Prepara();
}

TFormListasd::TFormListasd(const QString &nombre, bool a3, bool apaisado)
{
    PasosPapel(a3, apaisado, true);
    NumInforme = InformePorNombre(nombre);
    Prepara();
}

void TFormListasd::Prepara()
{
    plat::Tabla *tabla = TablaInforme(NumInforme);
    if (!tabla) return;
    Titulo = TituloInformeSoluc(NumInforme);
    // The grids break these titles at their "~"; a print joins the words.
    const QString reasig = QLatin1Char(' ') + Mensaje(o::SReasig);
    const struct
    {
        double titulo;
        QString texto;
        const char *campo;
        double izquierda, ancho;
    } columnas[] = {
        {0, Mensaje(o::SNum), "NUM", 2, 41},
        {44, Mensaje(o::SAsig), "ASIG", 43, 55},
        {97, Mensaje(o::SProf), "PROF", 97, 55},
        {153, Mensaje(o::SProf) + reasig, "PROFR", 152, 55},
        {207, Mensaje(o::SGrup), "GRUP", 207, 55},
        {262, Mensaje(o::SGrup) + reasig, "GRUPR", 262, 55},
        {317, Mensaje(o::SAula), "AULA", 317, 55},
        {372, Mensaje(o::SAula) + reasig, "AULAR", 372, 55},
        {427, Mensaje(o::SSesiones), "SESION", 426, 41},
        {475, Mensaje(o::STipo), "TIPO", 474, 41},
        {523, Mensaje(o::SConexion), "CON", 522, 41},
        {571, Mensaje(o::SCon) + Mensaje(o::SFlex), "CONFLEX", 573, 41},
        {619, Mensaje(o::SNivel), "NIVELCON", 618, 28},
        {657, Mensaje(o::SDia) + QStringLiteral(" (") + Mensaje(o::SHora) + QLatin1Char(')'), "DIAHORA", 654,
         71},
    };
    // The titles stand at a fixed height, as wide as their texts, each a
    // little off its column's data; the data in a smaller type.
    std::vector<ColumnaDatos> campos;
    for (const auto &c : columnas) {
        ColumnaListado l;
        l.Titulo = c.texto;
        l.Izquierda = c.izquierda;
        l.Ancho = c.ancho;
        l.Campo = QLatin1String(c.campo);
        l.IzquierdaTitulo = c.titulo;
        Columnas.push_back(l);
        campos.push_back({l.Campo, 0, l.Titulo});
    }
    ArribaTitulos = 56;
    TitulosAjustados = true;
    FuenteFilas = QFont(QStringLiteral("Arial"), 7);
    ArribaFilas = 0;
    AltoFilas = 17;
    TablaLeida t(tabla);
    Filas = FilasTabla(*t, campos);
    Construye();
}

// ---------------------------------------------------------------------------
// The teacher reports

TFormListasE::TFormListasE(QWidget *duena)
{
    if (!MarcoSoluc) return;
    PasosMarco(duena, false);
    const Pagina *p = MarcoSoluc->PageControlOtros ? MarcoSoluc->PageControlOtros->PaginaActiva() : nullptr;
    NumInforme = p && p == MarcoSoluc->TabProfDisp ? kInfProfDisp : kInfInfoProf;
    Prepara();
}

TFormListasE::TFormListasE(int informe, bool a3, bool apaisado) : NumInforme(informe)
{
    PasosPapel(a3, apaisado, false);
    Prepara();
}

void TFormListasE::Prepara()
{
    if (NumInforme != kInfInfoProf && NumInforme != kInfProfDisp) return;
    Titulo = TituloInformeSoluc(NumInforme);
    TablaLeida t(TablaInforme(NumInforme));
    if (!t) return;
    const bool disp = NumInforme == kInfProfDisp;
    // The labels the solution window's grid gives the fields; the field's
    // name where there is no window.
    const RejillaDatos *rejilla = MarcoSoluc ? MarcoSoluc->*kInformesSoluc[NumInforme].grid : nullptr;
    const std::vector<plat::DefCampo> defs = t->FieldDefs();
    std::vector<ColumnaDatos> campos;
    for (std::size_t j = 0; j < defs.size(); ++j) {
        const QString campo = defs[j].nombre.toUpper();
        QString etiqueta =
            rejilla && rejilla->ColumnaDeCampo(campo) >= 0 ? rejilla->TituloColumna(campo) : campo;
        if (disp && j > 2) {
            // "L1" ... "D20": the day's letter, then the hour.
            const QChar dia = campo.isEmpty() ? QChar() : campo[0];
            const int hora = campo.mid(1, 2).toInt();
            const int dias = QStringLiteral("LMXJVSD").indexOf(dia) + 1;
            if (hora > NHoras || dias < 1 || dias > NDias) continue;
        }
        // The grids' display widths: the first three columns as the grid
        // shows them, the counts and hours narrow; never above 20.
        int n;
        if (j > 2)
            n = disp ? 2 : 7;
        else if (campo == QLatin1String("NUM"))
            n = disp ? 4 : 5;
        else if (campo == QLatin1String("PROF"))
            n = 10;
        else
            n = 40;
        n = std::min(n, 20);
        if (campo == QLatin1String("NOMPROF")) {
            etiqueta = Mensaje(o::SNombre);
        } else if (const qsizetype tilde = etiqueta.indexOf(QLatin1Char('~')); tilde >= 0) {
            etiqueta.remove(tilde, 1);
        }
        AnadeColumna(etiqueta, n, campo);
        campos.push_back({campo, n, etiqueta});
    }
    Filas = FilasTabla(*t, campos);
    // A column window names its teachers as the first three columns do.
    ColumnasFijas = 3;
    Construye();
}

// ---------------------------------------------------------------------------
// The print command

void ImprimeListaSesiones(QWidget *duena)
{
    ImprimeListado(FormListasd, duena);
}

void ImprimeInformeProfesores(QWidget *duena)
{
    ImprimeListado(FormListasE, duena);
}
