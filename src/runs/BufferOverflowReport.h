#pragma once
// The analysis of a receive-buffer overflow during a logging run, for the errors file: what the
// box announced and sent, what the first and the following scan's bytes decode to, whether the
// data look corrupted or the winch ran too fast, and every byte received.

#include <QString>
#include <QStringList>

#include "runs/OverflowAnalysis.h"

// The report lines (after the time stamp's line, to the closing blank line) from the state of the
// interrupted scan read and the run's sampling and speed.
QStringList bufferOverflowReport(const QString& timeStamp);

// The line, in the report and in the errors file, for bytes that were no scan where the next scan
// should have begun.
QString notAScanLine();

// Appends the analysis of a receive-buffer overflow of the logging run just ended to the errors
// file. Returns why the file did not take it, empty when it did.
QString logbufferoverflow(const QString& timeStamp);
