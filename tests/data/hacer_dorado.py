#!/usr/bin/env python3
"""Writes dorado_o.dat: a small data file of version O laid out byte by byte
from the record tables of the data-file format, independently of the
program's own record declarations, so that its writer and reader cannot
agree on a mistake. The same data set is built in memory by
tests/core/dorado.h; keep the two in step.

Also writes the same data set in the shorter records of versions N
(dorado_n.dat), L (dorado_l.dat) and H (dorado_h.dat), and dorado_ho.dat: what version O
stores of the version H file (no department lines, no matrices).

    python3 tests/data/hacer_dorado.py   (from the source folder)
"""
import os
import struct

VACIO, VARIOS = 29999, 29998
W = 5 * 6 * 1  # NDias x NHoras x (MediasHoras + 1)


class Registro:
    def __init__(self, largo):
        self.b = bytearray(largo)

    def i32(self, off, v):
        struct.pack_into('<i', self.b, off, v)

    def i16(self, off, v):
        struct.pack_into('<h', self.b, off, v)

    def u8(self, off, v):
        self.b[off] = v & 0xFF

    def f32(self, off, v):
        struct.pack_into('<f', self.b, off, v)

    def txt(self, off, ancho, s):
        d = s.encode('cp1252')
        assert len(d) < ancho, s
        self.b[off:off + len(d)] = d

    def raw(self, off, d):
        self.b[off:off + len(d)] = d


def nomasg(ver, i, nombre, abrev, abrev8, pond, fondo, estilo, fuente, activ):
    if ver != 'O':
        r = Registro(76 if ver >= 'K' else 72)
        r.i32(0, i)
        r.txt(4, 41, nombre)
        r.txt(45, 5, abrev)
        r.txt(50, 9, abrev8)
        r.u8(59, pond)
        r.i32(60, fondo)
        r.i32(64, estilo)
        r.i32(68, fuente)
        if ver >= 'K':
            r.i32(72, activ)
        return r.b
    r = Registro(124)
    r.i32(0, i)
    r.txt(4, 81, nombre)
    r.txt(85, 11, abrev)
    r.txt(96, 11, abrev8)
    r.u8(107, pond)
    r.i32(108, fondo)
    r.i32(112, estilo)
    r.i32(116, fuente)
    r.i32(120, activ)
    return r.b


def cuadro(prohibidas=(), codigo='x'):
    c = bytearray(b'.' * 280)
    for i in prohibidas:
        c[i] = ord(codigo)
    return bytes(c)


def area_nombre(r, grupo, nombre, ancho_nombre):
    """The name area at offset 8: a group's shift, level, year, letter and
    tutor, or the name of a teacher or room; the same places in every version."""
    if grupo:
        turno, nivel, curso, letra, tutor = grupo
        r.txt(8, 2, turno)
        r.txt(10, 6, nivel)
        r.txt(16, 4, curso)
        r.txt(20, 2, letra)
        r.txt(22, 11, tutor)
    else:
        r.txt(8, ancho_nombre, nombre)


def recurso(ver, i, n, abrev, maximo, minimo, texto108, cuad, nombre='', grupo=None, pref=b''):
    if ver != 'O':
        r = Registro(440 if ver >= 'K' else 432)
        r.i32(0, i)
        r.i32(4, n)
        area_nombre(r, grupo, nombre, 41)
        r.txt(49, 5, abrev)
        r.i32(56, maximo)
        r.i32(60, minimo)
        r.txt(64, 41, texto108)
        r.raw(105, pref)
        r.raw(146, cuad)
        return r.b
    r = Registro(524)
    r.i32(0, i)
    r.i32(4, n)
    area_nombre(r, grupo, nombre, 81)
    r.txt(89, 11, abrev)
    r.i32(100, maximo)
    r.i32(104, minimo)
    r.txt(108, 81, texto108)
    r.raw(189, pref)
    r.raw(230, cuad)
    return r.b


