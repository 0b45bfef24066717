/*
 * Builds the program's table layouts from compact text definitions. Each fields text has its
 * repeat groups expanded and is parsed, token by token, into typed field definitions. Each indexes
 * text becomes plain, descending or expression indexes. The list is built once, on the first call
 * to Disposiciones, and kept for the program's life, and lookups by name ignore case. Malformed
 * text throws std::invalid_argument while the list is being built.
 */
#include "core/disposiciones.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

struct Definicion
{
    // Fields are space-separated NAME:type tokens. Indexes are NAME, NAME- for descending, or
    // TAG=expression. Both may use (…#…)*k groups.
    const char *nombre, *campos, *indices;
};

// clang-format off
const Definicion kDefiniciones[] = {
    // The mirrors of the data set.
    {"NomAsg",
     "N:s N2:s ID:s ABREV:c10 ABREV8:c10 NOMBRE:c80 POND:s ACTIV:s COLORFUENT:c10 COLORFONDO:c10 ESTILOFOND:s",
     "N N2 ABREV ABREV8 NOMBRE POND ACTIV"},
    {"Asig",
     "N:s N2:s ID:s ASIG:c10 GRUP:c10 PROF:c10 AULA0:c10 AULA1:c10 AULA2:c10 AULA3:c10 AULA4:c10 ACTIV:c10 "
     "NALUM:c4 NHORAS:c3 SESI:c28 TIPO:c1 NCON:c3 SESICON:c28 NCONFLEX:c3 NIVELCON:c2 EDIFICIO:c1 PREF:c80 "
     "PROFN:s GRUPN:s AULAN:s CUAD1:c200 CUAD2:c200",
     "N N2 ID ASIG GRUP PROF AULA0 AULA1 AULA2 AULA3 AULA4 ACTIV NCON NCONFLEX NIVELCON EDIFICIO PROFN GRUPN AULAN"},
    {"Prof",
     "N:s ID:s NOMBRE:c80 ABREV:c10 MAXHDIA:s MINHDIA:s DEPART:c40 PREF:c80 CUAD1:c200 CUAD2:c200",
     "N NOMBRE ABREV DEPART"},
    {"Grup",
     "N:s ID:s ABREV:c10 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1 MAXALUM:s DESCRIP:c80 TUTOR:c10 PREF:c80 "
     "CUAD1:c200 CUAD2:c200",
     "N ABREV TNCG=TURNO+NIVEL+CURSO+GRUPO"},
    {"Aula",
     "N:s ID:s ABREV:c10 NOMBRE:c80 MAXALUM:s EDIFICIO:c1 PREF:c80 CUAD1:c200 CUAD2:c200",
     "N ABREV NOMBRE EDIFICIO"},
    {"stocup", "N:s ID:s OCUP:c4 ABREV:c10 NOMBRE:c80", "N ABREV NOMBRE OCUP"},
    {"Conex", "ABREV:c4 COLORFUENT:c10 COLORFONDO:c10 ESTILOFOND:s", "ABREV"},
    {"Errores", "TEXTO:c100 TABLA:c20 LINEA:s ITEM:s", ""},
    {"Asigprof", "N:s N2:s ID:s ASIG:c10 NIVEL:c5 CURSO:c3 (PR#:c10 NGR#:c2)*10", "N N2 ASIG NIVEL CURSO"},
    {"Soluc",
     "ASIG:c10 PROF:c10 CODGRUPO:c10 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1 AULA:c10 TAREA:c4 DIA:s HORA:f "
     "SESIONES:f",
     "ASIG PROF"},
    // The eight session lists share one layout; the tag NIVELCON comes
    // before CONFLEX, unlike the fields.
    {"SesionesLista",
     "POSICION:s NUM:s ASIG:c10 PROF:c10 PROFR:c10 GRUP:c10 GRUPR:c10 AULA:c10 AULAR:c10 SESION:c3 TIPO:c1 "
     "CON:c3 CONFLEX:c3 NIVELCON:c2 DIAHORA:c15",
     "POSICION NUM ASIG PROF PROFR GRUP GRUPR AULA AULAR SESION TIPO CON NIVELCON CONFLEX DIAHORA"},
    {"infoprof",
     "NUM:s PROF:c10 NOMPROF:c80 PUESTAS:f SINPONER:f HUECOS:f PERMANEN:f HDISPEXT:f MAXMIN:c10",
     "NUM PROF NOMPROF PUESTAS- SINPONER- HUECOS- PERMANEN- HDISPEXT- MAXMIN-"},
    // A day-slot field holds one letter ("D") or nothing.
    {"profdisp",
     "NUM:s PROF:c10 NOMPROF:c40 (L#:c1)*20 (M#:c1)*20 (X#:c1)*20 (J#:c1)*20 (V#:c1)*20 (S#:c1)*20 (D#:c1)*20",
     "NUM PROF NOMPROF (L#-)*8 (M#-)*8 (X#-)*8 (J#-)*8 (V#-)*8"},
    {"Textocel", "TEXTO:c25", "TEXTO"},
    {"Depart", "DEP:c40 NPROFES:s THORAS:f CLAVE:c20", "DEP"},
    {"AsigDepart",
     "N:s N2:s ID:s DEPART:c40 MARCA:l ASIG:c10 NIVEL:c5 CURSO:c3 NHORAS:c3 SESI:c28 TIPO:c1 NGRUPOS:s "
     "THORAS:f GRUPOS:c40 PROFINDET:l (PR#:c10 NGR#:c2 GR#:c20)*10",
     "N N2 DEPART ASIG NIVEL CURSO"},
    {"inciden", "NASIG:i TEXTO:c200", "NASIG"},
    // The subject entries as the interchange reads them.
    {"AsigImport",
     "N:s ASIG:c10 GRUP:c10 PROF:c10 AULA:c10 NALUM:c4 NHORAS:c3 SESI:c28 TIPO:c1 NCON:c3 SESICON:c28 "
     "TIPOCON:c1 NIVELCON:c2 EDIFICIO:c1 PREF:c80",
     "N ASIG GRUP PROF AULA NCON EDIFICIO"},
    // Files that come with the program.
    {"NomAsgpl",
     "N:f ABREV:c4 ABREV8:c8 NOMBRE:c40 POND:f COLORFUENT:c10 COLORFONDO:c10 ESTILOFOND:f",
     "N ABREV ABREV8 NOMBRE"},
    {"NivCurPl", "NIVCUR:c8 NIVEL:c5 CURSO:c3", "NIVCUR"},
    {"AsigCurPl", "N:i NIVCUR:c8 ABREV:c4 BLOQUE:c1 NHORAS:c3 SESIONES:c28",
     "ABREV NIVCUR N BLOQUE NHORAS SESIONES"},
    {"confgen", "DESCRIP:c200 HUECOS:i PROHIB:i PREFER:i ALTER:i PONDER:i", ""},
};
// clang-format on

