#include "core/modulo.h"

TDataMod *DataMod = nullptr;

TDataMod::TDataMod()
{
    DataMod = this;
}

TDataMod::~TDataMod()
{
    if (DataMod == this) DataMod = nullptr;
}
