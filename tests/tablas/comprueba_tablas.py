#!/usr/bin/env python3
"""The program's dBase tables as another dBase reader sees them.

Starts the tables in an empty program folder through the program's own code
(crea-tablas-trabajo), then opens every working table, twin, interchange
template and shipped table with dbfread and checks that it has exactly the
fields, types and widths of its layout, written out here on their own, and
that the shipped weight sets and template hold what the program relies on.
The tables the export hands to the converters, and the interchange
templates, carry a production index file with the tags of their layout: it
is walked with XBase::Index (comprueba_mdx.pl); no other table claims one.

    comprueba_tablas.py <crea-tablas-trabajo> <installed data folder>
"""

import os
import subprocess
import sys
import tempfile

try:
    import dbfread
except ImportError:
    sys.exit("python3-dbfread is missing: run scripts/install-deps")

# The declared types as the files hold them.
def C(n): return ("C", n, 0)
S = ("N", 6, 0)    # small integer
I = ("N", 11, 0)   # integer
F = ("F", 20, 4)   # float
L = ("L", 1, 0)    # logical


def campos(*pares):
    return list(pares)


NOMASG = campos(("N", S), ("N2", S), ("ID", S), ("ABREV", C(10)), ("ABREV8", C(10)), ("NOMBRE", C(80)),
                ("POND", S), ("ACTIV", S), ("COLORFUENT", C(10)), ("COLORFONDO", C(10)), ("ESTILOFOND", S))
ASIG = campos(("N", S), ("N2", S), ("ID", S), *[(f, C(10)) for f in
              ("ASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3", "AULA4", "ACTIV")],
              ("NALUM", C(4)), ("NHORAS", C(3)), ("SESI", C(28)), ("TIPO", C(1)), ("NCON", C(3)),
              ("SESICON", C(28)), ("NCONFLEX", C(3)), ("NIVELCON", C(2)), ("EDIFICIO", C(1)), ("PREF", C(80)),
              ("PROFN", S), ("GRUPN", S), ("AULAN", S), ("CUAD1", C(200)), ("CUAD2", C(200)))
PROF = campos(("N", S), ("ID", S), ("NOMBRE", C(80)), ("ABREV", C(10)), ("MAXHDIA", S), ("MINHDIA", S),
              ("DEPART", C(40)), ("PREF", C(80)), ("CUAD1", C(200)), ("CUAD2", C(200)))
GRUP = campos(("N", S), ("ID", S), ("ABREV", C(10)), ("TURNO", C(1)), ("NIVEL", C(5)), ("CURSO", C(3)),
              ("GRUPO", C(1)), ("MAXALUM", S), ("DESCRIP", C(80)), ("TUTOR", C(10)), ("PREF", C(80)),
              ("CUAD1", C(200)), ("CUAD2", C(200)))
AULA = campos(("N", S), ("ID", S), ("ABREV", C(10)), ("NOMBRE", C(80)), ("MAXALUM", S), ("EDIFICIO", C(1)),
              ("PREF", C(80)), ("CUAD1", C(200)), ("CUAD2", C(200)))
LISTA = campos(("POSICION", S), ("NUM", S), *[(f, C(10)) for f in
               ("ASIG", "PROF", "PROFR", "GRUP", "GRUPR", "AULA", "AULAR")],
               ("SESION", C(3)), ("TIPO", C(1)), ("CON", C(3)), ("CONFLEX", C(3)), ("NIVELCON", C(2)),
               ("DIAHORA", C(15)))
ASIGPROF = campos(("N", S), ("N2", S), ("ID", S), ("ASIG", C(10)), ("NIVEL", C(5)), ("CURSO", C(3)),
                  *[p for k in range(1, 11) for p in ((f"PR{k}", C(10)), (f"NGR{k}", C(2)))])
