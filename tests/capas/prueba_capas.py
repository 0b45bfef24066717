#!/usr/bin/env python3
"""The layer check on small trees of its own: each case plants one include
and expects the check to pass, or to fail naming the file, line and header.

    prueba_capas.py PATH/TO/check-layers
"""

import pathlib
import subprocess
import sys
import tempfile

CASOS = [
    # (file, its text, expected exit code, expected line of the report)
    ("core/lectura.cpp", '#include "core/modelo.h"\n#include "engine/claves.h"\n', 1,
     "core/lectura.cpp:2: includes engine/claves.h (engine is above core)"),
    ("dialogs/generar.cpp", '#include "app/mainform.h"\n', 1,
     "dialogs/generar.cpp:1: includes app/mainform.h (app is above dialogs)"),
    ("ui/principal.h", '#pragma once\n#include "solution/soluc.h"\n', 1,
     "ui/principal.h:2: includes solution/soluc.h (solution is above ui)"),
    ("platform/ini.cpp", '  #  include <core/modelo.h>\n', 1,
     "platform/ini.cpp:1: includes core/modelo.h (core is above platform)"),
    ("engine/generar.cpp", '#include "bench/escuela/escuela.h"\n', 1,
     "engine/generar.cpp:1: includes bench/escuela/escuela.h (bench is a program built on the layers)"),
    ("depttool/depart.cpp", '#include "platform/ini.h"\n#include "core/modelo.h"\n', 1,
     "depttool/depart.cpp:2: includes core/modelo.h (depttool may include only platform)"),
    ("core/x.cpp", '#include "depttool/depart.h"\n', 1,
     "core/x.cpp:1: includes depttool/depart.h (depttool is a program of its own)"),
    # Downwards, within a layer and between windows of one level: allowed.
    ("engine/claves.cpp", '#include "core/modelo.h"\n#include "platform/ini.h"\n#include "engine/x.h"\n', 0, None),
    ("dialogs/generar.cpp", '#include "dataentry/datos.h"\n#include "ui/principal.h"\n', 0, None),
    ("app/mainform.cpp", '#include "dialogs/generar.h"\n#include "engine/carga.h"\n#include <QWidget>\n', 0, None),
    ("depttool/depart.cpp", '#include "platform/ini.h"\n#include "depttool/x.h"\n', 0, None),
    ("core/modelo.cpp", '// #include "engine/numerar.h" was here\n#include "modelo.h"\n', 0, None),
]


def main(argv):
    comprobador = argv[1]
    fallos = 0
    for archivo, texto, codigo, linea in CASOS:
        with tempfile.TemporaryDirectory() as d:
            raiz = pathlib.Path(d)
            (raiz / "core").mkdir()
            ruta = raiz / archivo
            ruta.parent.mkdir(parents=True, exist_ok=True)
            ruta.write_text(texto)
            r = subprocess.run([sys.executable, comprobador, d], capture_output=True, text=True)
            informe = r.stdout.splitlines()
            if r.returncode != codigo or (linea is not None and informe != [linea]) or (linea is None and informe):
                fallos += 1
                print(f"FAIL {archivo}: exit {r.returncode} (expected {codigo}), report {informe!r}"
                      f" (expected {[linea] if linea else []!r})")
    if fallos:
        print(f"{fallos} of {len(CASOS)} cases failed")
        return 1
    print(f"{len(CASOS)} cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
