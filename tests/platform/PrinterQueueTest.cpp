// Printing to a print queue of the system, on a print server of the test's own: a private cupsd
// at the tests' print socket, with one raw queue whose small backend copies each job to a file.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>

#include "platform/Printer.h"
#include "support/PdfText.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

bool waitFor(const std::function<bool()>& ready, int ms) {
    QDeadlineTimer deadline(ms);
    while (!ready()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

class PrintServer {
  public:
    // Starts the server and adds the queue `queue`, whose jobs land in jobFile(). Empty on success,
    // else what went wrong.
    QString start(const QString& queue) {
        const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/bin"});
        if (cupsd.isEmpty()) return "cupsd is not installed (setup.sh installs cups-daemon)";
        const QString d = dir_.path();
        for (const char* sub : {"spool", "cache", "state", "log", "tmp", "bin/backend", "out"})
            QDir().mkpath(d + "/" + sub);
        QFile::link("/usr/lib/cups/daemon", d + "/bin/daemon");
        const QString backend = d + "/bin/backend/copyjob";
        writeFile(backend,
                  "#!/bin/sh\n"
                  "[ $# -eq 0 ] && { echo 'direct copyjob \"Unknown\" \"Copy to file\"'; exit 0; }\n"
                  "dest=\"${DEVICE_URI#copyjob:}\"\n"
                  "if [ -n \"$6\" ]; then cat \"$6\" > \"$dest.part\"; else cat > \"$dest.part\"; fi\n"
                  "mv \"$dest.part\" \"$dest\"\n");
        // Run as the owner, as the server runs a backend that only its owner may run.
        QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString socket = testing_support::privatePrintServerSocket();
        writeFile(d + "/cupsd.conf", ("Listen " + socket +
                                      "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                      "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n")
                                         .toUtf8());
        writeFile(d + "/cups-files.conf",
                  QString("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                          "TempDir %1/tmp\nServerBin %1/bin\nAccessLog %1/log/access_log\n"
                          "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nSystemGroup root\n")
                      .arg(d)
                      .toUtf8());
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(cupsd, {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        if (!server_.waitForStarted(10000)) return "cupsd did not start";
        if (!waitFor([&] { return QFileInfo::exists(socket); }, 20000))
            return "cupsd did not open its socket: " + QString::fromUtf8(server_.readAll());
        QProcess admin;
        admin.start("lpadmin", {"-p", queue, "-E", "-v", "copyjob:" + jobFile(), "-m", "raw"});
        if (!admin.waitForFinished(20000) || admin.exitCode() != 0)
            return "lpadmin failed: " + QString::fromUtf8(admin.readAllStandardError());
        return QString();
    }
    QString jobFile() const { return dir_.path() + "/out/job.pdf"; }
    ~PrintServer() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(10000)) server_.kill();
            server_.waitForFinished(5000);
        }
        QFile::remove(testing_support::privatePrintServerSocket());
    }

  private:
    QTemporaryDir dir_;
    QProcess server_;
};

class PrinterQueueTest : public TarvikTest {};

}  // namespace

TEST_F(PrinterQueueTest, AQueueOfThePrintServerIsListedChosenAndPrintsAPage) {
    PrintServer server;
    const QString failure = server.start("TarvikQueue");
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    const auto list = installedPrinters();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.front().DeviceName, "TarvikQueue");
    EXPECT_EQ(list.back().DeviceName, "PDF file");
    EXPECT_GT(list.front().pageWidthMm, 100.0);
    EXPECT_GT(list.front().dpiX, 0);

    ASSERT_TRUE(setCurrentPrinter("TarvikQueue"));
    const PrinterInfo queue = currentPrinter();
    ASSERT_EQ(queue.DeviceName, "TarvikQueue");
    auto job = CreateDC(queue);
    ASSERT_TRUE(job);
    ASSERT_TRUE(job->StartDoc("Tarvik - BH1_K101_01"));
    ASSERT_TRUE(job->StartPage());
    LOGFONT lf;
    lf.lfHeight = -int(std::lround(10 * 20 / queue.TwipsPerPixelY()));
    lf.lfFaceName = "Arial";
    job->canvas().SetBkMode(TRANSPARENT);
    job->canvas().SelectObject(CreateFontIndirect(lf));
    job->canvas().TextOut(int(20 * queue.dpiX / 25.4), int(30 * queue.dpiY / 25.4), "Queued");
    ASSERT_TRUE(job->EndPage());
    ASSERT_TRUE(job->EndDoc());
    EXPECT_TRUE(job->outputFile().isEmpty()) << "a queue's job goes to the queue, not to a file";
    job.reset();

    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(server.jobFile()); }, 60000))
        << "the job never reached the queue's backend";
    EXPECT_EQ(testing_support::pdfInfo(server.jobFile(), "Pages"), "1");
    const auto words = testing_support::pdfWordsNamed(testing_support::pdfWords(server.jobFile()), "Queued");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].page, 1);
}
