#pragma once
// File permissions do not bind the superuser: its capabilities
// CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH read and write any file, and a
// test of what a read-only file does would prove nothing there (CI runs as
// root). SIN_SUPERUSUARIO() at the start of such a test:
// - for any other user, does nothing: the test goes on;
// - for the superuser, runs the same test again in a child process (this
//   program with a filter that names the test) and takes the child's result
//   as its own: the test ends there;
// - in that child, gives up the two capabilities for good (it stays user 0,
//   the owner of the test's files, and is bound by their permissions as any
//   owner is) and lets the test go on;
// - where they cannot be given up, skips the test.

#include <gtest/gtest.h>
#include <QString>
#include <sys/types.h>

namespace prueba {

enum class SinSuperusuario { Sigue, Hecho, Imposible };
SinSuperusuario ComoUsuarioComun();

} // namespace prueba

#define SIN_SUPERUSUARIO()                                                                                    \
    do {                                                                                                      \
        switch (::prueba::ComoUsuarioComun()) {                                                               \
        case ::prueba::SinSuperusuario::Sigue:                                                                \
            break;                                                                                            \
        case ::prueba::SinSuperusuario::Hecho:                                                                \
            return;                                                                                           \
        case ::prueba::SinSuperusuario::Imposible:                                                            \
            GTEST_SKIP() << "the superuser's power over file permissions cannot be given up here";            \
        }                                                                                                     \
    } while (false)

// A folder the department shares: the files of one user (the head of
// studies who exported them) in a group the department head belongs to,
// files 0664 and folders 0775, worked on by the department head. The ids
// are numbers no account of the machine needs to have.
namespace prueba {

inline constexpr uid_t kDuenoCompartido = 4300; // owns the shared files
inline constexpr uid_t kColega = 4301;          // the department head, who works on them
inline constexpr gid_t kGrupoCompartido = 4310; // the department's group: the colega is a member
inline constexpr gid_t kGrupoColega = 4311;     // the colega's own group, the one new files take

// Gives the folder and everything in it to kDuenoCompartido and
// kGrupoCompartido, folders 0775 and files 0664. False when this process
// may not give files away (only the superuser may).
bool ComparteCarpeta(const QString &carpeta);
// Whether the path has the owner, group and mode of a shared file.
bool EsArchivoCompartido(const QString &ruta);

// Makes this process the colega for good: user kColega in the group
// kGrupoColega and the supplementary group kGrupoCompartido, without the
// superuser's powers. For a child of a test (fork); false when it cannot.
bool HazteColega();

enum class ComoColega { Sigue, Hecho, Imposible };
// Runs the test on as the colega: for the superuser, the same test in a
// child process (as SIN_SUPERUSUARIO does), which makes its files as the
// superuser and becomes the colega where COMO_COLEGA() stands, until the
// Colega object ends (so that its folders can be removed at the end);
// the parent takes the child's result as its own. Any other user cannot
// act as another and skips the test.
class Colega
{
public:
    Colega() = default;
    ~Colega();
    Colega(const Colega &) = delete;
    Colega &operator=(const Colega &) = delete;
    ComoColega Empieza();

private:
    bool cambiado_ = false;
};

} // namespace prueba

#define COMO_COLEGA()                                                                                        \
    ::prueba::Colega colega_del_grupo_;                                                                      \
    switch (colega_del_grupo_.Empieza()) {                                                                   \
    case ::prueba::ComoColega::Sigue:                                                                        \
        break;                                                                                               \
    case ::prueba::ComoColega::Hecho:                                                                        \
        return;                                                                                              \
    case ::prueba::ComoColega::Imposible:                                                                    \
        GTEST_SKIP()                                                                                         \
            << "acting as a colleague of a shared folder needs the superuser to make its files and "         \
               "take the colleague's ids (run the tests as root)";                                           \
    }
