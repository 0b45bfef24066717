// A second session of the department tool, in a process of its own, on the
// folder named by its argument: the department tool's tests run it beside a
// window of their own on the same folder, as two members of a department
// work at once. It reads one order a line from its standard input and
// drives its window as the user does:
//   profesor F      clicks the F-th row of the teacher grid (from 0)
//   grupos F N      types N into the "Grupos" column of the teacher's F-th subject
//   celda R C       clicks the availability cell of grid row R, column C
//   espacio         presses Space in the availability grid
//   activa          the window is activated again (the user comes back to it)
//   ver G F C       the text of a cell of a grid: asigdepart, profes or asigdeprof
//   codigo R C      the code of an availability cell ("-" without one)
//   fin             clicks "Cerrar"
// It answers each order with one line: "ok", "ok TEXT", or "caja TEXT" when
// the order showed a message box (answered with its first button).
//
// Started with "--muere-en-corte" before the folder, the session kills
// itself in the middle of its first record write that crosses a page of a
// table's file, where the system may cut such a write.
//
// Started with "--cerrojos" before the folder, it opens no window: it is
// another program that holds tables of the folder as a session holds them
// in the middle of a change, as long as the test says:
//   retiene T       takes the lock of the folder's table T (a file name)
//   lee T           takes a read lock of T, as a program reading it whole
//                   holds it (refused at once, "error", when T is held)
//   suelta [T]      lets go of the table T, or of every table it holds
//   fin             ends

#include "depttool/aplicaciondep.h"
#include "depttool/rejilla.h"
#include "depttool/rejillapref.h"
#include "depttool/zelvardep.h"
#include "platform/dbf/almacen.h"
#include "platform/dbf/error.h"
#include "platform/dbf/tabla.h"

#include <csignal>
#include <fcntl.h>
#include <QFile>
#include <unistd.h>
#include <iostream>
#include <memory>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Cajas final : public plat::Interaccion
{
public:
    QStringList vistas;
    int Caja(const QString &texto, const QString &, plat::Icono, plat::Botones botones, int) override
    {
        vistas << texto;
        return botones == plat::Botones::SiNo || botones == plat::Botones::SiNoCancelar ? plat::RespSi
                                                                                         : plat::RespOk;
    }
    QString AbreArchivo(const plat::DialogoArchivo &) override { return {}; }
    QString GuardaArchivo(const plat::DialogoArchivo &) override { return {}; }
};

void Eventos()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

RejillaTabla *Rejilla(TFormZelvarDep &w, const std::string &nombre)
{
    if (nombre == "asigdepart") return w.wwDBGridAsigDepart;
    if (nombre == "profes") return w.wwDBGridProfes;
    if (nombre == "asigdeprof") return w.wwDBGridAsigdeProf;
    return nullptr;
}

// The answer to one order; empty for an order it does not know.
std::string Ejecuta(TFormZelvarDep &w, const std::string &linea, bool *fin)
{
    std::istringstream in(linea);
    std::string orden;
    in >> orden;
    if (orden == "profesor") {
        int f = 0;
        in >> f;
        RejillaTabla *g = w.wwDBGridProfes;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(f, 0)).center());
        Eventos();
        return "ok";
    }
    if (orden == "grupos") {
        int f = 0, n = 0;
        in >> f >> n;
        RejillaTabla *g = w.wwDBGridAsigdeProf;
        g->setFocus();
        g->setCurrentIndex(g->model()->index(f, 1));
        QTest::keyClick(g, static_cast<char>('0' + n));
        auto *e = g->findChild<QLineEdit *>(QStringLiteral("EditorGrupos"));
        if (!e) return "error sin editor";
        QTest::keyClick(e, Qt::Key_Return);
        Eventos();
        return "ok";
    }
    if (orden == "celda") {
        int r = 0, c = 0;
        in >> r >> c;
        w.gridPref->setFocus();
        QTest::mouseClick(w.gridPref, Qt::LeftButton, {}, w.gridPref->Celda(r, c).center());
        Eventos();
        return "ok";
    }
    if (orden == "espacio") {
        QTest::keyClick(w.gridPref, Qt::Key_Space);
        Eventos();
        return "ok";
    }
    if (orden == "activa") {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &e);
        Eventos();
        return "ok";
    }
    if (orden == "ver") {
        std::string nombre;
        int f = 0, c = 0;
        in >> nombre >> f >> c;
        RejillaTabla *g = Rejilla(w, nombre);
        if (!g) return {};
        Eventos();
        return "ok " + g->model()->index(f, c).data().toString().toStdString();
    }
    if (orden == "codigo") {
        int r = 0, c = 0;
        in >> r >> c;
        const char codigo = w.Cuadro[static_cast<size_t>(w.IndiceCuad(r - 1, c - 1))];
        return "ok " + (codigo ? std::string(1, codigo) : std::string("-"));
    }
    if (orden == "fin") {
        w.BSalir->click();
        Eventos();
        *fin = true;
        return "ok";
    }
    return {};
}

