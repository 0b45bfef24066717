/*
 * A wave file is played by reading it whole, walking its RIFF chunks for the format and the
 * samples, and writing the samples in one blocking call to the ALSA "default" device. The library
 * is opened with dlopen once, on the first sound whose file parses, and its entry points are kept
 * in a function-local static. If any required entry point is missing, that call and all later ones
 * return false without playing. Each call opens, configures, writes, drains and closes its own
 * device handle.
 */
#include "platform/sonido.h"

#include "platform/escritura.h"

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <QByteArray>

namespace plat {
namespace {

// The few entry points of the ALSA library the program uses, found when a
// sound is first played.
struct Alsa
{
    using Abre = int (*)(void **, const char *, int, int);
    using Parametros = int (*)(void *, int, int, unsigned, unsigned, int, unsigned);
    using Escribe = long (*)(void *, const void *, unsigned long);
    using Cierra = int (*)(void *);
    using Manejador = void (*)(const char *, int, const char *, int, const char *, ...);
    using FijaManejador = int (*)(Manejador);

    Abre abre = nullptr;
    Parametros parametros = nullptr;
    Escribe escribe = nullptr;
    Cierra drena = nullptr, cierra = nullptr;
    bool valida = false;

    Alsa()
    {
        // The library handle is never closed, so the function pointers stay valid for the life of
        // the process.
        void *lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        abre = reinterpret_cast<Abre>(dlsym(lib, "snd_pcm_open"));
        parametros = reinterpret_cast<Parametros>(dlsym(lib, "snd_pcm_set_params"));
        escribe = reinterpret_cast<Escribe>(dlsym(lib, "snd_pcm_writei"));
        drena = reinterpret_cast<Cierra>(dlsym(lib, "snd_pcm_drain"));
        cierra = reinterpret_cast<Cierra>(dlsym(lib, "snd_pcm_close"));
        // A machine without a card would fill the error output on every sound.
        if (auto fija = reinterpret_cast<FijaManejador>(dlsym(lib, "snd_lib_error_set_handler")))
            fija(&Calla);
        // All five entry points are required; the error-handler setter is optional.
        valida = abre && parametros && escribe && drena && cierra;
    }
    // Matches the variadic handler signature and discards every message.
    static void Calla(const char *, int, const char *, int, const char *, ...) {}
};

constexpr int kReproduccion = 0;               // SND_PCM_STREAM_PLAYBACK
constexpr int kAccesoIntercalado = 3;          // SND_PCM_ACCESS_RW_INTERLEAVED
constexpr int kFormatoU8 = 1, kFormatoS16 = 2; // SND_PCM_FORMAT_U8, _S16_LE

std::uint32_t Le32(const char *p)
{
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8 |
           std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}

std::uint16_t Le16(const char *p)
{
    // Bytes are assembled in little-endian order, whatever the host's byte order.
    return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8);
}

struct Onda
{
    int canales = 0, frecuencia = 0, bits = 0;
    const char *datos = nullptr;
    std::uint32_t bytes = 0;
};

// The format and the samples of a RIFF wave of 8 or 16-bit PCM.
bool LeeOnda(const QByteArray &b, Onda &o)
{
    // Twelve bytes cover "RIFF", the size field and "WAVE"; the RIFF size itself is not checked.
    if (b.size() < 12 || std::memcmp(b.constData(), "RIFF", 4) != 0 ||
        std::memcmp(b.constData() + 8, "WAVE", 4) != 0)
        return false;
    std::size_t p = 12;
    const std::size_t n = std::size_t(b.size());
    bool formato = false;
    // Each chunk has an 8-byte header made of a 4-byte id and a 4-byte length.
    while (p + 8 <= n) {
        const char *trozo = b.constData() + p;
        const std::uint32_t largo = Le32(trozo + 4);
        // A chunk that claims more bytes than remain fails the parse; comparing against n - p - 8
        // keeps p + 8 + largo from overflowing.
        if (largo > n - p - 8) return false;
        // Field offsets from the chunk start: channels at 10, sample rate at 12 and bits per
        // sample at 22.
        if (std::memcmp(trozo, "fmt ", 4) == 0 && largo >= 16) {
            if (Le16(trozo + 8) != 1) return false; // PCM only
            o.canales = Le16(trozo + 10);
            o.frecuencia = int(Le32(trozo + 12));
            o.bits = Le16(trozo + 22);
            formato = true;
        } else if (std::memcmp(trozo, "data", 4) == 0) {
            o.datos = trozo + 8;
            o.bytes = largo;
        }
        // Chunks are padded to an even length; for example, a 15-byte chunk advances p by 8 + 15 +
        // 1 = 24.
        p += 8 + largo + (largo & 1);
    }
    // A later "fmt " or "data" chunk overwrites the values taken from an earlier one.
    return formato && o.datos && o.canales >= 1 && o.canales <= 2 && o.frecuencia > 0 &&
           (o.bits == 8 || o.bits == 16);
}

} // namespace

bool ReproduceSonido(const QString &ruta)
{
    QByteArray contenido;
    Onda o;
    if (!LeeArchivo(ruta, contenido) || !LeeOnda(contenido, o)) return false;
    // The static means dlopen happens once, and only after some file has parsed.
    static Alsa alsa;
    if (!alsa.valida) return false;
    void *pcm = nullptr;
    // Mode 0 opens the device in blocking mode.
    if (alsa.abre(&pcm, "default", kReproduccion, 0) < 0 || !pcm) return false;
    bool hecho = false;
    // The last two arguments turn on soft resampling and set a latency of 500000 microseconds.
    if (alsa.parametros(pcm, o.bits == 8 ? kFormatoU8 : kFormatoS16, kAccesoIntercalado, unsigned(o.canales),
                        unsigned(o.frecuencia), 1, 500000) >= 0) {
        // Frames are bytes divided by bytes per frame; for example, 16-bit stereo uses 4 bytes per
        // frame, so 88200 bytes give 22050 frames, and any trailing partial frame is dropped.
        const unsigned long tramos = o.bytes / unsigned(o.canales * o.bits / 8);
        hecho = alsa.escribe(pcm, o.datos, tramos) >= 0;
        // Draining blocks until the samples have played, which is what makes the call wait for the
        // end of the sound.
        alsa.drena(pcm);
    }
    // Closed on every path once the open has succeeded, whether or not the parameters took.
    alsa.cierra(pcm);
    return hecho;
}

} // namespace plat
