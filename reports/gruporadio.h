#pragma once
// A radio group: a framed box of exclusive items laid in columns, with the
// index of the item checked, as the print dialogs use it. Items are named
// after the group and their index ("RGPapel0"); an item without text may
// show a picture instead (the orientation's upright and lying sheets).

#include <QGroupBox>
#include <QIcon>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class GrupoRadio : public QGroupBox
{
    Q_OBJECT
public:
    GrupoRadio(const QString &nombre, int columnas, QWidget *padre);
    QRadioButton *AnadeItem(const QString &texto, const QIcon &icono = {});
    // -1 while none is checked.
    int ItemIndex() const;
    void SetItemIndex(int i);
    QRadioButton *Item(int i) const;
    int NumItems() const;

signals:
    void Cambio(int indice);

private:
    QButtonGroup *grupo_;
    QGridLayout *rejilla_;
    int columnas_;
};

// The picture of a sheet of paper: upright (portrait) or lying (landscape).
QIcon IconoHoja(bool tumbada);
