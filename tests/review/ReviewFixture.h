#pragma once
// A project folder holding what the file manager lists: run files of two holes (one of them
// written by an early test version), the hole companion files, a LAS file, a Ruvo file, a run-file
// name without the signature, a cut-short run file and a file of no known kind.

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <map>

#include "../datafiles/LasFixture.h"
#include "../datafiles/RunFileFixture.h"
#include "datafiles/RunFileRecords.h"
#include "platform/ListHeadings.h"
#include "platform/RecordCodec.h"
#include "platform/SBList.h"
#include "review/FileManagerHooks.h"
#include "review/frmFile.h"
#include "support/ScreenRecorders.h"

#include <QLabel>

class ReviewTest : public RunFileTest {
  protected:
    // What the file manager did to the main screen, in order ("clear", "info <line1>",
    // "caption <suffix>"): the shell's screen routines are not part of these tests.
    QStringList mainScreen;

    void SetUp() override {
        RunFileTest::SetUp();
        FileManagerHooks& h = fileManagerHooks();
        h.clearlogdisplay = [this] { mainScreen << "clear"; };
        h.showinformation = [this](const QString& line1, const QString&) {
            mainScreen << "info " + line1;
        };
        h.setmaincaption = [this](const QString& suffix) { mainScreen << "caption " + suffix; };
        testing_support::recordFileManagerScreenHooks(reviewScreen);
    }
    // The file manager's repaints of the review picture, by hook name.
    QStringList reviewScreen;
    // The file manager shown with every file listed, the file of this name chosen.
    static frmFile& fileManagerOn(const QString& name) {
        frmFile& f = frmFile::instance();
        f.Form_Activate();
        f.show_all_Click();
        for (int row = 0; row < f.entryCount(); ++row)
            if (QFileInfo(f.entry(row).path).fileName() == name) f.filelist->setListIndex(row);
        return f;
    }
    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static void touch(const QString& path, const QDateTime& when) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // A file the earlier program's check accepts: n records of 254 bytes, the first naming n and m.
    static QByteArray ruvoBytes(int n, int m, char recordStart = 'H') {
        QByteArray first(254, ' ');
        first[9] = char(48 + n);
        first[10] = char(32 + m);
        QByteArray bytes = first;
        for (int r = 1; r < n; ++r) {
            QByteArray rec(254, ' ');
            rec[0] = recordStart;
            bytes += rec;
        }
        return bytes;
    }
    // The Long at byte `offset` of every whole scan of a run file (0 the depth, 4 + 4c channel c).
    static std::vector<qint32> scanColumn(const QString& path, int offset) {
        const QByteArray bytes = fileBytes(path);
        const RunFileHeader h = headerOf(path);
        std::vector<qint32> out;
        for (qint64 at = h.DataStart; h.ScanLength > 0 && at + h.ScanLength <= bytes.size();
             at += h.ScanLength)
            out.push_back(qFromLittleEndian<qint32>(bytes.constData() + at + offset));
        return out;
    }
    // The SHA-256 of a file's bytes, in hex: what a run of metres has always been written as.
    static QString sha256Of(const QString& path) {
        return QString::fromLatin1(
            QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256).toHex());
    }
    // Rewrites a run file's version in its header.
    static void setVersion(const QString& path, int major, int minor) {
        QByteArray bytes = fileBytes(path);
        RunFileHeader h;
        h.fromBytes(bytes.left(runfile::FileHeaderSize));
        h.VersionMajor = qint16(major);
        h.VersionMinor = qint16(minor);
        bytes.replace(0, runfile::FileHeaderSize, h.toBytes());
        writeBytes(path, bytes);
    }
    // Records a run of the current tool with the given sensor names (the speed log comes first).
    QString recordNamedRun(const QString& name, const QStringList& channels,
                           const std::vector<float>& depths) {
        giveTool("K120", int(channels.size()));
        for (int s = 1; s <= channels.size(); ++s)
            equipmentState().CurrentToolRec.SensorName(1, s) = channels[s - 1];
        return recordRun(name, depths);
    }
    void makeProject() {
        recordNamedRun("BH1_K305_01.trv", {"Gamma", "Resistivity", "SP"}, {1, 2, 3});
        recordNamedRun("BA1_K120_01.trv", {"Gamma"}, {5, 6});
        setVersion(recordNamedRun("BA1_K120_02.trv", {"Gamma"}, {5, 6}), 1, 29);
        writeBytes(projectFile("BH1_notes.trv"), "Mon, 04-Mar-2024\r\n\r\nWet hole\r\n");
        writeBytes(projectFile("BH1_lithology.trv"), QByteArray(200, '\0'));
        writeBytes(projectFile("BH1_holedetails.trv"), QByteArray(512, ' '));
        writeBytes(projectFile("junk.TRV"), "not a run file at all");
        writeBytes(projectFile("cut_short.trv"),
                   fileBytes(projectFile("BH1_K305_01.trv")).left(500));
        writeBytes(projectFile("deep.las"), lasText(LasData));
        writeBytes(projectFile("old.dat"), ruvoBytes(3, 4));
        writeBytes(projectFile("readme.txt"), "hello");
    }

    // Every value of every row of a shown list begins under the caption of its column (from the
    // caption's left edge to its right edge), and ends before the next column starts.
    static void expectValuesUnderHeadings(const platform::SBList& list,
                                          const platform::ListHeadings& headings,
                                          const std::map<int, QString>& captionOfColumn) {
        ASSERT_TRUE(list.isVisible());
        QWidget* window = list.window();
        const QFontMetrics metrics(list.font());
        for (int row = 0; row < list.ListCount(); ++row) {
            const QStringList values = list.PlainText(row).split('\t');
            for (const auto& [column, caption] : captionOfColumn) {
                ASSERT_LT(column, values.size()) << row;
                const QString value = values[column];
                int blanks = 0;
                while (blanks < value.size() && value[blanks].isSpace()) ++blanks;
                const int columnX = list.mapTo(window, QPoint(list.columnLeft(column), 0)).x();
                const int start = columnX + metrics.horizontalAdvance(value.left(blanks));
                const int end = start + metrics.horizontalAdvance(value.trimmed());
                QLabel* label = nullptr;
                for (QLabel* l : headings.findChildren<QLabel*>())
                    if (l->text() == caption) label = l;
                ASSERT_NE(label, nullptr) << caption.toStdString();
                const QRect under(label->mapTo(window, QPoint(0, 0)), label->size());
                const QString what = caption.toStdString().c_str() + QString(": ") + value;
                EXPECT_GE(start, under.left() - 3) << what.toStdString();
                EXPECT_LE(start, under.right()) << what.toStdString();
                if (column + 1 < values.size()) {
                    EXPECT_LT(end, list.mapTo(window, QPoint(list.columnLeft(column + 1), 0)).x())
                        << what.toStdString();
                }
                EXPECT_LE(end,
                          list.mapTo(window, QPoint(list.viewport()->geometry().right(), 0)).x())
                    << what.toStdString();
            }
        }
    }
};
