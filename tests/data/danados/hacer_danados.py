#!/usr/bin/env python3
"""Writes the damaged inputs, made by hand, at the edges of a reader or of
the run. The data files are a small school of one group, one teacher and one
room with one subject entry of four one-hour sessions (version O, laid out
byte by byte from the format's record tables):

  datos/maxhdia_enorme.dat  the teacher's daily maximum is 1 500 000 000
                            hours, twice of which does not fit an int
  datos/inicio_enorme.dat   a stored session starts at 2 147 483 647, where
                            start + length does not fit an int
  datos/cabecera_diez_cifras.dat
                            the header's count of free texts is 1234567890, a
                            number of ten digits: refused as "no es un número"

The department folders are the seed of the department harness (the folder
the export writes, tests/data/semillas/departamento/exportada.bin) with its
numbers changed, packed as the harnesses unpack several files (per file: a
byte with the name's length, the name, four bytes little-endian with the
content's length, the content):

  departamento/grupos_fuera_de_rango.bin
                            a teacher takes 500 groups of a line, another
                            -99999
  departamento/cuentas_anchas.bin
                            NGRUPOS -2 000 000 000 and NGRUPOSUSADOS
                            2 000 000 000 in wide numeric fields, whose
                            difference does not fit an int
  departamento/numeros_fuera_de_rango.bin
                            every number of the teachers and subjects beyond
                            its range in wide fields (groups 99 999 999,
                            hours -200.5 and 20 000, a teacher's 500 groups,
                            -20 000 hours)
  idioma/real_para_entero.bin
                            an empty language file: every text of the
                            program formatted with its defaults, a real of
                            1e300 given for an integer placeholder

The tables are packed as the dBase harness takes them (the table, then a
line "@@mdx@@", "@@dbt@@" or "@@fpt@@" before each file that goes with it):

  dbf/memo_siguiente_enorme.dbf
                            the seed semillas/dbf/horario_indice_memo.dbf
                            with its memo file's next free block 0xFFFFFF05,
                            2 TB past the end of the file

and the script also writes the seeds of that harness whose memo files are
of other programs' layouts (semillas/dbf/dbase3_memo.dbf: dBase III;
semillas/dbf/foxpro_memo.dbf and visual_foxpro_memo.dbf: FoxPro, the
pointers as digits and as four binary bytes).

    python3 tests/data/danados/hacer_danados.py   (from the source folder)
"""
import os
import struct

VACIO = 29999


def registro(largo, campos):
    b = bytearray(largo)
    for off, fmt, v in campos:
        if fmt == 's':
            d = v.encode('cp1252')
            b[off:off + len(d)] = d
        else:
            struct.pack_into('<' + fmt, b, off, v)
    return bytes(b)


def datos(maxhdia, sesiones, textos=0):
    # NDias NHoras NNomAsg NGrup NProf NAula NAsig NAsigProf UltimaSesion NTextosLibres
    # Corte1..6 MaxHoras MinHoras MediasHoras SesionesEnMitad PrGrAs ProfIndet AulaIndet
    # ConexFlex MacrosPref NoNuevosNombres NAsigDepart 0 0 0
    cab = [5, 6, 1, 1, 1, 1, 1, 0, len(sesiones) - 1, textos] + [0] * 6 + [5, 0] + [0] * 12
    out = bytearray(('ZELVAR-VO.00E ' + ''.join('%d ' % v for v in cab)).encode('ascii'))
    out += registro(124, [(0, 'i', 0), (4, 's', 'Matemáticas'), (85, 's', 'MAT'), (107, 'b', 1),
                          (108, 'i', 0x8080FF), (112, 'i', 4)])
    cuad = (230, 's', '.' * 280)
    out += registro(524, [(0, 'i', 0), (4, 'i', 1), (8, 's', 'M'), (10, 's', 'ESO'), (16, 's', '1'),
                          (20, 's', 'A'), (89, 's', '1A'), (100, 'i', 30), (108, 's', 'Primero A'), cuad])
    out += registro(524, [(0, 'i', 0), (4, 'i', 1), (8, 's', 'Ana Pérez'), (89, 's', 'PR1'),
                          (100, 'i', maxhdia), (104, 'i', 0), (108, 's', 'Ciencias'), cuad])
    out += registro(524, [(0, 'i', 0), (4, 'i', 1), (8, 's', 'Aula 1'), (89, 's', 'AU1'), (100, 'i', 30),
                          cuad])
    out += registro(520, [(0, 'i', 0), (4, 's', 'MAT'), (15, 's', '1A'), (26, 's', 'PR1'), (37, 's', 'AU1'),
                          (104, 'i', 0), (108, 'i', 0), (112, 'i', 0), (116, 'i', 0), (120, 'i', VACIO),
                          (125, 's', '4'), (129, 's', '1111'), (158, 'h', 25), (160, 's', ' '),
                          (162, 'h', VACIO), (164, 'h', VACIO), (168, 'h', VACIO), (240, 's', '.' * 280)])
    for k in range(1000):
        out += registro(32, [(8, 'i', 5)])
    out += bytes(1200)
    for i, (inicio, duracion) in enumerate(sesiones):
        out += registro(100, [(0, 'i', 0), (4, 'i', 0), (8, 'i', 0), (12, 'i', 0), (16, 'i', VACIO),
                              (20, 'i', VACIO), (24, 'i', 0), (28, 'i', VACIO), (32, 'i', VACIO),
                              (36, 'i', VACIO), (40, 'i', VACIO), (44, 'i', VACIO), (48, 'i', VACIO),
                              (52, 'i', i), (60, 'i', inicio), (64, 'b', duracion), (68, 'i', 25),
                              (72, 's', ' '), (78, 'h', 1), (80, 'h', VACIO), (84, 'h', VACIO),
                              (86, 'h', VACIO), (88, 'h', VACIO)])
    out += bytes(1200)
    out += registro(308, [(4, 'i', VACIO)]) * 3
    return bytes(out)