ASIGDEPART = campos(("N", S), ("N2", S), ("ID", S), ("DEPART", C(40)), ("MARCA", L), ("ASIG", C(10)),
                    ("NIVEL", C(5)), ("CURSO", C(3)), ("NHORAS", C(3)), ("SESI", C(28)), ("TIPO", C(1)),
                    ("NGRUPOS", S), ("THORAS", F), ("GRUPOS", C(40)), ("PROFINDET", L),
                    *[p for k in range(1, 11) for p in ((f"PR{k}", C(10)), (f"NGR{k}", C(2)), (f"GR{k}", C(20)))])
# The day-slot fields are declared without a width: they hold one letter.
PROFDISP = campos(("NUM", S), ("PROF", C(10)), ("NOMPROF", C(40)),
                  *[(f"{d}{h}", C(1)) for d in "LMXJVSD" for h in range(1, 21)])

TRABAJO = {
    "NomAsg.dbf": NOMASG,
    "Asig.dbf": ASIG, "AsigTemp.dbf": ASIG,
    "Prof.dbf": PROF, "profTemp.dbf": PROF,
    "Grup.dbf": GRUP, "grupTemp.dbf": GRUP,
    "Aula.dbf": AULA, "aulaTemp.dbf": AULA,
    "stocup.dbf": campos(("N", S), ("ID", S), ("OCUP", C(4)), ("ABREV", C(10)), ("NOMBRE", C(80))),
    "Conex.dbf": campos(("ABREV", C(4)), ("COLORFUENT", C(10)), ("COLORFONDO", C(10)), ("ESTILOFOND", S)),
    "Errores.dbf": campos(("TEXTO", C(100)), ("TABLA", C(20)), ("LINEA", S), ("ITEM", S)),
    "Asigprof.dbf": ASIGPROF,
    "Soluc.dbf": campos(("ASIG", C(10)), ("PROF", C(10)), ("CODGRUPO", C(10)), ("TURNO", C(1)),
                        ("NIVEL", C(5)), ("CURSO", C(3)), ("GRUPO", C(1)), ("AULA", C(10)), ("TAREA", C(4)),
                        ("DIA", S), ("HORA", F), ("SESIONES", F)),
    **{f"{n}.dbf": LISTA for n in ("SinColoc", "Coloc", "Fijas", "Marcadas", "Reasig", "noprohib", "noprefer",
                                   "noalter")},
    "infoprof.dbf": campos(("NUM", S), ("PROF", C(10)), ("NOMPROF", C(80)), ("PUESTAS", F), ("SINPONER", F),
                           ("HUECOS", F), ("PERMANEN", F), ("HDISPEXT", F), ("MAXMIN", C(10))),
    "profdisp.dbf": PROFDISP,
    "Textocel.dbf": campos(("TEXTO", C(25))),
    "Depart.dbf": campos(("DEP", C(40)), ("NPROFES", S), ("THORAS", F), ("CLAVE", C(20))),
    "AsigDepart.dbf": ASIGDEPART,
    "inciden.dbf": campos(("NASIG", I), ("TEXTO", C(200))),
}

IMPORT = {
    "NomAsg.dbf": NOMASG, "Prof.dbf": PROF, "Grup.dbf": GRUP, "Aula.dbf": AULA,
    "Asig.dbf": campos(("N", S), ("ASIG", C(10)), ("GRUP", C(10)), ("PROF", C(10)), ("AULA", C(10)),
                       ("NALUM", C(4)), ("NHORAS", C(3)), ("SESI", C(28)), ("TIPO", C(1)), ("NCON", C(3)),
                       ("SESICON", C(28)), ("TIPOCON", C(1)), ("NIVELCON", C(2)), ("EDIFICIO", C(1)),
                       ("PREF", C(80))),
}

NOMASGPL = campos(("N", F), ("ABREV", C(4)), ("ABREV8", C(8)), ("NOMBRE", C(40)), ("POND", F),
                  ("COLORFUENT", C(10)), ("COLORFONDO", C(10)), ("ESTILOFOND", F))