[[noreturn]] void Falla(const QString &que)
{
    // Converts the message with toStdString, which gives UTF-8.
    throw std::invalid_argument(que.toStdString());
}

// The tokens of a line with every (… # …)*k group written out.
QStringList Expande(const QString &texto)
{
    // Matches a parenthesised group holding no parentheses, followed by *digits, so nested groups
    // expand from the inside out. Each pass replaces the first match and searches again. Example:
    // "(PR#:c10 NGR#:c2)*2" becomes "PR1:c10 NGR1:c2 PR2:c10 NGR2:c2".
    static const QRegularExpression grupo(QStringLiteral("\\(([^()]*)\\)\\*(\\d+)"));
    QString t = texto;
    for (QRegularExpressionMatch m = grupo.match(t); m.hasMatch(); m = grupo.match(t)) {
        const int veces = m.captured(2).toInt();
        // A count of 0 is refused rather than deleting the group.
        if (veces < 1) Falla(QStringLiteral("repetición vacía en «%1»").arg(m.captured(0)));
        QStringList partes;
        for (int k = 1; k <= veces; ++k) {
            QString p = m.captured(1);
            partes << p.replace(QLatin1Char('#'), QString::number(k));
        }
        t.replace(m.capturedStart(0), m.capturedLength(0), partes.join(QLatin1Char(' ')));
    }
    // Any parenthesis or # left after expansion means a group was not closed or had no *count. For
    // example, "(A#" fails.
    if (t.contains(QLatin1Char('(')) || t.contains(QLatin1Char(')')) || t.contains(QLatin1Char('#')))
        Falla(QStringLiteral("grupo mal formado en «%1»").arg(texto));
    // Empty parts are skipped, so repeated spaces between tokens are harmless.
    return t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

std::vector<DisposicionTabla> Construye()
{
    std::vector<DisposicionTabla> v;
    for (const Definicion &d : kDefiniciones)
        v.push_back({QString::fromLatin1(d.nombre), CamposDeTexto(QString::fromLatin1(d.campos)),
                     IndicesDeTexto(QString::fromLatin1(d.indices))});
    return v;
}

} // namespace

