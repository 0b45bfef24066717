#!/usr/bin/perl
# The production index file of a dBase table as another reader sees it: the
# table read with XBase and every tag of its .mdx walked with XBase::Index
# (libdbd-xbase-perl). Each record's key must be found once, and the keys in
# the order of the tag: texts by the program's order of letters (every
# accented letter right after its base letter), numbers by value.
#
#     comprueba_mdx.pl TABLE.dbf [TAG,TAG,...]
#
# With tag names, the file must hold exactly those tags. Prints a line per
# tag; ends with 1 and says why at the first fault.

use strict;
use warnings;
use XBase;
use XBase::Index;

my ($dbf, $esperadas) = @ARGV;
die "usage: comprueba_mdx.pl TABLE.dbf [TAG,TAG,...]\n" unless defined $dbf;

sub falla { print STDERR "$dbf: @_\n"; exit 1; }

my $tabla = XBase->new(name => $dbf, ignorememo => 1) or falla("XBase does not open it: " . XBase->errstr);
open my $f, '<:raw', $dbf or falla("cannot read: $!");
read $f, my $cabecera, 32;
close $f;
falla("the header claims no production index") unless ord(substr($cabecera, 28, 1)) == 1;

(my $base = $dbf) =~ s/\.[^.\/]*$//;
my ($mdx) = grep { -f $_ } ("$base.mdx", "$base.MDX", "$base.Mdx");
falla("no .mdx beside it") unless $mdx;

my $indice = XBase::Index->new($mdx) or falla("XBase::Index does not open $mdx: " . XBase::Index->errstr);
my @etiquetas = $indice->tags;
if (defined $esperadas) {
    my $vistas = join ',', sort @etiquetas;
    my $dichas = join ',', sort split /,/, $esperadas;
    falla("tags $vistas, expected $dichas") unless $vistas eq $dichas;
}

# The order of texts: bytes in Windows-1252 order, each accented letter
# right after its base letter.
my %familias = (
    'A' => "\xC0\xC1\xC2\xC3\xC4\xC5\xC6", 'C' => "\xC7", 'D' => "\xD0", 'E' => "\xC8\xC9\xCA\xCB",
    'I' => "\xCC\xCD\xCE\xCF", 'N' => "\xD1", 'O' => "\xD2\xD3\xD4\xD5\xD6\xD8\x8C", 'S' => "\x8A",
    'U' => "\xD9\xDA\xDB\xDC", 'Y' => "\xDD\x9F", 'Z' => "\x8E",
    'a' => "\xE0\xE1\xE2\xE3\xE4\xE5\xE6", 'c' => "\xE7", 'd' => "\xF0", 'e' => "\xE8\xE9\xEA\xEB",
    'i' => "\xEC\xED\xEE\xEF", 'n' => "\xF1", 'o' => "\xF2\xF3\xF4\xF5\xF6\xF8\x9C", 's' => "\x9A\xDF",
    'u' => "\xF9\xFA\xFB\xFC", 'y' => "\xFD\xFF", 'z' => "\x9E",
);
my @peso = map { $_ * 32 } 0 .. 255;
for my $letra (keys %familias) {
    my @variantes = split //, $familias{$letra};
    $peso[ord $variantes[$_]] = ord($letra) * 32 + $_ + 1 for 0 .. $#variantes;
}
sub compara_texto {
    my ($a, $b) = @_;
    for my $i (0 .. length($a) - 1) {
        my $d = $peso[ord substr($a, $i, 1)] <=> $peso[ord substr($b, $i, 1)];
        return $d if $d;
    }
    return length($a) <=> length($b);
}

# A number key: 0x34 + the digits before the point, the count of digits
# shifted by two (0x80: negative), the digits two to a byte.
sub numero_bcd {
    my ($k) = @_;
    my @b = unpack 'C*', $k;
    my $cifras = ($b[1] >> 2) & 0x1F;
    my $texto = '';
    for my $i (0 .. $cifras - 1) {
        my $byte = $b[2 + int($i / 2)];
        $texto .= $i % 2 ? ($byte & 0x0F) : ($byte >> 4);
    }
    return 0 if $texto eq '';
    my $v = "0.$texto" * 10**($b[0] - 0x34);
    return $b[1] & 0x80 ? -$v : $v;
}

my @nombres = $tabla->field_names;
my %campo = map { uc($nombres[$_]) => $_ } 0 .. $#nombres;
my @tipos = $tabla->field_types;
my @largos = $tabla->field_lengths;
my $registros = $tabla->last_record + 1;
my @filas = map { [ $tabla->get_record_nf($_, 0 .. $#nombres) ] } 0 .. $registros - 1;

open my $m, '<:raw', $mdx or falla("cannot read $mdx: $!");
for my $etiqueta (@etiquetas) {
    my $tag = XBase::Index->new($mdx, tag => $etiqueta) or falla("tag $etiqueta: " . XBase::Index->errstr);
    seek $m, $tag->{'tags'}{$etiqueta}{'header_page'} * 512, 0;
    read $m, my $cabecera_tag, 256;
    my $descendente = ord(substr($cabecera_tag, 8, 1)) & 0x08;
    (my $expresion = substr($cabecera_tag, 24, 220)) =~ s/\0.*//s;
    my @partes = map { my $p = uc $_; $p =~ s/^\s+|\s+$//g; $p } split /\+/, $expresion;
    for (@partes) { falla("tag $etiqueta: no field $_") unless exists $campo{$_}; }
    my $numero = @partes == 1 && $tipos[$campo{$partes[0]}] =~ /^[NF]$/;

    # The key each record must have.
    my @claves;
    for my $r (0 .. $registros - 1) {
        if ($numero) {
            my $v = $filas[$r][$campo{$partes[0]} + 1];
            push @claves, defined $v && $v =~ /\S/ ? $v + 0 : 0;
        } else {
            push @claves, join '', map {
                my $v = $filas[$r][$campo{$_} + 1];
                $v = '' unless defined $v;
                sprintf '%-*s', $largos[$campo{$_}], $v;
            } @partes;
        }
    }

    $tag->prepare_select;
    my (%visto, $anterior, $anterior_reg);
    my $n = 0;
    while (my ($clave, $reg) = $tag->fetch) {
        ++$n;
        falla("tag $etiqueta: record $reg out of the table") unless $reg >= 1 && $reg <= $registros;
        falla("tag $etiqueta: record $reg twice") if $visto{$reg}++;
        my $esperada = $claves[$reg - 1];
        my $orden;
        if ($numero) {
            my $v = numero_bcd($clave);
            falla("tag $etiqueta: record $reg has key $v, its field holds $esperada")
                unless abs($v - $esperada) <= 1e-9 * (abs($esperada) + 1);
            $orden = defined $anterior ? $anterior <=> $v : -1;
            $anterior = $v;
        } else {
            falla("tag $etiqueta: record $reg has key '$clave', its fields hold '$esperada'")
                unless $clave eq $esperada;
            $orden = defined $anterior ? compara_texto($anterior, $clave) : -1;
            $anterior = $clave;
        }
        $orden = -$orden if $descendente && defined $anterior_reg;
        falla("tag $etiqueta: record $reg out of order")
            if defined $anterior_reg && ($orden > 0 || ($orden == 0 && $anterior_reg > $reg));
        $anterior_reg = $reg;
    }
    falla("tag $etiqueta: $n keys for $registros records") unless $n == $registros;
    print "$etiqueta ($expresion): $n keys in order\n";
}
close $m;
exit 0;