NIVCURPL = campos(("NIVCUR", C(8)), ("NIVEL", C(5)), ("CURSO", C(3)))
ASIGCURPL = campos(("N", I), ("NIVCUR", C(8)), ("ABREV", C(4)), ("BLOQUE", C(1)), ("NHORAS", C(3)),
                   ("SESIONES", C(28)))
CONFGEN_CAMPOS = ["DESCRIP", "HUECOS", "PROHIB", "PREFER", "ALTER", "PONDER"]

fallos = []


def falla(texto):
    fallos.append(texto)


def busca(carpeta, nombre):
    """The file of that name whatever its letter case; None when missing."""
    if not os.path.isdir(carpeta):
        return None
    for e in os.listdir(carpeta):
        if e.lower() == nombre.lower():
            return os.path.join(carpeta, e)
    return None


# The tags of the production index files, by table.
ETIQUETAS = {
    "NomAsg.dbf": "N,N2,ABREV,ABREV8,NOMBRE,POND,ACTIV",
    "Asig.dbf": "N,N2,ID,ASIG,GRUP,PROF,AULA0,AULA1,AULA2,AULA3,AULA4,ACTIV,NCON,NCONFLEX,NIVELCON,EDIFICIO,"
                "PROFN,GRUPN,AULAN",
    "Prof.dbf": "N,NOMBRE,ABREV,DEPART",
    "Grup.dbf": "N,ABREV,TNCG",
    "Aula.dbf": "N,ABREV,NOMBRE,EDIFICIO",
    "Soluc.dbf": "ASIG,PROF",
}
ETIQUETAS_IMPORT = {**ETIQUETAS, "Asig.dbf": "N,ASIG,GRUP,PROF,AULA,NCON,EDIFICIO"}
LECTOR_MDX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "comprueba_mdx.pl")


def abre(carpeta, nombre, etiquetas=None):
    ruta = busca(carpeta, nombre)
    if not ruta:
        falla(f"{os.path.join(carpeta, nombre)}: missing")
        return None
    with open(ruta, "rb") as f:
        cabecera = f.read(32)
    if cabecera[29] != 0x57:
        falla(f"{ruta}: language driver {cabecera[29]:#x}, not Windows-1252")
    if etiquetas is None and cabecera[28] != 0:
        falla(f"{ruta}: claims a production index")
    if etiquetas is not None:
        r = subprocess.run(["perl", LECTOR_MDX, ruta, etiquetas], capture_output=True, text=True)
        if r.returncode != 0:
            falla(f"{ruta}: its index as XBase::Index reads it: {r.stdout}{r.stderr}")
    return dbfread.DBF(ruta, encoding="cp1252", char_decode_errors="strict")


def comprueba(carpeta, nombre, disposicion, filas=None, etiquetas=None):
    t = abre(carpeta, nombre, etiquetas)
    if t is None:
        return None
    vistos = [(c.name, (c.type, c.length, c.decimal_count)) for c in t.fields]
    if disposicion is not None and vistos != disposicion:
        falla(f"{nombre}: fields\n  {vistos}\nexpected\n  {disposicion}")
    registros = list(t)
    if filas is not None and len(registros) != filas:
        falla(f"{nombre}: {len(registros)} rows, expected {filas}")
    return registros


def comprueba_plantilla(carpeta):
    nombres = comprueba(carpeta, "NomAsgpl.dbf", NOMASGPL)
    cursos = comprueba(carpeta, "NivCurPl.dbf", NIVCURPL)
    asignaturas = comprueba(carpeta, "AsigCurPl.DBF", ASIGCURPL)
    return nombres or [], cursos or [], asignaturas or []


