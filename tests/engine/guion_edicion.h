#pragma once
// A scripted user of manual editing: the changes viewer answers as told and
// keeps what it was shown; the room picker answers as told and keeps what it
// was asked. Each is installed for its scope; an answer never asked for, or
// a window that showed with no answer left, fails the test.

#include "engine/poner.h"
#include "engine/vercambios.h"

#include "platform/interfaz.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

class CambiosGuionados final : public PresentadorCambios
{
public:
    CambiosGuionados() { FijaPresentadorCambios(this); }
    ~CambiosGuionados() override
    {
        FijaPresentadorCambios(nullptr);
        EXPECT_TRUE(respuestas.empty())
            << respuestas.size() << " answers of the changes viewer never asked for";
    }
    // The modal result of the next showing, and in mode 2 the proposal the
    // user browsed to.
    CambiosGuionados &Responde(int resultado, int propuesta = 0)
    {
        respuestas.push_back({resultado, propuesta});
        return *this;
    }
    int Muestra(VerCambios &v) override
    {
        vistos.push_back(v);
        propuestaAlMostrar.push_back(PropuestaActual);
        if (respuestas.empty()) {
            ADD_FAILURE() << "the changes viewer showed with no answer scripted";
            return 2;
        }
        const auto [r, p] = respuestas.front();
        respuestas.pop_front();
        if (v.Modo == 2) PropuestaActual = p;
        return r;
    }

    std::deque<std::pair<int, int>> respuestas;
    std::vector<VerCambios> vistos;
    std::vector<int> propuestaAlMostrar;
};

class AulaGuionada final : public SelectorAula
{
public:
    AulaGuionada() { FijaSelectorAula(this); }
    ~AulaGuionada() override
    {
        FijaSelectorAula(nullptr);
        EXPECT_TRUE(respuestas.empty()) << respuestas.size() << " answers of the room picker never asked for";
    }
    // OK with a room of the list (empty: the first), or with "Cualquiera".
    AulaGuionada &Toma(const QString &aula = {})
    {
        respuestas.push_back({1, false, aula});
        return *this;
    }
    AulaGuionada &Cualquiera()
    {
        respuestas.push_back({1, true, {}});
        return *this;
    }
    AulaGuionada &Cancela()
    {
        respuestas.push_back({2, false, {}});
        return *this;
    }
    RespuestaAula Elige(const PreguntaAula &p) override
    {
        preguntas.push_back(p);
        if (respuestas.empty()) {
            ADD_FAILURE() << "the room picker showed with no answer scripted";
            return {};
        }
        RespuestaAula r = respuestas.front();
        respuestas.pop_front();
        if (r.Resultado == 1 && !r.Cualquiera && r.Aula.isEmpty() && !p.Aulas.isEmpty())
            r.Aula = p.Aulas.front();
        return r;
    }

    std::deque<RespuestaAula> respuestas;
    std::vector<PreguntaAula> preguntas;
};