// Splits each token at its first ':'. Type codes are s short integer, i integer, f real, l
// logical, and cN text of width N. For example, "NOMBRE:c80" gives a text field of width 80.
std::vector<plat::DefCampo> CamposDeTexto(const QString &texto)
{
    std::vector<plat::DefCampo> campos;
    for (const QString &token : Expande(texto)) {
        const int dos = token.indexOf(QLatin1Char(':'));
        const QString nombre = token.left(dos);
        // A token without ':' gets an empty type, since left(-1) returns the whole token, so it
        // fails below.
        const QString tipo = dos < 0 ? QString() : token.mid(dos + 1);
        if (nombre.isEmpty() || tipo.isEmpty())
            Falla(QStringLiteral("campo sin nombre o tipo: «%1»").arg(token));
        if (tipo == QLatin1String("s"))
            campos.push_back(plat::CampoEnteroCorto(nombre));
        else if (tipo == QLatin1String("i"))
            campos.push_back(plat::CampoEntero(nombre));
        else if (tipo == QLatin1String("f"))
            campos.push_back(plat::CampoReal(nombre));
        else if (tipo == QLatin1String("l"))
            campos.push_back(plat::CampoLogico(nombre));
        else if (tipo.startsWith(QLatin1Char('c'))) {
            bool bien = false;
            const int ancho = tipo.mid(1).toInt(&bien);
            // "c" alone fails toInt. Widths must be 1 to 254, so "c300" fails.
            if (!bien || ancho < 1 || ancho > 254) Falla(QStringLiteral("ancho no válido: «%1»").arg(token));
            campos.push_back(plat::CampoTexto(nombre, ancho));
        } else {
            Falla(QStringLiteral("tipo desconocido: «%1»").arg(token));
        }
    }
    return campos;
}

// An empty text gives no indexes, as for "Errores".
std::vector<plat::DefIndice> IndicesDeTexto(const QString &texto)
{
    std::vector<plat::DefIndice> indices;
    for (const QString &token : Expande(texto)) {
        const int igual = token.indexOf(QLatin1Char('='));
        // '=' after at least one character gives an expression index. For example,
        // "TNCG=TURNO+NIVEL+CURSO+GRUPO" names TNCG. A leading "=" falls through and fails.
        if (igual > 0) {
            indices.push_back(plat::IndiceExpr(token.left(igual), token.mid(igual + 1)));
        } else if (token.endsWith(QLatin1Char('-')) && token.size() > 1) {
            indices.push_back(plat::IndiceDesc(token.chopped(1)));
        } else if (igual < 0 && !token.contains(QLatin1Char('-'))) {
            indices.push_back(plat::Indice(token));
        } else {
            Falla(QStringLiteral("índice mal formado: «%1»").arg(token));
        }
    }
    return indices;
}

const std::vector<DisposicionTabla> &Disposiciones()
{
    // The static is built once, and the language makes that first build thread-safe. If Construye
    // throws, the next call tries again.
    static const std::vector<DisposicionTabla> todas = Construye();
    return todas;
}

// Linear, case-insensitive search. The pointer refers into the static list and stays valid, and
// nullptr means no match.
const DisposicionTabla *BuscaDisposicion(const QString &nombre)
{
    for (const DisposicionTabla &d : Disposiciones())
        if (d.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

const DisposicionTabla &DisposicionDe(const QString &nombre)
{
    if (const DisposicionTabla *d = BuscaDisposicion(nombre)) return *d;
    // An unknown name is treated as a program error and thrown as std::logic_error.
    throw std::logic_error("no layout named " + nombre.toStdString());
}
