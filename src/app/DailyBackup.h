#pragma once
// The developers' daily backup ("Backup" on the Help menu): copies the program folder into a
// folder "Tarvik-" + the day ("ddd") + the date ("-ddmmyy") on each of the two backup drives,
// "F" and "G", which are folders of those names in the data root. Nothing outside the data root
// is touched and no command is run; a backup drive that is not there is said so and skipped. A
// copy in the day's folder marked read-only is left as it is, and said so; the rest are copied.

#include <QDateTime>
#include <QString>

// The backup folder of a drive for a day: <root>/<drive>/Tarvik-Sat-131225.
QString dailyBackupFolder(const QString& drive, const QDateTime& day);

void dailybackup();