// Holds tables of `carpeta` at the test's orders; the exit code.
int Cerrojos(const QString &carpeta)
{
    std::vector<std::unique_ptr<plat::Tabla>> tablas;
    std::vector<std::unique_ptr<plat::BloqueoTablas>> bloqueos;
    std::vector<std::pair<std::string, int>> lecturas; // read locks: the table, its open file
    auto sueltaLecturas = [&lecturas](const std::string &tabla) {
        std::erase_if(lecturas, [&tabla](const std::pair<std::string, int> &l) {
            if (!tabla.empty() && QString::fromStdString(l.first).compare(QString::fromStdString(tabla),
                                                                            Qt::CaseInsensitive) != 0)
                return false;
            ::close(l.second);
            return true;
        });
    };
    std::cout << "listo" << std::endl;
    std::string linea;
    while (std::getline(std::cin, linea)) {
        std::istringstream in(linea);
        std::string orden, tabla;
        in >> orden >> tabla;
        try {
            if (orden == "retiene") {
                auto t = std::make_unique<plat::Tabla>(carpeta, QString::fromStdString(tabla));
                t->SetCompartida(true);
                t->Open();
                bloqueos.push_back(
                    std::make_unique<plat::BloqueoTablas>(std::initializer_list<plat::Tabla *>{t.get()}));
                tablas.push_back(std::move(t));
            } else if (orden == "lee") {
                const QByteArray ruta = QFile::encodeName(carpeta + QLatin1Char('/') + QString::fromStdString(tabla));
                const int fd = ::open(ruta.constData(), O_RDONLY);
                struct flock fl
                {
                };
                fl.l_type = F_RDLCK;
                fl.l_whence = SEEK_SET;
                if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
                    if (fd >= 0) ::close(fd);
                    std::cout << "error " << tabla << " ocupada" << std::endl;
                    continue;
                }
                lecturas.emplace_back(tabla, fd);
            } else if (orden == "suelta" && tabla.empty()) {
                bloqueos.clear();
                tablas.clear();
                sueltaLecturas({});
            } else if (orden == "suelta") {
                sueltaLecturas(tabla);
                const QString nombre = QString::fromStdString(tabla);
                for (size_t i = tablas.size(); i-- > 0;)
                    if (tablas[i]->TableName().compare(nombre, Qt::CaseInsensitive) == 0) {
                        bloqueos.erase(bloqueos.begin() + static_cast<std::ptrdiff_t>(i));
                        tablas.erase(tablas.begin() + static_cast<std::ptrdiff_t>(i));
                    }
            } else if (orden == "fin") {
                std::cout << "ok" << std::endl;
                return 0;
            } else {
                std::cout << "error orden desconocida: " << linea << std::endl;
                continue;
            }
        } catch (const plat::ErrorTabla &e) {
            std::cout << "error " << e.Texto().toStdString() << std::endl;
            continue;
        }
        std::cout << "ok" << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    AplicacionDep app(argc, argv);
    Cajas cajas;
    plat::FijaInteraccion(&cajas);
    int arg = 1;
    if (arg < argc && std::string(argv[arg]) == "--muere-en-corte") {
        plat::dbf::prueba::FijaCorteEscritura([] { ::raise(SIGKILL); });
        ++arg;
    }
    const bool cerrojos = arg < argc && std::string(argv[arg]) == "--cerrojos";
    if (cerrojos) ++arg;
    if (arg >= argc) {
        std::cout << "error sin carpeta" << std::endl;
        return 2;
    }
    if (cerrojos) return Cerrojos(QString::fromLocal8Bit(argv[arg]));
    int r = 0;
    {
        TFormZelvarDep w(QString::fromLocal8Bit(argv[arg]));
        if (!w.Abierta()) {
            std::cout << "error " << w.ErrorApertura().toStdString() << std::endl;
            return 1;
        }
        w.show();
        Eventos();
        std::cout << "listo" << std::endl;
        std::string linea;
        for (bool fin = false; !fin && std::getline(std::cin, linea);) {
            cajas.vistas.clear();
            std::string respuesta = Ejecuta(w, linea, &fin);
            if (respuesta.empty()) {
                respuesta = "error orden desconocida: " + linea;
                r = 1;
            }
            Eventos();
            if (!cajas.vistas.isEmpty()) respuesta = "caja " + cajas.vistas.join(QStringLiteral(" | ")).toStdString();
            std::cout << respuesta << std::endl;
        }
    }
    plat::FijaInteraccion(nullptr);
    return r;
}
