#pragma once
// Colours as the data set and the configuration files keep them: Windows
// colour values 0x00BBGGRR; a value above 16777214 (or below 0) is unset.

#include <cstdint>
#include <QColor>

// The colour, or an invalid QColor for an unset value.
QColor ColorWindows(std::int32_t valor);
