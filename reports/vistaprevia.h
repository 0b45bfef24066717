#pragma once
// The modal preview of a report: its pages on screen, from which the user
// prints them (the printer dialog) and exports them to a file (exporta.h).

#include "reports/exporta.h"
#include "reports/informe.h"
#include "ui/formas.h"

#include <memory>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

class TFormVistaPrevia : public FormaModal
{
    Q_OBJECT
public:
    // The report must outlive the window.
    TFormVistaPrevia(const Informe &informe, QWidget *padre);
    ~TFormVistaPrevia() override;

    QPrintPreviewWidget *Vista;
    QPushButton *BImprimir, *BExportar, *BPrimera, *BAnterior, *BSiguiente, *BUltima, *BAmpliar, *BReducir,
        *BPaginaEntera, *BAnchoPagina, *BCerrar;
    QLabel *LPagina;

    // "Imprimir...": the printer dialog, then the pages on the printer chosen.
    void BImprimirClick();
    // "Exportar...": the file and its format asked in the save dialog, then
    // the report written there; false when nothing was written.
    bool BExportarClick();
    // The report written in that format to that file; a failure is told.
    bool Exporta(FormatoExporta formato, const QString &ruta);
    // The page shown, from 1, and the number of pages.
    int PaginaActual() const;
    int NumPaginas() const;
    // The report shown.
    const Informe &InformeMostrado() const { return informe_; }

private:
    void Pinta(QPrinter *impresora);
    void ActualizaPagina();

    const Informe &informe_;
    std::unique_ptr<QPrinter> impresora_;
};

// Sets a printer's page to the report's paper, the sheet's corner as the
// painter's origin.
void PreparaImpresora(QPrinter &impresora, const Informe &informe);
// Paints the pages of the report the printer's range chooses (every page
// unless a page range, or the current page `actual`, was chosen in the
// printer dialog) on the printer.
void ImprimeInforme(QPrinter &impresora, const Informe &informe, int actual = 0);

// Shows the report's preview modally, translated, over `padre`.
void Previsualiza(const Informe &informe, QWidget *padre);
