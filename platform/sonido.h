#pragma once
// The program's sounds: short PCM wave files played to the end before the
// call returns. Nothing happens, quietly, when the file is missing or not a
// plain PCM wave, or when the machine has no sound device (the sound system
// is looked for when the program runs, not needed to build it).

#include <QString>

namespace plat {

// Plays the wave file and waits until it ends; false when it was not played.
bool ReproduceSonido(const QString &ruta);

} // namespace plat
