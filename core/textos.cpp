#include "core/textos.h"

#include "platform/codepage.h"
#include "platform/ini.h"

#include <memory>

extern const TextoDef kRegistroTextosGenerado[];
extern const std::size_t kNumTextosGenerado;

namespace {
std::unique_ptr<plat::ArchivoIni> gIdioma;
}

std::span<const TextoDef> RegistroTextos()
{
    return {kRegistroTextosGenerado, kNumTextosGenerado};
}

const TextoDef *BuscaTextoDef(QStringView seccion, QStringView clave)
{
    for (const TextoDef &t : RegistroTextos())
        if (seccion.compare(QLatin1String(t.seccion), Qt::CaseInsensitive) == 0 &&
            clave.compare(QLatin1String(t.clave), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

void AbreArchivoIdioma(const QString &ruta) { gIdioma = std::make_unique<plat::ArchivoIni>(ruta); }
void CierraArchivoIdioma() { gIdioma.reset(); }
plat::ArchivoIni *ArchivoIdioma() { return gIdioma.get(); }

QString TextoCrudo(const TextoDef &t)
{
    if (gIdioma) {
        if (auto v = gIdioma->LeeAnsi(t.seccion, t.clave); v && !v->empty())
            return plat::DesdeAnsi(*v);
    }
    return t.Defecto();
}

QString TextoParaBuffer(const QString &texto, int capacidad)
{
    std::string b = plat::AAnsi(texto);
    if (capacidad > 0 && b.size() > static_cast<std::size_t>(capacidad - 1))
        b.resize(static_cast<std::size_t>(capacidad - 1));
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == '\\' && b[i + 1] == 'n') {
            b[i] = ' ';
            b[i + 1] = '\n';
        }
    return plat::DesdeAnsi(b);
}

QString Mensaje(const TextoDef &t, int capacidad)
{
    return TextoParaBuffer(TextoCrudo(t), capacidad);
}

QString MensajeF(const TextoDef &t, std::initializer_list<plat::ArgTexto> args, int capacidad)
{
    return TextoParaBuffer(plat::FormateaSeguro(TextoCrudo(t), t.Defecto(), args), capacidad);
}