def asig(ver, i, a, g, p, aulas, ids, nhoras, sesi, nalum, tipo, ncon, nconflex, nivelcon, sesicon):
    if ver != 'O':
        largo = 188 if ver >= 'M' else 168 if ver >= 'K' else 156
        r = Registro(largo)
        r.i32(0, i)
        r.txt(4, 5, a)
        r.txt(9, 5, g)
        r.txt(14, 5, p)
        for k, au in enumerate(aulas):
            r.txt(19 + 5 * k, 5, au)
        # the stored ids, which the reader does not take
        base = {188: 72, 168: 52, 156: 40}[largo]
        ids = {188: 52, 168: 32, 156: 24}[largo]
        for k in range(4):
            r.i32(ids + 4 * k, 7777)
        r.txt(base + 1, 4, nhoras)
        r.txt(base + 5, 29, sesi)
        r.i16(base + 34, nalum)
        r.txt(base + 36, 2, tipo)
        r.i16(base + 38, ncon)
        r.i16(base + 40, nconflex)
        r.i16(base + 44, nivelcon)
        r.txt(base + 46, 29, sesicon)
        return r.b
    r = Registro(520)
    r.i32(0, i)
    r.txt(4, 11, a)
    r.txt(15, 11, g)
    r.txt(26, 11, p)
    for k, au in enumerate(aulas):
        r.txt(37 + 11 * k, 11, au)
    for k, v in enumerate(ids):
        r.i32(104 + 4 * k, v)
    r.txt(125, 4, nhoras)
    r.txt(129, 29, sesi)
    r.i16(158, nalum)
    r.txt(160, 2, tipo)
    r.i16(162, ncon)
    r.i16(164, nconflex)
    r.i16(168, nivelcon)
    r.txt(170, 29, sesicon)
    r.raw(240, cuadro())
    return r.b


def celda(asig=VACIO, dur=255, parte=-1, npartes=-1, desplaz=0, ncon=VACIO, grupo=VACIO):
    r = Registro(24)
    r.i32(0, asig)
    r.u8(4, dur)
    r.i16(6, parte)
    r.i16(8, npartes)
    r.i16(10, desplaz)
    r.i16(12, ncon)
    r.i16(14, grupo)
    r.i32(16, -1)
    r.i32(20, -1)
    return r.b


def sesion(asig, nomasg, grup, prof, aula, sig, flags, inicio, dur, nalum, edificio, ncon, fila, col,
           elegido=VACIO, fila_pool=VACIO, tipo=b' '):
    r = Registro(100)
    for off, v in ((0, asig), (4, nomasg), (8, grup), (12, prof), (16, elegido), (20, VACIO), (24, aula),
                   (28, VACIO), (32, VACIO), (36, VACIO), (40, VACIO), (44, VACIO), (48, fila_pool), (52, sig)):
        r.i32(off, v)
    r.u8(56, flags)
    r.i32(60, inicio)
    r.u8(64, dur)
    r.i32(68, nalum)
    r.raw(72, tipo)
    r.i16(74, 0)      # offset
    r.i16(76, 0)      # part
    r.i16(78, 1)      # parts
    r.i16(80, VACIO)  # part group
    r.u8(82, ord(edificio))
    r.i16(84, ncon)
    r.i16(86, VACIO)
    r.i16(88, VACIO)
    r.u8(90, 0)
    r.u8(91, fila)
    r.u8(92, col)
    return r.b


PALETA = [(32, 32, 255), (64, 64, 255), (96, 96, 255), (128, 128, 255), (0, 255, 0), (0, 223, 0), (0, 191, 0),
          (0, 159, 0), (255, 32, 32), (255, 64, 64), (255, 96, 96), (255, 128, 128), (0, 255, 255),
          (64, 255, 255), (128, 255, 255), (192, 255, 255), (255, 255, 0), (255, 255, 64), (255, 255, 128),
          (255, 255, 192), (255, 0, 255), (255, 64, 255), (255, 128, 255), (255, 192, 255)]


