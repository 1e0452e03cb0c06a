#pragma once
// A LAS file as the program's own export lays it out (lines ending in CR LF): four curves, the
// depth first, and data lines with a null, an exponent and a word among the values.

#include <QByteArray>
#include <QString>
#include <QStringList>

inline const QString DateLine = "DATE.   16-Mar-2026                     :LOG DATE";

// A LAS file as the program's own export lays it out, lines ending in CR LF.
inline QByteArray lasText(const QStringList& data, const QString& stepUnit = "M",
                          const QStringList& curves = {}) {
    QStringList lines{
        "~Version Information Section",
        "VERS.           2.0     :   CWLS log ASCII Standard -VERSION 2.0",
        "WRAP.           NO      :   One line per depth step",
        "~Well Information Section",
        "#MNEM.UNIT      VALUE/NAME      DESCRIPTION",
        "#--------     --------------   ---------------------",
        "STRT." + stepUnit + "           10.00         :START DEPTH",
        "STOP." + stepUnit + "           10.30         :STOP DEPTH",
        "STEP." + stepUnit + "            0.10         :STEP",
        "NULL.            -999.00         :NULL",
        "COMP.   Acme Drilling                   :COMPANY",
        "WELL.   BH-7                            :WELL",
        "FLD .   Prospect                        :FIELD",
        DateLine,
        "UWI .   1234567890                      :UNIQUE WELL ID",
        "~CURVE INFORMATION",
        "#MNEM.UNIT                               CURVE DESCRIPTION",
        "#-------------                           -----------------",
    };
    if (curves.isEmpty()) {
        lines << "Depth.M                                :  1   Depth"
              << "Gamma.cps                              :  2   Natural Gamma"
              << "# a remark.with a dot"
              << "Res.ohm-m                              :  Resistivity"
              << "Empty.                                 :  4   Empty";
    } else {
        lines << curves;
    }
    lines << "#"
          << "# NOTE : No data channels have been filtered.  Data is raw data."
          << "#"
          << "~Parameter Information Section"
          << "~A     Depth       Gamma         Res       Empty";
    lines << data;
    return (lines.join("\r\n") + "\r\n").toLatin1();
}

inline const QStringList LasData{
    "       10.00     -999.00        1.5E+01     -999.00",
    "       10.10       12.50          abc     -999.00",
    "       10.20        8.25        20.00     -999.00",
    "       10.30       30.00        -2.00     -999.00",
};
