#pragma once
// The layouts of the program's dBase tables: fields in order with type and
// width, index tags in the order they are defined.
//
// Each layout is one line of data, read by a small parser:
//   fields   NAME:TYPE ...   TYPE c<n> text n, s small integer, i integer,
//                            f float, l logical
//   tags     NAME            ascending tag on that field
//            NAME-           descending
//            TAG=F1+F2+...   expression over several text fields
//   both     (… # …)*k       the tokens between the brackets k times, with
//                            # replaced by 1..k: (PR#:c10 NGR#:c2)*10 gives
//                            PR1 NGR1 PR2 NGR2 ... PR10 NGR10
//
// The working tables of the program folder, the interchange template of the
// subject entries, the template tables and the weight sets are all here, so
// that the program, the tool that writes the shipped files and the tests
// share one statement of every layout.

#include "platform/dbf/formato.h"

#include <QString>
#include <vector>

struct DisposicionTabla
{
    QString nombre;
    std::vector<plat::DefCampo> campos;
    std::vector<plat::DefIndice> indices;
};

// The layout of that name (compared without regard to letter case); null
// when there is none. Names: "NomAsg", "Asig", "Prof", "Grup", "Aula",
// "stocup", "Conex", "Errores", "Asigprof", "Soluc", "SesionesLista",
// "infoprof", "profdisp", "Textocel", "Depart", "AsigDepart", "inciden",
// "AsigImport" (the interchange layout of the subject entries, with
// TIPOCON), "NomAsgpl", "NivCurPl", "AsigCurPl", "confgen".
const DisposicionTabla *BuscaDisposicion(const QString &nombre);
// The same, for a layout the program cannot do without: a missing name is a
// fault of the program and throws std::logic_error.
const DisposicionTabla &DisposicionDe(const QString &nombre);
// Every layout, in the order of the table of definitions.
const std::vector<DisposicionTabla> &Disposiciones();

// Reads one line of fields or tags; throws std::invalid_argument naming the
// token that is wrong.
std::vector<plat::DefCampo> CamposDeTexto(const QString &texto);
std::vector<plat::DefIndice> IndicesDeTexto(const QString &texto);
