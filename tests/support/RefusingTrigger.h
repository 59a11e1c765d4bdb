#pragma once

#include <QString>

class TFormBaseData;

// Makes the base refuse a kind of write with message, as a failing disk or a rule of the base would:
// timing is "before insert", "before delete", "after delete"...; condition (on new. or old.
// columns) limits it to some rows when not empty. Written for the engine the base is on.
void AddRefusingTrigger(TFormBaseData& data, const QString& name, const QString& timing, const QString& table,
                        const QString& message, const QString& condition = QString());
// Takes the trigger away again.
void DropRefusingTrigger(TFormBaseData& data, const QString& name, const QString& table);
// Makes the data module's own connection refuse every write (or take them again), as a base
// opened for reading only does.
void RefuseWritesOfConnection(TFormBaseData& data, bool refuse);