def main():
    programa, datos = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as carpeta:
        r = subprocess.run([programa, carpeta, datos], capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit(f"starting the tables failed ({r.returncode}):\n{r.stdout}{r.stderr}")
        abiertos = [l.split("\t")[0] for l in r.stdout.splitlines()]
        if len(abiertos) != 39:
            falla(f"{len(abiertos)} cursors of the data module opened, expected 39")

        for nombre, disposicion in TRABAJO.items():
            comprueba(carpeta, nombre, disposicion, filas=0, etiquetas=ETIQUETAS.get(nombre))
        for nombre, disposicion in IMPORT.items():
            comprueba(os.path.join(carpeta, "Import"), nombre, disposicion, filas=0,
                      etiquetas=ETIQUETAS_IMPORT[nombre])
        for sub in ("Departamentos", os.path.join("Plantillas", "general")):
            if not os.path.isdir(os.path.join(carpeta, sub)):
                falla(f"{sub}: folder missing")
        indices = sorted(e.lower() for e in os.listdir(carpeta) if e.lower().endswith(".mdx"))
        if indices != sorted(n.lower().replace(".dbf", ".mdx") for n in ETIQUETAS):
            falla(f"index files {indices}")

        # The weight sets: the wizard's presets each have their row.
        conf = comprueba(carpeta, "confgen.DBF", None) or []
        t = dbfread.DBF(busca(carpeta, "confgen.DBF"))
        if [c.name for c in t.fields] != CONFGEN_CAMPOS or t.fields[0].type != "C" or \
                any(c.type != "N" or c.decimal_count for c in t.fields[1:]):
            falla(f"confgen.DBF: fields {[(c.name, c.type) for c in t.fields]}")
        pesos = [tuple(r[c] for c in CONFGEN_CAMPOS[1:]) for r in conf]
        for preset in [(100, 0, 0, 0, 0), (100, 100, 0, 0, 0), (100, 80, 50, 100, 50), (100, 100, 25, 100, 25)]:
            if preset not in pesos:
                falla(f"confgen.DBF: no row for {preset}")
        if pesos[:1] != [(50, 20, 10, 50, 5)]:
            falla("confgen.DBF: the first row is not the weights a configuration starts with")

        # The base set new templates are copied from: empty.
        base = comprueba_plantilla(os.path.join(carpeta, "Plantillas"))
        if any(base):
            falla("the base set of Plantillas is not empty")

        # The template general: every reference resolves and nothing repeats.
        nombres, cursos, asignaturas = comprueba_plantilla(os.path.join(carpeta, "Plantillas", "general"))
        abrevs = [n["ABREV"] for n in nombres]
        if len(set(abrevs)) != len(abrevs) or not all(abrevs):
            falla("NomAsgpl.dbf: abbreviations empty or repeated")
        if any(not 1 <= n["POND"] <= 5 for n in nombres):
            falla("NomAsgpl.dbf: a ponderation outside 1 to 5")
        claves = [c["NIVCUR"] for c in cursos]
        if len(set(claves)) != len(claves) or any(c["NIVCUR"] != c["NIVEL"] + c["CURSO"] for c in cursos):
            falla(f"NivCurPl.dbf: keys {claves}")
        vistos = set()
        for a in asignaturas:
            clave = (a["NIVCUR"], a["ABREV"])
            if clave in vistos:
                falla(f"AsigCurPl.DBF: {clave} twice")
            vistos.add(clave)
            if a["NIVCUR"] not in claves or a["ABREV"] not in abrevs:
                falla(f"AsigCurPl.DBF: {clave} names no course or subject")
            if a["BLOQUE"] not in ("C", "O"):
                falla(f"AsigCurPl.DBF: {clave} block {a['BLOQUE']!r}")
            if int(a["NHORAS"]) != sum(int(d) for d in a["SESIONES"]):
                falla(f"AsigCurPl.DBF: {clave} sessions {a['SESIONES']} for {a['NHORAS']} hours")
        for c in claves:
            numeros = sorted(a["N"] for a in asignaturas if a["NIVCUR"] == c)
            if not numeros or numeros != list(range(1, len(numeros) + 1)):
                falla(f"AsigCurPl.DBF: course {c} numbered {numeros}")

    if fallos:
        sys.exit("\n".join(fallos))
    print(f"{len(TRABAJO)} working tables, {len(IMPORT)} interchange templates and the shipped tables read back")


if __name__ == "__main__":
    main()
