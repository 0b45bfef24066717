#pragma once
// The data module: the one place where the program's databases and working
// tables live. It is made before the main window and lives as long as the
// program.
//
// Not built yet: its databases, tables and table events come with the data
// module; until then it holds nothing.

class TDataMod
{
public:
    TDataMod();
    ~TDataMod();
    TDataMod(const TDataMod &) = delete;
    TDataMod &operator=(const TDataMod &) = delete;
};

extern TDataMod *DataMod;
