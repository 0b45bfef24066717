#!/usr/bin/env python3
"""Writes small data files of the versions before H, one or more of each
family of layouts (2 to 8, 9 to B, C to G), laid out byte by byte from the
layout tables of the older formats, independently of the program's own
record declarations; and beside each, what version O stores of the data set
read from it (antiguo_<v>_o.dat), computed here from the rules of the old
readers.

Also writes old solution files (.R?? with their free-text companion .T??) of
several versions for the data set of version D.

    python3 tests/data/hacer_antiguos.py   (from the source folder)
"""
import os
import struct

VACIO, VARIOS = 29999, 29998
NDIAS, NHORAS = 5, 6


class Registro:
    def __init__(self, largo, relleno=0):
        self.b = bytearray([relleno] * largo)

    def i32(self, off, v):
        struct.pack_into('<i', self.b, off, v)

    def i16(self, off, v):
        struct.pack_into('<h', self.b, off, v)

    def u8(self, off, v):
        self.b[off] = v & 0xFF

    def txt(self, off, ancho, s, cp='cp1252'):
        d = s.encode(cp)
        assert len(d) <= ancho, s
        self.b[off:off + ancho] = d.ljust(ancho, b'\0')

    def raw(self, off, d):
        self.b[off:off + len(d)] = d


PALETA = [(32, 32, 255), (64, 64, 255), (96, 96, 255), (128, 128, 255), (0, 255, 0), (0, 223, 0), (0, 191, 0),
          (0, 159, 0), (255, 32, 32), (255, 64, 64), (255, 96, 96), (255, 128, 128), (0, 255, 255),
          (64, 255, 255), (128, 255, 255), (192, 255, 255), (255, 255, 0), (255, 255, 64), (255, 255, 128),
          (255, 255, 192), (255, 0, 255), (255, 64, 255), (255, 128, 255), (255, 192, 255)]


def color_paleta(i):
    r, g, b = PALETA[i % 23]
    return r | (g << 8) | (b << 16)


# ---------------------------------------------------------------------------
# The data set, as the user sees it.

NOMBRES = [  # name, abbreviation, second abbreviation, weighting, colours
    ('Matemáticas', 'MAT', 'MATES', 2, (0x8080FF, 5, 0)),
    ('Español', 'ESP', '', 1, (0x00FF00, 1, 0xFFFFFF)),
]
GRUPOS = [  # abbreviation, (shift, level, year, letter, tutor), name of version 9, description, max, line
    ('1A', ('M', 'ESO', '1', 'A', 'PR1'), 'Grupo 1A', 'Primero A', 30, 15),
    ('2BC', None, '', '', 28, 25),
]
PROFES = [  # abbreviation, name, max, min, department, preferences, line
    ('PR1', 'Ana Núñez', 5, 2, 'Ciencias', 'Ax04', 15),
    ('PR2', 'Luis Gil', 4, 1, '', '', 25),
]
AULAS = [('AU1', 'Aula 1', 30, 'A', 15)]  # abbreviation, name, max, building, line
ENTRADAS = [  # subject, group, teacher, room, hours, lengths, pupils, connection, flexible, level, connected lengths
    ('MAT', '1A', 'PR1', 'AU1', '2', '11', 25, 1, 0, VACIO, '1'),
    ('ESP', '2BC', 'PR2', 'AU1', '1', '1', 20, 1, 0, VACIO, '1'),
    ('MAT', '2BC', '*', '', '1', '1', 20, 0, 7, 1, ''),
]
EQUIPO = ('MAT', 'ESO', '1', ['PR1', 'PR2', 'ZZZ'], [1, 1, 3], [0, 1, 1])
COMENTARIO = 'Año de pruebas'
CORTE1 = 3
MAXHORAS, MINHORAS = 5, 2


def horas(v):  # the letters run 2 ... 9, A ... G
    return v <= '8'


def cp(v):
    return 'cp850' if v <= 'A' else 'cp1252'


# Codes of the grids, per half-slot; codes the program does not know become free.
def cuadro_grupo():
    c = {0: 'x', 1: 'x', 6: 'Q', 7: 'Q'}
    return c


def cuadro_prof():
    return {58: 'p', 59: 'p'}


def cuadro_aula(v):
    return {2: '2', 3: '2'} if horas(v) else {2: '2'}


