#include "ui/busqueda.h"

#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/dialogolista.h"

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
    d.PonColumnas(columnas_.empty() ? std::vector<ColumnaTabla>{{campo_}} : columnas_);
    d.PonCampoBusqueda(campo_, true);
    if (tabla_->RecordCount() > 0) d.Busca(tabla_->FieldByName(campo_).AsString());
    abierta_ = &d;
    const int r = d.exec();
    abierta_ = nullptr;
    if (r != plat::RespOk || lista->RecordCount() == 0) return false;
    return Localiza(lista->FieldByName(campo_).AsString());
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