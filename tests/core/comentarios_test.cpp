/*
 * Tests the store of timetable comments. Each record holds a kind letter, a resource id and a
 * text, and the one ComentarioHorario buffer carries a comment between the caller and the records.
 * Reading copies a record into the buffer, storing copies the buffer back, removing frees records,
 * and the companion merge fills records from a byte block. The fixture's six groups, one teacher
 * and one room set how many records take part.
 */
#include "core/comentarios.h"
#include "support/modelo_vacio.h"

#include <QByteArray>
#include <cstring>

namespace {

class Comentarios : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        for (int i = 0; i < 6; ++i)
            Recurso(ListaGrup, NGrup, i, ("G" + std::to_string(i)).c_str());
        Recurso(ListaProf, NProf, 0, "P0");
        Recurso(ListaAula, NAula, 0, "A0");
    }

    // A record matches only by kind letter and id together, so 'G' 5 and 'P' 5 are different
    // comments.
    static void Pon(int i, char tipo, int id, const char *texto)
    {
        ComentarioHorarioRec &c = ComentariosHorarios[i];
        c.Tipo = tipo;
        c.Id = id;
        std::strcpy(c.Texto, texto);
    }
    static void Buffer(const char *texto)
    {
        // Clearing the whole buffer first leaves no bytes of a longer earlier comment past the new
        // terminator.
        std::memset(ComentarioHorario, 0, sizeof ComentarioHorario);
        std::strcpy(ComentarioHorario, texto);
    }
};

TEST_F(Comentarios, ReadTakesTheFirstRecordAndClearsLaterDuplicates)
{
    Pon(1, 'G', 5, "primero");
    Pon(3, 'P', 5, "de un profesor");
    Pon(4, 'G', 5, "segundo");
    // LeeComentario returns 1 when it finds a comment, not the slot. The same read also clears the
    // later 'G' 5 record in slot 4.
    EXPECT_EQ(LeeComentario(ListaGrup, 5), 1);
    EXPECT_STREQ(ComentarioHorario, "primero");
    EXPECT_EQ(ComentariosHorarios[4].Id, IdVacio);
    EXPECT_EQ(ComentariosHorarios[4].Texto[0], '\0');
    EXPECT_EQ(ComentariosHorarios[3].Id, 5) << "another kind's record stays";

    EXPECT_EQ(LeeComentario(ListaGrup, 2), 0);
    EXPECT_STREQ(ComentarioHorario, "");
}

TEST_F(Comentarios, StoreUsesOwnRecordThenFirstFreeAndAnEmptyOneStoresNothing)
{
    Pon(0, 'P', 0, "profesor");
    Buffer("grupo tres");
    // Slot 0 holds the teacher's comment, so the group's goes to slot 1, the first free one.
    GuardaComentario(ListaGrup, 3);
    EXPECT_EQ(ComentariosHorarios[1].Tipo, 'G');
    EXPECT_EQ(ComentariosHorarios[1].Id, 3);

    Buffer("cambiado");
    GuardaComentario(ListaGrup, 3);
    EXPECT_STREQ(ComentariosHorarios[1].Texto, "cambiado");
    EXPECT_EQ(ComentariosHorarios[2].Id, IdVacio);

    // An empty buffer deletes nothing and takes no record; only BorraComentario removes a comment.
    Buffer("");
    GuardaComentario(ListaGrup, 3);
    EXPECT_EQ(ComentariosHorarios[1].Id, 3);
    ASSERT_EQ(LeeComentario(ListaGrup, 3), 1) << "the group keeps its comment";
    EXPECT_STREQ(ComentarioHorario, "cambiado");
    Buffer("");
    GuardaComentario(ListaGrup, 4);
    EXPECT_EQ(LeeComentario(ListaGrup, 4), 0) << "nor does an empty one take a record";
    EXPECT_EQ(ComentariosHorarios[2].Id, IdVacio);
    EXPECT_EQ(LeeComentario(ListaProf, 0), 1) << "other comments stay";
}

TEST_F(Comentarios, RemoveFreesTheResourcesRecordsAndLeavesTheOthers)
{
    Pon(0, 'G', 3, "grupo tres");
    Pon(1, 'P', 3, "profesor tres");
    Pon(2, 'G', 3, "repetido");
    EXPECT_TRUE(BorraComentario(ListaGrup, 3));
    EXPECT_EQ(LeeComentario(ListaGrup, 3), 0);
    EXPECT_EQ(ComentariosHorarios[2].Id, IdVacio) << "the duplicate goes too";
    EXPECT_EQ(ComentariosHorarios[1].Id, 3) << "another kind's record stays";
    EXPECT_FALSE(BorraComentario(ListaGrup, 3));

    Buffer("nuevo");
    GuardaComentario(ListaGrup, 4);
    ASSERT_EQ(LeeComentario(ListaGrup, 4), 1) << "a freed record takes a comment again";
    EXPECT_STREQ(ComentarioHorario, "nuevo");
}

TEST_F(Comentarios, StoreDoesNothingWhenEveryRecordInUseIsTaken)
{
    // 6 groups + 1 teacher + 1 room: eight records take part.
    for (int i = 0; i < 6; ++i)
        Pon(i, 'G', i, "g");
    // Slot 7 repeats group 0, so all eight records in use are taken and none is free for the room.
    Pon(6, 'P', 0, "p");
    Pon(7, 'G', 0, "repetido");
    Buffer("aula");
    GuardaComentario(ListaAula, 0);
    EXPECT_EQ(LeeComentario(ListaAula, 0), 0);
    EXPECT_EQ(ComentariosHorarios[8].Id, IdVacio) << "records past those in use are not taken";
}

QByteArray RegistroCompanero(unsigned char tipo, const char *abrev, const char *texto)
{
    // The record is zero-filled, with the kind in byte 0, the abbreviation from byte 1 and the
    // text from byte 6.
    QByteArray r(kRegistroCompanero, '\0');
    r[0] = char(tipo);
    std::memcpy(r.data() + 1, abrev, std::strlen(abrev));
    std::memcpy(r.data() + 6, texto, std::strlen(texto));
    return r;
}

TEST_F(Comentarios, CompanionMergeResolvesAbbreviationsAndStopsAtAnUnknownKind)
{
    QByteArray zom(kCabeceraCompanero, 'h');
    zom += RegistroCompanero('G', "G4", "cuarto grupo");
    zom += RegistroCompanero(255, "", "");
    QByteArray largo = RegistroCompanero('P', "P0", "");
    std::memset(largo.data() + 6, 'x', 310); // no terminator: 299 characters are taken
    zom += largo;
    zom += RegistroCompanero('X', "A0", "fin");
    zom += RegistroCompanero('A', "A0", "no se lee");

    // Expects 3, one for each record before the 'X' one. The 255 record leaves its slot free, and
    // the 'A' record after 'X' is never read.
    EXPECT_EQ(FundeComentariosCompanero(zom), 3);
    EXPECT_EQ(ComentariosHorarios[0].Tipo, 'G');
    EXPECT_EQ(ComentariosHorarios[0].Id, 4);
    EXPECT_STREQ(ComentariosHorarios[0].Texto, "cuarto grupo");
    EXPECT_EQ(ComentariosHorarios[1].Id, IdVacio);
    EXPECT_EQ(std::strlen(ComentariosHorarios[2].Texto), 299u);
    EXPECT_EQ(ComentariosHorarios[3].Id, IdVacio);
    EXPECT_EQ(LeeComentario(ListaAula, 0), 0);
}

} // namespace