def desempaqueta(datos):
    archivos, i = [], 0
    while i < len(datos):
        n = datos[i]
        nombre = datos[i + 1:i + 1 + n].decode('latin-1')
        i += 1 + n
        largo = struct.unpack_from('<I', datos, i)[0]
        archivos.append([nombre, datos[i + 4:i + 4 + largo]])
        i += 4 + largo
    return archivos


def empaqueta(archivos):
    out = bytearray()
    for nombre, contenido in archivos:
        n = nombre.encode('latin-1')
        out += bytes([len(n)]) + n + struct.pack('<I', len(contenido)) + contenido
    return bytes(out)


def lee_dbf(datos):
    """The fields (name, type, width, decimals) and the records (lists of
    the fields' bytes) of a dBase table."""
    registros, cabecera, largo = struct.unpack_from('<IHH', datos, 4)
    campos, i = [], 32
    while datos[i] != 0x0D:
        nombre = datos[i:i + 11].split(b'\0')[0].decode('latin-1')
        campos.append((nombre, chr(datos[i + 11]), datos[i + 16], datos[i + 17]))
        i += 32
    filas = []
    for r in range(registros):
        p = cabecera + r * largo + 1
        fila = []
        for _, _, ancho, _ in campos:
            fila.append(datos[p:p + ancho])
            p += ancho
        filas.append(fila)
    return campos, filas


def escribe_dbf(campos, filas):
    return tabla_dbf(0x03, campos, filas, fecha=(125, 1, 1), idioma=0x57)


def numero(v, ancho):
    return str(v).rjust(ancho).encode('ascii')


def departamento(cambia):
    """The exported folder with `cambia(tabla, campos, filas)` applied to
    each of its tables."""
    semilla = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'semillas', 'departamento',
                           'exportada.bin')
    with open(semilla, 'rb') as f:
        archivos = desempaqueta(f.read())
    for a in archivos:
        if not a[0].lower().endswith('.dbf'):
            continue
        campos, filas = lee_dbf(a[1])
        campos, filas = cambia(a[0], campos, filas)
        a[1] = escribe_dbf(campos, filas)
    return empaqueta(archivos)


def grupos_fuera_de_rango(tabla, campos, filas):
    if tabla == 'asigdeprof.dbf':
        k = [c[0] for c in campos].index('NGRUPOSPRO')
        for i, fila in enumerate(filas):
            fila[k] = numero((500, -99999)[i % 2], campos[k][2])
    return campos, filas


def cuentas_anchas(tabla, campos, filas):
    # NGRUPOS and NGRUPOSUSADOS of every subject, and every teacher's
    # groups, in integers of eleven characters.
    anchos = {'asigdepart.dbf': {'NGRUPOS': -2000000000, 'NGRUPOSUSA': 2000000000},
              'asigdeprof.dbf': {'NGRUPOSPRO': 2000000000}}.get(tabla, {})
    nuevos = [(n, t, 11 if n in anchos else a, d) for n, t, a, d in campos]
    for fila in filas:
        for k, (n, _, a, _) in enumerate(nuevos):
            if n in anchos:
                fila[k] = numero(anchos[n], a)
    return nuevos, filas


def numeros_fuera_de_rango(tabla, campos, filas):
    # The stored names of more than ten characters are their first ten.
    valores = {'asigdepart.dbf': {'NGRUPOS': 99999999, 'NHORAS': -200.5, 'NGRUPOSUSA': -7, 'THORAS': 20000},
               'profe.dbf': {'THORAS': 123456789},
               'asigdeprof.dbf': {'NGRUPOSPRO': 500, 'THORASPROF': -20000, 'NGRUPOSSIN': 99999999}}.get(tabla, {})
    nuevos = [(n, 'N', 12, 1 if isinstance(valores[n], float) else 0) if n in valores else (n, t, a, d)
              for n, t, a, d in campos]
    for fila in filas:
        for k, (n, _, a, d) in enumerate(nuevos):
            if n in valores:
                fila[k] = (('%.' + str(d) + 'f') % valores[n]).rjust(a).encode('ascii')
    return nuevos, filas