def color_paleta(i):
    r, g, b = PALETA[i % 23]
    return r | (g << 8) | (b << 16)


def datos(ver, con_depart=True, con_matrices=True):
    """The data file of version `ver`; the last two flags leave out what
    version O stores of a version H file."""
    cab = [5, 6, 2, 2, 2, 1, 3, 1, 3, 2, 3, 0, 0, 0, 0, 0, 5, 2, 0, 0, 1, 1, 0, 0, 1, 0,
           1 if con_depart else 0, 0, 0, 0]
    out = bytearray(('ZELVAR-V%s.00E ' % ver + ''.join('%d ' % v for v in cab)).encode('ascii'))

    out += nomasg(ver, 0, 'Matemáticas', 'MAT', 'MATES', 1, 0x8080FF, 5, 0, 0)
    out += nomasg(ver, 1, 'Lengua', 'LEN', '', 2, color_paleta(1), 4, 0x00FFFFFF, 0)

    out += recurso(ver, 0, 10, '1A', 30, 0, 'Primero A', cuadro((0, 1)), grupo=('M', 'ESO', '1', 'A', 'PR1'))
    out += recurso(ver, 1, 20, '1B', 28, 0, 'Primero B', cuadro(), grupo=('M', 'ESO', '1', 'B', 'PR2'))
    out += recurso(ver, 0, 10, 'PR1', 5, 2, 'Ciencias', cuadro((58, 59), 'p'), nombre='Ana Pérez',
                   pref=b'Ax04')
    out += recurso(ver, 1, 20, 'PR2', 4, 1, 'Letras', cuadro(), nombre='Luis Gómez')
    out += recurso(ver, 0, 10, 'AU1', 30, 0, 'A', cuadro((2,), '2'), nombre='Aula 1')

    out += asig(ver, 0, 'MAT', '1A', 'PR1', ['AU1'], [0, 0, 0, 0, VACIO], '2', '11', 25, ' ', 1, VACIO, VACIO,
                '1')
    out += asig(ver, 1, 'LEN', '1B', 'PR2', ['AU1'], [1, 1, 1, 0, VACIO], '1', '1', 20, ' ', 1, VACIO, VACIO,
                '1')
    out += asig(ver, 2, 'MAT', '1B', '*', [], [0, 1, VARIOS, VACIO, VACIO], '1', '1', 20, ' ', VACIO, VACIO,
                VACIO, '')

    pool = Registro(204)
    pool.i32(0, 0)
    pool.i32(4, 0)
    pool.txt(8, 11, 'MAT')
    pool.txt(19, 6, 'ESO')
    pool.txt(25, 4, '1')
    for k in range(10):
        pool.i32(32 + 4 * k, [0, 1][k] if k < 2 else VACIO)
    pool.txt(72, 11, 'PR1')
    pool.txt(83, 11, 'PR2')
    pool.u8(182, 1)
    pool.u8(183, 1)
    pool.u8(193, 1)  # the pool session below gives its group to PR2
    if ver != 'O':
        viejo = Registro(136)
        viejo.raw(0, pool.b[0:8])
        viejo.txt(8, 5, 'MAT')
        viejo.txt(13, 6, 'ESO')
        viejo.txt(19, 4, '1')
        viejo.raw(24, pool.b[32:72])
        viejo.txt(64, 5, 'PR1')
        viejo.txt(69, 5, 'PR2')
        viejo.raw(114, pool.b[182:192])
        viejo.raw(124, pool.b[192:202])
        out += viejo.b
    else:
        out += pool.b

    dep = Registro(564)
    dep.i32(0, 0)
    dep.u8(4, 1)
    dep.txt(5, 43, 'Ciencias')
    dep.i32(48, 0)
    dep.txt(52, 11, 'MAT')
    dep.txt(63, 6, 'ESO')
    dep.txt(69, 4, '1')
    dep.txt(73, 4, '2')
    dep.txt(77, 29, '11')
    dep.i32(108, 2)
    dep.i32(112, 4)
    dep.txt(116, 41, '1A 1B')
    for k in range(10):
        dep.i32(160 + 4 * k, 0 if k == 0 else VACIO)
    dep.txt(200, 11, 'PR1')
    dep.i32(312, 2)
    dep.txt(352, 21, '1A 1B')
    if ver != 'O' and ver >= 'L':
        viejo = Registro(500)
        viejo.raw(0, dep.b[0:48])
        viejo.i32(48, 0)
        viejo.txt(52, 5, 'MAT')
        viejo.txt(57, 6, 'ESO')
        viejo.txt(63, 4, '1')
        viejo.txt(67, 4, '2')
        viejo.txt(71, 29, '11')
        viejo.i32(104, 2)
        viejo.i32(108, 4)
        viejo.txt(112, 41, '1A 1B')
        viejo.raw(156, dep.b[160:200])
        viejo.txt(196, 5, 'PR1')
        viejo.raw(248, dep.b[312:352])
        viejo.txt(288, 21, '1A 1B')
        out += viejo.b
    elif ver == 'O' and con_depart:
        out += dep.b

    # Connection 1: two rows; the entries reach column 2, so three columns
    # are stored and every row block holds four cells from row x W.
    for k in range(1000):
        c = Registro(32)
        c.i32(4, color_paleta(k))
        c.i32(8, 5)
        c.i32(12, 0)
        if k == 1 and con_matrices:
            c.i32(24, 2)
            c.i32(28, 3)
        if k == 2:
            c.i32(28, 7)  # columns without rows: no matrix
        out += c.b
    if ver >= 'K' and con_matrices:
        out += celda(0, 2, 0, 1, 0, 1) + celda() + celda() + celda()
        out += celda() + celda() + celda(1, 2, 0, 1, 0, 1) + celda()
        out += celda(dur=0) + celda(dur=0) + celda(dur=1) + celda()

    out += 'Datos de prueba'.encode('cp1252').ljust(1200, b'\0')

    out += sesion(0, 0, 0, 0, 0, 1, 1, 0, 2, 25, 'A', 1, 0, 0)
    out += sesion(1, 1, 1, 1, 0, 0, 0, 0, 2, 20, 'A', 1, 1, 2)
    out += sesion(2, 0, 1, VARIOS, VACIO, 2, 2, 4, 2, 20, '\0', VACIO, 0, 0, elegido=1, fila_pool=0)
    out += sesion(0, 0, 0, 0, 0, 3, 0, -1, 2, 25, 'A', VACIO, 0, 1)

    out += 'Solución'.encode('cp1252').ljust(1200, b'\0')

    for celda_t, prof, grup, texto in ((5, 0, VACIO, 'Guardia'), (7, VACIO, 1, 'Tutoría')):
        t = Registro(148)
        t.i16(0, celda_t)
        if ver == 'H':
            # resources by abbreviation
            t.txt(2, 5, 'PR1' if prof == 0 else '')
            t.txt(7, 5, '1B' if grup == 1 else '')
            t.txt(17, 26, texto)
        else:
            t.i32(4, prof)
            t.i32(8, grup)
            t.i32(12, VACIO)
            t.txt(16, 26, texto)
        out += t.b

    for k in range(5):
        c = Registro(308)
        if k == 0:
            c.u8(0, ord('G'))
            c.i32(4, 0)
            c.txt(8, 300, 'Grupo de mañana')
        else:
            c.i32(4, VACIO)
        out += c.b
    return out


def main():
    carpeta = os.path.dirname(os.path.abspath(__file__))
    for nombre, contenido in (('dorado_o.dat', datos('O')), ('dorado_n.dat', datos('N')),
                              ('dorado_l.dat', datos('L')), ('dorado_h.dat', datos('H')),
                              ('dorado_ho.dat', datos('O', con_depart=False, con_matrices=False))):
        with open(os.path.join(carpeta, nombre), 'wb') as f:
            f.write(contenido)


main()
