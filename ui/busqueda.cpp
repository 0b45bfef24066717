#include "ui/busqueda.h"

#include "core/visualizacion.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/dialogolista.h"
#include "ui/foco.h"

#include <QFileInfo>
#include <QLineEdit>

DialogoBusqueda::DialogoBusqueda() = default;
DialogoBusqueda::~DialogoBusqueda() = default;

bool DialogoBusqueda::Ejecuta(QWidget *padre)
{
    if (!tabla_ || !tabla_->Active() || !tabla_->FindField(campo_)) return false;
    // Without a shadow, a cursor of its own on the same file: the main one
    // stays where it is until the user chooses.
    std::unique_ptr<plat::Tabla> propia;
    plat::Tabla *lista = sombra_;
    if (!lista) {
        propia = std::make_unique<plat::Tabla>(tabla_->DatabaseName(), tabla_->TableName());
        propia->Open();
        lista = propia.get();
    }
    if (!lista->Active() || !lista->FindField(campo_)) return false;
    DialogoLista d(*lista, padre);
    d.setWindowTitle(titulo_);
    d.PonColumnas(Columnas(*lista));
    d.PonCampoBusqueda(campo_, true);
    if (tabla_->RecordCount() > 0) d.Busca(tabla_->FieldByName(campo_).AsString());
    abierta_ = &d;
    const int r = EjecutaParaTeclear(&d, d.LineaBusqueda());
    abierta_ = nullptr;
    if (r != plat::RespOk || lista->RecordCount() == 0) return false;
    return Localiza(lista->FieldByName(campo_).AsString());
}

std::vector<ColumnaTabla> DialogoBusqueda::Columnas(plat::Tabla &lista) const
{
    // The display the program keeps for the teachers', groups' and rooms'
    // tables, when it keeps one, over the dialog's own columns.
    std::vector<ColumnaTabla> r;
    if (const VisualizacionCampos *v = VisualizacionDeTabla(QFileInfo(tabla_->TableName()).fileName()))
        for (const CampoVisible &c : *v)
            if (lista.FindField(c.campo)) r.push_back({c.campo, c.etiqueta, c.ancho});
    if (r.empty()) r = columnas_.empty() ? std::vector<ColumnaTabla>{{campo_}} : columnas_;
    return r;
}

bool DialogoBusqueda::Localiza(const QString &valor)
{
    if (!tabla_ || !tabla_->Active()) return false;
    plat::Campo *c = tabla_->FindField(campo_);
    if (!c) return false;
    const bool porIndice = tabla_->IndexFieldNames().compare(campo_, Qt::CaseInsensitive) == 0 ||
                           (tabla_->IndexFieldNames().isEmpty() &&
                            tabla_->IndexName().compare(campo_, Qt::CaseInsensitive) == 0);
    if (porIndice) {
        try {
            return tabla_->FindKey({valor});
        } catch (const plat::ErrorTabla &) {
        }
    }
    // The row found without walking the cursor: it moves once.
    const int campo = c->Index();
    for (std::uint32_t r : tabla_->Filas())
        if (tabla_->Valor(r, campo).toString() == valor) {
            tabla_->GotoBookmark(plat::Marca{r});
            return true;
        }
    return false;
}