#pragma once
// Print templates: named copies of a whole set of print settings, each the one print settings
// record of a ".tpr" file in the program folder. Saving one is `saveprinttemplate`; loading one
// copies it over the print settings record of the file being printed.

#include <QString>
#include <QStringList>

// The templates of the program folder: its ".tpr" files, each less its extension, by name.
QStringList templateNames();
// The file of template `name`.
QString templateFile(const QString& name);

// Copies template `name` over the print settings record of the printed file (`PrintFileName`),
// its logs' sensor offsets first checked against the file's tool and made the file's. False,
// changing nothing, when the template is missing or no template, or the printed file is missing,
// read-only or no run file: the operator is told which file.
bool loadTemplate(const QString& name);

// Compares each log of the template held in memory with the channels of the same name of the
// run file's tool held in memory; differing sensor offsets are reported and the template's
// offsets (in memory only) take the file's values.
void check_sensoroffsets();

// Deletes template `name`. False, with a message naming the file, when it cannot be deleted.
bool deleteTemplate(const QString& name);
