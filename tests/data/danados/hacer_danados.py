#!/usr/bin/env python3
"""Writes the damaged data files that once broke the reader or the run, each
a small school of one group, one teacher and one room with one subject
entry of four one-hour sessions (version O, laid out byte by byte from the
format's record tables):

  datos/maxhdia_enorme.dat  the teacher's daily maximum is 1 500 000 000
                            hours; twice that overflowed the run's slot test
                            and nothing was placed
  datos/inicio_enorme.dat   a stored session starts at 2 147 483 647; the
                            reader's range check overflowed on start + length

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


def datos(maxhdia, sesiones):
    # NDias NHoras NNomAsg NGrup NProf NAula NAsig NAsigProf UltimaSesion NTextosLibres
    # Corte1..6 MaxHoras MinHoras MediasHoras SesionesEnMitad PrGrAs ProfIndet AulaIndet
    # ConexFlex MacrosPref NoNuevosNombres NAsigDepart 0 0 0
    cab = [5, 6, 1, 1, 1, 1, 1, 0, len(sesiones) - 1, 0] + [0] * 6 + [5, 0] + [0] * 12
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


def main():
    carpeta = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'datos')
    os.makedirs(carpeta, exist_ok=True)
    cuatro = [(-1, 2)] * 4
    for nombre, contenido in (('maxhdia_enorme.dat', datos(1500000000, cuatro)),
                              ('inicio_enorme.dat', datos(5, [(2147483647, 2), (0, 2), (-1, 2), (-1, 2)]))):
        with open(os.path.join(carpeta, nombre), 'wb') as f:
            f.write(contenido)


main()