def cuadro_archivo(v, codigos):
    if horas(v):
        b = bytearray(b'.' * (NDIAS * NHORAS))
        for celda, x in codigos.items():
            b[celda // 2] = ord(x)
    else:
        b = bytearray(b'.' * (NDIAS * NHORAS * 2))
        for celda, x in codigos.items():
            b[celda] = ord(x)
    return bytes(b)


def cuadro_memoria(codigos, aula=False):
    c = bytearray(b'.' * 280)
    for celda, x in codigos.items():
        if x in '.pxzoad' or (aula and x.isdigit()):
            c[celda] = ord(x)
    return bytes(c)


# ---------------------------------------------------------------------------
# The old file of version v.

def nombre_antiguo(v, variante, i):
    nombre, abrev, abrev8, pond, (fondo, estilo, fuente) = NOMBRES[i]
    c = cp(v)
    if v <= '4':
        r = Registro(26)
        r.txt(0, 21, nombre, c)
        r.txt(21, 5, abrev, c)
    elif v <= 'B':
        if variante == '0':
            r = Registro(27)
            r.txt(0, 21, nombre, c)
            r.txt(21, 5, abrev, c)
            r.u8(26, pond)
        else:
            r = Registro(47)
            r.txt(0, 41, nombre, c)
            r.txt(41, 5, abrev, c)
            r.u8(46, pond)
    else:
        r = Registro(56 if v == 'C' else 68)
        r.txt(0, 41, nombre, c)
        r.txt(41, 5, abrev, c)
        r.txt(46, 9, abrev8, c)
        r.u8(55, pond)
        if v >= 'D':
            r.i32(56, fondo)
            r.i32(60, estilo)
            r.i32(64, fuente)
    return r.b


def area_grupo(partes, c):
    a = Registro(40)
    if partes:
        turno, nivel, curso, letra, tutor = partes
        a.txt(0, 2, turno, c)
        a.txt(2, 6, nivel, c)
        a.txt(8, 4, curso, c)
        a.txt(12, 2, letra, c)
        a.txt(14, 11, tutor, c)
    return bytes(a.b)


def recurso_antiguo(v, tipo, i):
    c = cp(v)
    if tipo == 'G':
        abrev, partes, nombre9, descrip, maximo, n = GRUPOS[i]
        minimo, nombre, depart, pref = 0, nombre9 if v == '9' else 'Primero', descrip, ''
    elif tipo == 'P':
        abrev, nombre, maximo, minimo, depart, pref, n = PROFES[i]
    else:
        abrev, nombre, maximo, depart, n = AULAS[i]
        minimo, pref = 0, ''
    maxmin = maximo + 256 * minimo
    if v <= '9':
        r = Registro(37, 0x55)  # what lies past the max-min value is not read
        r.txt(0, 21, nombre, c)
        r.txt(21, 5, abrev, c)
        r.i16(26, maxmin)
    elif v <= 'B':
        r = Registro(98 if v == 'A' else 100)
        if tipo == 'G':
            r.raw(0, area_grupo(partes, c))
        else:
            r.txt(0, 41, nombre, c)
        r.txt(41, 5, abrev, c)
        r.i16(46, maxmin)
        r.txt(49, 41, pref, c)
    else:
        r = Registro(144)
        r.i16(0, n)
        if tipo == 'G':
            r.raw(2, area_grupo(partes, c))
        else:
            r.txt(2, 41, nombre, c)
        r.txt(43, 5, abrev, c)
        r.i16(48, maxmin)
        r.txt(50, 41 if tipo != 'A' else 4, depart, c)
        r.txt(92, 41 if tipo == 'G' else 4, pref, c)
    return r.b


def pref_entrada(v, i):
    if i != 0:
        return ''
    return '1x02' if v == '9' else 'Ax02'


def entrada_antigua(v, i):
    asig, grup, prof, aula, nhoras, sesi, nalum, ncon, flex, nivel, sesicon = ENTRADAS[i]
    c = cp(v)
    if v <= '8':
        r = Registro(42)
    elif v <= 'A':
        r = Registro(100)
    elif v <= 'C':
        r = Registro(102)
    elif v == 'D':
        r = Registro(106)
    else:
        r = Registro(136)
    for k, codigo in enumerate((asig, grup, prof, aula)):
        r.txt(5 * k, 5, codigo, c)
    if v <= '8':
        r.u8(20, int(nhoras))
        r.txt(21, 8, sesi, c)
        r.i16(29, nalum)
        r.txt(31, 1, ' ')
        r.i16(32, ncon)
        r.txt(34, 8, sesicon, c)
    elif v <= 'B':
        b = 1 if v == 'B' else 0
        r.txt(20, 4, nhoras)
        r.txt(24, 15, sesi)
        r.i16(39 + b, nalum)
        r.txt(41 + b, 1, ' ')
        r.i16(42 + 2 * b, ncon)
        r.txt(44 + 2 * b, 15, sesicon)
        r.txt(59 + 2 * b, 41, pref_entrada(v, i), c)
    elif v <= 'D':
        r.txt(21, 4, nhoras)
        r.txt(25, 15, sesi)
        r.i16(40, nalum)
        r.txt(42, 1, ' ')
        d = 4 if v == 'D' else 0
        if v == 'D':
            r.i16(44, flex if flex else ncon)
            r.txt(46, 1, 'F' if flex else 'N')
            r.i16(48, nivel)
        else:
            r.i16(44, ncon)
        r.txt(46 + d, 15, sesicon)
        r.txt(61 + d, 41, pref_entrada(v, i), c)
    else:
        r.txt(21, 4, nhoras)
        r.txt(25, 29, sesi)
        r.i16(54, nalum)
        r.txt(56, 1, ' ')
        r.i16(58, ncon)
        r.i16(60, flex if flex else VACIO)
        r.u8(62, 0)
        r.i16(64, nivel)
        r.txt(66, 29, sesicon)
        r.txt(95, 41, pref_entrada(v, i), c)
    return r.b


def equipo_antiguo(v):
    c = cp(v)
    asig, nivel, curso, profes, ngr, dados = EQUIPO
    r = Registro(85)
    r.txt(0, 5, asig, c)
    r.txt(5, 6, nivel, c)
    r.txt(11, 4, curso, c)
    for k, p in enumerate(profes):
        r.txt(15 + 5 * k, 5, p, c)
        r.u8(65 + k, ngr[k])
        r.u8(75 + k, dados[k])
    return r.b


def conexion_antigua(k):
    r = Registro(16)
    if k == 1:
        r.i32(0, 0x7777)  # a reference of its time, not taken
        r.i32(4, 0x123456)
        r.i32(8, 2)
        r.i32(12, 0xFF)
    return r.b


def antiguo(v, variante='1'):
    cab = [NDIAS, NHORAS, CORTE1, 0, MAXHORAS, MINHORAS, len(NOMBRES), len(GRUPOS), len(PROFES), len(AULAS),
           len(ENTRADAS), 0, 0, 0, 1 if v >= 'A' else 0]
    out = bytearray(('ZELVAR-V%s.%s0E ' % (v, variante) + ' '.join('%d' % x for x in cab) + ' ').encode('ascii'))
    for i in range(len(NOMBRES)):
        out += nombre_antiguo(v, variante, i)
    for tipo, lista, cuadro in (('G', GRUPOS, lambda: cuadro_grupo()), ('P', PROFES, lambda: cuadro_prof()),
                                ('A', AULAS, lambda: cuadro_aula(v))):
        for i in range(len(lista)):
            out += recurso_antiguo(v, tipo, i)
        for i in range(len(lista)):
            out += cuadro_archivo(v, cuadro() if i == 0 else {})
    for i in range(len(ENTRADAS)):
        out += entrada_antigua(v, i)
    if v >= 'A':
        out += equipo_antiguo(v)
    if v >= '4':
        out += COMENTARIO.encode(cp(v)).ljust(1200, b'\0')
    if v >= 'D':
        for k in range(1000):
            out += conexion_antigua(k)
    return bytes(out)


# ---------------------------------------------------------------------------
# What version O stores of it.

def nombre_o(v, variante, i):
    nombre, abrev, abrev8, pond, (fondo, estilo, fuente) = NOMBRES[i]
    r = Registro(124)
    r.i32(0, i)
    r.txt(4, 81, nombre)
    r.txt(85, 11, abrev)
    if v >= 'C':
        r.txt(96, 11, abrev8)
    r.u8(107, pond if v >= '5' else 1)
    if v >= 'D':
        r.i32(108, fondo)
        r.i32(112, estilo)
        r.i32(116, fuente)
    else:
        r.i32(108, color_paleta(i))
        r.i32(112, 4)
        r.i32(116, 0)
    return r.b


def partes_de_abrev(abrev):
    n = len(abrev)
    nivel = abrev[:2] if n == 4 else abrev[:1]
    curso = abrev[0] if n <= 2 else abrev[1] if n == 3 else abrev[2]
    return nivel, curso, abrev[-1]


def recurso_o(v, tipo, i):
    r = Registro(524)
    if tipo == 'G':
        abrev, partes, nombre9, descrip, maximo, n = GRUPOS[i]
        minimo, depart, pref, cuad = 0, descrip if v >= 'C' else '', '', cuadro_grupo() if i == 0 else {}
        nivel = curso = letra = ''
        if v == '9':
            if len(nombre9) > 6:
                nivel = nombre9[6:][:5]
            if len(nombre9) > 1:
                curso, letra = nombre9[:-1][:3], nombre9[-1]
        elif v >= 'A' and partes:
            turno, nivel, curso, letra, tutor = partes
            r.txt(8, 2, turno)
            r.txt(22, 11, tutor)
        if not (nivel or curso or letra):
            nivel, curso, letra = partes_de_abrev(abrev)
        r.txt(10, 6, nivel)
        r.txt(16, 4, curso)
        r.txt(20, 2, letra)
    elif tipo == 'P':
        abrev, nombre, maximo, minimo, depart, pref, n = PROFES[i]
        if v == '2':
            maximo, minimo = MAXHORAS, MINHORAS
        if v < 'C':
            depart = ''
        if v < 'A':
            pref = ''
        depart = depart or '-'
        cuad = cuadro_prof() if i == 0 else {}
        r.txt(8, 81, nombre)
    else:
        abrev, nombre, maximo, depart, n = AULAS[i]
        minimo, pref, cuad = 0, '', cuadro_aula(v) if i == 0 else {}
        if v < 'C':
            depart = ''
        r.txt(8, 81, nombre)
    r.i32(0, i)
    r.i32(4, n if v >= 'C' else (i + 1) * 10)
    r.txt(89, 11, abrev)
    r.i32(100, maximo)
    r.i32(104, minimo)
    r.txt(108, 81, depart)
    r.txt(189, 41, pref)
    r.raw(230, cuadro_memoria(cuad, tipo == 'A'))
    return r.b


def busca(lista, codigo):
    if not codigo:
        return VACIO
    for i, x in enumerate(lista):
        if x[1 if lista is NOMBRES else 0] == codigo:
            return i
    return VARIOS if codigo == '*' else VACIO


def entrada_o(v, i):
    asig, grup, prof, aula, nhoras, sesi, nalum, ncon, flex, nivel, sesicon = ENTRADAS[i]
    r = Registro(520)
    r.i32(0, i)
    r.txt(4, 11, asig)
    r.txt(15, 11, grup)
    r.txt(26, 11, prof)
    r.txt(37, 11, aula)
    r.i32(104, busca(NOMBRES, asig))
    r.i32(108, busca(GRUPOS, grup))
    r.i32(112, busca(PROFES, prof))
    r.i32(116, busca(AULAS, aula))
    r.i32(120, VACIO)
    r.txt(125, 4, nhoras)
    r.txt(129, 29, sesi)
    r.i16(158, nalum)
    r.txt(160, 1, ' ')
    r.i16(162, ncon if ncon > 0 else VACIO)
    r.i16(164, flex if flex and v >= 'D' else VACIO)
    if v == 'D':
        r.u8(166, ord('F') if flex else ord('N'))
    r.i16(168, nivel if v >= 'D' else VACIO)
    r.txt(170, 29, sesicon)
    if v >= '9':
        r.txt(199, 41, 'Ax02' if i == 0 else '')
    r.raw(240, b'.' * 280)
    return r.b


def equipo_o():
    asig, nivel, curso, profes, ngr, dados = EQUIPO
    r = Registro(204)
    r.i32(0, 0)
    r.i32(4, busca(NOMBRES, asig))
    r.txt(8, 11, asig)
    r.txt(19, 6, nivel)
    r.txt(25, 4, curso)
    for k in range(10):
        p = busca(PROFES, profes[k]) if k < len(profes) else VACIO
        r.i32(32 + 4 * k, p)
        if p != VACIO:
            r.txt(72 + 11 * k, 11, profes[k])
            r.u8(182 + k, ngr[k])
            r.u8(192 + k, dados[k])
    return r.b


def conexion_o(v, k):
    r = Registro(32)
    if v >= 'D':
        if k == 1:
            r.i32(4, 0x123456)
            r.i32(8, 2)
            r.i32(12, 0xFF)
    else:
        r.i32(4, color_paleta(k))
        r.i32(8, 5)
    return r.b


def sesion_vacia():
    r = Registro(100)
    for off in range(0, 48, 4):
        r.i32(off, VACIO)
    r.i32(48, 0)
    r.i32(52, 0)
    r.i16(76, 0)
    r.i16(78, 1)
    r.i16(80, VACIO)
    r.i16(84, VACIO)
    r.i16(86, VACIO)
    r.i16(88, VACIO)
    r.u8(91, 0xFF)
    r.u8(92, 0xFF)
    return r.b


def version_o(v, variante='1'):
    equipos = 1 if v >= 'A' else 0
    cab = [NDIAS, NHORAS, len(NOMBRES), len(GRUPOS), len(PROFES), len(AULAS), len(ENTRADAS), equipos, 0, 0,
           CORTE1, 0, 0, 0, 0, 0, MAXHORAS, MINHORAS, 0, 0, 0, 1, 0, 1 if v >= 'D' else 0, 1 if v >= 'A' else 0,
           0, 0, 0, 0, 0]
    out = bytearray(('ZELVAR-VO.00E ' + ''.join('%d ' % x for x in cab)).encode('ascii'))
    for i in range(len(NOMBRES)):
        out += nombre_o(v, variante, i)
    for tipo, lista in (('G', GRUPOS), ('P', PROFES), ('A', AULAS)):
        for i in range(len(lista)):
            out += recurso_o(v, tipo, i)
    for i in range(len(ENTRADAS)):
        out += entrada_o(v, i)
    if equipos:
        out += equipo_o()
    for k in range(1000):
        out += conexion_o(v, k)
    out += (COMENTARIO.encode('cp1252') if v >= '4' else b'').ljust(1200, b'\0')
    out += sesion_vacia()
    out += bytes(1200)
    for k in range(len(GRUPOS) + len(PROFES) + len(AULAS)):
        c = Registro(308)
        c.i32(4, VACIO)
        out += c.b
    return bytes(out)


# ---------------------------------------------------------------------------
# Old solution files for the data set of version D: the ring of connection 1
# (entries 0 and 1, sharing the room), entry 1 once more alone, entry 2 (pool
# teacher, no room) placed with PR2 chosen, and entry 1 unplaced.

SESIONES = [  # subject, group, teacher, pool teacher, room, chosen room, next, flags, start (half-slots), length (half-slots), pupils, connection
    ('MAT', '1A', 'PR1', '', 'AU1', '', 1, 1, 8, 2, 25, 1),
    ('ESP', '2BC', 'PR2', '', 'AU1', '', 0, 0, 8, 2, 20, 1),
    ('ESP', '2BC', 'PR2', '', 'AU1', '', 2, 2, 20, 4, 20, 0),
    ('MAT', '2BC', '*', 'PR2', '', '', 3, 0, 14, 2, 20, 0),
    ('ESP', '2BC', 'PR2', '', 'AU1', '', 4, 0, -1, 2, 20, 0),
]
TEXTOS = [(5, 'PR1', '', '', 'Guardia'), (-1, '', '', '', 'Libre'), (9, '', '1A', '', 'Tutoría')]
COMENTARIO_SOL = 'Solución antigua'


def sesion_antigua(v, s):
    asig, grup, prof, pool, aula, elegida, sig, flags, inicio, dur, nalum, ncon = s
    c = cp(v)
    ancho = 11 if v >= 'E' else 5
    if v <= '9':
        codigos = (asig, grup, prof, aula, elegida)
    elif v <= 'C':
        codigos = (asig, grup, prof, pool, aula, elegida)
    else:
        codigos = (asig, grup, prof, pool, aula, elegida, '', '', '')
    if 'E' <= v <= 'N':
        r = Registro(132)
    else:
        r = Registro({'4': 33, '5': 33, '6': 33, '7': 33, '8': 33, '9': 34, 'A': 39, 'B': 48, 'C': 48, 'D': 68,
                      'O': 122}[v])
    for k, codigo in enumerate(codigos):
        r.txt(ancho * k, ancho, codigo, c)
    o = ancho * len(codigos)
    if v <= '8':
        r.i16(o, sig)
        r.u8(o + 2, flags)
        r.u8(o + 3, 255 if inicio < 0 else inicio // 2)
        r.u8(o + 4, dur // 2)
        r.i16(o + 5, nalum)
        r.txt(o + 7, 1, ' ')
    elif v <= 'A':
        r.i16(o, sig)
        r.u8(o + 2, flags)
        r.i16(o + 3, inicio)
        r.u8(o + 5, dur)
        r.i16(o + 6, nalum)
        r.txt(o + 8, 1, ' ')
    elif v <= 'C':
        r.i16(o, sig)
        r.u8(o + 3, flags)
        r.i16(o + 4, inicio)
        r.u8(o + 6, dur)
        r.i16(o + 7, nalum)
        r.txt(o + 9, 1, ' ')
        r.i16(o + 10, ncon)
        r.i16(o + 12, 0)
        r.i16(o + 14, VACIO)
    elif v in 'DO':
        r.i16(o + 1, sig)
        r.u8(o + 4, flags)
        r.i16(o + 5, inicio)
        r.u8(o + 7, dur)
        r.i16(o + 8, nalum)
        r.txt(o + 11, 1, ' ')
        r.i16(o + 13, ncon)
        r.i16(o + 15, 0)
        r.i16(o + 17, VACIO)
        r.txt(o + 20, 1, 'N')
        r.i16(o + 21, VACIO)
    else:
        r.i16(100, sig)
        r.u8(102, flags)
        r.i16(104, inicio)
        r.u8(106, dur)
        r.i16(108, nalum)
        r.txt(110, 1, ' ')
        r.i16(112, ncon if ncon > 0 else VACIO)
        r.i16(114, 0)
        r.i16(116, 0)
        r.i16(118, 1)
        r.i16(120, VACIO)
        r.i16(124, VACIO)
        r.i16(126, VACIO)
        r.u8(129, 0xFF)
        r.u8(130, 0xFF)
    return r.b


def solucion(v):
    out = bytearray(('ZELVAR-V%s.00E %d ' % (v, len(SESIONES) - 1)).encode('ascii'))
    for s in SESIONES:
        out += sesion_antigua(v, s)
    out += COMENTARIO_SOL.encode(cp(v) if v < 'B' else 'cp1252').ljust(1200, b'\0')
    return bytes(out)


def textos(v):
    c = cp(v) if v < 'B' else 'cp1252'
    out = bytearray(('ZELVAR-V%s.00E %d ' % (v, len(TEXTOS))).encode('ascii'))
    for celda, prof, grup, aula, linea in TEXTOS:
        if v <= '8' or v == 'A':
            a = 1 if v == 'A' else 0
            r = Registro(164 + a)
            r.u8(0, 255 if celda < 0 else celda)
            for k, codigo in enumerate((prof, grup, aula)):
                r.txt(1 + a + 11 * k, 11, codigo, c)
            r.txt(34 + a, 26, linea, c)
        else:
            r = Registro(148)
            r.i16(0, celda)
            for k, codigo in enumerate((prof, grup, aula)):
                r.txt(2 + 5 * k, 5, codigo, c)
            r.txt(17, 26, linea, c)
        out += r.b
    return bytes(out)


def main():
    carpeta = os.path.dirname(os.path.abspath(__file__))

    def escribe(nombre, contenido):
        with open(os.path.join(carpeta, nombre), 'wb') as f:
            f.write(contenido)

    # (version, eleventh signature character): every family and the
    # layouts within it.
    for v, variante in (('2', '1'), ('5', '0'), ('8', '1'), ('9', '0'), ('A', '1'), ('B', '1'), ('C', '1'),
                        ('D', '1'), ('E', '1'), ('G', '1')):
        escribe('antiguo_%s.dat' % v.lower(), antiguo(v, variante))
        escribe('antiguo_%s_o.dat' % v.lower(), version_o(v, variante))
    for v in ('8', 'A', 'D', 'E', 'O'):
        escribe('antiguo_d.r%s' % v.lower(), solucion(v))
        escribe('antiguo_d.t%s' % v.lower(), textos(v))


main()