def tabla_memo(version, campos, filas, cola=b''):
    """A table of version `version` whose rows are lists of the fields'
    bytes; `cola` goes between the field list and the records (the 263
    bytes of Visual FoxPro)."""
    return tabla_dbf(version, campos, filas, cola)


def tabla_dbf(version, campos, filas, cola=b'', fecha=(124, 6, 1), idioma=0x03):
    largo = 1 + sum(c[2] for c in campos)
    cabecera = 32 + 32 * len(campos) + 1 + len(cola)
    out = bytearray(struct.pack('<B3BIHH', version, *fecha, len(filas), cabecera, largo))
    out += bytes(20)
    out[29] = idioma
    for nombre, tipo, ancho, decimales in campos:
        d = bytearray(32)
        d[0:len(nombre)] = nombre.encode('latin-1')
        d[11] = ord(tipo)
        d[16] = ancho
        d[17] = decimales
        out += d
    out += b'\x0d' + cola
    for fila in filas:
        out += b' ' + b''.join(fila)
    return bytes(out + b'\x1a')


def memo_siguiente_enorme():
    semilla = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'semillas', 'dbf',
                           'horario_indice_memo.dbf')
    with open(semilla, 'rb') as f:
        d = bytearray(f.read())
    i = d.index(b'\n@@dbt@@\n') + len(b'\n@@dbt@@\n')
    d[i:i + 4] = struct.pack('<I', 0xFFFFFF05)
    return bytes(d)


def semillas_memo():
    campos = [('N', 'N', 3, 0), ('NOTA', 'M', 10, 0), ('ALTA', 'L', 1, 0)]
    filas = [[b'  1', b'         1', b'T'], [b'  2', b'          ', b'F'], [b'  3', b'         2', b'?']]
    # dBase III: blocks of 512 after a header that says where the next free
    # one is; each text ends with 0x1A 0x1A.
    dbt = bytearray(512)
    struct.pack_into('<I', dbt, 0, 3)
    dbt += 'Lengua y\r\nliteratura\x1a\x1a'.encode('cp1252').ljust(512, b'\0')
    dbt += 'Matemáticas\x1a\x1a'.encode('cp1252')
    dbase3 = tabla_memo(0x83, campos, filas) + b'\n@@dbt@@\n' + bytes(dbt)
    # FoxPro: a header of 512 with big-endian numbers (next free block, block
    # size at 6), each text after its type and length.
    def fpt(bloque, textos):
        out = bytearray(512)
        struct.pack_into('>H', out, 6, bloque)
        for t in textos:
            b = t.encode('cp1252')
            out += (struct.pack('>II', 1, len(b)) + b).ljust(-(-(8 + len(b)) // bloque) * bloque, b'\0')
        struct.pack_into('>I', out, 0, len(out) // bloque)
        return bytes(out)
    textos = ['Lengua y\r\nliteratura', 'Matemáticas']
    foxpro = tabla_memo(0xF5, campos, [[b'  1', b'         8', b'T'], [b'  2', b'          ', b'F'],
                                       [b'  3', b'         9', b'?']]) + b'\n@@fpt@@\n' + fpt(64, textos)
    visual = tabla_memo(0x30, [('N', 'I', 4, 0), ('NOTA', 'M', 4, 0)],
                        [[struct.pack('<i', 1), struct.pack('<I', 16)], [struct.pack('<i', 2), bytes(4)],
                         [struct.pack('<i', 3), struct.pack('<I', 17)]], bytes(263)) + b'\n@@fpt@@\n' + fpt(32, textos)
    return [('../semillas/dbf/dbase3_memo.dbf', dbase3), ('../semillas/dbf/foxpro_memo.dbf', foxpro),
            ('../semillas/dbf/visual_foxpro_memo.dbf', visual)]


def main():
    base = os.path.dirname(os.path.abspath(__file__))
    carpeta = os.path.join(base, 'datos')
    os.makedirs(carpeta, exist_ok=True)
    cuatro = [(-1, 2)] * 4
    salidas = [('datos/maxhdia_enorme.dat', datos(1500000000, cuatro)),
               ('datos/inicio_enorme.dat', datos(5, [(2147483647, 2), (0, 2), (-1, 2), (-1, 2)])),
               ('datos/cabecera_diez_cifras.dat', datos(5, cuatro, 1234567890)),
               ('departamento/grupos_fuera_de_rango.bin', departamento(grupos_fuera_de_rango)),
               ('departamento/cuentas_anchas.bin', departamento(cuentas_anchas)),
               ('departamento/numeros_fuera_de_rango.bin', departamento(numeros_fuera_de_rango)),
               ('idioma/real_para_entero.bin', empaqueta([('Vacio.IDI', b''), ('Vacio.INI', b'')])),
               ('dbf/memo_siguiente_enorme.dbf', memo_siguiente_enorme())] + semillas_memo()
    for nombre, contenido in salidas:
        ruta = os.path.join(base, nombre)
        os.makedirs(os.path.dirname(ruta), exist_ok=True)
        with open(ruta, 'wb') as f:
            f.write(contenido)


main()
