// The QApplication of the fuzz targets whose harness runs a window
// (arneses_ventanas.h), on the offscreen platform; the target itself is
// objetivo.cpp.

#include <QApplication>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static std::unique_ptr<QApplication> app = std::make_unique<QApplication>(*argc, *argv);
    return 0;
}
