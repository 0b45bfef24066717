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
