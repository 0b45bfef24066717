/*
 * Keeps, for the teachers', groups' and rooms' tables, the fields a grid shows, and writes and
 * reads them in a binary stream. Each table's display is a 16-bit count capped at 64, then per
 * field an 11-byte name, a 16-bit width and a 41-byte title. The reader takes the three tables in
 * the same order as the writer.
 */
#include "core/visualizacion.h"

#include "platform/binario.h"
#include "platform/codepage.h"

#include <algorithm>
#include <string>

VisualizacionCampos VisualizacionProf, VisualizacionGrup, VisualizacionAula;

namespace {

constexpr std::size_t kBytesCampo = 11, kBytesEtiqueta = 41;
constexpr int kMaxCampos = 64;

VisualizacionCampos *const kTablas[] = {&VisualizacionProf, &VisualizacionGrup, &VisualizacionAula};

void Escribe(plat::EscritorBinario &e, std::size_t ancho, const QString &texto)
{
    // The buffer starts zero-filled, so every record takes exactly `ancho` bytes whatever the
    // text's length.
    std::string campo(ancho, '\0');
    plat::CopiaAnsiCampo(campo.data(), ancho, QStringView(texto));
    e.Escribe(campo.data(), ancho);
}

bool Lee(plat::LectorBinario &l, std::size_t ancho, QString &texto)
{
    std::string campo(ancho, '\0');
    if (!l.Lee(campo.data(), ancho)) return false;
    texto = plat::DesdeAnsiCampo(campo.data(), ancho).trimmed();
    return true;
}

bool NombreDeCampo(const QString &n)
{
    // Ten characters leave room in the 11-byte field; "NOMBRE_2" passes, while "" or "A-B" fail.
    return !n.isEmpty() && n.size() <= 10 &&
           std::all_of(n.begin(), n.end(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
}

} // namespace

const VisualizacionCampos *VisualizacionDeTabla(const QString &archivo)
{
    const char *const nombres[] = {"prof.dbf", "grup.dbf", "aula.dbf"};
    for (int i = 0; i < 3; ++i)
        if (archivo.compare(QLatin1String(nombres[i]), Qt::CaseInsensitive) == 0) return kTablas[i];
    return nullptr;
}

void VisualizacionesPorDefecto()
{
    for (VisualizacionCampos *v : kTablas)
        v->clear();
}

void EscribeVisualizaciones(plat::EscritorBinario &e)
{
    for (const VisualizacionCampos *v : kTablas) {
        // The cap keeps the written count within the reader's accepted range of 0..64.
        const int n = std::min<int>(int(v->size()), kMaxCampos);
        e.EscribeI16(static_cast<std::int16_t>(n));
        for (int i = 0; i < n; ++i) {
            const CampoVisible &c = (*v)[i];
            Escribe(e, kBytesCampo, c.campo);
            e.EscribeI16(static_cast<std::int16_t>(std::clamp(c.ancho, 1, 255)));
            Escribe(e, kBytesEtiqueta, c.etiqueta);
        }
    }
}

void LeeVisualizaciones(plat::LectorBinario &l)
{
    for (VisualizacionCampos *v : kTablas) {
        std::int16_t n = 0;
        // A failed read or a count outside 0..64 ends reading: this table and those after it keep
        // what they held.
        if (!l.LeeI16(n) || n < 0 || n > kMaxCampos) return;
        VisualizacionCampos leida;
        bool sana = true;
        for (int i = 0; i < n; ++i) {
            CampoVisible c;
            std::int16_t ancho = 0;
            // A short record drops the partly read list, since `*v` is assigned only at the end.
            if (!Lee(l, kBytesCampo, c.campo) || !l.LeeI16(ancho) || !Lee(l, kBytesEtiqueta, c.etiqueta)) return;
            c.ancho = std::clamp<int>(ancho, 1, 255);
            // A field named twice or not a field name: the part is not ours.
            if (!NombreDeCampo(c.campo) ||
                std::any_of(leida.begin(), leida.end(), [&](const CampoVisible &o) {
                    return o.campo.compare(c.campo, Qt::CaseInsensitive) == 0;
                }))
                sana = false;
            leida.push_back(c);
        }
        // A list with any bad or repeated name is read whole but discarded, keeping the stream
        // aligned for the next table.
        if (sana) *v = std::move(leida);
    }
}
